// The player's per-frame searches for a flower piece, a log and a lotus leaf, held to the full
// scans of every patch, tree and leaf on random layouts with many equally near candidates.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "game/core/NearestChoice.h"
#include "game/hive/FlowerPiece.h"
#include "game/hive/LotusLeaf.h"
#include "game/hive/WoodController.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Points on a lattice of 0.1 on the ground, so distances tie often.
struct Lattice {
    std::mt19937 random;
    explicit Lattice(unsigned seed) : random(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    Vector3 Point(int reach) {
        return {0.1f * static_cast<float>(Int(-reach, reach)), 0,
                0.1f * static_cast<float>(Int(-reach, reach))};
    }
};

bool Occupied(GameObject& piece) { return piece.GetComponent<game::FlowerPiece>()->occupied; }

}  // namespace

// Patches whose pieces may lie far out from their centre, so a nearer centre can hide a piece
// at the player's feet; some patches closed, some pieces claimed.
TEST(NearSearch, HarvestClaimsThePieceTheFullScanChooses) {
    Lattice at(11);
    int harvested = 0;
    for (int layout = 0; layout < 150; ++layout) {
        SCOPED_TRACE(layout);
        GameWorld w;
        const int patches = at.Int(1, 6);
        for (int p = 0; p < patches; ++p) {
            std::vector<Vector3> pieces(static_cast<size_t>(at.Int(1, 8)));
            for (Vector3& piece : pieces) piece = at.Point(at.Chance(30) ? 12 : 4);
            w.AddPatch(at.Point(8), pieces);
        }
        std::vector<bool> open(static_cast<size_t>(patches));
        for (int p = 0; p < patches; ++p)
            if ((open[static_cast<size_t>(p)] = at.Chance(70))) w.Open(p);
        w.Begin();
        w.PlacePlayer(at.Point(8));
        std::vector<GameObject*> pieces;
        for (engine::Transform& patch : w.flowers->transform().children())
            for (engine::Transform& piece : patch.children()) {
                pieces.push_back(&piece.gameObject());
                if (at.Chance(20)) piece.gameObject().GetComponent<game::FlowerPiece>()->occupied = true;
            }

        // The full scan: the nearest open patch by its centre, then its nearest free piece.
        const Vector3 me = w.player->transform().position();
        game::NearestChoice<game::FlowerScript> patch;
        for (int p = 0; p < patches; ++p)
            if (open[static_cast<size_t>(p)]) {
                engine::Transform& ground = w.flowers->transform().GetChild(p);
                patch.Offer(ground.gameObject().GetComponent<game::FlowerScript>(),
                            glm::distance(me, ground.position()));
            }
        float best = 0;
        game::FlowerPiece* expected = patch.chosen ? patch.chosen->NearestFreePiece(me, &best) : nullptr;
        if (best >= 0.3f) expected = nullptr;
        std::vector<bool> before;
        for (GameObject* piece : pieces) before.push_back(Occupied(*piece));

        w.Frames(1);
        for (size_t i = 0; i < pieces.size(); ++i) {
            const bool claimed = Occupied(*pieces[i]) && !before[i];
            EXPECT_EQ(claimed, pieces[i]->GetComponent<game::FlowerPiece>() == expected) << "piece " << i;
        }
        harvested += expected ? 1 : 0;
    }
    EXPECT_GT(harvested, 20);
}

// Trees with logs around them, some bare or hidden; the player may stand between equally near trees.
TEST(NearSearch, ChoppingTakesTheLogTheFullScanChooses) {
    Lattice at(12);
    int chopped = 0;
    for (int layout = 0; layout < 150; ++layout) {
        SCOPED_TRACE(layout);
        GameWorld w;
        std::vector<GameObject*> trees;
        for (int t = at.Int(1, 10); t > 0; --t) {
            GameObject& tree = w.Create("Tree");
            tree.transform().SetPosition(at.Point(40));
            tree.AddComponent<game::WoodController>();
            for (int l = at.Int(1, 4); l > 0; --l)
                w.Create("Log", &tree.transform())
                    .transform()
                    .SetLocalPosition(at.Point(at.Chance(40) ? 28 : 4) + Vector3(0, 0.4f, 0));
            w.motion->woods.emplace_back(tree);
            trees.push_back(&tree);
        }
        // The trees start choppable: the first frame runs with the player far away.
        w.PlacePlayer({1000, 0, 1000});
        w.Begin();
        w.Frames(1);
        // Near a log of some tree, below the reach point's height.
        engine::Transform& some =
            trees[static_cast<size_t>(at.Int(0, static_cast<int>(trees.size()) - 1))]->transform();
        const Vector3 reach = some.GetChild(at.Int(0, some.childCount() - 1)).position();
        w.PlacePlayer(reach - Vector3(0, 0.4f, 0) + at.Point(4));
        for (GameObject* tree : trees) {
            if (at.Chance(15)) tree->GetComponent<game::WoodController>()->canWood = false;
            if (at.Chance(10)) tree->SetActive(false);
        }

        const Vector3 me = w.player->transform().position();
        game::NearestChoice<GameObject> tree;
        for (GameObject* t : trees)
            if (t->activeInHierarchy() && t->GetComponent<game::WoodController>()->canWood)
                tree.Offer(t, glm::distance(me, t->transform().position()));
        game::NearestChoice<GameObject> log;
        if (tree.chosen && tree.distance <= 2.5f)
            for (engine::Transform& l : tree.chosen->transform().children())
                log.Offer(&l.gameObject(), glm::distance(me + Vector3(0, 0.4f, 0), l.position()));
        GameObject* expected = log.distance < 0.4f ? log.chosen : nullptr;

        w.Frames(1);
        w.Advance(0.55f);
        for (GameObject* t : trees)
            for (engine::Transform& l : t->transform().children())
                EXPECT_EQ(!l.gameObject().activeSelf(), &l.gameObject() == expected);
        chopped += expected ? 1 : 0;
    }
    EXPECT_GT(chopped, 20);
}

// Leaves close together, some not cuttable yet.
TEST(NearSearch, CuttingTakesTheLeafTheFullScanChooses) {
    Lattice at(13);
    int cut = 0;
    for (int layout = 0; layout < 150; ++layout) {
        SCOPED_TRACE(layout);
        GameWorld w;
        std::vector<game::LotusLeaf*> leaves;
        for (int n = at.Int(1, 30); n > 0; --n) {
            GameObject& leaf = w.Create("Leaf");
            leaf.transform().SetPosition(at.Point(10));
            leaves.push_back(&leaf.AddComponent<game::LotusLeaf>());
            w.motion->lotusLeafs.emplace_back(leaf);
        }
        w.PlacePlayer(at.Point(10));
        w.Begin();
        w.Frames(1);  // the leaves' own start leaves them uncuttable
        for (game::LotusLeaf* leaf : leaves) leaf->canCut = at.Chance(60);

        const Vector3 me = w.player->transform().position();
        game::NearestChoice<game::LotusLeaf> nearest;
        for (game::LotusLeaf* leaf : leaves)
            if (const float d = glm::distance(me, leaf->transform().position()); leaf->canCut && d < 0.4f)
                nearest.Offer(leaf, d);

        w.Frames(1);
        w.Advance(0.55f);
        for (game::LotusLeaf* leaf : leaves)
            EXPECT_EQ(!leaf->gameObject().activeSelf(), leaf == nearest.chosen);
        cut += nearest.chosen ? 1 : 0;
    }
    EXPECT_GT(cut, 20);
}

// Each search's reach, exactly at its edge, with the tree or patch centre far from what is taken.
TEST(NearSearch, EachSearchReachesToItsEdgeAndNoFurther) {
    struct Case {
        const char* kind;
        float distance;  // of the tree centre, the leaf, or the piece (its patch centre 1.5 aside)
        bool taken;
    };
    for (Case c : {Case{"tree", 2.5f, true}, Case{"tree", 2.52f, false}, Case{"leaf", 0.39f, true},
                   Case{"leaf", 0.4f, false}, Case{"piece", 0.29f, true}, Case{"piece", 0.3f, false}}) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.distance));
        GameWorld w;
        GameObject* taken = nullptr;
        if (std::string(c.kind) == "tree") {
            GameObject& tree = w.Create("Tree");
            tree.transform().SetPosition({c.distance, 0, 0});
            tree.AddComponent<game::WoodController>();
            // The log stands at the player's reach point.
            taken = &w.Create("Log", &tree.transform());
            taken->transform().SetLocalPosition({-c.distance, 0.4f, 0});
            w.motion->woods.emplace_back(tree);
        } else if (std::string(c.kind) == "leaf") {
            taken = &w.Create("Leaf");
            taken->transform().SetPosition({0, 0, c.distance});
            taken->AddComponent<game::LotusLeaf>();
            w.motion->lotusLeafs.emplace_back(*taken);
        } else {
            w.AddPatch({c.distance, 0, 1.5f}, {{0, 0, -1.5f}});
            w.Open(0);
        }
        w.Begin();
        w.Frames(1);
        if (auto* leaf = taken ? taken->GetComponent<game::LotusLeaf>() : nullptr) leaf->canCut = true;
        w.Frames(1);
        if (!taken) {
            EXPECT_EQ(Occupied(w.flowers->transform().GetChild(0).GetChild(0).gameObject()), c.taken);
            continue;
        }
        w.Advance(0.55f);
        EXPECT_EQ(!taken->activeSelf(), c.taken);
    }
}
