// The guiding arrow: what it points at as the first steps of the game are taken.
#include <gtest/gtest.h>

#include <map>

#include "GameWorld.h"
#include "engine/Application.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Sets up four possible targets, each 5 units from the origin along its own axis direction, so the
// arrow's choice can be told apart by object and by angle. The constructor hands them to the
// motion controller, stores the preferences, starts the game and runs one frame, after which Aim
// can be read.
struct ArrowWorld : GameWorld {
    GameObject *arrow, *flower, *hive, *queen, *pile;

    explicit ArrowWorld(const std::map<std::string, int>& prefs, bool fullLoad = false) {
        arrow = &Create("Arrow", &hud->transform());
        arrow->AddComponent<engine::RectTransform>();
        arrow->SetActive(false);
        flower = &Create("FlowerTarget");
        flower->transform().SetPosition({5, 0, 0});
        hive = &Create("HiveTarget");
        hive->transform().SetPosition({0, 0, 5});
        queen = &Create("QueenTarget");
        queen->transform().SetPosition({-5, 0, 0});
        pile = &Create("PileTarget");
        pile->transform().SetPosition({0, 0, -5});
        motion->arrow = arrow->GetComponent<engine::RectTransform>();
        motion->flower = flower;
        motion->beeHive = hive;
        motion->queenBee = queen;
        motion->collectPlace = pile;
        // The preferences go in before Begin so that the game starts from them.
        for (auto& [key, value] : prefs) services.prefs->SetInt(key, value);
        Begin();
        // Showing the max text stands for a full load. It is set after Begin but before the first
        // frame, so the first choice of target already sees it.
        maxText->SetActive(fullLoad);
        Frames(1);
    }
    GameObject* Aim() const { return motion->aim.get(); }
};

}  // namespace

TEST(Arrow, PointsAtTheNextStepOfTheGame) {
    struct Case {
        const char* what;
        std::map<std::string, int> prefs;
        bool fullLoad;
        int target;  // 0 flower, 1 hive, 2 queen, 3 pile
    };
    // The cases sit on both sides of the limits: 4 coins against 5, and 4 stacked jars against 5.
    // The first one has 50 coins and a full load, yet the flower wins because no ground is bought.
    const Case cases[] = {
        {"no ground bought", {{"Money", 50}}, true, 0},
        {"few coins, empty", {{"Start1", 1}, {"Money", 4}}, false, 0},
        {"few coins, full load", {{"Start1", 1}, {"Money", 4}}, true, 1},
        {"five coins", {{"Start1", 1}, {"Money", 5}}, true, 2},
        {"jars wait, never cashed", {{"CollectedMoneys", 5}, {"Start1", 1}, {"Money", 50}}, false, 3},
        {"jars wait, cashed before",
         {{"CollectedMoneys", 5}, {"MoneyCollected", 1}, {"Start1", 1}, {"Money", 4}},
         true,
         1},
        {"four jars stacked", {{"CollectedMoneys", 4}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowWorld w(c.prefs, c.fullLoad);
        // The order must match the numbering of Case::target.
        GameObject* targets[] = {w.flower, w.hive, w.queen, w.pile};
        EXPECT_EQ(w.Aim(), targets[c.target]);
        EXPECT_TRUE(w.arrow->activeSelf());
    }
}

TEST(Arrow, OnceOnTheQueenItStaysThereWhenCoinsAreSpent) {
    ArrowWorld w({{"Start1", 1}, {"Money", 4}}, true);
    EXPECT_EQ(w.Aim(), w.hive);
    // A negative decrease adds coins: 4 + 1 = 5, which is enough for the queen.
    game::UIManager::DecreaseEnergy(-1);
    w.Frames(1);
    EXPECT_EQ(w.Aim(), w.queen);
    // Now there are no coins and no load, a state in which a newly started world would aim at the
    // flower.
    game::UIManager::DecreaseEnergy(5);
    w.maxText->SetActive(false);
    w.Frames(1);
    EXPECT_EQ(w.Aim(), w.queen);
}

TEST(Arrow, HidesWithinFourFifthsOfItsTargetMeasuredFlat) {
    ArrowWorld w({});
    ASSERT_EQ(w.Aim(), w.flower);
    // The flat distance is 0.79, just under the 0.8 limit, although the real distance with the
    // height of 3 is about 3.1.
    w.PlacePlayer({5 - 0.79f, 3, 0});  // height does not count
    w.Frames(1);
    EXPECT_FALSE(w.arrow->activeSelf());
    w.PlacePlayer({5 - 0.81f, 0, 0});
    w.Frames(1);
    EXPECT_TRUE(w.arrow->activeSelf());
    // Pointing at +x on the ground turns the arrow by -90 degrees on the screen.
    EXPECT_NEAR(w.arrow->transform().localEulerAngles().z, 270, 1e-3f);
}

TEST(Arrow, StopsForWorkerBeeOwnersAndWhileAPanelIsOpen) {
    {
        ArrowWorld w({{"Bee0", 1}});
        EXPECT_EQ(w.Aim(), nullptr);
        EXPECT_FALSE(w.arrow->activeSelf());
    }
    {
        ArrowWorld w({{"Start1", 1}, {"Money", 4}});
        ASSERT_EQ(w.Aim(), w.flower);
        // panelActive is static and outlives this world, so it has to be set back to false below.
        game::UIManager::panelActive = true;
        // With 4 + 10 = 14 coins the queen is due, but the aim stays on the flower until the panel
        // closes.
        game::UIManager::DecreaseEnergy(-10);
        w.Frames(2);
        EXPECT_EQ(w.Aim(), w.flower);
        game::UIManager::panelActive = false;
        w.Frames(1);
        EXPECT_EQ(w.Aim(), w.queen);
    }
}
