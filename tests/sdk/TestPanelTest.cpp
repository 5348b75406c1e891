// The SDK test panel scene: its buttons' labels and states follow the SDK's readiness every
// frame, its overlay covers full-screen ads, and its buttons reach the SDK.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "SdkFixture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "sdk/Core/Review.h"
#include "sdk/Example/TidewellTestScript.h"
#include "sdk/services/AttributionSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// The panel scene from the game's content, on the SDK's test settings.
struct PanelWorld : World {
    // The base World is complete by now, so the scene loads onto its test settings. No SDK start
    // happens here: tests choose when to start it, which lets one of them see the loading labels
    // first.
    PanelWorld() {
        engine::SceneLoader(world, HIVE_CONTENT_DIR).LoadScene("SdkTest");
        panel = world.Find("SdkTest")->GetComponent<TidewellTestScript>();
        // Works on a copy of the knobs and hands it back, so the other values stay as they were.
        // Two-second ads let a test wait for the close.
        auto k = max().knobs();
        k.adDuration = 2;
        max().SetKnobs(k);
    }
    // Gives null when the panel has no such button, so the caller must check before clicking.
    engine::Button* ButtonNamed(const std::string& name) {
        engine::Transform* t = world.Find("SdkTest")->transform().Find("Buttons/" + name);
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    struct Face {
        std::string label;
        bool interactable;
    };
    static Face Of(const engine::Ref<engine::Button>& b) {
        return {TidewellTestScript::Label(b.get()), b->interactable};
    }
    TidewellTestScript* panel = nullptr;
};

TEST(TestPanel, TheButtonsLabelsAndStatesFollowTheSdksReadiness) {
    PanelWorld w;
    ASSERT_NE(w.panel, nullptr);
    // The panel writes its labels in its frame update, so a frame has to pass before they can be
    // read. The same holds after each later change of state.
    w.Frames(1);
    auto is = [&] { return PanelWorld::Of(w.panel->_showInterstitialButton); };
    auto rv = [&] { return PanelWorld::Of(w.panel->_showRewardedButton); };
    EXPECT_EQ(is().label, "Loading Interstitial..");
    EXPECT_FALSE(is().interactable);
    EXPECT_EQ(rv().label, "Loading Rewarded..");
    EXPECT_FALSE(rv().interactable);
    EXPECT_FALSE(w.panel->_showBannerButton->interactable);
    EXPECT_FALSE(w.panel->_hideBannerButton->interactable);
    EXPECT_EQ(PanelWorld::Of(w.panel->_initializeAdsManagerButton).label, "Initialize Ads Manager");

    SdkRuntime::AfterFirstScene();
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsInterstitialReady(); }, 20));
    w.Frames(1);
    // The first interstitial waits until 30 seconds. Reaching this point later would leave no
    // countdown to read, so the precondition is stated here and not left to a confusing label
    // mismatch.
    ASSERT_LT(engine::Time::realtimeSinceStartup, 29);
    char expected[64];
    // Time moves only with frames, so the remaining time asked for here is the one the panel has
    // just printed. With 17.5 seconds left, both read "Waiting for 17.50 seconds..".
    std::snprintf(expected, sizeof expected, "Waiting for %.2f seconds..",
                  AdsManager::GetTimeUntilNextInterstitial());
    EXPECT_EQ(is().label, expected);  // counts down with two decimals: the label of this frame
    EXPECT_FALSE(is().interactable);
    // The banner shows on creation: only hiding it is offered.
    EXPECT_FALSE(w.panel->_showBannerButton->interactable);
    EXPECT_TRUE(w.panel->_hideBannerButton->interactable);
    // The click hides the banner, but the two buttons swap states only when the panel looks again
    // in the next frame.
    w.panel->_hideBannerButton->Click();
    w.Frames(1);
    EXPECT_TRUE(w.panel->_showBannerButton->interactable);
    EXPECT_FALSE(w.panel->_hideBannerButton->interactable);

    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }, 20));
    w.Frames(1);
    EXPECT_EQ(rv().label, "Show Rewarded");
    EXPECT_TRUE(rv().interactable);
    EXPECT_TRUE(w.Has(Info("REWARED IS READY")));
    // The formats become ready before the whole start is over, so the end of initialization is
    // waited for separately.
    ASSERT_TRUE(w.RunUntil([&] { return !w.panel->_initializeAdsManagerButton->interactable; }, 20));
    EXPECT_EQ(PanelWorld::Of(w.panel->_initializeAdsManagerButton).label, "Ads Manager Initialized");
    // Just past the 30-second wait. The frames run on the way have already refreshed the panel, so
    // no extra frame is needed.
    w.AdvanceTo(30.1f);
    EXPECT_EQ(is().label, "Show Interstitial");
    EXPECT_TRUE(is().interactable);
    // Polling at level Warning kept the ads manager's info messages out, and the level is back.
    EXPECT_FALSE(
        w.Has(Info("IsBannerDisplayed is called but banner ad is not created or has been destroyed - AD "
                   "UNIT ID: " +
                   kBannerId)));
    EXPECT_EQ(TidewellSettings::GetLogLevel(), LogLevel::Debug);
}

TEST(TestPanel, TheOverlayCoversAFullScreenAdFromBeforeItShowsUntilItCloses) {
    PanelWorld w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    w.Frames(1);
    bool overlayAtShow = false;
    // Added after the panel's handler, so it runs after it, just before the ad is handed over.
    AdsManager::OnBeforeRewarded.Add([&] { overlayAtShow = w.panel->_bigBadCanvas->activeSelf(); });
    EXPECT_FALSE(w.panel->_bigBadCanvas->activeSelf());
    w.panel->_showRewardedButton->Click();
    // The click runs the handlers and the show call before it returns, so the flag is already set
    // without a frame in between.
    EXPECT_TRUE(overlayAtShow);
    EXPECT_TRUE(w.Has(Info("SHOW LOADING CANVAS")));
    EXPECT_EQ(w.max().calls().Count("ShowRewardedAd"), 1);
    // The simulated ad ends by itself after the two seconds set in the constructor; nobody presses
    // close.
    ASSERT_TRUE(w.RunUntil([&] { return !w.max().Fullscreen().showing; }));
    // The close handlers and the panel's reaction get one frame to run before the overlay is
    // checked.
    w.Frames(1);
    EXPECT_FALSE(w.panel->_bigBadCanvas->activeSelf());
    EXPECT_TRUE(w.Has(Info("HIDE LOADING CANVAS AFTER AD")));
    EXPECT_TRUE(w.Has(Info("-- Your Reward --")));
}

TEST(TestPanel, ItsButtonsReachTheSdk) {
    PanelWorld w;
    ASSERT_TRUE(w.StartAndCreateFormats());
    w.Frames(1);
    // Pairs a button's object name with a question that turns from false to true once the press
    // has reached the SDK.
    struct Press {
        const char* button;
        std::function<bool()> done;
    };
    const Press presses[] = {
        {"Events_ClearStage10",
         [] {
             // Kept in a local so that begin and end belong to the same list.
             auto e = services::AttributionSdk::Events();
             return std::find(e.begin(), e.end(), "Stage10") != e.end();
         }},
        {"Ads_DisableIS", [] { return AdsManager::interstitial() == nullptr; }},
        {"Ads_DisableBN", [] { return AdsManager::banner() == nullptr; }},
        {"Show_MediationDebugger", [] { return services::MediationSdk::Get().debuggerShown(); }},
        {"Show_Review", [] { return Review::isWorking(); }},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        engine::Button* b = w.ButtonNamed(p.button);
        ASSERT_NE(b, nullptr);
        // False beforehand is what makes the check after the click mean something. It also catches
        // an earlier press in the list that already had this effect.
        EXPECT_FALSE(p.done());
        b->Click();
        // No frame runs between click and check, so each button has to act at once.
        EXPECT_TRUE(p.done());
    }
    // The panel learns of the disabled interstitial only when it polls again.
    w.Frames(1);
    EXPECT_EQ(w.panel->_showInterstitialButton->interactable, false);  // no interstitial any more
}

}  // namespace
