// A fighter bee bought at a fighter plot: it guards the hunting ground of one wasp. While its wasp
// is alive it flies at it and stings it once a second, one health point a sting; when the wasp is
// dead it flies back to its spot and settles into its resting pose.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

namespace game {

class FighterBee : public engine::Component {
public:
    static constexpr float kReach = 0.13f;

    int id = 0;                          // the wasp whose index among its siblings equals this
    engine::Ref<engine::Animator> anim;  // child 0
    engine::Ref<engine::GameObject> currentAim;
    float speed = 0.5f;
    engine::Ref<engine::ParticleSystem> hitParticle;
    bool canAttack = true;
    engine::Vector3 startPos{0, 0, 0};
    engine::Vector3 startEulerAngles{0, 0, 0};
    // The running return home: the flight, then the turn into the resting pose.
    engine::Tween moveTween;
    bool canUseTween = true;  // a return flight is due

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    void FindAim();
    void AttackToEnemies(engine::GameObject& enemy);

private:
    engine::Routine WaitToKill(engine::Ref<engine::GameObject> enemy);
    void ReturnHome();
    // Turns to world Euler angles over the time given.
    engine::Tween TurnTo(engine::Vector3 worldEuler, float seconds);
};

}  // namespace game
