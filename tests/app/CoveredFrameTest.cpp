// The window's frames beneath a full-screen ad: the game scene holds still while the ad counts
// down and closes on its button, and runs on from where it was once it is gone.
#include <gtest/gtest.h>

#include <string>

#include "SimulatedAds.h"
#include "app/AdOverlay.h"
#include "app/CoveredFrame.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlay.h"
#include "game/monetised/EnergyController.h"
#include "game/player/PlayerMotionController.h"
#include "game/ui/UIManager.h"
#include "sdk/services/MediationSdk.h"
#include "support/TestWorld.h"

using sdk::services::MediationSdk;

namespace {

// What of the game moves while its frames run.
struct GameClock {
    float time;
    int frame;
    float meter;
    int coins;
    bool operator==(const GameClock&) const = default;
};

GameClock Read() {
    return {engine::Time::time, engine::Time::frameCount,
            game::EnergyController::instance->fillRect->sizeDelta.x, game::UIManager::moneyAmount};
}

}  // namespace

TEST(CoveredFrame, TheGameHoldsBeneathTheAdWhichCountsDownAndClosesOnItsButton) {
    // The meter running, or paused by an arena match: the ad's pause is the app's, and leaves
    // the match's pause alone.
    for (bool arenaPaused : {false, true}) {
        SCOPED_TRACE(arenaPaused ? "meter paused by a match" : "meter running");
        testing_support::TestWorld w;
        engine::Screen::width = 1280, engine::Screen::height = 720;
        engine::PlayerPrefs::SetInt("FlowerTutorial", 1);  // no hint card freezes the game
        engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
        auto& overlay = app::AdOverlay::Create(w.world);
        ASSERT_TRUE(app_test::ReadyInterstitial(w, "unit"));
        auto& mediation = MediationSdk::Get();
        auto* energy = game::EnergyController::instance.value();
        ASSERT_TRUE(energy && energy->fillRect);
        if (arenaPaused) energy->PauseFill();
        // Thank-you jars that would fly to the player and pay coins, as after an ad break.
        for (int i = 0; i < 5; ++i)
            game::GamePlay::instance->CreateEnergy2(
                game::PlayerMotionController::instance->transform().position());
        mediation.ShowInterstitial("unit");
        ASSERT_TRUE(app::CoveredFrame::Covered());

        const GameClock before = Read();
        const float dt = 1.0f / 60;
        for (int i = 0; i < 150; ++i) app::CoveredFrame::Step(w.world, &overlay, dt);
        EXPECT_EQ(Read(), before) << "the game moved beneath the ad";
        engine::Transform* full = overlay.transform().Find("Fullscreen");
        engine::Transform* close = overlay.transform().Find("Fullscreen/Close");
        ASSERT_TRUE(full && close);
        EXPECT_TRUE(full->gameObject().activeSelf());
        bool counted = false;
        for (engine::Text* t : full->gameObject().GetComponentsInChildren<engine::Text>())
            counted = counted || t->text == "Thanks for watching";
        EXPECT_TRUE(counted) << "the ad's countdown stood still";
        ASSERT_TRUE(close->gameObject().activeInHierarchy());

        // A click on the close button, a press and a release in frames of their own.
        w.world.input().pointer =
            close->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
        w.world.input().pointerHeld = true;
        app::CoveredFrame::Step(w.world, &overlay, dt);
        w.world.input().pointerHeld = false;
        app::CoveredFrame::Step(w.world, &overlay, dt);
        EXPECT_FALSE(app::CoveredFrame::Covered());
        EXPECT_EQ(Read(), before);

        // Uncovered, the game's frames run on from where they stopped.
        w.Advance(2);
        GameClock after = Read();
        EXPECT_NEAR(after.time, before.time + 2, 0.05f);
        EXPECT_GT(after.coins, before.coins) << "the jars were never paid";
        if (arenaPaused)
            EXPECT_EQ(after.meter, before.meter) << "the match's pause of the meter was lifted";
        else
            EXPECT_LT(after.meter, before.meter);
        EXPECT_FALSE(full->gameObject().activeSelf());
    }
}
