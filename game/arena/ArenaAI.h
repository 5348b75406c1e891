// A rival bee of the arena: wanders from place to place of the field, picks up grown flowers and
// duels whatever fighter it touches; the lower level drops out, and on equal levels the bot does.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/arena/ICollectable.h"
#include "game/arena/IFightable.h"

namespace game {

class ArenaAI : public engine::Component, public IFightable, public ICollectable {
public:
    engine::Ref<engine::Animator> _anim;  // on the model, child 0
    engine::Ref<engine::Transform> _target;
    float _speed = 0.4f;
    engine::Ref<engine::ParticleSystem> _hitParticle;
    bool _canFight = true;
    int32_t _level = 0;
    engine::Ref<engine::RectTransform> _levelUI;  // text in child 0
    engine::Color _enemyMaterial{1, 1, 1, 1};     // the bot's colour
    bool _canChangeTarget = true;
    engine::Ref<engine::ParticleSystem> _deadParticle;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    void Fight(engine::Transform& target) override;
    bool CanFight() const override { return _canFight; }
    void Collect() override;
    int32_t Level() const override { return _level; }

    // Before each match, while the bot is inactive: colour, starting level, label and a fresh
    // place to head for (a duel cut short by the last match's end leaves its opponent there).
    void SetMaterial();
    // Deactivates the bot, which drops out; with its logic off (the first second of a match)
    // hiding sends it no OnDisable, so it drops out here.
    void Hide();
    // A random place of the field.
    void SetTarget();

private:
    engine::Routine FightRoutine(engine::Ref<engine::Transform> target);
    void ShowLevel();
    void DropOut();
    void FollowOnScreen();
};

}  // namespace game
