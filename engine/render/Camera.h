// A perspective camera: its view and projection, and projection of world points to the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Looks along its transform's forward (+z), with its up (+y); the aspect is the screen's.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    ~Camera() override;
    void Reflect(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The first active, enabled camera tagged "MainCamera" of the current world, else the
    // first active, enabled camera; null when there is none.
    static Camera* main();
    // Every camera of the current world that has woken, in the order they woke.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    // World to view space: x right, y up, looking down -z (the usual graphics convention).
    glm::mat4 ViewMatrix() const;
    // View to clip space, depth -1..1.
    glm::mat4 ProjectionMatrix() const;

    // x, y in 0..1 across the view, origin bottom-left; z the distance along the view direction.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // x, y in pixels, origin bottom-left; z the distance along the view direction.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The inverses: z is the distance along the view direction of the wanted point.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

private:
    // The matrices as last built: the view while the transform's world stamp is the same, the
    // projection while the values it is built from hold the same bits.
    struct KeptView {
        uint64_t stamp = 0;  // 0: nothing kept
        glm::mat4 matrix{1};
    };
    struct KeptProjection {
        bool known = false;
        float values[4] = {};  // field of view, aspect, near, far
        glm::mat4 matrix{1};
    };
    mutable KeptView view_;
    mutable KeptProjection projection_;
};

}  // namespace engine
