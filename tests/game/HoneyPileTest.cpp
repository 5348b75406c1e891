// Honey piles: the slot grid, the release timing of the cash-out and its keys.
#include <gtest/gtest.h>

#include <vector>

#include "GameWorld.h"
#include "engine/Application.h"
#include "game/hive/HoneyScript.h"

using engine::Vector3;
using game_tests::GameWorld;

namespace {

// A world whose piles are filled by deliveries at hive `hive`; the player waits far away.
struct PileWorld : GameWorld {
    // The player is moved away and a frame is run before a test delivers, so no cash-out can begin
    // while the pile is being filled.
    PileWorld() {
        Begin();
        PlacePlayer({-50, 0, -50});
        Frames(1);
    }
    // Creates all the jars without a frame in between, so they share one start time and their
    // slots follow the order of creation.
    void Deliver(int jars, int hive = 0) {
        engine::GameObject& home = hives->transform().GetChild(hive).gameObject();
        for (int i = 0; i < jars; ++i) game->CreateEnergy(home.transform().position(), home);
    }
    size_t OnPile(int pile = 0) const { return game->orders[static_cast<size_t>(pile)].size(); }
};

}  // namespace

// Jar number n, counted from 0, goes to slot n % 25 on layer n / 25. The last of 26 has n = 25,
// which gives slot 0 on layer 1, 0.1 higher. The index kept for the pile is that of the next free
// place.
TEST(HoneyPile, JarsJumpOntoTheSlotsLayerByLayerAndTheTwentySixthSitsATenthAboveTheFirst) {
    PileWorld w;
    w.Deliver(26, 3);
    EXPECT_EQ(w.OnPile(3), 26u);
    EXPECT_EQ(w.game->indexOfHoney[3], 26);
    // Lets every jump end, since positions match the slots only after landing.
    w.Advance(0.6f);
    auto& jars = w.game->orders[3];
    engine::Transform& slots = w.piles->transform().GetChild(3);
    EXPECT_NEAR(glm::distance(jars[0]->transform().position(), slots.GetChild(0).position()), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(jars[24]->transform().position(), slots.GetChild(24).position()), 0, 1e-4f);
    Vector3 above = slots.GetChild(0).position() + Vector3(0, 0.1f, 0);
    EXPECT_NEAR(glm::distance(jars[25]->transform().position(), above), 0, 1e-4f);
    for (auto& jar : jars) {
        auto* honey = jar->GetComponent<game::HoneyScript>();
        ASSERT_NE(honey, nullptr);
        EXPECT_TRUE(honey->onGround);
        EXPECT_FALSE(honey->fromEnemy);
        EXPECT_FLOAT_EQ(jar->transform().localScale.x, 2.0f);
    }
}

TEST(HoneyPile, CollectedMoneysCountsStackedJarsUpToFive) {
    PileWorld w;
    w.Deliver(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CollectedMoneys"), 3);
    // 3 + 4 would be 7, but the stored count stops at 5.
    w.Deliver(4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CollectedMoneys"), 5);
}

// Frames of 1/1024 s add up without rounding, so each gap is a whole number of frames: the
// first frame in which the gathered time exceeds the current gap.
TEST(HoneyPile, ThreeJarsLeaveAfterGapsOfFiftyThenLessByFifteenTenThousandthsEach) {
    PileWorld w;
    w.Deliver(3);
    w.PlacePlayer(w.StandPoint(0));
    const float dt = 1.0f / 1024.0f;
    std::vector<int> gaps;
    int frames = 0;
    size_t left = w.OnPile();
    // The frame limit ends the loop if no jar leaves, so a broken cash-out fails the comparison
    // and does not hang.
    while (left > 0 && frames < 1000) {
        w.world.Step(dt);
        ++frames;
        if (w.OnPile() < left) {
            gaps.push_back(frames);
            // The expected 50 also shows that gathered time restarts at zero with each release:
            // carrying over the 0.8 of a frame left from the first gap would make the second one
            // 49.
            frames = 0;
            left = w.OnPile();
        }
    }
    // 0.05 s -> 52 frames (51.2), 0.0485 s -> 50 frames (49.66), 0.047 s -> 49 frames (48.13).
    EXPECT_EQ(gaps, (std::vector<int>{52, 50, 49}));
    EXPECT_EQ(w.SoundsPlayed(4), 3);
    EXPECT_EQ(w.game->indexOfHoney[0], 0);
    // One more step with the pile empty; the rate must still be at its starting value.
    w.world.Step(dt);
    EXPECT_EQ(w.game->honeyEachAdd, 1);
}

// Thirty-one steps of 0.0015 take the gap from 0.05 down to 0.0035. Of the 60 jars 50 are
// released, so many releases follow the last lowering and would reveal a further drop.
TEST(HoneyPile, TheGapFallsThirtyOneTimesAndStaysAtThirtyFiveTenThousandths) {
    PileWorld w;
    w.Deliver(60);
    w.PlacePlayer(w.StandPoint(0));
    std::vector<float> gaps;
    size_t left = w.OnPile();
    for (int f = 0; f < 2000 && w.OnPile() > 10; ++f) {
        w.Frames(1);
        if (w.OnPile() < left) {
            left = w.OnPile();
            // Records a gap only when it differs from the last one, so releases at the lowest gap
            // add a single entry.
            if (gaps.empty() || gaps.back() != w.game->receiveIntegral)
                gaps.push_back(w.game->receiveIntegral);
        }
    }
    ASSERT_EQ(gaps.size(), 31u);  // one lowering per release: 0.0485 ... 0.0035, then unchanged
    EXPECT_NEAR(gaps.back(), 0.0035f, 1e-6f);
    EXPECT_NEAR(gaps[gaps.size() - 2], 0.005f, 1e-6f);
}

TEST(HoneyPile, AReleasedJarFreesItsSlotForTheNextDelivery) {
    PileWorld w;
    w.Deliver(3);
    w.PlacePlayer(w.StandPoint(0));
    while (w.OnPile() == 3) w.Frames(1);
    // Leaves after one release, which keeps the other two jars on slots 0 and 1 and makes slot 2
    // the next free one.
    w.PlacePlayer({-50, 0, -50});
    w.Frames(1);
    EXPECT_EQ(w.game->indexOfHoney[0], 2);
    w.Deliver(1);
    w.Advance(0.6f);
    engine::Transform& slot2 = w.piles->transform().GetChild(0).GetChild(2);
    EXPECT_NEAR(glm::distance(w.game->orders[0].back()->transform().position(), slot2.position()), 0, 1e-4f);
}

TEST(HoneyPile, MoneyCollectedIsWrittenAtTheFirstReleaseOnly) {
    PileWorld w;
    w.Deliver(2);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("MoneyCollected"));
    w.PlacePlayer(w.StandPoint(0));
    while (w.OnPile() == 2) w.Frames(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoneyCollected"), 1);
    // The 7 is a marker that no release would write, so finding it afterwards proves the key was
    // left alone.
    engine::PlayerPrefs::SetInt("MoneyCollected", 7);  // a second release must not write it again
    while (w.OnPile() == 1) w.Frames(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoneyCollected"), 7);
}

TEST(HoneyPile, LeavingResetsTheGapButKeepsTheRaisedRate) {
    PileWorld w;
    // Enough jars that the pile does not run empty before the rate has risen.
    w.Deliver(200);
    w.PlacePlayer(w.StandPoint(0));
    w.Advance(1.6f);
    // These two checks make sure the rate and the gap have both changed, or the comparison after
    // leaving would prove nothing.
    ASSERT_EQ(w.game->honeyEachAdd, 2);
    ASSERT_LT(w.game->receiveIntegral, 0.05f);
    w.PlacePlayer({-50, 0, -50});
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.game->receiveIntegral, 0.05f);
    EXPECT_EQ(w.game->getHoneyInterval, 0);
    EXPECT_EQ(w.game->honeyEachAdd, 2);
    // Back on the pile, each frame counts its time twice: the 0.05 s gap passes in 2 frames.
    size_t before = w.OnPile();
    w.PlacePlayer(w.StandPoint(0));
    w.Frames(2);
    EXPECT_EQ(w.OnPile(), before - 1);
}

// With two piles in range the one with the higher index is emptied, unlike the harvest, where the
// first in order wins.
TEST(HoneyPile, StandingOnTheHighestOfTwoNearStandPointsPicksThatPile) {
    PileWorld w;
    w.Deliver(2, 1);
    w.Deliver(2, 2);
    // Move pile 2 onto pile 1 so both stand points are under the player.
    w.piles->transform().GetChild(2).SetPosition(w.piles->transform().GetChild(1).position());
    w.PlacePlayer(w.StandPoint(1));
    w.Advance(0.2f);
    EXPECT_EQ(w.OnPile(1), 2u);
    EXPECT_LT(w.OnPile(2), 2u);
}

TEST(HoneyPile, ReleasedJarsFlyToTheBoxAndEachAddsOneCoin) {
    PileWorld w;
    w.Deliver(3);
    w.PlacePlayer(w.StandPoint(0));
    // The three gaps add up to 0.05 + 0.0485 + 0.047 = 0.1455 s, so the pile is empty by now.
    w.Advance(0.2f);
    EXPECT_EQ(w.OnPile(), 0u);
    // Jars are counted when they leave the pile, coins when they arrive, so the two differ during
    // the flight.
    EXPECT_EQ(game::GamePlay::collectedHoney, 3);
    EXPECT_EQ(game::UIManager::moneyAmount, 10);  // still in flight
    w.Advance(0.7f);
    EXPECT_EQ(game::UIManager::moneyAmount, 13);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Money"), 13);
    // No jar may remain after its coin is paid, neither under the jar parent nor in the player's
    // box.
    EXPECT_EQ(w.world.FindPath("World/Jars")->transform().childCount(), 0);
    EXPECT_EQ(w.player->transform().GetChild(1).childCount(), 0);
}
