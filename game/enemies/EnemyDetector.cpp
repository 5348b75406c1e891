// The off-screen wasp pointer.
#include "game/enemies/EnemyDetector.h"

#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/GamePlay.h"
#include "game/core/Ledger.h"
#include "game/core/PlayerBee.h"
#include "game/core/Singleton.h"

namespace game {

namespace {

float TanDegrees(float degrees) { return std::tan(degrees * engine::Deg2Rad); }

}  // namespace

void EnemyDetector::Reflect(engine::Fields& f) {
    f("navigator", navigator);
    f("enemies", enemies);
    f("screenHeight", screenHeight);
    f("screenAngle", screenAngle);
    f("bannerPixel", bannerPixel);
}

void EnemyDetector::Awake() {
    bannerPixel = {0, static_cast<float>(kBannerPixels)};
    RegisterInstance(instance, this);
}

void EnemyDetector::OnDestroy() { UnregisterInstance(instance, this); }

void EnemyDetector::Start() {
    if (GamePlay* director = GamePlay::instance) playerBee = director->player;
    MeasureScreen();
}

void EnemyDetector::MeasureScreen() {
    measuredWidth_ = engine::Screen::width;
    measuredHeight_ = engine::Screen::height;
    screenHeight = static_cast<float>(measuredHeight_ - kBannerPixels);
    screenAngle = std::atan(static_cast<float>(measuredWidth_) / screenHeight) * engine::Rad2Deg;
}

// Casts a ray from the centre of the usable area and returns where it meets the border. The
// corners lie at 90 - s and 90 + s degrees and their mirror images below, so the angle alone tells
// which side is hit.
engine::Vector2 EnemyDetector::EdgePoint(float a, int width) const {
    float W = static_cast<float>(width);
    float Wh = static_cast<float>(width / 2);
    float H = screenHeight, s = screenAngle, bx = bannerPixel.x, by = bannerPixel.y;
    // For 1080 x 1920 and a = 90 the tangent is 0 and the point is (540, 1752 + 168 = 1920), the
    // middle of the top edge.
    if (90 - s < a && a < 90 + s) return {bx + Wh + H / 2 * TanDegrees(90 - a), H + by};  // top
    if (-90 - s < a && a < s - 90) return {bx + Wh - H / 2 * TanDegrees(90 - a), by};     // bottom
    // For the same screen a = 0 gives (1080, 168 + 876 = 1044), halfway up the area above the
    // banner.
    if (s - 90 < a && a < 90 - s) return {bx + W, by + Wh * TanDegrees(a) + H / 2};       // right
    // Comes last because the left side spans the jump from 180 to -180 degrees and has no single
    // range to test.
    return {bx, by + H / 2 - Wh * TanDegrees(a)};                                         // left
}

bool EnemyDetector::InView(engine::Vector3 v) { return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1; }

void EnemyDetector::Update() {
    // The window was resized: the edges moved.
    if (engine::Screen::width != measuredWidth_ || engine::Screen::height != measuredHeight_) MeasureScreen();

    PlayerBee* motion = PlayerBee::current;
    int world = motion ? motion->CurrentEnvironmentIndex : 0;
    enemyBee = world >= 0 && world < static_cast<int>(enemies.size()) ? enemies[static_cast<size_t>(world)]
                                                                      : nullptr;

    engine::Transform* wasp = enemyBee ? &enemyBee->transform() : nullptr;
    bool alive = wasp && wasp->childCount() > 0 && wasp->GetChild(0).gameObject().activeSelf();
    engine::Camera* camera = engine::Camera::main();
    if (alive && !Ledger::IsBonusLevel && camera && playerBee && navigator) {
        engine::Vector3 v = camera->WorldToViewportPoint(wasp->position());
        if (!InView(v)) {
            engine::Vector3 w = wasp->position(), p = playerBee->position();
            float a = std::atan2(w.z - p.z, w.x - p.x) * engine::Rad2Deg;
            if (!navigator->gameObject().activeSelf()) navigator->gameObject().SetActive(true);
            navigator->transform().SetLocalEulerAngles({0, 0, a + 270});
            navigator->SetScreenPosition(EdgePoint(a, engine::Screen::width));
            KeepInside();
            return;
        }
    }
    Hide();
}

void EnemyDetector::KeepInside() {
    engine::Rect r = navigator->ScreenRect();
    float left = bannerPixel.x, right = left + static_cast<float>(engine::Screen::width);
    float bottom = bannerPixel.y, top = bottom + screenHeight;
    auto into = [](float lo, float hi, float min, float max) {
        return lo < min ? min - lo : hi > max ? max - hi : 0.0f;
    };
    engine::Vector2 shift{into(r.xMin(), r.xMax(), left, right), into(r.yMin(), r.yMax(), bottom, top)};
    if (shift != engine::Vector2(0, 0)) navigator->SetScreenPosition(navigator->ScreenPosition() + shift);
}

// Reached on each frame that needs no arrow, so it acts just when the arrow is showing.
void EnemyDetector::Hide() {
    if (navigator && navigator->gameObject().activeInHierarchy()) navigator->gameObject().SetActive(false);
}

HIVE_COMPONENT(EnemyDetector)

}  // namespace game
