// A showcase bee that flies an ellipse.
#include "bench/showcase/ShowcaseFlight.h"

#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"

namespace showcase {

HIVE_COMPONENT(ShowcaseFlight)

using engine::Vector2;
using engine::Vector3;

void ShowcaseFlight::Reflect(engine::Fields& f) {
    f("center", center);
    f("radius", radius);
    f("degreesPerSecond", degreesPerSecond);
    f("startDegrees", startDegrees);
}

void ShowcaseFlight::Update() {
    float a = (startDegrees + degreesPerSecond * engine::Time::time) * engine::Deg2Rad;
    Vector3 p = center + Vector3(radius.x * std::cos(a), 0, radius.y * std::sin(a));
    // The velocity's direction, as a facing angle (a yaw of 0 faces +z).
    float sign = degreesPerSecond >= 0 ? 1.0f : -1.0f;
    Vector3 v{-radius.x * std::sin(a) * sign, 0, radius.y * std::cos(a) * sign};
    transform().SetPosition(p);
    transform().SetEulerAngles({0, 90 - std::atan2(v.z, v.x) * engine::Rad2Deg, 0});
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetBool("Fly", true);
}

}  // namespace showcase
