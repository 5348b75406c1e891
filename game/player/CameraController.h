// The follow camera: trails the player from a fixed offset at a 60-degree tilt, closes in and
// flattens near a bear trader, and can visit another object for a while and come back.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"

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

private:
    void Blend(engine::Vector3 position, float positionRate, float pitch, float rotationRate);
};

}  // namespace game
