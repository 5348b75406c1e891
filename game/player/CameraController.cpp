// The follow camera.
#include "game/player/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/render/Camera.h"
#include "game/core/Singleton.h"
#include "game/core/Steering.h"
#include "game/player/PlayerMotionController.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void CameraController::Reflect(engine::Fields& f) {
    f("beeKeeper", beeKeeper);
    f("offset", offset);
    f("_bears", _bears);
    f("minHorizontalFieldOfView", minHorizontalFieldOfView);
}

void CameraController::Awake() {
    halfOffset = offset * 0.5f;
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) {
        camera_ = camera;
        baseFieldOfView = camera->fieldOfView;
    }
    RegisterInstance(instance, this);
}

void CameraController::OnDestroy() { UnregisterInstance(instance, this); }

void CameraController::Start() {
    canControl = true;
    if (beeKeeper) transform().SetPosition(beeKeeper->position() + offset);
}

bool CameraController::IsCloseToBear() const {
    if (!beeKeeper) return false;
    for (auto& bear : _bears)
        if (bear && glm::distance(bear->position(), beeKeeper->position()) < 0.8f) return true;
    return false;
}

void CameraController::Blend(Vector3 position, float positionRate, float pitch, float rotationRate) {
    float dt = engine::Time::deltaTime;
    // At rate 10 a 0.02 s frame covers a fifth of the gap; the clamp makes a very long frame land
    // on the goal instead of passing it.
    float t = std::clamp(dt * positionRate, 0.0f, 1.0f);
    Vector3 p = transform().position();
    transform().SetPosition(p + (position - p) * t);
    transform().SetRotation(
        Nlerp(transform().rotation(), engine::EulerToQuaternion({pitch, 0, 0}), dt * rotationRate));
}

float CameraController::FittedFieldOfView(float vertical, float minHorizontal, float aspect) {
    if (!(aspect > 0) || !(minHorizontal > 0)) return vertical;
    float needed = 2 * std::atan(std::tan(minHorizontal * 0.5f * engine::Deg2Rad) / aspect) * engine::Rad2Deg;
    // Past this a view is all distortion; a screen that narrow gives up some width.
    return std::max(vertical, std::min(needed, kMaxFieldOfView));
}

void CameraController::LateUpdate() {
    // The screen may change shape at any frame (a resized window, a turned phone).
    if (engine::Camera* camera = camera_.get())
        camera->fieldOfView = FittedFieldOfView(baseFieldOfView, minHorizontalFieldOfView, camera->aspect());
    if (!beeKeeper) return;
    bool nearBear = IsCloseToBear();
    if (canControl && !nearBear)
        Blend(beeKeeper->position() + offset, 10, 60, 20);
    else if (nearBear)
        Blend(beeKeeper->position() + offset + Vector3(0, -0.5f, -0.5f), 8, 55, 8);
}

void CameraController::SetCameraPosition(engine::Transform& targetTransform, float movetargettime,
                                         float returnTime, float delay) {
    StartRoutine(
        StartCameraAnim(engine::Ref<engine::Transform>(targetTransform), movetargettime, returnTime, delay));
}

engine::Routine CameraController::StartCameraAnim(engine::Ref<engine::Transform> targetTransform,
                                                  float movetargettime, float returnTime, float delay) {
    canControl = false;
    beeKeeper = targetTransform;
    offset = halfOffset;
    if (targetTransform)
        engine::Tweens::Move(transform(), targetTransform->position() + offset, movetargettime)
            .SetEase(engine::Ease::OutQuad);
    co_await engine::Seconds{movetargettime};

    // Raised for the delay so the follow holds the visited object, which beeKeeper already points
    // to.
    canControl = true;
    co_await engine::Seconds{delay};

    if (canControl) {
        canControl = false;
        if (PlayerMotionController* player = PlayerMotionController::instance)
            beeKeeper = player->transform();
        offset = halfOffset * 2.0f;
        if (beeKeeper)
            engine::Tweens::Move(transform(), beeKeeper->position() + offset, returnTime)
                .SetEase(engine::Ease::OutQuad);
    }
    co_await engine::Seconds{returnTime};
    canControl = true;
}

HIVE_COMPONENT(CameraController)

}  // namespace game
