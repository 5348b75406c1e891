// The follow camera: trails the player from a fixed offset at a 60-degree tilt, closes in and
// flattens near a bear trader, and can visit another object for a while and come back. On a
// narrow (upright) screen it widens its camera's field of view to keep a least horizontal one, so
// the grounds and plots beside the player stay in view while the offset and the tilt stay put.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"
#include "engine/render/Camera.h"

namespace game {

class CameraController : public engine::Component {
public:
    static inline engine::WorldLocal<CameraController*> instance{nullptr};
    // The follow logic is in charge; false while a scripted move runs.
    static inline engine::WorldLocal<bool> canControl{true};

    engine::Ref<engine::Transform> beeKeeper;  // followed: the player, or the visited object
    engine::Vector3 offset{0, 0, 0};
    engine::Vector3 halfOffset{0, 0, 0};
    std::vector<engine::Ref<engine::Transform>> _bears;
    // The least horizontal field of view in degrees (0: none), and the camera's own vertical one.
    float minHorizontalFieldOfView = 0;
    float baseFieldOfView = 60;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void SetCameraPosition(engine::Transform& targetTransform, float movetargettime, float returnTime,
                           float delay);
    engine::Routine StartCameraAnim(engine::Ref<engine::Transform> targetTransform, float movetargettime,
                                    float returnTime, float delay);
    bool IsCloseToBear() const;
    // The vertical field of view that is at least `vertical` and shows at least `minHorizontal`
    // degrees across a view of this aspect (width / height), up to kMaxFieldOfView.
    static float FittedFieldOfView(float vertical, float minHorizontal, float aspect);
    static constexpr float kMaxFieldOfView = 120;

private:
    engine::Ref<engine::Camera> camera_;
    void Blend(engine::Vector3 position, float positionRate, float pitch, float rotationRate);
};

}  // namespace game
