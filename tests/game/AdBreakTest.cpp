// The ad-break meter: its 61-second period, the frozen game behind its panel, the ad break with
// its thank-you, pausing for the arena, and the in-game advertising start-up.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "engine/Time.h"
#include "game/core/PublisherSdk.h"
#include "game/monetised/AdvertScripts.h"

using engine::Time;
using game::PublisherSdk;
using game::UIManager;
using game_tests::AdsWorld;
using testing_support::TestWorld;

namespace {

// The panel is still closed just before `seconds` and open just after.
void ExpectBreakAfter(AdsWorld& w, float seconds) {
    w.Advance(seconds - 0.1f);
    EXPECT_FALSE(w.PanelOpen());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    w.Advance(0.2f);
    EXPECT_TRUE(w.PanelOpen());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, 20);
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.y, 20);
}

}  // namespace

TEST(AdBreak, TheBarRunsOutEverySixtyOneSecondsAndARewardedAdPostponesIt) {
    AdsWorld w;
    w.Launch();
    EXPECT_NEAR(w.bar->sizeDelta.x, AdsWorld::kBarWidth, 1) << "full at launch";
    ExpectBreakAfter(w, 61 - TestWorld::kFrame);

    // Restarting while the panel is open refills the bar but leaves the game frozen.
    w.meter->ResetFill();
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, AdsWorld::kBarWidth);
    EXPECT_TRUE(w.PanelOpen());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);

    w.meter->ClosePowerPanel();
    EXPECT_FALSE(w.PanelOpen());
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, AdsWorld::kBarWidth);
    ExpectBreakAfter(w, 61);
    w.meter->ClosePowerPanel();

    // A rewarded ad watched 50 s into the countdown: the next break is 61 s after it.
    w.Advance(50);
    PublisherSdk::showRewarded = [](std::function<void()> reward) { reward(); };
    w.offers->AddMoneyReward();
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, AdsWorld::kBarWidth);
    ExpectBreakAfter(w, 61);
}

TEST(AdBreak, ClosingThePanelResumesTheGameUnlessAHintIsShowing) {
    for (bool hint : {false, true}) {
        SCOPED_TRACE(hint);
        AdsWorld w;
        w.Launch();
        w.meter->OpenPowerPanel();
        UIManager::tutorialShowing = hint;
        w.meter->ClosePowerPanel();
        EXPECT_FALSE(w.PanelOpen());
        EXPECT_FLOAT_EQ(Time::timeScale, hint ? 0 : 1);
        if (hint) {
            w.ui->DisableTutorial();
            EXPECT_FLOAT_EQ(Time::timeScale, 1) << "dismissing the hint lets the game go on";
        }
    }
}

TEST(AdBreak, OnlyAnInterstitialReallyShownBringsTheAudioAdAndFiveJars) {
    struct Case {
        const char* name;
        bool shown, audioReady;
        int jars, audioAds;
    } cases[] = {
        {"none loaded or too early", false, true, 0, 0},
        {"shown, no audio ad", true, false, 5, 0},
        {"shown with an audio ad", true, true, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.Launch();
        int shows = 0, audioAds = 0;
        PublisherSdk::showInterstitial = [&] {
            ++shows;
            if (c.shown) PublisherSdk::OnBeforeInterstitial().Invoke();
            return c.shown;
        };
        PublisherSdk::isPlayOnReady = [&] { return c.audioReady; };
        PublisherSdk::showPlayOn = [&] { return ++audioAds > 0; };
        const int coins = UIManager::moneyAmount;
        w.meter->OpenPowerPanel();
        w.meter->ClosePowerPanel();
        EXPECT_EQ(shows, 1);
        EXPECT_EQ(w.LooseJars(), c.jars);
        EXPECT_EQ(audioAds, c.audioAds);
        EXPECT_FLOAT_EQ(Time::timeScale, 1);

        // The thank-you belongs to that one attempt: a later interstitial brings nothing.
        PublisherSdk::OnBeforeInterstitial().Invoke();
        EXPECT_EQ(w.LooseJars(), c.jars);
        EXPECT_EQ(audioAds, c.audioAds);

        // The jars land around the player and are picked up: one coin each.
        w.Advance(2);
        EXPECT_EQ(UIManager::moneyAmount, coins + c.jars);
        EXPECT_EQ(w.LooseJars(), 0);
    }
}

TEST(AdBreak, APausedMeterIsHiddenAndGoesOnFromWhereItStopped) {
    AdsWorld w;
    w.Launch();
    w.Advance(30);
    w.meter->PauseFill();
    EXPECT_FALSE(w.frame->activeSelf());
    const float width = w.bar->sizeDelta.x;
    w.Advance(60);
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, width);
    EXPECT_FALSE(w.PanelOpen());
    w.meter->ContinueFill();
    EXPECT_TRUE(w.frame->activeSelf());
    ExpectBreakAfter(w, 31);
}

TEST(AdBreak, ARewardedAdWatchedWhilePausedRefillsTheBarAndLeavesItPaused) {
    // An arena match pauses the meter; a rewarded ad during it restarts the bar.
    AdsWorld w;
    w.Launch();
    w.Advance(30);
    w.meter->PauseFill();
    w.meter->ResetFill();
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, AdsWorld::kBarWidth);
    w.Advance(70);
    EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, AdsWorld::kBarWidth) << "still paused";
    EXPECT_FALSE(w.PanelOpen());
    EXPECT_FALSE(w.frame->activeSelf());
    w.meter->ContinueFill();
    ExpectBreakAfter(w, 61);
}

TEST(AdvertScripts, StartsInGameAdsWithTheScenesMainCamera) {
    AdsWorld w;
    engine::GameObject& camera = w.Create("MainCamera");
    camera.tag = "MainCamera";
    w.Create("Adverty").AddComponent<game::AdvertScripts>();
    std::vector<engine::GameObject*> started;
    PublisherSdk::initializeAdverty = [&](engine::GameObject* c) {
        started.push_back(c);
        return true;
    };
    w.Launch();
    w.Frames(2);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], &camera);
}
