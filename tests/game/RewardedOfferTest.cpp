// The rewarded offers: which show at launch, greying with rewarded-ad readiness, the rewards, and
// the 80-second cooldown in game time.
#include <gtest/gtest.h>

#include <functional>

#include "AdsWorld.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "game/core/PublisherSdk.h"

using engine::Time;
using game::PublisherSdk;
using game::UIManager;
using game_tests::AdsWorld;

namespace {

// Drives the four rewarded-ad offers in a launched AdsWorld. The enumerators double as indexes
// into w.buttons, so their order must match the buttons there. Tests replace the static
// PublisherSdk hooks to decide when an ad is ready and when its reward arrives, then move time
// with Advance. Results are read from the buttons, the UIManager balances and the ad-break bar.
enum Offer { Coins, Boost, Wood, Lotus };

// Fades are read from the alpha of the button's own image, 0 being clear and 1 fully shown. The
// button must carry an Image, as the result is used without a null check.
float Alpha(const engine::Button* b) { return b->gameObject().GetComponent<engine::Image>()->color.a; }

}  // namespace

TEST(RewardedOffers, BoughtGroundsDecideWhichOffersShowAtLaunch) {
    // Coins show from one opened ground and boost from three; the row with 9 checks that larger
    // counts keep both.
    struct Case {
        int openedGrounds;
        bool coins, boost;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, true, true}, {9, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openedGrounds);
        AdsWorld w;
        w.Launch(c.openedGrounds);
        EXPECT_EQ(w.buttons[Coins]->gameObject().activeSelf(), c.coins);
        EXPECT_EQ(w.buttons[Boost]->gameObject().activeSelf(), c.boost);
        EXPECT_FALSE(w.buttons[Wood]->gameObject().activeSelf()) << "wood and lotus come with world 1";
        EXPECT_FALSE(w.buttons[Lotus]->gameObject().activeSelf());
        if (c.coins) {
            EXPECT_FLOAT_EQ(Alpha(w.buttons[Coins]), 1) << "shown at once, without a fade";
        }
    }
}

TEST(RewardedOffers, ARevealFadesTheOfferIn) {
    AdsWorld w;
    w.Launch();
    w.offers->ActivateWoodButton();
    EXPECT_TRUE(w.buttons[Wood]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(w.buttons[Wood]), 0);
    // This lands in the middle of the fade, and the 0.3 s below brings the total to 0.55 s, when
    // it must be over. The loose bounds leave the shape of the curve open.
    w.Advance(0.25f);
    EXPECT_GT(Alpha(w.buttons[Wood]), 0.2f);
    EXPECT_LT(Alpha(w.buttons[Wood]), 1);
    w.Advance(0.3f);
    EXPECT_FLOAT_EQ(Alpha(w.buttons[Wood]), 1);
}

TEST(RewardedOffers, AllFourFollowRewardedAdReadinessShownOrNot) {
    AdsWorld w;
    bool ready = false;
    // Captured by reference, so changing ready in the loop changes the hook's answer without
    // installing it again.
    PublisherSdk::isRewardedReady = [&] { return ready; };
    w.Launch(1);
    // Covers the change in both directions, with one frame for the buttons to follow. After
    // Launch(1) only the coin offer is showing, so the other three are checked while hidden.
    for (bool step : {true, false, true}) {
        ready = step;
        w.Frames(1);
        for (engine::Button* b : w.buttons) EXPECT_EQ(b->interactable, step) << b->gameObject().name;
    }
}

TEST(RewardedOffers, AWatchedAdPaysTheOfferAndRestartsTheAdBreakMeter) {
    // The amounts are gains over the balances taken just before the click, not totals.
    struct Case {
        Offer offer;
        int coins, wood, lotus;
        bool boost;
    } cases[] = {{Coins, 100, 0, 0, false},
                 {Boost, 0, 0, 0, true},
                 {Wood, 0, 100, 0, false},
                 {Lotus, 0, 0, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        AdsWorld w;
        std::function<void()> pending;
        int shows = 0;
        PublisherSdk::isRewardedReady = [] { return true; };
        // Keeps the reward callback instead of running it, so the test can look at the state
        // between the ad's start and its reward.
        PublisherSdk::showRewarded = [&](std::function<void()> reward) {
            ++shows;
            pending = std::move(reward);
        };
        w.Launch(3);
        // Launch(3) shows only coins and boost; these two calls bring up the rest, so all four are
        // on before the click.
        w.offers->ActivateWoodButton();
        w.offers->ActivateLotusButton();
        // Lets the bar run down first; otherwise the full width expected after the reward would
        // prove nothing.
        w.Advance(30);
        const int coins = UIManager::moneyAmount, wood = UIManager::woodAmount,
                  lotus = UIManager::lotusLeafAmount;
        const float bar = w.bar->sizeDelta.x;

        w.buttons[c.offer]->Click();
        EXPECT_EQ(shows, 1);
        w.Advance(1);
        EXPECT_EQ(UIManager::moneyAmount, coins) << "nothing until the reward is earned";
        EXPECT_TRUE(w.buttons[c.offer]->gameObject().activeSelf());
        EXPECT_LT(w.bar->sizeDelta.x, bar) << "the meter runs on";

        // Calling an empty std::function throws, so the test stops here if no ad was shown.
        ASSERT_TRUE(pending);
        pending();
        EXPECT_EQ(UIManager::moneyAmount - coins, c.coins);
        EXPECT_EQ(UIManager::woodAmount - wood, c.wood);
        EXPECT_EQ(UIManager::lotusLeafAmount - lotus, c.lotus);
        EXPECT_EQ(w.motion->boost, c.boost);
        EXPECT_FLOAT_EQ(w.bar->sizeDelta.x, AdsWorld::kBarWidth);
        w.Advance(0.25f);
        EXPECT_TRUE(w.buttons[c.offer]->gameObject().activeSelf());
        EXPECT_LT(Alpha(w.buttons[c.offer]), 1) << "fading out";
        w.Advance(0.35f);
        // By now 0.6 s have passed since the reward and the fade is over: the paid offer is gone
        // and the other three stay.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(w.buttons[k]->gameObject().activeSelf(), k != c.offer) << k;
    }
}

TEST(RewardedOffers, TheCooldownIsEightySecondsOfGameTimeAndStopsWhileTheGameIsFrozen) {
    AdsWorld w;
    PublisherSdk::isRewardedReady = [] { return true; };
    // Pays inside the click itself, so the cooldown timing below counts from that moment.
    PublisherSdk::showRewarded = [](std::function<void()> reward) { reward(); };
    w.Launch(1);
    engine::Button& coins = *w.buttons[Coins];
    coins.Click();
    w.Advance(0.6f);
    EXPECT_FALSE(coins.gameObject().activeSelf());

    // 61 s after the reward the ad break freezes the game for 30 s; the cooldown waits with it.
    w.Advance(60.5f);
    ASSERT_TRUE(w.PanelOpen());
    w.Advance(30);
    EXPECT_FALSE(coins.gameObject().activeSelf());
    // Closing the panel is what sets game time running again, as the next check confirms.
    w.meter->ClosePowerPanel();
    ASSERT_FLOAT_EQ(Time::timeScale, 1);
    // The fade ended at 0.5 s and the freeze came at 61 s: 19.5 s of the cooldown are left.
    w.Advance(19.2f);
    EXPECT_FALSE(coins.gameObject().activeSelf());
    // The two steps straddle the end of the cooldown: 19.2 s is 0.3 s short of the 19.5 s left,
    // and 19.7 s is 0.2 s past it, so the button is back but still partly clear.
    w.Advance(0.5f);
    EXPECT_TRUE(coins.gameObject().activeSelf());
    EXPECT_TRUE(coins.interactable);
    EXPECT_LT(Alpha(&coins), 1) << "fading back in";
    w.Advance(0.5f);
    EXPECT_FLOAT_EQ(Alpha(&coins), 1);
}
