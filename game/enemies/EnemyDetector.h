// The off-screen wasp pointer: while the wasp of the player's world is alive and out of view, an
// arrow on the screen edge points from the player toward it, the whole arrow on the screen. 168
// pixels at the bottom are left to the banner advertisement. Its wasp list also serves the
// fighter bees.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/WorldLocal.h"
#include "engine/ui/RectTransform.h"

namespace game {

class EnemyDetector : public engine::Component {
public:
    static constexpr int kBannerPixels = 168;

    static inline engine::WorldLocal<EnemyDetector*> instance{nullptr};

    engine::Ref<engine::RectTransform> navigator;          // on an overlay canvas
    std::vector<engine::Ref<engine::GameObject>> enemies;  // entry w: the wasp of world w
    engine::Ref<engine::GameObject> enemyBee;              // watched this frame
    engine::Ref<engine::Transform> playerBee;
    float screenHeight = 0;  // usable height in pixels
    float screenAngle = 0;   // degrees
    engine::Vector2 bannerPixel{0, 0};

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Where on the screen edge the arrow goes for a wasp at angle a (degrees, world x/z plane,
    // counterclockwise from world x), for a screen width in pixels.
    engine::Vector2 EdgePoint(float a, int width) const;
    // Inside the open unit square of the viewport: the border itself counts as off-screen.
    static bool InView(engine::Vector3 viewport);

private:
    void Hide();
    // Moves the arrow, pinned by its tip to the edge point, until all of it lies inside its area:
    // an arrow pointing along an edge would otherwise hang half off the screen.
    void KeepInside();
    // screenHeight and screenAngle for the current screen size.
    void MeasureScreen();

    int measuredWidth_ = 0, measuredHeight_ = 0;  // the screen size they were taken for
};

}  // namespace game
