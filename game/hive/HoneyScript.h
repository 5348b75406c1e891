// A honey jar worth one coin: it lies on a pile or loose on the ground until it flies into the
// box the player carries, where it adds its coin and vanishes.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "game/core/IHoneyJar.h"

namespace game {

class HoneyScript : public engine::Component, public IHoneyJar {
public:
    engine::Ref<engine::Transform> boxHolder;  // where the jar flies to
    const bool& onGround = onGround_;          // lying, its flight not begun
    const bool& fromEnemy = fromEnemy_;        // loose on the ground, picked up by proximity
    void SetFromEnemy(bool loose);

    HoneyScript() = default;
    HoneyScript(const HoneyScript&) = delete;
    HoneyScript& operator=(const HoneyScript&) = delete;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

    // A pile jar's flight, started by the cash-out.
    void Jump() override;

private:
    void Fly(float firstLeg, float secondLeg, engine::Ease ease, engine::Vector3 playerPosition);
    // Where a loose jar lies. It lies still under a parent that stays put until its flight, so its
    // world position is worked out again only when its own place under the parent changes.
    engine::Vector3 LyingPosition();

    struct Lying {
        const engine::Transform* parent = nullptr;  // compared, never followed
        engine::Vector3 local{0, 0, 0};
        engine::Vector3 world{0, 0, 0};
        bool known = false;
    };
    Lying lying_;
    bool onGround_ = true;
    bool fromEnemy_ = false;
    // Only a loose jar on the ground looks for the player each frame; the others sleep.
    void Settle() { SetUpdateAsleep(!(fromEnemy_ && onGround_)); }
};

}  // namespace game
