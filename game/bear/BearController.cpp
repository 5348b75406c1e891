// The bear trader.
#include "game/bear/BearController.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/physics/Collider.h"
#include "game/core/FlatDirection.h"
#include "game/core/Progress.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/UIManager.h"

namespace game {

using engine::PlayerPrefs;
using engine::Vector3;

namespace {

const Vector3 kUp{0, 1, 0};
constexpr float kWalk = 5;  // units each way, and seconds per leg

Vector3 RandomAngles() {
    return {engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f),
            engine::Random::Range(0.0f, 360.0f)};
}

// The wood of a visit is owed from the moment its coin is paid until its log reaches the
// player; the store keeps the count so a quit in between loses nothing.
void AddOwedWood(int change) { Progress::Add(UIManager::kOwedWoodKey, change); }

}  // namespace

void BearController::Reflect(engine::Fields& f) {
    f("indexOfHoney", indexOfHoney);
    f("honeyTransforms", honeyTransforms);
    f("woodTransformsParent", woodTransformsParent);
    f("bearAnimator", bearAnimator);
    f("woodExportPosition", woodExportPosition);
    f("isMoving", isMoving);
}

void BearController::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (engine::Time::frameCount % 4 == 0) Exchange();
}

void BearController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player") && indexOfHoney > 0) Depart();
}

void BearController::Depart() { StartRoutine(WaitToMove(1)); }

void BearController::Exchange() {
    if (UIManager::moneyAmount == 0 || indexOfHoney == static_cast<int>(honeyTransforms.size()) || isMoving)
        return;
    GiveWoodToPlayer();
    GetHoneyFromPlayer();
}

void BearController::GiveWoodToPlayer() {
    if (indexOfHoney >= static_cast<int>(woodTransformsParent.size())) return;
    engine::GameObject* log = woodTransformsParent[static_cast<size_t>(indexOfHoney)].get();
    if (!log) return;
    Vector3 target = log->transform().position();
    if (woodExportPosition) log->transform().SetPosition(woodExportPosition->position());
    log->SetActive(true);
    engine::Tweens::Jump(log->transform(), target, 1, 1, 0.7f).SetEase(engine::Ease::OutQuad);
}

void BearController::GetHoneyFromPlayer() {
    if (engine::GameObject* slot = honeyTransforms[static_cast<size_t>(indexOfHoney)].get()) {
        Vector3 target = slot->transform().position();
        slot->SetActive(true);
        if (PlayerMotionController* player = PlayerMotionController::instance)
            slot->transform().SetPosition(player->transform().position());
        engine::Ref<BearController> self(this);
        engine::Ref<engine::GameObject> slotRef(slot);
        engine::Tweens::Jump(slot->transform(), target, 1, 1, 0.7f).OnComplete([self, slotRef] {
            // The last log's slot is filled.
            if (self && slotRef &&
                slotRef->transform().GetSiblingIndex() + 1 ==
                    static_cast<int>(self->woodTransformsParent.size()))
                self->Depart();
        });
    }
    indexOfHoney += 1;
    {
        PlayerPrefs::Batch together;
        AddOwedWood(1);
        UIManager::DecreaseEnergy(1);
    }
    if (UIManager::moneyAmount == 0) Depart();
}

engine::Routine BearController::WaitToMove(float delay) {
    if (isMoving) co_return;
    isMoving = true;
    if (bearAnimator) bearAnimator->SetTrigger("Wave");
    co_await engine::Seconds{delay};
    CollectWoods();
    ResetBear();
}

void BearController::CollectWoods() {
    PlayerMotionController* player = PlayerMotionController::instance;
    if (!player) return;
    engine::Ref<engine::Transform> playerT(player->transform());
    for (int i = 0; i < indexOfHoney && i < static_cast<int>(woodTransformsParent.size()); ++i) {
        engine::GameObject* log = woodTransformsParent[static_cast<size_t>(i)].get();
        if (!log) continue;
        engine::Transform& t = log->transform();
        Vector3 home = t.position();
        engine::Ref<engine::Transform> parent(t.parent());
        t.SetParent(&player->transform(), true);
        Vector3 away =
            home + kUp * 0.2f - FlatDirection(home, player->transform().position()) * (1.0f / 15.0f);
        engine::Tweens::LocalRotate(t, RandomAngles(), 0.5f);
        engine::Ref<engine::Transform> logRef(t);
        engine::Tweens::Move(t, away, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([logRef, parent, home] {
            if (!logRef) return;
            engine::Tweens::LocalRotate(*logRef, RandomAngles(), 0.4f);
            engine::Tweens::LocalMove(*logRef, {0, 0.2f, 0}, 0.4f)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([logRef, parent, home] {
                    if (!logRef) return;
                    logRef->SetParent(parent.get(), true);
                    logRef->SetLocalEulerAngles({1, 1, 1});
                    logRef->SetPosition(home);
                    logRef->gameObject().SetActive(false);
                    PlayerPrefs::Batch together;
                    UIManager::DecreaseWood(-1);
                    AddOwedWood(-1);
                });
        });
    }
}

void BearController::ResetBear() {
    if (bearAnimator) bearAnimator->SetBool("Move", isMoving);
    engine::Transform* walker = transform().parent();
    if (!walker) return;
    engine::Ref<BearController> self(this);
    engine::Tweens::Move(*walker, walker->position() + Vector3(kWalk, 0, 0), kWalk).OnComplete([self] {
        if (self) self->ArriveAway();
    });
}

void BearController::ArriveAway() {
    for (auto& slot : honeyTransforms)
        if (slot) slot->SetActive(false);
    engine::Transform* walker = transform().parent();
    if (!walker) return;
    walker->SetPosition(walker->position() - Vector3(2 * kWalk, 0, 0));
    engine::Ref<BearController> self(this);
    engine::Tweens::Move(*walker, walker->position() + Vector3(kWalk, 0, 0), kWalk).OnComplete([self] {
        if (!self) return;
        self->indexOfHoney = 0;
        self->isMoving = false;
        if (self->bearAnimator) self->bearAnimator->SetBool("Move", false);
    });
}

HIVE_COMPONENT(BearController)

}  // namespace game
