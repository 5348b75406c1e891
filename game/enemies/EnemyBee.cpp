// Wasp raids: coming out, the hunt, the sting of a worker bee, death and the first-raid hint.
#include "game/enemies/EnemyBee.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "game/core/GamePlay.h"
#include "game/core/Ledger.h"
#include "game/core/NearestChoice.h"
#include "game/core/Progress.h"
#include "game/core/Steering.h"
#include "game/enemies/EnemyController.h"
#include "game/hive/BeeController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerMotionController.h"
#include "game/world/WorldController.h"

namespace game {

using engine::PlayerPrefs;
using engine::Time;
using engine::Vector3;

void EnemyBee::Reflect(engine::Fields& f) {
    f("enemyHome", enemyHome);
    f("currentAim", currentAim);
    f("speed", speed);
    f("hitParticle", hitParticle);
    f("canAttack", canAttack);
    f("dead", dead);
    f("hitEnemyUI", hitEnemyUI);
    f("health", health);
}

// Dying and coming out switch this child off and on rather than the wasp's own object, which
// carries this component and its waits. EnemyDetector reads the same child's active state as the
// sign of a living wasp.
engine::Transform* EnemyBee::Model() const {
    return transform().childCount() > 0 ? &transform().GetChild(0) : nullptr;
}

// Leaves the wasp dead and hidden. It stays so until EnemyController starts a wave through
// CreateEnemy and the respawn wait has passed.
void EnemyBee::Start() {
    engine::Transform* model = Model();
    if (model) anim = model->gameObject().GetComponent<engine::Animator>();
    if (GamePlay* director = GamePlay::instance) player = director->player;
    speed = kSpeed;
    if (transform().childCount() > 1)
        spawnParticle = transform().GetChild(1).gameObject().GetComponent<engine::ParticleSystem>();
    canAttack = true;
    dead = true;
    health = 3;
    if (model) model->gameObject().SetActive(false);
}

void EnemyBee::Update() {
    if (dead || !currentAim) return;
    Vector3 me = transform().position();
    Vector3 target = currentAim->transform().position();
    transform().SetPosition(StepToward(me, target, speed * Time::deltaTime));
    transform().SetRotation(
        Nlerp(transform().rotation(), FacingRotation(FlatDirection(me, target)), 5.0f * Time::deltaTime));

    if (glm::distance(transform().position(), target) < kReach && canAttack) StartRoutine(Attack());

    PlayerMotionController* motion = PlayerMotionController::instance;
    if (player && motion && glm::distance(transform().position(), player->position()) < kPlayerReach)
        motion->AttackToEnemies(gameObject(), Progress::Get("PlayerAttack"));
}

// One sting takes a second of game time: the victim is stunned after 0.3 + 0.3 s, and the next
// target is chosen 0.4 s later.
engine::Routine EnemyBee::Attack() {
    canAttack = false;
    if (anim) anim->SetBool("Hit", true);
    co_await engine::Seconds{0.3f};

    if (hitParticle) hitParticle->Play();
    if (anim) {
        anim->SetBool("Hit", false);
        anim->SetBool("Fly", true);
    }
    co_await engine::Seconds{0.3f};

    if (hitParticle) hitParticle->Stop();
    // The player may have killed the wasp meanwhile.
    engine::Transform* model = Model();
    if (model && model->gameObject().activeSelf() && currentAim)
        if (auto* bee = currentAim->GetComponent<BeeController>()) bee->Die();
    co_await engine::Seconds{0.4f};

    FindAim();
}

void EnemyBee::FindAim() {
    canAttack = true;
    // Killed during its attack: a dead wasp claims no bee.
    if (dead) return;
    GamePlay* director = GamePlay::instance;
    int queen = transform().GetSiblingIndex();
    NearestChoice<engine::GameObject> nearest;
    if (director)
        for (auto& b : director->bees) {
            auto* bee = b ? b->GetComponent<BeeController>() : nullptr;
            if (bee && bee->beeID == queen && bee->isAlive && !bee->enemySelected)
                nearest.Offer(b.get(), glm::distance(transform().position(), b->transform().position()));
        }
    if (nearest.chosen)
        currentAim = nearest.chosen;
    else if (!currentAim) {
        // Never had a target: this queen has no worker bees.
        Die(false);
        return;
    }
    // Without a new choice the wasp stays on its last, stunned victim.
    if (auto* bee = currentAim->GetComponent<BeeController>()) bee->enemySelected = true;
}

// Takes the wasp out of play once, releases its claim on the bee and reports to the controller,
// which may start the next wave.
void EnemyBee::Die(bool createEnergy) {
    if (dead) return;
    health = 0;
    // Must be set before SetAttack below, which gives up as soon as it finds a wasp whose dead
    // flag is false, this one included.
    dead = true;
    if (currentAim)
        if (auto* bee = currentAim->GetComponent<BeeController>()) bee->enemySelected = false;
    if (engine::Transform* model = Model()) model->gameObject().SetActive(false);
    if (createEnergy)
        if (GamePlay* director = GamePlay::instance)
            for (int k = 0; k < 4; ++k) director->CreateEnergy2(transform().position());
    if (EnemyController* controller = EnemyController::instance) controller->SetAttack();
}

void EnemyBee::CreateEnemy() { StartRoutine(WaitToRespawn()); }

engine::Routine EnemyBee::WaitToRespawn() {
    respawnPending = true;
    co_await engine::Seconds{kRespawnSeconds};
    Reincarnate();
}

// Hiding the wasp ends its wait for good.
void EnemyBee::OnDisable() { respawnPending = false; }

void EnemyBee::Reincarnate() {
    respawnPending = false;
    if (Progress::Get("EnemyTutorial") == 0) {
        CheckCameraAnim();
        return;
    }
    if (enemyHome) transform().SetPosition(enemyHome->transform().position());
    ComeOut();
}

// Health and the dead flag are restored before FindAim, because FindAim may call Die when the
// queen has no bees, and Die does nothing while dead is still true.
void EnemyBee::ComeOut() {
    if (anim) {
        anim->SetBool("Fly", true);
        anim->SetBool("Hit", false);
    }
    if (engine::Transform* model = Model()) model->gameObject().SetActive(true);
    health = 3;
    dead = false;
    if (spawnParticle) spawnParticle->Play();
    FindAim();
}

void EnemyBee::CheckCameraAnim() {
    PlayerPrefs::SetInt("EnemyTutorial", 1);
    if (enemyHome) transform().SetPosition(enemyHome->transform().position());
    speed = 0;
    transform().SetLocalScale({0, 0, 0});
    engine::Ref<EnemyBee> self(this);
    engine::Tweens::LocalScale(transform(), {0.2f, 0.2f, 0.2f}, 1)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([self] {
            if (self) self->speed = kSpeed;
        });
    if (CameraController* camera = CameraController::instance)
        if (engine::Transform* model = Model()) camera->SetCameraPosition(*model, 1, 1, 3);
    ComeOut();
    StartRoutine(UIAnim(2));
}

engine::Routine EnemyBee::UIAnim(float delay) {
    co_await engine::Seconds{delay};

    Time::timeScale = 0;
    Ledger::tutorialShowing = true;
    if (hitEnemyUI) {
        engine::Tweens::LocalScale(hitEnemyUI->transform(), {1, 1, 1}, 0.5f).SetRealTime();
        hitEnemyUI->SetActive(true);
        if (engine::Transform* parent = hitEnemyUI->transform().parent())
            parent->gameObject().SetActive(true);
    }
    speed = 0;
    // Game time: this passes only once the card is dismissed.
    co_await engine::Seconds{1};

    if (WorldController* hints = WorldController::instance) hints->CheckActivity(true);
    co_await engine::Seconds{3};
    speed = kSpeed;
}

HIVE_COMPONENT(EnemyBee)

}  // namespace game
