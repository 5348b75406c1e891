// The one-time hint cards: when each fires, the frozen game, the camera visits and the triggers.
#include <gtest/gtest.h>

#include <functional>

#include "GameWorld.h"
#include "engine/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/player/CameraController.h"
#include "game/world/ShowTutorialWhenDetected.h"
#include "game/world/WorldController.h"

using engine::GameObject;
using engine::Vector3;
using game::WorldController;
using game_tests::GameWorld;

namespace {

// The sequencer with its six cards on the tutorial overlay, the camera and the things the camera
// hints fly to.
struct Hints {
    // Tests make this before Begin, so the sequencer has its cards and targets by its first frame.
    // It keeps a reference to the world, which must outlive it.
    explicit Hints(GameWorld& w) : w(w) {
        GameObject& panel = w.Create("Tutorial", &w.hud->transform());
        // The cards are children of this inactive panel, so one is visible only when both it and
        // the panel are active. That is why the tests tell activeSelf from activeInHierarchy.
        panel.SetActive(false);
        w.ui->tutorialPanel = panel.transform();
        GameObject& object = w.Create("Hints");
        hints = &object.AddComponent<WorldController>();
        auto card = [&](const char* name) {
            GameObject& c = w.Create(name, &panel.transform());
            c.SetActive(false);
            return engine::Ref<GameObject>(c);
        };
        hints->flowerTutorial = card("Flower");
        hints->honeyTutorial = card("Honey");
        hints->warriorBeeUI = card("Warrior");
        hints->woodTutorialUI = card("Wood");
        hints->bearTutorialUI = card("Bear");
        hints->IOTutorialUI = card("Arena");
        // The sign, the tree and the bear each get a place of their own, so a camera target can be
        // told apart by position.
        sign = &w.Create("Sign");
        sign->transform().SetPosition({3, 0, 3});
        hints->openNewWorldText = *sign;
        GameObject& tree = w.Create("Tree");
        tree.transform().SetPosition({-4, 0, 2});
        hints->wood = tree.transform();
        GameObject& bearObject = w.Create("BearModel");
        bearObject.transform().SetPosition({6, 0, -1});
        hints->bear = bearObject.transform();

        GameObject& cameraObject = w.Create("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 3, -1.75f});
        cameraObject.transform().SetEulerAngles({60, 0, 0});
        cameraObject.AddComponent<engine::Camera>();
        camera = &cameraObject.AddComponent<game::CameraController>();
        // The camera starts out following the player. A camera hint replaces this target, which is
        // how the tests notice a visit.
        camera->beeKeeper = w.player->transform();
        camera->offset = {0, 3, -1.75f};
    }

    GameWorld& w;
    WorldController* hints = nullptr;
    game::CameraController* camera = nullptr;
    GameObject* sign = nullptr;
};

// Needs both marks of a freeze, so a false result only says that at least one is cleared; tests
// that need game time to run check timeScale as well.
bool Frozen() { return engine::Time::timeScale == 0 && game::UIManager::tutorialShowing; }

}  // namespace

TEST(Tutorial, EachHintShowsOncePerInstallAndFreezesTheGameUntilDismissed) {
    // The callbacks take the Hints they act on, so one row can be used on the first world and
    // again on the world after the restart.
    struct Case {
        const char* key;
        std::function<void(Hints&)> fire;
        std::function<GameObject&(Hints&)> card;
        float delay;  // camera hints show their card a second after the trigger
    };
    const Case cases[] = {
        {"FlowerTutorial", [](Hints&) {}, [](Hints& h) -> GameObject& { return *h.hints->flowerTutorial; },
         0},
        {"HoneyTutorial", [](Hints& h) { h.hints->HoneyTutorial(); },
         [](Hints& h) -> GameObject& { return *h.hints->honeyTutorial; }, 0},
        {"WarriorTutorial",
         [](Hints& h) {
             // Set only now, after the first frame: had it been there at the start, the fighter
             // hint would have fired before this call.
             h.w.services.prefs->SetInt("EnemyTutorial", 1);
             h.hints->CheckActivity(true);
         },
         [](Hints& h) -> GameObject& { return *h.hints->warriorBeeUI; }, 1},
        {"WoodTutorial", [](Hints& h) { h.hints->CheckWood(); },
         [](Hints& h) -> GameObject& { return *h.hints->woodTutorialUI; }, 1},
        {"BearTutorial", [](Hints& h) { h.hints->CheckBear(); },
         [](Hints& h) -> GameObject& { return *h.hints->bearTutorialUI; }, 1},
        {"IOTutorial", [](Hints& h) { h.hints->CheckIO(); },
         [](Hints& h) -> GameObject& { return *h.hints->IOTutorialUI; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameWorld w;
        // Marks the flower hint as seen for the other rows; otherwise it would fire on the first
        // frame and freeze the game before the hint under test.
        if (std::string(c.key) != "FlowerTutorial") w.services.prefs->SetInt("FlowerTutorial", 1);
        Hints h(w);
        w.Begin();
        w.Frames(1);  // the sequencer's first frame: the flower hint
        c.fire(h);
        EXPECT_EQ(w.services.prefs->GetInt(c.key, 0), 1) << "the key is written when the hint fires";
        GameObject& card = c.card(h);
        if (c.delay > 0) {
            EXPECT_FALSE(card.activeSelf());
            // Stops two frames short of the delay, and the three frames below end one frame past
            // it. For a delay of 1 s the card must be off at 1 s less two frames and on at 1 s
            // plus one, which leaves room for rounding in the frame steps.
            w.Advance(c.delay - 2 * GameWorld::kFrame);
            EXPECT_FALSE(card.activeSelf());
            EXPECT_EQ(engine::Time::timeScale, 1);
            w.Advance(3 * GameWorld::kFrame);
        }
        // Being active in the hierarchy proves that the hint turned on the panel as well as the
        // card.
        EXPECT_TRUE(card.activeInHierarchy());
        EXPECT_TRUE(Frozen());
        w.Advance(0.6f);  // the card grows in real time while the game is frozen
        EXPECT_FLOAT_EQ(card.transform().localScale.x, 1);
        EXPECT_TRUE(Frozen());

        w.ui->DisableTutorial();
        EXPECT_FALSE(card.activeInHierarchy());
        EXPECT_EQ(engine::Time::timeScale, 1);
        c.fire(h);
        // Longer than the one-second delay, so a camera hint fired a second time would have shown
        // its card by now.
        w.Advance(1.5f);
        EXPECT_FALSE(card.activeInHierarchy()) << "never twice";
        EXPECT_FALSE(Frozen());

        // After a restart too.
        GameWorld::Stored left;
        // The second world has its own prefs, so the saved keys are carried over by hand; nothing
        // else passes from one world to the next.
        for (auto& [key, value] : w.services.prefs->All()) left[key] = value;
        GameWorld again;
        for (auto& [key, value] : left) again.services.prefs->SetInt(key, value);
        Hints h2(again);
        again.Begin();
        // In the fighter row the copied EnemyTutorial key would be enough to fire the hint on this
        // frame, so the saved WarriorTutorial key has to hold it back here too.
        again.Frames(1);
        c.fire(h2);
        again.Advance(1.5f);
        // Stricter than the check before the restart: the card itself must be off, not just hidden
        // by its panel.
        EXPECT_FALSE(c.card(h2).activeSelf());
        EXPECT_FALSE(Frozen());
    }
}

TEST(Tutorial, ACameraHintFliesFirstAndItsCardGoesThreeSecondsAfterTheDismissal) {
    GameWorld w;
    w.services.prefs->SetInt("FlowerTutorial", 1);
    Hints h(w);
    w.Begin();
    w.Frames(1);
    h.hints->CheckWood();
    // The target changes within the call, before any frame runs; the card comes a second later.
    EXPECT_EQ(h.camera->beeKeeper.get(), h.hints->wood.get()) << "the camera visits the tree";
    w.Advance(1.1f);
    GameObject& card = *h.hints->woodTutorialUI;
    ASSERT_TRUE(card.activeSelf());
    // Far longer than the three seconds a card stays after dismissal, which shows that the
    // countdown does not start while the card is waiting.
    w.Advance(10.0f);
    EXPECT_TRUE(card.activeSelf()) << "up until dismissed";
    // Dismissed another way than the overlay's own (a card outside its five hides itself).
    engine::Time::timeScale = 1;
    // Both marks of the freeze are cleared by hand and DisableTutorial is not called, so the card
    // can only go by its own countdown.
    game::UIManager::tutorialShowing = false;
    // Checks two frames before the three seconds are up and then one frame after.
    w.Advance(3.0f - 2 * GameWorld::kFrame);
    EXPECT_TRUE(card.activeSelf());
    w.Advance(3 * GameWorld::kFrame);
    EXPECT_FALSE(card.activeSelf());
}

TEST(Tutorial, TheBearHintLooksFromJustInFrontOfTheBear) {
    GameWorld w;
    w.services.prefs->SetInt("FlowerTutorial", 1);
    Hints h(w);
    w.Begin();
    w.Frames(1);
    // Read before the hint fires, so the expected point rests on the view the camera had at that
    // moment.
    Vector3 forward = h.camera->transform().forward();
    h.hints->CheckBear();
    ASSERT_TRUE(h.camera->beeKeeper);
    // The camera is not sent to the bear's own transform but to a point 1.5 units back from it
    // against the view direction, so positions are compared here rather than pointers.
    Vector3 expected = h.hints->bear->position() - forward * 1.5f;
    EXPECT_NEAR(glm::distance(h.camera->beeKeeper->position(), expected), 0, 1e-4f);
}

TEST(Tutorial, AfterTheFirstRaidTheSignIsHiddenAndTheFighterHintVisitsIt) {
    // One saved key decides both results: at 0 the sign stays and no hint comes, at 1 the sign
    // goes and the fighter hint fires on the first frame.
    struct Case {
        int enemyTutorial;
        bool signShown, warrior;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.enemyTutorial);
        GameWorld w;
        w.services.prefs->SetInt("FlowerTutorial", 1);
        w.services.prefs->SetInt("EnemyTutorial", c.enemyTutorial);
        Hints h(w);
        w.Begin();
        w.Frames(1);
        EXPECT_EQ(h.sign->activeSelf(), c.signShown);
        // The sign is a valid target even when inactive, since its transform still holds its
        // position.
        EXPECT_EQ(h.camera->beeKeeper.get() == &h.sign->transform(), c.warrior);
        // Just past the one-second delay of a camera hint, so a missing card means that the hint
        // did not fire.
        w.Advance(1.1f);
        EXPECT_EQ(h.hints->warriorBeeUI->activeSelf(), c.warrior);
        EXPECT_EQ(w.services.prefs->GetInt("WarriorTutorial", 0), c.warrior ? 1 : 0);
    }
}

TEST(Tutorial, TheWorldEntryTriggersFireTheBearHintInWorldOneAndTheWoodHintInWorldTwo) {
    // Index 0 belongs to world 1 and index 1 to world 2. The remaining rows cross the pairs or use
    // worlds 0 and 3, where nothing may fire.
    struct Case {
        int index, world;
        const char* fired;  // key written, or null
    };
    for (Case c : {Case{0, 1, "BearTutorial"}, Case{0, 2, nullptr}, Case{1, 2, "WoodTutorial"},
                   Case{1, 1, nullptr}, Case{0, 0, nullptr}, Case{1, 3, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.index) + " in world " + std::to_string(c.world));
        GameWorld w;
        w.services.prefs->SetInt("FlowerTutorial", 1);
        // Saved before Begin, so the world number is there from the start of the scene.
        w.services.prefs->SetInt("World", c.world);
        Hints h(w);
        GameObject& zone = w.Create("Zone");
        auto& trigger = zone.AddComponent<game::ShowTutorialWhenDetected>();
        trigger.index = c.index;
        // The colliders are passed to OnTriggerEnter by hand, so the test does not depend on
        // positions or on a physics step.
        auto& player = w.player->AddComponent<engine::SphereCollider>();
        auto& other = w.Create("Wasp").AddComponent<engine::SphereCollider>();
        w.Begin();
        w.Frames(1);
        trigger.OnTriggerEnter(other);
        // The keys hold 0 or 1, so a sum of 0 means that neither hint fired for the wasp.
        EXPECT_EQ(w.services.prefs->GetInt("BearTutorial", 0) + w.services.prefs->GetInt("WoodTutorial", 0),
                  0)
            << "only the player sets them off";
        trigger.OnTriggerEnter(player);
        // Both keys are read in every row, so a trigger that fires the wrong hint fails too. The
        // null test must come before the comparison, because a std::string cannot be made from a
        // null pointer.
        for (const char* key : {"BearTutorial", "WoodTutorial"})
            EXPECT_EQ(w.services.prefs->GetInt(key, 0), c.fired && std::string(c.fired) == key ? 1 : 0)
                << key;
    }
}
