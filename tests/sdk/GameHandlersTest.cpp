// The game's handlers as the SDK runs them: a format disabled by its own event handler stays
// alive for the call and does nothing more, and a handler that throws is contained.
#include <stdexcept>

#include "SdkFixture.h"
#include "sdk/Core/TideWell.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// What the tests need to know of each full-screen format.
struct Fullscreen {
    const char* name;
    // A reference to the event in AdsManager itself, so a handler added through it runs in the
    // real show.
    SdkEvent<>& before;
    SdkEvent<>& after;
    std::function<bool()> show;
    std::function<bool()> ready;
    // True while AdsManager holds an object for the format; disabling the format has to turn it
    // false.
    std::function<bool()> exists;
    std::function<void()> disable;
    // Names under which the mediation SDK records the show and load calls, used to count them.
    std::string showCall, loadCall;
};

// Lets the tests below run the same steps on both formats. ShowRewarded needs a reward callback,
// so an empty one is passed.
std::vector<Fullscreen> Formats() {
    return {
        {"Interstitial", AdsManager::OnBeforeInterstitial, AdsManager::OnAfterInterstitial,
         [] { return AdsManager::ShowInterstitial(); }, [] { return AdsManager::IsInterstitialReady(); },
         [] { return AdsManager::interstitial() != nullptr; }, [] { AdsManager::DisableInterstitial(); },
         "ShowInterstitial", "LoadInterstitial"},
        {"Rewarded", AdsManager::OnBeforeRewarded, AdsManager::OnAfterRewarded,
         [] { return AdsManager::ShowRewarded([] {}); }, [] { return AdsManager::IsRewardedReady(); },
         [] { return AdsManager::rewarded() != nullptr; }, [] { AdsManager::DisableRewarded(); },
         "ShowRewardedAd", "LoadRewardedAd"},
    };
}

// Formats created, both loaded and the interstitial interval over.
struct ReadyWorld : World {
    ReadyWorld() {
        auto k = max().knobs();
        // Set before the formats are created. The tests rely on this length: advancing by 6 after
        // a show is enough for the ad to have closed.
        k.adDuration = 5;
        max().SetKnobs(k);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(StartAndCreateFormats());
        AdvanceTo(30);
        EXPECT_TRUE(
            RunUntil([] { return AdsManager::IsInterstitialReady() && AdsManager::IsRewardedReady(); }));
        ClearLog();
    }
};

// Builds the full error line. Thrown("OnInitialized", "b") gives "A handler of OnInitialized
// threw: b; the SDK goes on as if it had returned", logged as an error.
std::string Thrown(const std::string& event, const std::string& what) {
    return Error("A handler of " + event + " threw: " + what + "; the SDK goes on as if it had returned");
}

// The show has to check again, after its handlers have run, that the format still exists. The
// object must also outlive the call that is running on it, even though AdsManager has already let
// it go.
TEST(GameHandlers, AFormatDisabledByItsOwnBeforeShowHandlerShowsNothingAndReturnsFalse) {
    for (const Fullscreen& f : Formats()) {
        SCOPED_TRACE(f.name);
        ReadyWorld w;
        int later = 0;
        f.before.Add([&] { f.disable(); });  // a "remove ads" purchase
        // Added after the disabling handler: a count of 1 shows that the rest of the list still
        // runs.
        f.before.Add([&] { ++later; });
        EXPECT_FALSE(f.show());
        EXPECT_EQ(later, 1);
        EXPECT_FALSE(f.exists());
        EXPECT_EQ(w.max().calls().Count(f.showCall), 0);
        EXPECT_FALSE(w.max().Fullscreen().showing);
        EXPECT_FALSE(w.Has(Info(std::string("Show ") + f.name)));
    }
}

TEST(GameHandlers, AFormatDisabledByItsAfterShowHandlerLoadsNoMore) {
    for (const Fullscreen& f : Formats()) {
        SCOPED_TRACE(f.name);
        ReadyWorld w;
        f.after.Add([&] { f.disable(); });
        ASSERT_TRUE(f.show());
        // Taken while the ad is showing, so the number holds the loads made up to then. After the
        // close the handler disables the format, and not even the 100 that follow may add a load.
        int loads = w.max().calls().Count(f.loadCall);
        w.Advance(6);
        EXPECT_FALSE(f.exists());
        w.Advance(100);
        EXPECT_EQ(w.max().calls().Count(f.loadCall), loads);
    }
}

TEST(GameHandlers, AThrowingShowHandlerIsLoggedAndTheShowAndTheReloadGoOn) {
    for (const Fullscreen& f : Formats()) {
        SCOPED_TRACE(f.name);
        ReadyWorld w;
        int before = 0, after = 0;
        // The throwing handler comes first on purpose; the counting one after it shows that the
        // exception ends only its own handler.
        f.before.Add([] { throw std::runtime_error("no room"); });
        f.before.Add([&] { ++before; });
        // An int is not a std::exception and has no message, so it needs a catch of its own and is
        // logged with a fixed text.
        f.after.Add([] { throw 7; });
        f.after.Add([&] { ++after; });
        EXPECT_TRUE(f.show());
        EXPECT_EQ(before, 1);
        EXPECT_EQ(w.max().calls().Count(f.showCall), 1);
        EXPECT_TRUE(w.max().Fullscreen().showing);
        EXPECT_TRUE(w.Has(Thrown(std::string("OnBefore") + f.name, "no room")));
        w.Advance(6);
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(
            w.Has(Thrown(std::string("OnAfter") + f.name, "an exception that is not a std::exception")));
        // The reload after the close happened: the next one is ready again.
        EXPECT_TRUE(w.RunUntil(f.ready, 5));
    }
}

// The reward callback belongs to one showing and is not an event handler, but its exceptions are
// contained and logged in the same way.
TEST(GameHandlers, AThrowingRewardCallbackIsLoggedAndTheShowingEndsNormally) {
    ReadyWorld w;
    int after = 0;
    AdsManager::OnAfterRewarded.Add([&] { ++after; });
    ASSERT_TRUE(AdsManager::ShowRewarded([] { throw std::runtime_error("store closed"); }));
    w.Advance(6);
    EXPECT_TRUE(w.Has(Thrown("the reward callback", "store closed")));
    EXPECT_EQ(after, 1);
    // The reward counts as given although the callback threw. If it stayed pending, it could be
    // handed out again.
    EXPECT_FALSE(AdsManager::rewarded()->hasPendingReward());
    EXPECT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }, 5));
}

// In the Tidewell and rewarded events a counting handler follows the throwing one. OnInitialized
// has no counter: the fixture's handler takes that part, and the wait in StartAndCreateFormats
// would fail if it did not run.
TEST(GameHandlers, AThrowingStartHandlerIsLoggedAndTheOthersAndTheStartGoOn) {
    World w;
    int tidewell = 0, loaded = 0;
    TideWell::OnTidewellInitialized.Add([] { throw std::runtime_error("a"); });
    TideWell::OnTidewellInitialized.Add([&] { ++tidewell; });
    AdsManager::OnInitialized.Add([] { throw std::runtime_error("b"); });
    AdsManager::OnRewardedAdLoaded.Add([] { throw std::runtime_error("c"); });
    AdsManager::OnRewardedAdLoaded.Add([&] { ++loaded; });
    ASSERT_TRUE(w.StartAndCreateFormats());  // its own OnInitialized handler runs after the throwing one
    ASSERT_TRUE(w.RunUntil([] { return AdsManager::IsRewardedReady(); }));
    w.Frames(1);
    EXPECT_EQ(tidewell, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(w.Has(Thrown("OnTidewellInitialized", "a")));
    EXPECT_TRUE(w.Has(Thrown("OnInitialized", "b")));
    EXPECT_TRUE(w.Has(Thrown("OnRewardedAdLoaded", "c")));
    // The exception in OnInitialized must not stop the creation of the formats.
    EXPECT_NE(AdsManager::interstitial(), nullptr);
    EXPECT_NE(AdsManager::banner(), nullptr);
}

}  // namespace
