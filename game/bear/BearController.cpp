// The bear trader.
#include "game/bear/BearController.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/physics/Collider.h"
#include "game/core/FlatDirection.h"
#include "game/core/Ledger.h"
#include "game/core/PlayerBee.h"
#include "game/core/Progress.h"

namespace game {

using engine::PlayerPrefs;
using engine::Vector3;

namespace {

// A visit runs as a chain: OnTriggerStay calls Exchange, which lays out a log and takes a coin,
// then Depart starts WaitToMove, which sends the logs to the player and walks the bear off and
// back through ResetBear and ArriveAway. indexOfHoney ties the steps together: trades raise it,
// CollectWoods reads it to know how many logs to send, and the end of the walk clears it. isMoving
// keeps trading closed from the wave until that same moment. Tween callbacks test their Refs
// first, because an object may be gone by the time a tween ends.
const Vector3 kUp{0, 1, 0};
// A walker starting at x = 0 goes to 5, is put at -5 and walks back to 0, so both legs must use
// the same length.
constexpr float kWalk = 5;  // units each way, and seconds per leg

Vector3 RandomAngles() {
    return {engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f),
            engine::Random::Range(0.0f, 360.0f)};
}

// The wood of a visit is owed from the moment its coin is paid until its log reaches the
// player; the store keeps the count so a quit in between loses nothing.
void AddOwedWood(int change) { Progress::Add(Ledger::kOwedWoodKey, change); }

}  // namespace

void BearController::Reflect(engine::Fields& f) {
    f("indexOfHoney", indexOfHoney);
    f("honeyTransforms", honeyTransforms);
    f("woodTransformsParent", woodTransformsParent);
    f("bearAnimator", bearAnimator);
    f("woodExportPosition", woodExportPosition);
    f("isMoving", isMoving);
    f("walkPath", walkPath);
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
    if (Ledger::moneyAmount == 0 || indexOfHoney == static_cast<int>(honeyTransforms.size()) || isMoving)
        return;
    GiveWoodToPlayer();
    GetHoneyFromPlayer();
}

void BearController::GiveWoodToPlayer() {
    if (indexOfHoney >= static_cast<int>(woodTransformsParent.size())) return;
    engine::GameObject* log = woodTransformsParent[static_cast<size_t>(indexOfHoney)].get();
    if (!log) return;
    // Read before the log is moved to the export point, because its resting place is where the
    // jump must land.
    Vector3 target = log->transform().position();
    if (woodExportPosition) log->transform().SetPosition(woodExportPosition->position());
    log->SetActive(true);
    engine::Tweens::Jump(log->transform(), target, 1, 1, 0.7f).SetEase(engine::Ease::OutQuad);
}

void BearController::GetHoneyFromPlayer() {
    if (engine::GameObject* slot = honeyTransforms[static_cast<size_t>(indexOfHoney)].get()) {
        Vector3 target = slot->transform().position();
        slot->SetActive(true);
        if (PlayerBee* player = PlayerBee::current)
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
        Ledger::DecreaseEnergy(1);
    }
    if (Ledger::moneyAmount == 0) Depart();
}

engine::Routine BearController::WaitToMove(float delay) {
    if (isMoving) co_return;
    // Set before the wait, so a second departure requested during the wave ends at the check
    // above.
    isMoving = true;
    if (bearAnimator) bearAnimator->SetTrigger("Wave");
    co_await engine::Seconds{delay};
    // Depart's one-second wait outlasts the 0.7-second jump, so the last log has landed before its
    // position is read as home.
    CollectWoods();
    ResetBear();
}

void BearController::CollectWoods() {
    PlayerBee* player = PlayerBee::current;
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
                    Ledger::DecreaseWood(-1);
                    AddOwedWood(-1);
                });
        });
    }
}

void BearController::ResetBear() {
    if (bearAnimator) bearAnimator->SetBool("Move", isMoving);
    engine::Transform* walker = transform().parent();
    if (!walker) return;
    way_.clear();
    for (auto& point : walkPath)
        if (point) way_.push_back(point->position());
    if (!way_.empty()) {
        // Out along the path at the pace that takes 5 s, then back the same way.
        home_ = walker->position();
        homeAngles_ = walker->localEulerAngles();
        float length = 0;
        Vector3 from = home_;
        for (Vector3 to : way_) length += glm::distance(from, to), from = to;
        Walk(way_, 0, length / kWalk, &BearController::ArriveAway);
        return;
    }
    engine::Ref<BearController> self(this);
    engine::Tweens::Move(*walker, walker->position() + Vector3(kWalk, 0, 0), kWalk).OnComplete([self] {
        if (self) self->ArriveAway();
    });
}

void BearController::Walk(std::vector<Vector3> points, size_t next, float pace,
                          void (BearController::*arrive)()) {
    engine::Transform* walker = transform().parent();
    if (!walker) return;
    if (next >= points.size() || !(pace > 0)) {
        (this->*arrive)();
        return;
    }
    Vector3 from = walker->position(), to = points[next];
    // The walker turns so that the model, at its own angle on it, faces the way.
    Vector3 direction = FlatDirection(from, to);
    if (direction != Vector3(0, 0, 0)) {
        float modelYaw = bearAnimator && bearAnimator->transform().parent() == walker
                             ? bearAnimator->transform().localEulerAngles().y
                             : 0.0f;
        float facing = 90.0f - std::atan2(direction.z, direction.x) * 57.29578f;
        engine::Tweens::LocalRotate(*walker, {0, facing - modelYaw, 0}, 0.3f);
    }
    engine::Ref<BearController> self(this);
    engine::Tweens::Move(*walker, to, glm::distance(from, to) / pace)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, points = std::move(points), next, pace, arrive]() mutable {
            if (self) self->Walk(std::move(points), next + 1, pace, arrive);
        });
}

void BearController::ArriveAway() {
    for (auto& slot : honeyTransforms)
        if (slot) slot->SetActive(false);
    engine::Transform* walker = transform().parent();
    if (!walker) return;
    if (!way_.empty()) {
        std::vector<Vector3> back(way_.rbegin() + 1, way_.rend());
        back.push_back(home_);
        float length = 0;
        Vector3 from = walker->position();
        for (Vector3 to : back) length += glm::distance(from, to), from = to;
        Walk(std::move(back), 0, length / kWalk, &BearController::ArriveHome);
        return;
    }
    walker->SetPosition(walker->position() - Vector3(2 * kWalk, 0, 0));
    engine::Ref<BearController> self(this);
    engine::Tweens::Move(*walker, walker->position() + Vector3(kWalk, 0, 0), kWalk).OnComplete([self] {
        if (self) self->ArriveHome();
    });
}

void BearController::ArriveHome() {
    // Facing the player again as it stood before it set off.
    if (!way_.empty())
        if (engine::Transform* walker = transform().parent())
            engine::Tweens::LocalRotate(*walker, homeAngles_, 0.3f);
    indexOfHoney = 0;
    isMoving = false;
    if (bearAnimator) bearAnimator->SetBool("Move", false);
}

HIVE_COMPONENT(BearController)

}  // namespace game
