// The SDK test panel scene: its buttons' labels and states follow the SDK's readiness every
// frame, its overlay covers full-screen ads, and its buttons reach the SDK.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include "SdkFixture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "sdk/CP/CPButton.h"
#include "sdk/CP/CPVideoList.h"
#include "sdk/Core/Review.h"
#include "sdk/Example/TidewellTestScript.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/AudioAdSdk.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// The panel scene from the game's content, on the SDK's test settings.
struct PanelWorld : World {
    explicit PanelWorld(const std::function<void()>& beforeScene = nullptr) {
        if (beforeScene) beforeScene();
        engine::SceneLoader(world, HIVE_CONTENT_DIR).LoadScene("SdkTest");
        panel = world.Find("SdkTest")->GetComponent<TidewellTestScript>();
        auto k = max().knobs();
        k.adDuration = 2;
        max().SetKnobs(k);
    }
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

TEST(TestPanel, EveryButtonReachesTheSdk) {
    // A promotion list of one clip, so the cross-promotion button has a store page to open.
    const std::string store = "https://play.google.com/store/apps/details?id=com.example.orchard";
    PanelWorld w([&] {
        auto list = std::make_shared<CPVideoList>();
        list->list = {{"Orchard", "orchard.gif", 1, "", store}};
        CPVideoList::Provide(CPButton::kDefaultList, list);
    });
    w.ads().AOS_PlayOnApiKey = "TEST-PLAYON-KEY";
    w.ads().showPlayOnAfterInterstitial = false;  // shown by its button
    auto& audio = services::AudioAdSdk::Get();
    auto logged = [&w](const std::string& line) { return [&w, line] { return w.Has(line); }; };
    auto event = [](const char* name) {
        return [name] {
            auto e = services::AttributionSdk::Events();
            return std::find(e.begin(), e.end(), name) != e.end();
        };
    };
    auto fullscreen = [&w](const char* call) {
        return [&w, call] { return w.max().calls().Count(call) == 1 && w.max().Fullscreen().showing; };
    };
    struct Press {
        const char* button;          // under Buttons/, or the panel's own child
        std::function<bool()> done;  // false before the press, true after; none: nothing to see
    };
    // The first is pressed before the SDK starts, the others once every format is ready and the
    // interstitial interval is over.
    const Press presses[] = {
        {"Buttons/Ads_InitializeAdsManager",
         logged(Info("AdsManager will be initialized after MaxSdk is initialized.."))},
        {"Buttons/Events_TryStage10", logged(Info("Default Event Tracker: Trying Stage 10"))},
        {"Buttons/Events_ClearStage10", event("Stage10")},
        {"Buttons/Events_ClearStage20", event("Stage20")},
        {"Buttons/Show_MediationDebugger", [] { return services::MediationSdk::Get().debuggerShown(); }},
        {"Buttons/Show_Review", [] { return Review::isWorking(); }},
        {"Buttons/OpenAppSettings", nullptr},  // nothing to open on this platform
        {"Buttons/Ads_SetPlayOnPos", [&] { return audio.calls().Count("LinkLogoToRectTransform") == 1; }},
        {"Buttons/Ads_ShowPlayOn", [&] { return audio.Playing() != nullptr; }},
        {"Buttons/Ads_HidePlayOn", [&] { return audio.calls().Count("CloseAd") == 1; }},
        {"Buttons/Ads_HideBN", [] { return !AdsManager::IsBannerDisplayed(); }},
        {"Buttons/Ads_ShowBN", [] { return AdsManager::IsBannerDisplayed(); }},
        {"Buttons/Ads_ShowIS", fullscreen("ShowInterstitial")},
        {"Buttons/Ads_ShowRV", fullscreen("ShowRewardedAd")},
        {"Buttons/Ads_DisableIS", [] { return AdsManager::interstitial() == nullptr; }},
        {"Buttons/Ads_DisableRV", [] { return AdsManager::rewarded() == nullptr; }},
        {"Buttons/Ads_DisableBN", [] { return AdsManager::banner() == nullptr; }},
        {"CPButton", [&] { return w.services.urls->opened == std::vector<std::string>{store}; }},
    };
    engine::Transform& panel = w.world.Find("SdkTest")->transform();
    auto unbound = [&w] {
        int n = 0;
        for (const std::string& line : w.Lines())
            n += line.find("The test panel has no handler") != std::string::npos;
        return n;
    };
    std::set<std::string> pressed;
    w.Frames(1);  // the buttons bind their handlers before their first frame
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        if (&p == &presses[1]) {
            ASSERT_TRUE(w.StartAndCreateFormats());
            ASSERT_TRUE(w.RunUntil([&] { return audio.IsInitialized() && AdsManager::IsPlayOnReady(); }, 10));
            w.AdvanceTo(30.1f);  // past the interstitial interval
            ASSERT_TRUE(w.RunUntil(
                [] { return AdsManager::IsInterstitialReady() && AdsManager::IsRewardedReady(); }));
            ASSERT_TRUE(w.RunUntil([] { return AdsManager::playOn()->IsReady(); }, 5));
            w.Frames(1);
        }
        engine::Transform* t = panel.Find(p.button);
        ASSERT_NE(t, nullptr);
        auto* b = t->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->IsInteractable());
        if (p.done) {
            EXPECT_FALSE(p.done());
        }
        const int errors = unbound();
        b->Click();
        w.Frames(1);
        if (p.done) {
            EXPECT_TRUE(p.done());
        }
        EXPECT_EQ(unbound(), errors);
        // A full-screen ad closes before the next press.
        ASSERT_TRUE(w.RunUntil([&] { return !w.max().Fullscreen().showing; }, 5));
        w.Frames(1);
        pressed.insert(p.button);
    }
    EXPECT_TRUE(w.Has(Info("-- Your Reward --")));
    // The table is every button of the panel.
    std::set<std::string> buttons = {"CPButton"};
    for (engine::Transform& child : panel.Find("Buttons")->children())
        if (child.gameObject().GetComponent<engine::Button>())
            buttons.insert("Buttons/" + child.gameObject().name);
    EXPECT_EQ(pressed, buttons);
}

}  // namespace
