// The audio ad: automatic showing after every n-th closed interstitial with its retry, manual
// showing and its refusal in automatic mode, start failure, revenue reports, logo linking
// (directly and through PlayOnAnchor) and pause forwarding.
#include <algorithm>

#include "SdkFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Ads/AdTypes/PlayOn.h"
#include "sdk/Ads/ApplicationLifecycleTracker.h"
#include "sdk/Ads/PlayOnAnchor.h"
#include "sdk/Privacy/Privacy.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/SimulatedServices.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// Runs the audio ad against the simulated audio, mediation and attribution services. AudioWorld
// prepares the settings, StartAudio brings the ad unit to the point where a spot is available, and
// CloseInterstitial produces the event that automatic showing reacts to. A counter decides which
// close has its turn, while manual showing needs automatic mode switched off. Results are read
// from the log, the ad unit and the calls the services recorded.
services::AudioAdSdk& Audio() { return services::AudioAdSdk::Get(); }

// Writes back a changed copy of all knobs, so tests can alter one, such as the availability of
// spots, between two closes without losing those set by AudioWorld.
void SetAudio(const std::function<void(services::AudioAdKnobs&)>& change) {
    auto k = Audio().knobs();
    change(k);
    Audio().SetKnobs(k);
}

// A world whose SDK creates the audio ad; interstitials may follow each other at once and last
// a second, audio spots last long enough to be still playing at the next close.
struct AudioWorld : World {
    // The World base is complete before this body runs, so the settings can be changed here, ahead
    // of any start.
    AudioWorld() {
        ads().AOS_PlayOnApiKey = "TEST-PLAYON-KEY";
        ads().interstitialInterval = 0;
        auto k = max().knobs();
        k.adDuration = 1;
        max().SetKnobs(k);
        SetAudio([](auto& a) {
            a.loadLatency = 0.2f;
            a.adDuration = 100;
        });
    }
    // Waits in three stages: formats created, audio service initialized, spot available. A failed
    // stage ends the chain, and the ad unit is tested for null because it may not exist yet when
    // the last wait begins.
    bool StartAudio() {
        return StartAndCreateFormats() && RunUntil([] { return Audio().IsInitialized(); }) &&
               RunUntil([] { return playOn()->adUnit() && playOn()->adUnit()->IsAdAvailable(); }, 5);
    }
    // The manager hands out a more general type; the cast is unchecked and gives access to
    // adUnit() and shownCount().
    static PlayOn* playOn() { return static_cast<PlayOn*>(AdsManager::playOn()); }
    // One interstitial shown and closed by the simulated user.
    void CloseInterstitial() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil([] { return AdsManager::IsInterstitialReady(); }));
        ASSERT_TRUE(AdsManager::ShowInterstitial());
        ASSERT_TRUE(RunUntil([this] { return !max().Fullscreen().showing; }));
        // Gives the work that follows a close time to run before the caller looks at its effects.
        Frames(2);
    }
    int spotsShown() { return Audio().calls().Count("ShowAd"); }
};

TEST(PlayOn, ShowsAfterEveryOtherClosedInterstitialAndKeepsItsTurnWhenNoSpotIsAvailable) {
    enum class Spot { Ready, Playing, None };
    struct Close {
        Spot spot;       // the audio spot when the interstitial closes
        bool shows;      // an audio spot starts
        int shownCount;  // the counter afterwards
        bool missed;     // its turn, but no spot: "not available yet"
    };
    // The rows share one world, so their order matters. An even counter means a turn: 0 shows and
    // becomes 1, 1 passes and becomes 2, 2 is held back twice and stays 2, then shows and becomes
    // 3. From there 3 passes to 4, and 4 shows and becomes 5.
    const Close closes[] = {
        {Spot::Ready, true, 1, false},     // the 1st close shows
        {Spot::Playing, false, 2, false},  // the 2nd is not its turn
        {Spot::Playing, false, 2, true},   // the 3rd's turn, but the spot still plays: counter kept
        {Spot::None, false, 2, true},      // again, with no spot at the network: kept again
        {Spot::Ready, true, 3, false},     // now it shows
        {Spot::Ready, false, 4, false},   {Spot::Ready, true, 5, false},
    };
    AudioWorld w;
    ASSERT_TRUE(w.StartAudio());
    int step = 0;
    for (const Close& c : closes) {
        SCOPED_TRACE("close " + std::to_string(++step));
        // A spot lasts 100 seconds and would still be playing from an earlier row, so rows that
        // need it gone hide it first.
        if (c.spot != Spot::Playing && w.playOn()->adUnit()->playing()) AdsManager::HidePlayOn();
        SetAudio([&](auto& a) { a.adsAvailable = c.spot != Spot::None; });
        // After hiding, the next spot may still have to load, which takes 0.2 seconds here.
        if (c.spot == Spot::Ready) {
            ASSERT_TRUE(w.RunUntil([&] { return w.playOn()->adUnit()->IsAdAvailable(); }, 2));
        }
        w.ClearLog();
        // Recorded calls add up over the rows, so only the difference belongs to this close.
        int before = w.spotsShown();
        w.CloseInterstitial();
        EXPECT_EQ(w.spotsShown() - before, c.shows ? 1 : 0);
        EXPECT_EQ(w.playOn()->shownCount(), c.shownCount);
        EXPECT_EQ(w.Has(Info("PlayOn Ad Unit is not available yet")), c.missed);
    }
}

TEST(PlayOn, AManualShowIsRefusedInAutomaticModeAndBeforeTheStart) {
    AudioWorld w;
    // The long initialization leaves a stretch in which the formats exist but the audio service
    // has not started.
    SetAudio([](auto& a) { a.initLatency = 5; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    EXPECT_FALSE(AdsManager::ShowPlayOn());
    EXPECT_TRUE(w.Has(Info("PlayOn is not initialized")));
    EXPECT_FALSE(AdsManager::IsPlayOnReady());
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsPlayOnReady(); }));
    // With a spot at hand, only automatic mode is left as a reason for the refusal below.
    ASSERT_TRUE(w.RunUntil([&] { return w.playOn()->adUnit()->IsAdAvailable(); }, 2));
    EXPECT_FALSE(AdsManager::ShowPlayOn());
    EXPECT_TRUE(w.Has(Warn("PlayOn is set to show after 2. Do you really want to manually show PlayOn?")));
    EXPECT_EQ(w.spotsShown(), 0);
}

TEST(PlayOn, WithoutAutomaticShowsTheGameShowsAndHidesIt) {
    AudioWorld w;
    w.ads().showPlayOnAfterInterstitial = false;
    SetAudio([](auto& a) { a.adsAvailable = false; });
    ASSERT_TRUE(w.StartAndCreateFormats());
    // Ready means that the service has started, not that a spot exists: it becomes true here with
    // no spots available.
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsPlayOnReady(); }));
    // Longer than the load latency of 0.2 seconds, so a spot would have arrived by now if there
    // were any.
    w.Advance(0.5f);
    EXPECT_FALSE(AdsManager::ShowPlayOn());
    EXPECT_TRUE(w.Has(Info("PlayOn Ad Unit is not available yet")));
    SetAudio([](auto& a) { a.adsAvailable = true; });
    EXPECT_TRUE(AdsManager::ShowPlayOn());
    EXPECT_TRUE(w.Has(Info("Show PlayOn")));
    EXPECT_TRUE(w.playOn()->adUnit()->playing());
    w.CloseInterstitial();
    w.CloseInterstitial();
    EXPECT_EQ(w.spotsShown(), 1);  // closes show nothing
    AdsManager::HidePlayOn();
    EXPECT_TRUE(w.Has(Info("Hide PlayON")));
    EXPECT_FALSE(w.playOn()->adUnit()->playing());
}

TEST(PlayOn, ReportsEachImpressionsRevenueDividedByAThousandInDollars) {
    AudioWorld w;
    w.ads().showPlayOnAfterInterstitial = false;
    // The service states revenue per thousand impressions, so one impression is worth 2.5 / 1000 =
    // 0.0025 dollars.
    SetAudio([](auto& a) { a.revenue = 2.5; });
    ASSERT_TRUE(w.StartAudio());
    ASSERT_TRUE(AdsManager::ShowPlayOn());
    w.Frames(2);
    auto revenues = services::AttributionSdk::Revenues();
    // Picks the entry by platform, since other ad formats may report revenue to the same list.
    auto audio =
        std::find_if(revenues.begin(), revenues.end(), [](auto& r) { return r.adPlatform == "PlayOn"; });
    ASSERT_NE(audio, revenues.end());
    EXPECT_DOUBLE_EQ(audio->revenue, 2.5 / 1000);
    EXPECT_EQ(audio->currency, "USD");
    EXPECT_EQ(audio->adType, "AudioLogoAd");
    EXPECT_EQ(audio->placementName, "sim-audio-placement");
}

TEST(PlayOn, StartsWithTheKeyThePrivacyStateAndTheLogoPlace) {
    AudioWorld w;
    // The consent values are stored before the start because they are passed on while the ad unit
    // is being set up.
    w.services.devicePrefs->SetInt(Privacy::kGdprAppliesKey, 1);
    w.services.devicePrefs->SetString(Privacy::kTcStringKey, "TC-STRING");
    w.ads().iOS_storeID = "123456";
    w.ads().playOnPosition.playOnLogoAnchor = PlayOnLogoAnchor::BottomRight;
    ASSERT_TRUE(w.StartAudio());
    EXPECT_EQ(Audio().apiKey(), "TEST-PLAYON-KEY");
    // Flattens each call into its name followed by its arguments. Availability queries are left
    // out because the waiting in StartAudio repeats them a varying number of times.
    std::vector<std::vector<std::string>> got;
    for (auto& c : Audio().calls().All())
        if (c.name != "IsAdAvailable")
            got.push_back([&] {
                std::vector<std::string> v{c.name};
                v.insert(v.end(), c.args.begin(), c.args.end());
                return v;
            }());
    // The order is checked as well: initialization, ad unit, logo, then the privacy values. The
    // record holds a placeholder for the key, which is why the key itself is compared through
    // apiKey().
    std::vector<std::vector<std::string>> expected = {
        {"Initialize", "<key>", "123456"},  {"CreateAdUnit", "AudioLogoAd"},
        {"SetLogo", "8", "0", "150", "64"}, {"SetGdprConsent", "true", "TC-STRING"},
        {"SetDoNotSell", "false", ""},      {"SetIsChildDirected", "false"}};
    EXPECT_EQ(got, expected);
    // The pause tracker has to sit on the dispatcher object, which is found by its name.
    engine::GameObject* dispatcher = w.world.Find(services::AudioAdSdk::kDispatcherName);
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_NE(dispatcher->GetComponent<ApplicationLifecycleTracker>(), nullptr);
}

TEST(PlayOn, AFailedStartIsLoggedAndLeavesNoAdUnit) {
    AudioWorld w;
    SetAudio([](auto& a) {
        a.initializeSucceeds = false;
        a.initFailureCode = 7;
        a.initFailureMessage = "bad key";
    });
    ASSERT_TRUE(w.StartAndCreateFormats());
    ASSERT_TRUE(w.RunUntil(
        [&] { return w.Has(Error("PlayOn initialization failed with error code 7 and message bad key")); },
        2));
    EXPECT_EQ(w.playOn()->adUnit(), nullptr);
    w.ads().showPlayOnAfterInterstitial = false;
    EXPECT_FALSE(AdsManager::LinkLogoToRectTransform(PlayOnLogoAnchor::Centered, nullptr, nullptr));
    EXPECT_TRUE(w.Has(Error("PlayOn is not initialized!")));
    w.CloseInterstitial();  // skipped silently
    // With automatic showing off and no ad unit, the close does not move the counter either.
    EXPECT_EQ(w.playOn()->shownCount(), 0);
}

TEST(PlayOn, ForwardsPauseAndResume) {
    AudioWorld w;
    ASSERT_TRUE(w.StartAudio());
    // The pause enters through the engine world, so the whole way from there to the audio service
    // is covered.
    w.world.ApplicationPause(true);
    EXPECT_TRUE(w.Has(Info("PlayOn OnApplicationPause(True)")));
    EXPECT_TRUE(Audio().paused());
    w.world.ApplicationPause(false);
    EXPECT_TRUE(w.Has(Info("PlayOn OnApplicationPause(False)")));
    EXPECT_FALSE(Audio().paused());
}

TEST(PlayOnAnchor, OutsideACanvasItSaysSo) {
    World w;
    auto& loose = w.world.CreateObject("Loose");
    loose.AddComponent<engine::RectTransform>();
    // Adding the component is enough to trigger the check: no frame is stepped and the SDK is not
    // started.
    loose.AddComponent<PlayOnAnchor>();
    EXPECT_TRUE(w.Has(Error("PlayOnAnchor must be a descendant of Canvas!")));
}

}  // namespace
