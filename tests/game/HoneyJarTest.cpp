// Honey jars: loose-jar pick-up by proximity, pile jars only by the cash-out, and the bonus pot.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/Application.h"
#include "engine/render/ParticleSystem.h"
#include "game/hive/BonusHoneyScript.h"
#include "game/hive/HoneyScript.h"

using engine::GameObject;
using engine::Vector3;
using game_tests::GameWorld;

namespace {

// Looks the parent up by path and dereferences the result, so it depends on the names given in the
// GameWorld constructor.
engine::Transform& Jars(GameWorld& w) { return w.world.FindPath("World/Jars")->transform(); }

// A loose jar lying at `at` (its scatter jump has landed).
game::HoneyScript& LooseJar(GameWorld& w, Vector3 at) {
    GameObject& jar = w.Create("LooseJar", &Jars(w));
    jar.transform().SetPosition(at);
    auto& honey = jar.AddComponent<game::HoneyScript>();
    honey.SetFromEnemy(true);
    return honey;
}

}  // namespace

// The limit is strict: a jar at exactly 1.0 stays. Money starts at 10, so a collected jar brings
// it to 11.
TEST(HoneyJar, ALooseJarFliesWhenThePlayerIsCloserThanOne) {
    struct Case {
        float distance;
        bool flies;
    };
    for (Case c : {Case{0.99f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.distance);
        GameWorld w;
        w.Begin();
        w.PlacePlayer({0, 0, 0});
        game::HoneyScript& jar = LooseJar(w, {c.distance, 0, 0});
        w.Frames(2);
        EXPECT_EQ(jar.onGround, !c.flies);
        w.Advance(1.0f);
        EXPECT_EQ(game::UIManager::moneyAmount, c.flies ? 11 : 10);
    }
}

TEST(HoneyJar, ALooseJarMovedOrReparentedIsPickedUpWhereItNowLies) {
    for (bool reparent : {false, true}) {
        SCOPED_TRACE(reparent ? "reparented" : "moved");
        GameWorld w;
        w.Begin();
        w.PlacePlayer({0, 0, 0});
        // A jar out of reach for a while, then carried into it.
        game::HoneyScript& far = LooseJar(w, {3, 0, 0});
        w.Frames(2);
        ASSERT_TRUE(far.onGround);
        if (reparent) {
            GameObject& holder = w.Create("Holder");
            holder.transform().SetPosition({-2.5f, 0, 0});
            far.transform().SetParent(&holder.transform(), false);  // same local place, now 0.5 away
        } else {
            far.transform().SetPosition({0, 0, 0.5f});
        }
        w.Frames(1);
        EXPECT_FALSE(far.onGround);
    }
}

TEST(HoneyJar, APileJarNeverFliesByProximityAndSleepsUntilMadeLoose) {
    GameWorld w;
    w.Begin();
    GameObject& home = w.hives->transform().GetChild(0).gameObject();
    w.game->CreateEnergy(home.transform().position(), home);
    w.Advance(0.6f);
    GameObject& jar = *w.game->orders[0][0];
    w.PlacePlayer(jar.transform().position());
    w.Advance(1.0f);
    auto& script = *jar.GetComponent<game::HoneyScript>();
    EXPECT_TRUE(script.onGround);
    EXPECT_TRUE(script.updateAsleep());
    EXPECT_EQ(game::UIManager::moneyAmount, 10);
    // Made loose, it wakes and is picked up in the next frame, as a jar loose from the start is.
    script.SetFromEnemy(true);
    w.Frames(1);
    EXPECT_FALSE(script.onGround);
    EXPECT_TRUE(script.updateAsleep()) << "a flying jar has nothing to look for";
}

TEST(HoneyJar, JumpIgnoresLooseAndFlyingJars) {
    GameWorld w;
    w.Begin();
    // Far from everything, so neither nearness nor the cash-out can move a jar and any flight
    // comes from Jump.
    w.PlacePlayer({-50, 0, -50});
    game::HoneyScript& loose = LooseJar(w, {0, 0, 0});
    loose.Jump();
    EXPECT_TRUE(loose.onGround);
    GameObject& home = w.hives->transform().GetChild(0).gameObject();
    w.game->CreateEnergy(home.transform().position(), home);
    auto* pileJar = w.game->orders[0][0]->GetComponent<game::HoneyScript>();
    pileJar->Jump();
    // The jar is already flying, so the second call must not count it again.
    pileJar->Jump();
    EXPECT_EQ(game::GamePlay::collectedHoney, 1);
    w.Advance(0.7f);
    EXPECT_EQ(game::UIManager::moneyAmount, 11);
}

TEST(HoneyJar, TheBonusPotBurstsIntoAHundredJarsWorthACoinEachAndIsGoneForGood) {
    GameWorld w;
    // The object's name doubles as the key under which the used pot is stored.
    GameObject& pot = w.Create("BonusHoney0");
    pot.transform().SetPosition({5, 0, 5});
    pot.AddComponent<game::BonusHoneyScript>();
    GameObject& confetti = w.Create("Confetti");
    w.game->confettiParticle = &confetti.AddComponent<engine::ParticleSystem>();
    w.Begin();
    // The pot is at x = 5, so this is 0.21 away and the next position 0.19, on either side of the
    // limit.
    w.PlacePlayer({5.21f, 0, 5});  // not yet within 0.2
    w.Frames(2);
    EXPECT_TRUE(pot.activeSelf());
    w.PlacePlayer({5.19f, 0, 5});
    w.Frames(1);
    EXPECT_FALSE(pot.activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BonusHoney0"), 1);
    EXPECT_EQ(w.SoundsPlayed(6), 1);
    EXPECT_TRUE(confetti.GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_NEAR(glm::distance(confetti.transform().position(), Vector3(5, 0.25f, 5)), 0, 1e-5f);
    // Counted right after the burst, before a jar has landed and been picked up.
    EXPECT_EQ(Jars(w).childCount(), 100);
    // The player stands among them: every jar is picked up once it has landed.
    w.Advance(2.0f);
    // The 10 coins at the start plus one for each of the 100 jars.
    EXPECT_EQ(game::UIManager::moneyAmount, 110);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Money"), 110);
    EXPECT_EQ(Jars(w).childCount(), 0);
}

TEST(HoneyJar, AUsedPotStaysHiddenAfterARestartAndAnUnusedOneShows) {
    // A stored 1 hides the pot and a 0 does not; -1 stands for no stored value, so the key is left
    // unset.
    for (int stored : {1, 0, -1}) {
        SCOPED_TRACE(stored);
        GameWorld w;
        if (stored >= 0) w.services.prefs->SetInt("Pot", stored);
        GameObject& pot = w.Create("Pot");
        // Well away from the player at the origin, so the pot cannot burst and hide for that
        // reason.
        pot.transform().SetPosition({30, 0, 30});
        pot.AddComponent<game::BonusHoneyScript>();
        w.Begin();
        w.Frames(1);
        EXPECT_EQ(pot.activeSelf(), stored != 1);
    }
}
