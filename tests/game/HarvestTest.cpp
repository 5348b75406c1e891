// The player's flower harvest: choice of patch and piece, timing, capacity, jar value and
// delivery at an open hive.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/LotusLeaf.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Dereferences the component unchecked. AddPatch adds no FlowerPiece, so call this after Open.
game::FlowerPiece& Piece(GameWorld& w, int patch, int piece) {
    return *w.flowers->transform()
                .GetChild(patch)
                .GetChild(piece)
                .gameObject()
                .GetComponent<game::FlowerPiece>();
}

// Pieces close together at the player's feet.
std::vector<Vector3> Cluster(int n) {
    // Spacing of 0.01 keeps even five pieces within 0.04 of the player. Piece 0 is the nearest for
    // a player at the patch centre, so the pieces are taken in index order.
    std::vector<Vector3> at;
    for (int i = 0; i < n; ++i) at.push_back({0.01f * static_cast<float>(i), 0, 0});
    return at;
}

// Registers the hive as open for delivery. The list may hold one entry while the jars still go to
// the pile with the hive's own child index, as the test with hive 2 shows.
void OpenHive(GameWorld& w, int hive) {
    GameObject& home = w.hives->transform().GetChild(hive).gameObject();
    w.game->homes.emplace_back(home);
}

}  // namespace

// Follows one piece through its stages: claimed, shrinking, sound and pulse at zero scale, then
// the cell growing, and only after that the piece counted as taken and the next one begun. The two
// cases check that a higher power level shortens the shrinking.
TEST(Harvest, APieceTakesEightTenthsOverPowerThenTheCellGrowsForATenthsPair) {
    struct Case {
        int powerLevel;
        float seconds;
    };
    for (Case c : {Case{1, 0.8f}, Case{6, 0.4f}}) {
        SCOPED_TRACE(c.powerLevel);
        GameWorld w;
        // Stored before Open wakes the components, so the level is there whenever they read it.
        w.services.prefs->SetInt("PlayerPower", c.powerLevel);
        w.AddPatch({0, 0, 0}, Cluster(3));
        w.Open(0);
        w.Frames(1);  // starts the first piece
        game::FlowerPiece& first = Piece(w, 0, 0);
        EXPECT_TRUE(first.occupied);
        EXPECT_FALSE(w.motion->canCollect);
        EXPECT_TRUE(w.ring->activeSelf());
        EXPECT_TRUE(w.Cell(0).gameObject().activeSelf());
        // The cell is switched on at the start of the harvest but has no size until the piece is
        // gone.
        EXPECT_FLOAT_EQ(w.Cell(0).localScale.x, 0);

        // Stops two frames short of the end, where the piece must still be visible and silent. The
        // next advance of three frames ends one frame past it, so the finish is pinned to a narrow
        // window without relying on the exact frame.
        w.Advance(c.seconds - 2 * GameWorld::kFrame);
        EXPECT_GT(first.transform().localScale.x, 0);
        EXPECT_EQ(w.SoundsPlayed(1), 0);
        w.Advance(3 * GameWorld::kFrame);
        EXPECT_FLOAT_EQ(first.transform().localScale.x, 0);
        EXPECT_EQ(w.SoundsPlayed(1), 1);
        EXPECT_FALSE(w.ring->activeSelf());
        EXPECT_EQ(w.services.haptics->pulses, 1);
        EXPECT_FLOAT_EQ(w.player->transform().GetChild(0).GetChild(1).localScale.x, 1);  // the bag
        // The piece has shrunk away but is not yet taken, and the next one must wait for the cell.
        EXPECT_FALSE(first.taken);
        EXPECT_FALSE(Piece(w, 0, 1).occupied);

        w.Advance(0.2f);
        EXPECT_TRUE(first.taken);
        EXPECT_NEAR(w.Cell(0).localScale.x, 0.04f, 1e-6f);
        EXPECT_TRUE(Piece(w, 0, 1).occupied);  // the next piece began as soon as the cell had grown
    }
}

TEST(Harvest, TheCellTakesTheFlowersThirdColour) {
    GameWorld w;
    w.AddPatch({0, 0, 0}, Cluster(1));
    w.Open(0);
    // Long enough for the 0.8 s of shrinking and the growth of the cell after it.
    w.Advance(1.1f);
    auto* comb = w.Cell(0).GetChild(0).gameObject().GetComponent<engine::MeshRenderer>();
    engine::Color c = comb->material().GetColor("_BaseColor");
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.g, 0.3f);
}

TEST(Harvest, AFullLoadShowsTheLabelAndStopsUntilDelivery) {
    GameWorld w;
    w.AddPatch({0, 0, 0}, Cluster(5));
    w.Open(0);
    OpenHive(w, 0);
    // Each piece takes about one second including the cell's growth; the extra 0.2 s absorbs the
    // frames lost at the start of each.
    w.Advance(3 * 1.0f + 0.2f);
    EXPECT_EQ(w.motion->countOfCollectedFlowers, 3);
    EXPECT_EQ(w.motion->capacity, 3);
    EXPECT_TRUE(w.maxText->activeSelf());
    // No harvest is running, so it is the full load and not this flag that holds back the fourth
    // piece.
    EXPECT_TRUE(w.motion->canCollect);
    EXPECT_FALSE(Piece(w, 0, 3).occupied);
    // Twice the time of a piece, so a harvest that wrongly went on would show.
    w.Advance(2.0f);
    EXPECT_FALSE(Piece(w, 0, 3).occupied);

    int pulses = w.services.haptics->pulses;
    // An offset of 0.3 is inside the half-unit range of the hive, and far from the patch.
    w.PlacePlayer(w.HivePosition(0) + Vector3(0.3f, 0, 0));
    w.Frames(1);
    EXPECT_EQ(w.motion->countOfCollectedFlowers, 0);
    EXPECT_EQ(w.motion->countToCreateEnergy, 0);
    EXPECT_FALSE(w.maxText->activeSelf());
    EXPECT_EQ(w.game->orders[0].size(), 3u);
    EXPECT_EQ(w.services.haptics->pulses, pulses + 1);
    // Three pieces gathered and one delivery, which plays the same sound once for the whole load.
    EXPECT_EQ(w.SoundsPlayed(1), 4);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(w.Cell(k).gameObject().activeSelf());

    // With the load back at zero, returning to the patch is enough to start the piece that was
    // refused before.
    w.PlacePlayer({0, 0, 0});
    w.Frames(1);
    EXPECT_TRUE(Piece(w, 0, 3).occupied);
}

// Loads of 2, 3 and 4 lie below, at and above the normal capacity of 3. The boost raises it to 6,
// so the label has to be decided anew when the boost ends, even though no piece is gathered at
// that moment.
TEST(Harvest, ABoostEndingOnALoadAtOrAboveTheRestoredCapacityShowsTheFullLoadLabel) {
    for (int carried : {2, 3, 4}) {
        SCOPED_TRACE(carried);
        GameWorld w;
        // The patch has exactly as many pieces as the load under test, so the harvest stops there
        // by itself.
        w.AddPatch({0, 0, 0}, Cluster(carried));
        w.Open(0);
        w.Frames(1);
        w.motion->Boost();
        w.Advance(static_cast<float>(carried) + 0.5f);
        ASSERT_EQ(w.motion->countOfCollectedFlowers, carried);
        EXPECT_FALSE(w.maxText->activeSelf()) << "below the boosted capacity of 6";
        // Away from the patch and the hives, so the load cannot change while the boost runs out.
        w.PlacePlayer({50, 0, 50});
        w.Advance(60);
        ASSERT_EQ(w.motion->capacity, 3);
        EXPECT_EQ(w.maxText->activeSelf(), carried >= 3);
    }
}

TEST(Harvest, APieceIsWorthOneJarPerWorldOfItsPatch) {
    struct Case {
        int patch, jarsPerPiece;
    };
    for (Case c : {Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{9, 3}}) {
        SCOPED_TRACE(c.patch);
        GameWorld w;
        w.AddFarPatches(c.patch);
        w.AddPatch({0, 0, 0}, Cluster(3));
        w.Open(c.patch);
        OpenHive(w, 2);
        w.Advance(3.2f);
        ASSERT_EQ(w.motion->countOfCollectedFlowers, 3);
        EXPECT_EQ(w.motion->countToCreateEnergy, 3 * c.jarsPerPiece);
        w.PlacePlayer(w.HivePosition(2));
        w.Frames(1);
        EXPECT_EQ(w.game->orders[2].size(), static_cast<size_t>(3 * c.jarsPerPiece));
    }
}

// Runs with the sides swapped, so a result that depended on left or right rather than on child
// order would fail one of the two rounds.
TEST(Harvest, OfEquallyNearPatchesTheFirstInOrderWins) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst);
        GameWorld w;
        // Both patch centres are 1 away from the player; each has one piece at the player's feet.
        Vector3 left{-1, 0, 0}, right{1, 0, 0};
        // The local offset cancels the patch centre: a centre at x = -1 with a piece at +1 puts
        // the piece at x = 0. The pieces end up at z = 0.1 and z = -0.1, equally far from the
        // player.
        w.AddPatch(leftFirst ? left : right, {leftFirst ? Vector3(1, 0, 0.1f) : Vector3(-1, 0, 0.1f)});
        w.AddPatch(leftFirst ? right : left, {leftFirst ? Vector3(-1, 0, -0.1f) : Vector3(1, 0, -0.1f)});
        w.Open(0);
        w.Open(1);
        w.Frames(1);
        EXPECT_TRUE(Piece(w, 0, 0).occupied);
        EXPECT_FALSE(Piece(w, 1, 0).occupied);
    }
}

TEST(Harvest, OfEquallyNearPiecesTheFirstInOrderWinsAndOnlyWithinReach) {
    GameWorld w;
    // Distances are 0.4, 0.2 and 0.2. Piece 0 comes first but is out of reach, so the tie is
    // between pieces 1 and 2.
    w.AddPatch({0, 0, 0}, {{0.4f, 0, 0}, {0.2f, 0, 0}, {-0.2f, 0, 0}});
    w.Open(0);
    w.Frames(1);
    EXPECT_FALSE(Piece(w, 0, 0).occupied);
    EXPECT_TRUE(Piece(w, 0, 1).occupied);
    EXPECT_FALSE(Piece(w, 0, 2).occupied);
}

TEST(Harvest, NothingBeyondReachOrOnAClosedPatchIsStarted) {
    GameWorld w;
    // Just outside the reach, while the pieces at 0.2 in the test before are inside it.
    w.AddPatch({0, 0, 0}, {{0.31f, 0, 0}});
    w.AddPatch({0, 0, 0}, Cluster(1));  // at the feet, but never opened
    w.Open(0);
    w.Frames(5);
    EXPECT_FALSE(Piece(w, 0, 0).occupied);
    EXPECT_FALSE(Piece(w, 1, 0).occupied);
    EXPECT_TRUE(w.motion->canCollect);
}

// With two pieces, the first claim leaves one free and the patch stays available. The second claim
// closes it at once, while that piece is still being gathered.
TEST(Harvest, ClaimingTheLastFreePieceClosesThePatchToOtherHarvesters) {
    GameWorld w;
    w.AddPatch({0, 0, 0}, Cluster(2));
    w.Open(0);
    auto* patch = w.flowers->transform().GetChild(0).gameObject().GetComponent<game::FlowerScript>();
    w.Frames(1);
    EXPECT_TRUE(patch->isAvailable);
    w.Advance(1.05f);
    EXPECT_TRUE(Piece(w, 0, 1).occupied);
    EXPECT_FALSE(patch->isAvailable);
}

// A piece counts towards the load from the moment it is claimed, so a delivery in the first frames
// already yields its jar. The harvest then runs to its end and must not count the piece a second
// time.
TEST(Harvest, DeliveringDuringAHarvestTakesTheRunningPieceAlong) {
    GameWorld w;
    w.AddPatch({0, 0, 0}, Cluster(3));
    w.Open(0);
    OpenHive(w, 0);
    w.Frames(1);
    ASSERT_EQ(w.motion->countOfCollectedFlowers, 1);
    w.PlacePlayer(w.HivePosition(0));
    w.Frames(1);
    EXPECT_EQ(w.game->orders[0].size(), 1u);
    EXPECT_EQ(w.motion->countOfCollectedFlowers, 0);
    w.Advance(1.1f);
    EXPECT_TRUE(Piece(w, 0, 0).taken);
    EXPECT_TRUE(w.motion->canCollect);
    EXPECT_EQ(w.motion->countOfCollectedFlowers, 0);
    EXPECT_FALSE(w.maxText->activeSelf());
}

// The order of the steps is part of the test: 0.5 is tried once after the flag was set and once
// after it was cleared, and must change it neither time. Hive 1 is at x = 10, and 10.5 - 10 is
// exact in float, so both steps really hit the edge.
TEST(Harvest, HiveProximityHasAStrictHalfUnitEdge) {
    GameWorld w;
    w.Begin();
    OpenHive(w, 1);
    struct Step {
        float distance;
        bool near;
    };
    // Exactly 0.5 keeps whatever the flag was.
    for (Step s :
         {Step{0.4f, true}, Step{0.5f, true}, Step{0.6f, false}, Step{0.5f, false}, Step{0.49f, true}}) {
        w.PlacePlayer(w.HivePosition(1) + Vector3(s.distance, 0, 0));
        w.Frames(1);
        EXPECT_EQ(w.motion->nearHome, s.near) << s.distance;
    }
}

TEST(Harvest, WithHapticsOffHarvestAndDeliveryMakeNoPulse) {
    GameWorld w;
    // Here a stored 1 means that haptics are off.
    w.services.prefs->SetInt("HapticActive", 1);
    w.AddPatch({0, 0, 0}, Cluster(1));
    w.Open(0);
    OpenHive(w, 0);
    w.Advance(1.1f);
    w.PlacePlayer(w.HivePosition(0));
    w.Frames(1);
    EXPECT_EQ(w.game->orders[0].size(), 1u);
    EXPECT_EQ(w.services.haptics->pulses, 0);
}

// Hiding switches off the cells and the images but leaves the count, from which ShowHoneys
// restores the view. A load of 3 is full, so the label is on show and its hiding can be checked
// too.
TEST(Harvest, HidingTheLoadKeepsItsCount) {
    GameWorld w;
    engine::GameObject& arrow = w.Create("Arrow", &w.hud->transform());
    arrow.AddComponent<engine::RectTransform>();
    arrow.AddComponent<engine::Image>();
    w.motion->arrow = arrow.GetComponent<engine::RectTransform>();
    w.AddPatch({0, 0, 0}, Cluster(3));
    w.Open(0);
    w.Advance(3.2f);
    ASSERT_EQ(w.motion->countOfCollectedFlowers, 3);
    w.motion->HideHoneys();
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(w.Cell(k).gameObject().activeSelf());
    EXPECT_FALSE(w.maxText->GetComponent<engine::Text>()->enabled());
    EXPECT_FALSE(arrow.GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(w.motion->countOfCollectedFlowers, 3);
    w.motion->ShowHoneys();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(w.Cell(k).gameObject().activeSelf());
    // Only as many cells as the load holds come back, so the fourth stays off.
    EXPECT_FALSE(w.Cell(3).gameObject().activeSelf());
    EXPECT_TRUE(w.maxText->GetComponent<engine::Text>()->enabled());
    EXPECT_TRUE(arrow.GetComponent<engine::Image>()->enabled());
}

TEST(Harvest, ALotusPieceFreesItsLeafAndPlaysTheChopWhereThePlayerIs) {
    for (bool lotus : {true, false}) {
        SCOPED_TRACE(lotus);
        GameWorld w;
        auto& leaf = w.Create("Leaf").AddComponent<game::LotusLeaf>();
        GameObject& chop = w.Create("LotusChop");
        auto& particle = chop.AddComponent<engine::ParticleSystem>();
        w.motion->lotusChopParticle = &particle;
        w.AddPatch({3, 0, 1}, {{0, 0, 0}});
        w.Open(0);
        game::FlowerPiece& piece = Piece(w, 0, 0);
        // Set after Open, when the piece component exists, and before the first frame, in which
        // the harvest starts.
        piece.isLotus = lotus;
        piece.lotusLeaf = &leaf;
        // The player stands 0.2 from the piece, within reach but not on it, so the last check can
        // tell the player's position from the piece's.
        w.PlacePlayer({3, 0, 1.2f});
        w.Frames(1);
        ASSERT_TRUE(piece.occupied);
        EXPECT_FALSE(leaf.canCut);
        // Just past the 0.8 s of shrinking: leaf and particles react to the end of the cut.
        w.Advance(0.85f);
        EXPECT_EQ(leaf.canCut, lotus);
        EXPECT_EQ(particle.plays(), lotus ? 1 : 0);
        if (lotus) {
            EXPECT_EQ(chop.transform().position(), Vector3(3, 0, 1.2f));
        }
    }
}
