// A worker bee of one queen: it flies to the nearest free flower piece of its queen's four
// patches, harvests it into a stack of coloured cells, and when the stack is full flies home and
// turns the load into honey jars on its hive's pile. All movement is tweens on the bee, so a
// wasp's stun pauses them and the player's touch resumes them.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/IWorkerBee.h"

namespace game {

class FlowerPiece;

class BeeController : public engine::Component, public IWorkerBee {
public:
    static constexpr float kNormalScale = 0.06f;

    int beeID = 0;  // queen, hive and honey pile of the bee
    float speed = 0;
    int capacity = 0;
    float collectSpeed = 0;  // pieces per second
    int collectedFlowers = 0;
    int countToCreateEnergy = 0;
    bool empty = false;   // idle: found no available patch, waits to be woken
    bool isAlive = true;  // not stunned
    bool enemySelected = false;
    engine::Ref<engine::Animator> anim;                // child 0
    engine::Ref<engine::ParticleSystem> stunParticle;  // child 6
    engine::Ref<engine::ParticleSystem> healParticle;  // child 7

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts the next harvest trip, or goes idle when no patch of its world is available.
    void FindNewFlower();
    // Flies home with the load and delivers it.
    void GoHome();
    // Stunned by a wasp: everything the bee was doing stops where it is.
    void Die();
    // Revived by the player: what was stopped goes on.
    void Reincarnate();

    void SetQueen(int index) override;
    void Wake() override;
    void Upgrade(float speedGain, int capacityGain, float collectSpeedGain) override;

private:
    void Harvest(engine::Ref<FlowerPiece> piece, int patchIndex);
    void FinishHarvest(engine::Ref<FlowerPiece> piece, int patchIndex, engine::Ref<engine::Transform> home);
    void Delivered(engine::Ref<engine::GameObject> home);
    // Turns to world Euler angles over the time given.
    void TurnTo(engine::Vector3 worldEuler, float seconds);
    engine::Transform* Child(int index) const;
};

}  // namespace game
