// The bear trader, on a child of the bear (the parent is what walks). While the player stands in
// its trigger it trades one coin for one log every fourth frame; when the coins run out, the last
// slot fills or the player leaves, it waves, the logs fly to the player and it walks off for 10 s:
// along its walk path and back over open ground when the scene gives one, else 5 units along +x
// and back from the other side.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/Animator.h"

namespace game {

class BearController : public engine::Component {
public:
    int indexOfHoney = 0;  // trades this visit, and the next free slot of both rows
    std::vector<engine::Ref<engine::GameObject>> honeyTransforms;       // the bear's honey slots
    std::vector<engine::Ref<engine::GameObject>> woodTransformsParent;  // the logs on the ground
    engine::Ref<engine::Animator> bearAnimator;                         // "Move" bool, "Wave" trigger
    engine::Ref<engine::Transform> woodExportPosition;                  // where the logs jump from
    bool isMoving = false;                                              // leaving or away: no trade
    // The way off over open ground, walked in order and back in reverse, 5 s each way, facing
    // the way it goes; empty: the straight walk along +x.
    std::vector<engine::Ref<engine::Transform>> walkPath;

    void Reflect(engine::Fields& f) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Exchange();
    void GiveWoodToPlayer();
    void GetHoneyFromPlayer();
    void CollectWoods();
    void ResetBear();
    engine::Routine WaitToMove(float delay);

private:
    // One departure at a time; the later triggers of a visit end at once.
    void Depart();
    void ArriveAway();
    void ArriveHome();
    // Walks the walker from where it stands through points[next..] at pace units a second,
    // turning to face each leg, then calls arrive.
    void Walk(std::vector<engine::Vector3> points, size_t next, float pace, void (BearController::*arrive)());
    std::vector<engine::Vector3> way_;  // the walk path's points as it set off; empty: the straight walk
    engine::Vector3 home_{0, 0, 0}, homeAngles_{0, 0, 0};  // where and how the walker stood then
};

}  // namespace game
