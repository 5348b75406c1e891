// A rival bee of the arena.
#include "game/arena/ArenaAI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaEnemiesController.h"
#include "game/arena/ArenaFlowers.h"
#include "game/arena/FlowerInfo.h"
#include "game/player/PlayerMotionController.h"

namespace game {

using engine::Time;
using engine::Vector3;

namespace {

// Drives one rival bot: Update flies it towards _target, a field place or an opponent, and keeps
// its level label above it, while the trigger callbacks pick up flowers and begin duels. A duel is
// a routine that steers through _target, holds off new targets and new duels with two flags, and
// ends with the bot hidden or free to roam again. The match controller calls SetMaterial before it
// shows the bot and turns the logic on later, so SetMaterial has to cope with a label that Start
// has not made yet.
engine::Text* LabelText(const engine::Ref<engine::RectTransform>& label) {
    if (!label || label->transform().childCount() == 0) return nullptr;
    return label->transform().GetChild(0).gameObject().GetComponent<engine::Text>();
}

}  // namespace

void ArenaAI::Reflect(engine::Fields& f) {
    f("_target", _target);
    f("_speed", _speed);
    f("_hitParticle", _hitParticle);
    f("_canFight", _canFight);
    f("_level", _level);
    f("_enemyMaterial", _enemyMaterial);
    f("_canChangeTarget", _canChangeTarget);
}

// The first activation with the logic on.
void ArenaAI::Start() {
    // One drop-out effect per bot beside the bots: child k of the grandparent's child 0.
    if (engine::Transform* holder = transform().parent() ? transform().parent()->parent() : nullptr;
        holder && holder->childCount() > 0) {
        engine::Transform& effects = holder->GetChild(0);
        int k = transform().GetSiblingIndex();
        if (k < effects.childCount())
            _deadParticle = effects.GetChild(k).gameObject().GetComponent<engine::ParticleSystem>();
    }
    PlayerMotionController* player = PlayerMotionController::instance;
    if (player && player->levelUIPrefab) {
        engine::GameObject& label =
            gameObject().world().Instantiate(*player->levelUIPrefab, player->levelUIParent.get());
        _levelUI = label.GetComponent<engine::RectTransform>();
        label.SetActive(true);
        if (engine::Text* text = LabelText(_levelUI)) text->color = _enemyMaterial;
    }
    // Raises the level by one and draws it, which needs the label made above: a level of 3 set
    // earlier by SetMaterial becomes 4 here.
    Collect();
    SetTarget();
    _canFight = true;
    _speed = 0.4f;
    if (transform().childCount() > 0)
        _anim = transform().GetChild(0).gameObject().GetComponent<engine::Animator>();
}

void ArenaAI::SetMaterial() {
    if (transform().childCount() > 0) {
        engine::Transform& model = transform().GetChild(0);
        if (model.childCount() > 1)
            if (auto* renderer = model.GetChild(1).gameObject().GetComponent<engine::MeshRenderer>())
                if (auto& slots = renderer->materials(); slots.size() > 1)
                    slots[1].SetColor("_BaseColor", _enemyMaterial);
    }
    _level = transform().GetSiblingIndex() + 1;
    _canFight = true;
    _canChangeTarget = true;
    SetTarget();
    if (_levelUI) {
        ShowLevel();
        _levelUI->gameObject().SetActive(true);
        FollowOnScreen();
    }
}

void ArenaAI::SetTarget() {
    if (ArenaFlowers* field = ArenaFlowers::Instance) _target = field->GetRandomPlace();
}

void ArenaAI::Update() {
    if (_target) {
        Vector3 me = transform().position();
        Vector3 goal = _target->position();
        Vector3 to = goal - me;
        float distance = glm::length(to);
        float step = _speed * Time::deltaTime;
        // Snapping to the goal within one step prevents overshoot and keeps a distance of zero out
        // of the division. At speed 0.4 and a 0.02 s frame the step is 0.008.
        transform().SetPosition(distance <= step ? goal : me + to / distance * step);

        float dx = goal.x - me.x, dz = goal.z - me.z;
        if (dx * dx + dz * dz > 1e-10f) {
            // atan2 counts from +x towards +z, the heading from +z: a goal along +x gives 90 - 0 =
            // 90 degrees, one along +z gives 90 - 90 = 0.
            float heading = 90.0f - std::atan2(dz, dx) * engine::Rad2Deg;
            engine::Quaternion facing = engine::EulerToQuaternion({0, heading, 0});
            // A 0.02 s frame turns a tenth of the way; from 0.2 s on the clamp keeps slerp from
            // turning past the goal.
            float t = std::clamp(Time::deltaTime * 5.0f, 0.0f, 1.0f);
            transform().SetRotation(glm::slerp(transform().rotation(), facing, t));
        }
        // During a duel the flag is false, so closing in on the opponent does not send the bot off
        // to a new place.
        if (glm::distance(transform().position(), goal) < 0.13f && _canChangeTarget) SetTarget();
    }
    FollowOnScreen();
}

void ArenaAI::FollowOnScreen() {
    engine::Camera* camera = engine::Camera::main();
    if (!_levelUI || !camera) return;
    Vector3 p = camera->WorldToScreenPoint(transform().position() + Vector3(0, 0.6f, 0));
    _levelUI->SetScreenPosition({p.x, p.y});
}

void ArenaAI::ShowLevel() {
    if (engine::Text* text = LabelText(_levelUI)) text->text = std::to_string(_level);
}

void ArenaAI::Collect() {
    _level += 1;
    ShowLevel();
}

void ArenaAI::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Flower")) return;
    auto* flower = other.gameObject().GetComponent<FlowerInfo>();
    // Unlike the player, a bot passes over a flower that is still growing.
    if (!flower || !flower->CanCollect) return;
    Collect();
    other.gameObject().SetActive(false);
    if (flower->place) flower->place->Set(true);
}

// Runs for as long as the contact lasts, so two fighters that touch while one is busy begin once
// both are free, without parting first. A bot's routine decides only about the bot itself, which
// is why the opponent's is started too.
void ArenaAI::OnTriggerStay(engine::Collider& other) {
    auto* opponent = other.gameObject().GetComponent<IFightable>();
    if (!opponent || !_canFight || !opponent->CanFight()) return;
    Fight(other.transform());
    opponent->Fight(transform());
}

void ArenaAI::Fight(engine::Transform& target) {
    StartRoutine(FightRoutine(engine::Ref<engine::Transform>(target)));
}

engine::Routine ArenaAI::FightRoutine(engine::Ref<engine::Transform> target) {
    _target = target;
    _canChangeTarget = false;
    _canFight = false;
    if (_anim) _anim->SetBool("Hit", true);
    co_await engine::Seconds{0.3f};

    if (_hitParticle) _hitParticle->Play();
    if (_anim) {
        _anim->SetBool("Hit", false);
        _anim->SetBool("Fly", true);
    }
    co_await engine::Seconds{0.3f};

    if (_hitParticle) _hitParticle->Stop();
    auto* rival = target ? target->gameObject().GetComponent<ICollectable>() : nullptr;
    if (rival && rival->Level() >= _level) {
        Hide();
        co_return;
    }
    co_await engine::Seconds{0.4f};

    _canChangeTarget = true;
    _canFight = true;
    SetTarget();
}

// Dropping out: hidden by a lost duel, or by the end panel closing.
void ArenaAI::OnDisable() { DropOut(); }

void ArenaAI::Hide() {
    // Without this report a bot beaten in the match's first second would keep the match from
    // being won, and one hidden by the closing panel would leave its label on the HUD.
    bool silent = gameObject().activeInHierarchy() && !enabled();
    gameObject().SetActive(false);
    if (silent) DropOut();
}

// Survivors also come here when the end panel closes; the count still rises, but CheckEnd ignores
// it and the next match starts from zero. The effect sits outside the bot's own object, so it can
// play after the bot is hidden and must first be moved to where the bot was.
void ArenaAI::DropOut() {
    if (_levelUI) _levelUI->gameObject().SetActive(false);
    ArenaEnemiesController::AddOneToKilledEnemies();
    if (_deadParticle) {
        _deadParticle->transform().SetPosition(transform().position());
        _deadParticle->Play();
    }
}

HIVE_COMPONENT(ArenaAI)

}  // namespace game
