// A showcase effect timer: particles, "Hit" and "Stun" on an interval.
#include "bench/showcase/ShowcasePulse.h"

#include "engine/ComponentTypes.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace showcase {

HIVE_COMPONENT(ShowcasePulse)

using engine::Vector2;
using engine::Vector3;

void ShowcasePulse::Reflect(engine::Fields& f) {
    f("interval", interval);
    f("hit", hit);
    f("stun", stun);
}

void ShowcasePulse::Update() {
    clock_ += engine::Time::deltaTime;
    if (clock_ < interval) return;
    clock_ -= interval;
    if (auto* p = gameObject().GetComponentInChildren<engine::ParticleSystem>()) p->Play();
    if (auto* a = gameObject().GetComponent<engine::Animator>()) {
        if (hit) a->SetTrigger("Hit");
        if (stun) a->SetBool("Stun", !a->GetBool("Stun"));
    }
}

}  // namespace showcase
