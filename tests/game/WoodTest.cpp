// Chopping logs from trees, tree regrowth and cutting lotus leaves.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/LotusLeaf.h"
#include "game/hive/WoodController.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// A tree at centre with logs at these offsets (the player's reach point is 0.4 above its feet).
GameObject& AddTree(GameWorld& w, Vector3 centre, const std::vector<Vector3>& logs) {
    GameObject& tree = w.Create("Tree");
    tree.transform().SetPosition(centre);
    tree.AddComponent<game::WoodController>();
    for (size_t i = 0; i < logs.size(); ++i)
        w.Create("Log" + std::to_string(i), &tree.transform()).transform().SetLocalPosition(logs[i]);
    w.motion->woods.emplace_back(tree);
    return tree;
}

// A chopped log is switched off but stays a child of its tree, so the logs are counted by their
// active flag and not by the number of children.
int ActiveLogs(GameObject& tree) {
    int n = 0;
    for (engine::Transform& log : tree.transform().children()) n += log.gameObject().activeSelf() ? 1 : 0;
    return n;
}

}  // namespace

TEST(Wood, ALogWithinReachIsChoppedOnlyFromATreeWithinTwoAndAHalf) {
    struct Case {
        float treeDistance;
        int wood;
    };
    // The distances lie on either side of 2.5. In both cases the log ends up at x 0.3, equally
    // near the player, so only the distance to the tree can decide.
    for (Case c : {Case{2.4f, 1}, Case{2.6f, 0}}) {
        SCOPED_TRACE(c.treeDistance);
        GameWorld w;
        // The log stands 0.3 from the player's reach point, far out from the tree's centre.
        GameObject& tree = AddTree(w, {c.treeDistance, 0, 0}, {{-c.treeDistance + 0.3f, 0.4f, 0}});
        w.PlacePlayer({0, 0, 0});
        w.Begin();
        w.Advance(0.6f);
        EXPECT_EQ(game::UIManager::woodAmount, c.wood);
        EXPECT_EQ(ActiveLogs(tree), 1 - c.wood);
        EXPECT_EQ(w.SoundsPlayed(1), c.wood);
    }
}

TEST(Wood, AChopTakesHalfASecondAndGivesOneWoodWithItsSound) {
    GameWorld w;
    GameObject& tree = AddTree(w, {0.5f, 0, 0}, {{-0.5f, 0.4f, 0.1f}, {-0.5f, 0.4f, -0.1f}, {2, 0.4f, 0}});
    w.PlacePlayer({0, 0, 0});
    w.Begin();
    w.Frames(1);
    // The player's canWood is false while a chop is under way; the tree's flag of the same name
    // tells whether that tree may be chopped at all.
    EXPECT_FALSE(w.motion->canWood);
    EXPECT_TRUE(w.ring->activeSelf());
    // With the frame already run, this stops one frame short of half a second; the next advance
    // ends one frame past it.
    w.Advance(0.5f - 2 * GameWorld::kFrame);
    EXPECT_EQ(game::UIManager::woodAmount, 0);
    w.Advance(2 * GameWorld::kFrame);
    EXPECT_EQ(game::UIManager::woodAmount, 1);
    EXPECT_EQ(w.services.prefs->GetInt("Wood", 0), 1);
    EXPECT_EQ(w.SoundsPlayed(1), 1);
    // The second log in reach follows; the third is out of reach, so the tree keeps standing.
    w.Advance(1.0f);
    // The full second would have been time enough for another chop, so a count of 2 also shows
    // that the log at x 2.5 was left alone.
    EXPECT_EQ(game::UIManager::woodAmount, 2);
    EXPECT_EQ(ActiveLogs(tree), 1);
    EXPECT_TRUE(tree.GetComponent<game::WoodController>()->canWood);
}

TEST(Wood, ABeeHiddenMidChopOrCutGathersAgainOnceShown) {
    // An arena drop-out hides the bee and ends its chop or cut routine half-way.
    for (bool lotus : {false, true}) {
        SCOPED_TRACE(lotus ? "leaf" : "log");
        GameWorld w;
        GameObject* piece = nullptr;
        game::LotusLeaf* leaf = nullptr;
        if (lotus) {
            piece = &w.Create("Leaf");
            leaf = &piece->AddComponent<game::LotusLeaf>();
            w.motion->lotusLeafs.emplace_back(*piece);
        } else {
            piece = &AddTree(w, {0.5f, 0, 0}, {{-0.5f, 0.4f, 0.1f}}).transform().GetChild(0).gameObject();
        }
        w.PlacePlayer({0, 0, 0});
        w.Begin();
        w.Frames(1);
        if (leaf) leaf->canCut = true;  // its flower is harvested
        auto gathered = [&]() -> int {
            return lotus ? game::UIManager::lotusLeafAmount : game::UIManager::woodAmount;
        };
        auto busy = [&] { return !(lotus ? w.motion->canCutLotus : w.motion->canWood); };

        w.Advance(0.2f);
        ASSERT_TRUE(busy());
        w.motion->gameObject().SetActive(false);
        w.Advance(1.0f);
        EXPECT_EQ(gathered(), 0);
        EXPECT_FALSE(busy());
        w.motion->gameObject().SetActive(true);
        w.Advance(0.6f);
        EXPECT_EQ(gathered(), 1);
        EXPECT_FALSE(piece->activeSelf());
    }
}

TEST(Wood, ABareTreeCannotBeChoppedForExactlyTwentyOneSeconds) {
    GameWorld w;
    GameObject& tree = AddTree(w, {0, 0, 0}, {{0, 0.4f, 0}});
    auto* wood = tree.GetComponent<game::WoodController>();
    w.PlacePlayer({0, 0, 0});
    w.Begin();
    w.Advance(0.5f + GameWorld::kFrame);  // the only log comes off in the last of these frames
    ASSERT_EQ(game::UIManager::woodAmount, 1);
    EXPECT_FALSE(wood->canWood);
    EXPECT_EQ(ActiveLogs(tree), 0);

    // Counted from the chop, this stops two frames short of 20 s, and the next advance ends one
    // frame past it.
    w.Advance(20.0f - 2 * GameWorld::kFrame);
    EXPECT_EQ(ActiveLogs(tree), 0);
    w.Advance(3 * GameWorld::kFrame);
    EXPECT_EQ(ActiveLogs(tree), 1) << "the logs are back after 20 s";
    EXPECT_LT(tree.transform().GetChild(0).localScale.x, 0.1f) << "and grow in from nothing";
    EXPECT_FALSE(wood->canWood);
    // Now two frames short of 21 s: 20 s bare plus 1 s of growing. The three frames that follow
    // cross that limit.
    w.Advance(1.0f - 3 * GameWorld::kFrame);
    EXPECT_FALSE(wood->canWood) << "a growing tree cannot be chopped";
    EXPECT_EQ(game::UIManager::woodAmount, 1);
    w.Advance(3 * GameWorld::kFrame);
    EXPECT_TRUE(wood->canWood);
    EXPECT_FLOAT_EQ(tree.transform().GetChild(0).localScale.x, 1);
    w.Advance(0.6f);
    EXPECT_EQ(game::UIManager::woodAmount, 2) << "and then it can";
}

TEST(Lotus, ALeafIsCutOnlyOnceTheFlowerAboveItIsHarvested) {
    GameWorld w;
    GameObject& patch = w.AddPatch({0, 0, 0}, std::vector<Vector3>{{0, 0, 0}});
    GameObject& leafObject = w.Create("Leaf");
    auto& leaf = leafObject.AddComponent<game::LotusLeaf>();
    w.motion->lotusLeafs.emplace_back(leafObject);
    w.PlacePlayer({0.1f, 0, 0});  // 0.1 from both
    w.Open(0);
    auto* piece = patch.transform().GetChild(0).gameObject().GetComponent<game::FlowerPiece>();
    ASSERT_NE(piece, nullptr);
    // The piece is tied to the leaf by hand; through this link its harvest makes the leaf
    // cuttable.
    piece->isLotus = true;
    piece->lotusLeaf = leaf;

    w.Frames(1);
    // The player's canCutLotus is true while no cut is under way, so it must stay true beside a
    // leaf that cannot be cut yet.
    EXPECT_TRUE(w.motion->canCutLotus) << "an uncuttable leaf starts nothing";
    w.Advance(0.8f);  // the flower piece is harvested: its leaf may now be cut
    EXPECT_TRUE(leaf.canCut);
    EXPECT_EQ(game::UIManager::lotusLeafAmount, 0);
    // The harvest only unlocks the leaf; the cut itself starts in a frame of its own and then
    // takes up to the half second below.
    w.Frames(1);
    EXPECT_FALSE(w.motion->canCutLotus);
    w.Advance(0.5f);
    EXPECT_EQ(game::UIManager::lotusLeafAmount, 1);
    EXPECT_EQ(w.services.prefs->GetInt("LotusLeaf", 0), 1);
    EXPECT_FALSE(leafObject.activeSelf());
    EXPECT_FALSE(leaf.canCut);
    EXPECT_TRUE(w.motion->canCutLotus);
    // The player still stands 0.1 from the leaf for twice the length of a cut, so a second cut
    // would show in the count.
    w.Advance(1.0f);
    EXPECT_EQ(game::UIManager::lotusLeafAmount, 1) << "a cut leaf is gone";
}
