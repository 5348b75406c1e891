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
    auto* a = gameObject().GetComponent<engine::Animator>();
    // "Hit" is held as the game holds a strike: on for its first 0.3 s.
    if (a && hit && clock_ >= kHitSeconds) a->SetBool("Hit", false);
    if (clock_ < interval) return;
    clock_ -= interval;
    if (auto* p = gameObject().GetComponentInChildren<engine::ParticleSystem>()) p->Play();
    if (a) {
        if (hit) a->SetBool("Hit", true);
        if (stun) a->SetBool("Stun", !a->GetBool("Stun"));
    }
}

}  // namespace showcase
