// A wasp of one queen slot: it comes out at its home point when a raid wave starts, hunts the
// nearest healthy worker bee of its queen, stuns it, and stings the next; the player and the
// fighter bees kill it. The first wasp ever is introduced with a camera visit and a hint card.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class EnemyBee : public engine::Component {
public:
    static constexpr float kSpeed = 0.4f;
    static constexpr float kReach = 0.13f;       // stings its bee closer than this
    static constexpr float kPlayerReach = 0.2f;  // the player stings it closer than this
    static constexpr float kRespawnSeconds = 40;

    engine::Ref<engine::GameObject> enemyHome;
    engine::Ref<engine::Animator> anim;  // child 0
    engine::Ref<engine::GameObject> currentAim;
    engine::Ref<engine::Transform> player;
    float speed = kSpeed;
    engine::Ref<engine::ParticleSystem> spawnParticle;  // child 1
    engine::Ref<engine::ParticleSystem> hitParticle;
    bool canAttack = true;
    bool dead = true;
    engine::Ref<engine::GameObject> hitEnemyUI;
    int health = 3;
    // A wave's wait is running and the wasp has not come out yet.
    bool respawnPending = false;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The next bee to hunt; a dead wasp chooses none.
    void FindAim();
    // Out of play; with createEnergy four loose jars drop. A dead wasp does not die again.
    void Die(bool createEnergy);
    void Reincarnate();
    // Starts WaitToRespawn.
    void CreateEnemy();
    engine::Routine WaitToRespawn();
    // The first raid's introduction: grow-in, camera visit and the hint card.
    void CheckCameraAnim();
    engine::Routine UIAnim(float delay);

private:
    engine::Routine Attack();
    // Reincarnate's common part: animator, model, health and the hunt.
    void ComeOut();
    engine::Transform* Model() const;
};

}  // namespace game
