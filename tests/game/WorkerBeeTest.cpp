// Worker bees: which patches they visit, their flight and harvest times, idling, delivery onto
// their own pile, and stun and revival.
#include <gtest/gtest.h>

#include <set>

#include "IslandWorld.h"
#include "engine/Application.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/hive/BeeController.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/FlowerScript.h"

using engine::GameObject;
using engine::Vector3;
using game::BeeController;
using game::FlowerPiece;
using game_tests::IslandWorld;

namespace {

// Follows worker bees through claiming, harvesting, carrying and delivering, in an island world
// whose queens stand 10 apart along x. Hive adds the patches, stores the upgrade levels, begins
// the world and opens the patches; a test then adds a bee to a queen and runs frames. A claimed
// piece becomes occupied, then hangs on the bee while it is harvested, and is then taken. The load
// shows in countToCreateEnergy and collectedFlowers until it lands as jars in the queen's entry of
// orders. Patches belong to queens in groups of four, so queen 2 owns patches 8 to 11.
Vector3 QueenAt(int q) { return {10.0f * static_cast<float>(q) - 2, 0, 20}; }

struct Hive {
    // Patches 0 .. patches-1, each a single row of pieces at these centres; all open.
    explicit Hive(std::vector<std::pair<Vector3, std::vector<Vector3>>> patches,
                  std::initializer_list<std::pair<const char*, int>> keys = {}) {
        // The order of adding fixes the patch numbers that Open and Piece use later.
        for (auto& [centre, pieces] : patches) w.AddPatch(centre, pieces);
        // Stored levels have to be in place before Begin and before any bee is added, since a bee
        // takes its starting values from them.
        for (auto& [key, value] : keys) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.Leave();
        for (size_t i = 0; i < patches.size(); ++i) w.Open(static_cast<int>(i));
        w.Frames(1);
    }
    // The new bee is the last in the list. After the one frame it has already chosen its work: it
    // has claimed a piece, or is marked empty if there was none.
    BeeController& AddBee(int queen) {
        w.game->AddBee(queen);
        w.Frames(1);
        return *w.game->bees.back()->GetComponent<BeeController>();
    }
    FlowerPiece& Piece(int patch, int k) {
        return *w.game->flowers[static_cast<size_t>(patch)]
                    ->GetComponent<game::FlowerScript>()
                    ->children[static_cast<size_t>(k)]
                    ->GetComponent<FlowerPiece>();
    }
    IslandWorld w;
};

// n pieces along x, 0.3 apart, starting at the patch centre.
std::vector<Vector3> Row(int n) {
    std::vector<Vector3> out;
    for (int k = 0; k < n; ++k) out.push_back({0.3f * static_cast<float>(k), 0, 0});
    return out;
}

}  // namespace

TEST(WorkerBee, FliesAPieceOnePointFourAwayInTwoSecondsAndHarvestsItInOnePointFourThree) {
    // At speed 0.7 the distance of 1.4 takes 2 s, so the checks below stand at about 1.95 s and
    // 2.05 s.
    Hive h({{QueenAt(0) + Vector3(1.4f, 0, 0), Row(1)}});
    BeeController& bee = h.AddBee(0);
    EXPECT_FLOAT_EQ(bee.speed, 0.7f);
    EXPECT_FLOAT_EQ(bee.collectSpeed, 0.7f);
    EXPECT_EQ(bee.capacity, 1);
    FlowerPiece& piece = h.Piece(0, 0);
    EXPECT_TRUE(piece.occupied);
    // A piece is hung on this child when its harvest starts, so its parent tells flying from
    // harvesting.
    engine::Transform& holder = bee.transform().GetChild(4);
    h.w.Advance(1.95f);
    EXPECT_NE(piece.transform().parent(), &holder);
    h.w.Advance(0.1f);
    EXPECT_EQ(piece.transform().parent(), &holder) << "arrived, harvesting";
    EXPECT_NEAR(glm::distance(bee.transform().position(), piece.transform().position()), 0.15f, 0.02f);
    // A harvest lasts 1 / 0.7 = 1.43 s. This reaches about 3.40 s after the start, just before the
    // end at 3.43 s, and the next advance passes it.
    h.w.Advance(1.35f);
    EXPECT_FALSE(piece.taken);
    h.w.Advance(0.1f);
    EXPECT_TRUE(piece.taken);
    // The jars are counted as soon as the piece is taken, but collectedFlowers waits until the
    // carried cell has grown to its 0.15 scale.
    EXPECT_EQ(bee.countToCreateEnergy, 1);
    EXPECT_EQ(bee.collectedFlowers, 0) << "the cell is still growing";
    h.w.Advance(0.2f);
    EXPECT_EQ(bee.collectedFlowers, 1);
    EXPECT_FLOAT_EQ(bee.transform().GetChild(5).GetChild(0).localScale.x, 0.15f);
}

TEST(WorkerBee, ABeeOfQueenTwoOnlyEverVisitsPatchesEightToEleven) {
    std::vector<std::pair<Vector3, std::vector<Vector3>>> patches;
    for (int i = 0; i < 12; ++i) {
        // Patches of other worlds lie closer to queen 2 than her own.
        float d = i >= 8 && i < 12 ? 1.5f : 0.5f;
        // Foreign patches lie 0.5 out in x and her own 1.5, so a bee that chose by distance alone
        // would go to the wrong ones.
        patches.push_back({QueenAt(2) + Vector3(d, 0, 0.4f * static_cast<float>(i % 4) - 0.6f), Row(2)});
    }
    Hive h(patches, {{"PlayerCapacity1", 2}, {"PlayerSpeed1", 5}, {"PlayerPower1", 5}});
    BeeController& bee = h.AddBee(2);
    std::set<int> visited;
    // Claims are sampled after each of 3600 frames, because a piece need not stay occupied until
    // the end of the run.
    for (int f = 0; f < 60 * 60; ++f) {
        h.w.Frames(1);
        for (int p = 0; p < 12; ++p)
            for (int k = 0; k < 2; ++k)
                if (h.Piece(p, k).occupied) visited.insert(p);
    }
    // Equality checks both sides: no foreign patch was claimed, and none of her own four was left
    // out.
    EXPECT_EQ(visited, (std::set<int>{8, 9, 10, 11}));
    EXPECT_GT(h.w.game->orders[2].size(), 0u) << "and delivers onto pile 2";
    EXPECT_EQ(bee.beeID, 2);
}

TEST(WorkerBee, AFullLoadFromPatchNineDeliversSixJarsOntoItsOwnPile) {
    std::vector<std::pair<Vector3, std::vector<Vector3>>> patches;
    for (int i = 0; i < 12; ++i)
        patches.push_back({QueenAt(2) + Vector3(0.6f + 0.3f * static_cast<float>(i), 0, 1), Row(2)});
    Hive h(patches, {{"PlayerCapacity1", 2}});
    // All patches except 9 are closed before the bee is added, so the full load has to come from
    // the two pieces of patch 9.
    for (int i = 0; i < 12; ++i)
        if (i != 9)
            h.w.game->flowers[static_cast<size_t>(i)]->GetComponent<game::FlowerScript>()->isAvailable =
                false;
    BeeController& bee = h.AddBee(2);
    int lastCount = 0;
    for (int f = 0; f < 60 * 30 && h.w.game->orders[2].empty(); ++f) {
        h.w.Frames(1);
        // The count falls back to 0 on delivery, so the last value above zero is kept for the
        // check after the loop.
        if (bee.countToCreateEnergy) lastCount = bee.countToCreateEnergy;
    }
    EXPECT_EQ(lastCount, 6) << "3 jars for each piece of world 2";
    // The loop ends at the first frame with anything on the pile, so all 2 * 3 = 6 jars must have
    // arrived together.
    EXPECT_EQ(h.w.game->orders[2].size(), 6u);
    EXPECT_EQ(bee.collectedFlowers, 0);
    EXPECT_EQ(bee.countToCreateEnergy, 0);
    for (int pile = 0; pile < 7; ++pile)
        EXPECT_EQ(h.w.game->orders[static_cast<size_t>(pile)].empty(), pile != 2);
    // It delivered 0.4 short of the hive, and the carried cells are hidden again.
    Vector3 hive = h.w.hives->transform().GetChild(2).position();
    // The bee's height is set to 0 so that only the distance along the ground is compared.
    EXPECT_NEAR(glm::distance(Vector3(bee.transform().position().x, 0, bee.transform().position().z), hive),
                0.4f, 0.05f);
    EXPECT_FLOAT_EQ(bee.transform().GetChild(5).GetChild(1).localScale.x, 0);
}

TEST(WorkerBee, WithEveryPieceClaimedAnEmptyBeeTurnsRoundAndALoadedOneWaitsWhereItIs) {
    // Patch 0 of world 0 and patch 4 of world 1, one piece each; patches 1 to 3 stay closed.
    std::vector<std::pair<Vector3, std::vector<Vector3>>> patches;
    for (int i = 0; i < 5; ++i) patches.push_back({QueenAt(i == 4 ? 1 : 0) + Vector3(0.5f, 0, 0.5f), Row(1)});
    Hive h(patches, {{"PlayerCapacity1", 2}, {"PlayerSpeed1", 5}, {"PlayerPower1", 5}});
    auto patch = [&](int i) {
        return h.w.game->flowers[static_cast<size_t>(i)]->GetComponent<game::FlowerScript>();
    };
    for (int i = 1; i < 4; ++i) patch(i)->isAvailable = false;
    // Patch 0's only piece is claimed by someone else: the new bee of queen 0 has nothing to do.
    h.Piece(0, 0).occupied = true;
    // Closed as well as claimed, so that queen 0 has no open patch until the test reopens this
    // one.
    patch(0)->isAvailable = false;
    BeeController& idle = h.AddBee(0);
    EXPECT_TRUE(idle.empty);
    h.w.Advance(0.4f);
    EXPECT_NEAR(idle.transform().localEulerAngles().x, 30, 0.5f);
    // A half turn may read as 180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::abs(idle.transform().localEulerAngles().y), 180, 0.5f);

    // Queen 1's bee harvests the one piece of its world and then waits with its load.
    BeeController& loaded = h.AddBee(1);
    // Capacity is 2 but her world offers one piece, so the bee ends up half loaded with nothing
    // left to claim. The limit of 600 frames keeps a failure from looping for ever.
    for (int f = 0; f < 600 && !(loaded.empty && loaded.collectedFlowers == 1); ++f) h.w.Frames(1);
    ASSERT_TRUE(loaded.empty);
    ASSERT_EQ(loaded.collectedFlowers, 1);
    Vector3 waitingAt = loaded.transform().position();
    Vector3 facing = loaded.transform().localEulerAngles();
    h.w.Advance(5);
    EXPECT_NEAR(glm::distance(loaded.transform().position(), waitingAt), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(loaded.transform().localEulerAngles(), facing), 0, 1e-3f) << "no turn";
    EXPECT_TRUE(h.w.game->orders[1].empty());

    // Patch 0 opens again: the director wakes the idle bees; the loaded one finds its world empty.
    h.Piece(0, 0).occupied = false;
    patch(0)->isAvailable = true;
    // The piece and its patch are freed first, because the bees choose within this call: the claim
    // is checked with no frame in between.
    h.w.game->AwakeBees();
    EXPECT_FALSE(idle.empty);
    EXPECT_TRUE(h.Piece(0, 0).occupied);
    EXPECT_TRUE(loaded.empty);
    // Patch 4 is offered again 30 s + 2.2 s after its last piece was taken; the loaded bee then
    // takes a second piece and brings both home: 2 jars each in world 1.
    h.w.Advance(26);
    // About 31 s have passed since the piece was taken, the 5 s of waiting included, so the patch
    // is still about a second from being offered again.
    EXPECT_TRUE(loaded.empty);
    for (int f = 0; f < 120 && loaded.empty; ++f) h.w.Frames(1);
    EXPECT_FALSE(loaded.empty);
    h.w.Advance(10);
    EXPECT_EQ(h.w.game->orders[1].size(), 4u);
}

TEST(WorkerBee, AStunStopsTheFlightHomeInTheAirAndARevivalFinishesItAndDelivers) {
    Hive h({{QueenAt(0) + Vector3(1.5f, 0, -1.5f), Row(1)}});
    BeeController& bee = h.AddBee(0);
    for (int f = 0; f < 600 && bee.collectedFlowers == 0; ++f) h.w.Frames(1);
    h.w.Advance(0.5f);  // on its way home
    // The stun must come before the delivery; with jars already on the pile the rest would prove
    // nothing.
    ASSERT_TRUE(h.w.game->orders[0].empty());
    bee.enemySelected = true;
    bee.Die();
    auto* anim = bee.transform().GetChild(0).gameObject().GetComponent<engine::Animator>();
    EXPECT_TRUE(anim->GetBool("Stun"));
    EXPECT_FALSE(anim->GetBool("Fly"));
    EXPECT_TRUE(bee.stunParticle->gameObject().activeSelf());
    EXPECT_FALSE(bee.isAlive);
    Vector3 stoppedAt = bee.transform().position();
    // The rest of the flight takes less than the 5 s allowed after the revival, so 10 s would have
    // brought an unstopped bee home.
    h.w.Advance(10);
    EXPECT_NEAR(glm::distance(bee.transform().position(), stoppedAt), 0, 1e-5f);
    EXPECT_TRUE(h.w.game->orders[0].empty());

    int pulses = h.w.Pulses();
    // Coming within 0.1 of the stunned bee is what revives it, within a single frame and with one
    // pulse.
    h.w.PlacePlayer(stoppedAt + Vector3(0.1f, 0, 0));
    h.w.Frames(1);
    EXPECT_TRUE(bee.isAlive);
    EXPECT_FALSE(bee.enemySelected);
    EXPECT_TRUE(anim->GetBool("Fly"));
    EXPECT_FALSE(anim->GetBool("Stun"));
    EXPECT_FALSE(bee.stunParticle->gameObject().activeSelf());
    EXPECT_GT(bee.healParticle->plays(), 0);
    EXPECT_EQ(h.w.Pulses(), pulses + 1);
    h.w.Leave();
    h.w.Advance(5);
    // The load survived the stun: one piece of world 0 makes one jar.
    EXPECT_EQ(h.w.game->orders[0].size(), 1u);
}

TEST(WorkerBee, AStunDuringAHarvestHoldsTheHarvestUntilTheRevival) {
    Hive h({{QueenAt(0) + Vector3(0.5f, 0, 0), Row(1)}});
    BeeController& bee = h.AddBee(0);
    FlowerPiece& piece = h.Piece(0, 0);
    engine::Transform& holder = bee.transform().GetChild(4);
    // Waits until the piece hangs on the bee, so that the stun falls into the harvest and not into
    // the flight.
    for (int f = 0; f < 600 && piece.transform().parent() != &holder; ++f) h.w.Frames(1);
    h.w.Advance(0.5f);
    bee.Die();
    // Far longer than the 0.93 s left of the harvest, so an unbroken harvest would have finished
    // by now.
    h.w.Advance(5);
    EXPECT_FALSE(piece.taken);
    bee.Reincarnate();
    // Enough for the remaining 0.93 s but not for a new harvest of 1.43 s, so the work must go on
    // from where it stopped.
    h.w.Advance(1.0f);
    EXPECT_TRUE(piece.taken);
}
