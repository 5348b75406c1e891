// Fighter bees: pursuit of their wasp, the sting, the flight home and the resting pose.
#include "game/enemies/FighterBee.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "game/core/NearestChoice.h"
#include "game/core/Steering.h"
#include "game/enemies/EnemyBee.h"
#include "game/enemies/EnemyDetector.h"

namespace game {

using engine::Time;
using engine::Vector3;

void FighterBee::Reflect(engine::Fields& f) {
    f("id", id);
    f("currentAim", currentAim);
    f("speed", speed);
    f("hitParticle", hitParticle);
    f("canAttack", canAttack);
    f("startPos", startPos);
    f("startEulerAngles", startEulerAngles);
    f("canUseTween", canUseTween);
}

// Takes the pose the bee has at this moment as its resting place; ReturnHome later brings it back
// to this position and these angles.
void FighterBee::Start() {
    if (transform().childCount() > 0)
        anim = transform().GetChild(0).gameObject().GetComponent<engine::Animator>();
    currentAim = nullptr;
    speed = 0.5f;
    canAttack = true;
    startPos = transform().position();
    startEulerAngles = transform().eulerAngles();
}

void FighterBee::FindAim() {
    currentAim = nullptr;
    EnemyDetector* detector = EnemyDetector::instance;
    if (!detector) return;
    NearestChoice<engine::GameObject> nearest;
    for (auto& enemy : detector->enemies) {
        engine::GameObject* go = enemy.get();
        if (!go || !go->transform().IsSiblingAt(id)) continue;
        auto* wasp = go->GetComponent<EnemyBee>();
        if (wasp && !wasp->dead)
            nearest.Offer(go, glm::distance(transform().position(), go->transform().position()));
    }
    currentAim = nearest.chosen;
    if (currentAim && !canUseTween) canUseTween = true;
}

// Chases while there is a wasp, otherwise starts the flight home, and starts it only once, because
// moveTween stays active until the bee has settled.
void FighterBee::Update() {
    FindAim();
    if (currentAim) {
        Vector3 me = transform().position();
        Vector3 target = currentAim->transform().position();
        transform().SetPosition(StepToward(me, target, speed * Time::deltaTime));
        transform().SetRotation(
            Nlerp(transform().rotation(), FacingRotation(FlatDirection(me, target)), 5.0f * Time::deltaTime));
        if (glm::distance(transform().position(), target) < kReach && canAttack) AttackToEnemies(*currentAim);
    } else if (canUseTween && !moveTween.IsActive()) {
        ReturnHome();
    }
}

engine::Tween FighterBee::TurnTo(Vector3 worldEuler, float seconds) {
    // The tween turns the local rotation; the target is given in world terms.
    engine::Quaternion target = engine::EulerToQuaternion(worldEuler);
    // World rotation is the parent's times the local one, so the parent's inverse takes it out:
    // under a parent turned 90 degrees about y, a world yaw of 120 becomes a local 30.
    if (engine::Transform* parent = transform().parent()) target = glm::inverse(parent->rotation()) * target;
    return engine::Tweens::LocalRotate(transform(), engine::QuaternionToEuler(target), seconds);
}

// Flies at the pursuit speed: from 1 unit away at speed 0.5 the flight lasts 2 seconds. The turn
// toward home takes 0.2 s and runs alongside it.
void FighterBee::ReturnHome() {
    Vector3 me = transform().position();
    Vector3 d = FlatDirection(me, startPos);
    TurnTo({0, 90.0f - std::atan2(d.z, d.x) * 57.29578f, 0}, 0.2f);
    engine::Ref<FighterBee> self(this);
    // The settling turn is part of the return: no new flight starts while it runs.
    moveTween =
        engine::Tweens::Move(transform(), startPos, glm::distance(me, startPos) / speed).OnComplete([self] {
            if (!self) return;
            // canUseTween is cleared only after this last turn, and until a new target sets it the
            // bee rests.
            self->moveTween = self->TurnTo(self->startEulerAngles, 0.3f).OnComplete([self] {
                if (self) self->canUseTween = false;
            });
        });
}

void FighterBee::AttackToEnemies(engine::GameObject& enemy) {
    auto* wasp = enemy.GetComponent<EnemyBee>();
    if (!canAttack || !wasp || wasp->dead) return;
    canAttack = false;
    if (anim) {
        anim->SetBool("Hit", true);
        anim->SetBool("Fly", false);
    }
    // Passed as a Ref, since the wasp's object may be gone by the time the waits in WaitToKill are
    // over.
    StartRoutine(WaitToKill(engine::Ref<engine::GameObject>(enemy)));
}

// The sting lands 0.6 s in and the bee is ready again after a full second. Alone against a wasp
// with 3 health it lands hits at 0.6, 1.6 and 2.6 s at the earliest.
engine::Routine FighterBee::WaitToKill(engine::Ref<engine::GameObject> enemy) {
    co_await engine::Seconds{0.3f};

    if (hitParticle) hitParticle->Play();
    if (anim) {
        anim->SetBool("Hit", false);
        anim->SetBool("Fly", true);
    }
    co_await engine::Seconds{0.3f};

    if (auto* wasp = enemy ? enemy->GetComponent<EnemyBee>() : nullptr) {
        wasp->health -= 1;
        // Several bees may sting the same wasp. Die ignores one that is already dead, so a late
        // sting drops no second set of jars.
        if (wasp->health <= 0) wasp->Die(true);
    }
    co_await engine::Seconds{0.4f};
    canAttack = true;
}

HIVE_COMPONENT(FighterBee)

}  // namespace game
