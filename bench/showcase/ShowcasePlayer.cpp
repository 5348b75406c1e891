// The showcase's player bee, steered by the pointer as a floating joystick.
#include "bench/showcase/ShowcasePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace showcase {

HIVE_COMPONENT(ShowcasePlayer)

using engine::Vector2;
using engine::Vector3;

void ShowcasePlayer::Reflect(engine::Fields& f) {
    f("speed", speed);
    f("joystickRadius", joystickRadius);
    f("islandRadius", islandRadius);
    f("cameraRig", cameraRig);
    f("cameraOffset", cameraOffset);
    f("ring", ring);
    f("knob", knob);
}

void ShowcasePlayer::Update() {
    using engine::Input;
    Vector2 pointer(Input::mousePosition());
    if (Input::GetMouseButtonDown(0) && !gameObject().world().ui().IsPointerOverUi()) {
        steering_ = true;
        origin_ = pointer;
    }
    if (!Input::GetMouseButton(0)) steering_ = false;
    float radius =
        joystickRadius * static_cast<float>(std::min(engine::Screen::width, engine::Screen::height));
    Vector2 offset = steering_ ? pointer - origin_ : Vector2(0, 0);
    float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > radius) offset *= radius / length;
    Vector2 stick = radius > 0 ? offset / radius : Vector2(0, 0);

    // Screen up is forward (+z) for a camera looking along +z.
    Vector3 p =
        transform().position() + Vector3(stick.x, 0, stick.y) * speed * engine::Time::deltaTime.value();
    Vector2 flat(p.x, p.z);
    float r = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    if (r > islandRadius) p.x *= islandRadius / r, p.z *= islandRadius / r;
    transform().SetPosition(p);
    if (stick.x != 0 || stick.y != 0)
        transform().SetEulerAngles({0, 90 - std::atan2(stick.y, stick.x) * engine::Rad2Deg, 0});
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetBool("Fly", true);
    if (cameraRig) cameraRig->SetPosition(Vector3(p.x, 0, p.z) + cameraOffset);

    if (ring) {
        ring->SetActive(steering_);
        if (auto* rt = ring->GetComponent<engine::RectTransform>()) rt->SetScreenPosition(origin_);
    }
    if (knob && steering_)
        if (auto* rt = knob->GetComponent<engine::RectTransform>()) rt->SetScreenPosition(origin_ + offset);
}

}  // namespace showcase
