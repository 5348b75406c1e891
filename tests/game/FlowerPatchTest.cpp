// Flower patches: regrowth time and scale, the growing-in pause, lotus pairing, waking workers.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/ui/Image.h"
#include "game/hive/BeeController.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/LotusLeaf.h"

using engine::GameObject;
using game_tests::GameWorld;

namespace {

// Patches are addressed by their sibling index under the flowers node, which is the order in which
// they were added.
game::FlowerScript& PatchAt(GameWorld& w, int index) {
    return *w.flowers->transform().GetChild(index).gameObject().GetComponent<game::FlowerScript>();
}

// Harvests every piece of a patch by hand, as a harvester would, and starts the countdown.
void TakeAll(game::FlowerScript& patch) {
    for (auto& child : patch.children) {
        auto* p = child->GetComponent<game::FlowerPiece>();
        p->occupied = p->taken = true;
        child->transform().SetLocalScale({0, 0, 0});
    }
    patch.isAvailable = false;
    patch.WaitToReset();
}

}  // namespace

TEST(FlowerPatch, FiftyPiecesRegrowAfterThirtySecondsAndFiftyOneAfterSeventy) {
    struct Case {
        int pieces;
        float countdown;
    };
    // The longer countdown starts above 50 pieces, so 50 still takes 30 s and 51 already takes 70
    // s.
    for (Case c : {Case{50, 30}, Case{51, 70}}) {
        SCOPED_TRACE(c.pieces);
        GameWorld w;
        w.AddPatch({0, 0, 10}, c.pieces);
        w.Open(0);
        // Keeps the player off the patch, since standing on an available patch harvests it and
        // would spoil the checks on the regrown pieces.
        w.PlacePlayer({-50, 0, -50});
        game::FlowerScript& patch = PatchAt(w, 0);
        TakeAll(patch);
        engine::Image& fill = *patch.fillImage;
        // The backdrop is the parent of the fill image and is switched on and off with the
        // countdown.
        engine::Image& backdrop = *fill.transform().parent()->gameObject().GetComponent<engine::Image>();
        EXPECT_TRUE(patch.transparentFlowers->activeSelf());
        EXPECT_TRUE(backdrop.enabled());

        // Just before the end the fill is nearly complete and the pieces are still at zero; 0.2 s
        // later the fill is back at 0 and growth has begun.
        w.Advance(c.countdown - 0.1f);
        EXPECT_GT(fill.fillAmount, 0.9f);
        EXPECT_FLOAT_EQ(patch.children[0]->transform().localScale.x, 0);
        w.Advance(0.2f);
        EXPECT_FLOAT_EQ(fill.fillAmount, 0);
        EXPECT_FALSE(backdrop.enabled());
        EXPECT_FALSE(patch.transparentFlowers->activeSelf());
        EXPECT_GT(patch.children[0]->transform().localScale.x, 0);
        EXPECT_FALSE(patch.isAvailable);
        // Growing in: visible but not offered for 2.2 s.
        w.Advance(2.0f);
        // This is 2.1 s after the countdown ended and the next check is at 2.3 s, on either side
        // of the 2.2 s pause.
        EXPECT_FALSE(patch.isAvailable);
        w.Advance(0.2f);
        EXPECT_TRUE(patch.isAvailable);
        for (auto& child : patch.children) {
            auto* p = child->GetComponent<game::FlowerPiece>();
            // TakeAll set both flags on each piece, so the regrowth must have cleared them.
            EXPECT_FALSE(p->occupied);
            EXPECT_FALSE(p->taken);
        }
    }
}

TEST(FlowerPatch, PiecesGrowBackToTheirPlaceAtTheScaleOfTheirPatch) {
    struct Case {
        int index, pieces;
        const char* name;
        float scale;
    };
    const Case cases[] = {
        {15, 50, "", 1.2f}, {15, 49, "", 1.0f}, {16, 50, "", 1.0f}, {3, 60, "Lotus", 1.0f}, {20, 3, "", 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.pieces) + " " + c.name);
        GameWorld w;
        w.AddFarPatches(c.index);
        GameObject& ground = w.AddPatch({0, 0, 10}, c.pieces, c.name);
        w.Begin();
        game::FlowerScript& patch = PatchAt(w, c.index);
        engine::Transform& piece = patch.children[1]->transform();
        engine::Vector3 home = piece.localPosition;
        piece.SetParent(&w.player->transform(), true);  // a worker bee carries it off
        piece.SetLocalPosition({5, 5, 5});
        patch.OpenPlane();
        EXPECT_EQ(piece.parent(), &ground.transform());
        EXPECT_EQ(piece.localPosition, home);
        EXPECT_NEAR(piece.localEulerAngles().z, 20, 1e-3f);
        w.Advance(2.05f);
        EXPECT_NEAR(piece.localScale.x, c.scale, 1e-5f);
        EXPECT_FALSE(patch.isAvailable);
        w.Advance(0.2f);
        EXPECT_TRUE(patch.isAvailable);
    }
}

TEST(FlowerPatch, LotusPiecesArePairedWithTheLeafOfTheSameIndex) {
    GameWorld w;
    w.AddFarPatches(4);
    w.AddPatch({0, 0, 0}, 100, "Lotus");
    GameObject& grass = w.Create("LotusGrass");
    for (int i = 0; i < 100; ++i)
        w.Create("Leaf" + std::to_string(i), &grass.transform()).AddComponent<game::LotusLeaf>();
    w.game->grassOfLotus = grass.transform();
    w.Begin();
    w.Frames(1);
    game::FlowerScript& lotus = PatchAt(w, 4);
    EXPECT_TRUE(lotus.isLotus);
    EXPECT_FALSE(PatchAt(w, 3).isLotus);
    ASSERT_EQ(lotus.lotuses.size(), 100u);
    for (int i : {0, 37, 99}) {
        auto* piece = lotus.children[static_cast<size_t>(i)]->GetComponent<game::FlowerPiece>();
        EXPECT_TRUE(piece->isLotus);
        EXPECT_EQ(piece->lotusLeaf.get(),
                  grass.transform().GetChild(i).gameObject().GetComponent<game::LotusLeaf>());
    }

    // Harvesting piece 37 makes exactly leaf 37 cuttable.
    w.PlacePlayer(lotus.children[37]->transform().position());
    lotus.gameObject().SetActive(true);
    lotus.isAvailable = true;
    w.Advance(0.9f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(grass.transform().GetChild(i).gameObject().GetComponent<game::LotusLeaf>()->canCut, i == 37)
            << i;

    // A regrowth makes every leaf uncuttable again and grows it from nothing.
    grass.transform().GetChild(5).gameObject().SetActive(false);
    lotus.OpenPlane();
    auto* leaf = grass.transform().GetChild(37).gameObject().GetComponent<game::LotusLeaf>();
    EXPECT_FALSE(leaf->canCut);
    EXPECT_FLOAT_EQ(leaf->transform().localScale.x, 0);
    EXPECT_TRUE(grass.transform().GetChild(5).gameObject().activeSelf());
    w.Advance(2.05f);
    EXPECT_FLOAT_EQ(leaf->transform().localScale.x, 1);
}

TEST(FlowerPatch, OpeningAgainWakesIdleLiveWorkersOnly) {
    GameWorld w;
    w.AddPatch({0, 0, 10}, 2);
    GameObject& preplaced = w.Create("Preplaced");
    auto bee = [&](const char* name) -> game::BeeController& {
        return w.Create(name, &preplaced.transform()).AddComponent<game::BeeController>();
    };
    game::BeeController& idle = bee("Idle");
    game::BeeController& busy = bee("Busy");
    game::BeeController& stunned = bee("Stunned");
    w.game->beeParent = preplaced.transform();
    w.Begin();
    w.Frames(1);
    // The three bees differ in one respect each: the idle one is empty and alive, the busy one is
    // not empty, and the stunned one is empty but not alive.
    idle.empty = true;
    stunned.empty = true;
    stunned.isAlive = false;
    PatchAt(w, 0).OpenPlane();
    // The waking comes with the end of the 2.2 s pause, not with the call, so the idle bee still
    // waits at 2.1 s and is awake at 2.3 s.
    w.Advance(2.1f);
    EXPECT_TRUE(idle.empty);
    w.Advance(0.2f);
    EXPECT_FALSE(idle.empty);
    EXPECT_FALSE(busy.empty);
    EXPECT_TRUE(stunned.empty);
}
