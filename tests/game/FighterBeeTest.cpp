// Fighter bees: pursuit of their own wasp, the sting, the flight home and the resting pose.
#include <gtest/gtest.h>

#include "RaidWorld.h"
#include "engine/Application.h"

using engine::Vector3;
using game::EnemyBee;
using game::FighterBee;
using game_tests::RaidWorld;

namespace {

// A started world with the introduction marked as shown, so a released wasp neither grows in
// slowly nor freezes the game during the timed checks.
struct Guard {
    Guard() {
        w.services.prefs->SetInt("EnemyTutorial", 1);
        w.Begin();
        w.PlacePlayer({-50, 0, -50});
        w.Frames(1);
    }
    // Wasp i out at its home, held still over a bee of its queen that is far from it.
    EnemyBee& StillWasp(int i) {
        // The wasp needs a bee of its queen or it would die on release. At five units the bee is
        // also out of reach, so no attack on it mixes into the test.
        w.AddWorkerBee(i, RaidWorld::HomeAt(i) + Vector3(5, 0, 0));
        EnemyBee& wasp = w.Release(i);
        // Without speed the wasp keeps its target but stays at its home, so all distances measured
        // later come from the fighter's flight alone.
        wasp.speed = 0;
        return wasp;
    }
    RaidWorld w;
};

float Yaw(const FighterBee& f) { return f.transform().eulerAngles().y; }

}  // namespace

TEST(Fighter, FliesAtItsWaspAtHalfAUnitASecond) {
    Guard g;
    FighterBee& fighter = g.w.AddFighter(0, RaidWorld::HomeAt(0) + Vector3(-2, 0, 0));
    g.w.Frames(1);
    EnemyBee& wasp = g.StillWasp(0);
    g.w.Advance(1);
    EXPECT_EQ(fighter.currentAim.get(), &wasp.gameObject());
    // It started 2 units away and has flown 1 s at 0.5, which leaves 1.5.
    EXPECT_NEAR(glm::distance(fighter.transform().position(), wasp.transform().position()), 1.5f, 0.02f);
    g.w.Advance(1);
    // Facing +x, toward the wasp: yaw 90.
    EXPECT_NEAR(Yaw(fighter), 90, 1);
}

TEST(Fighter, IgnoresEveryWaspButTheOneWhoseIndexIsItsId) {
    Guard g;
    // The fighter starts 0.05 units from wasp 0, close enough to sting, so only the mismatch
    // between its id 1 and the wasp's index 0 can hold it back.
    FighterBee& fighter = g.w.AddFighter(1, RaidWorld::HomeAt(0) + Vector3(0.05f, 0, 0));
    g.w.Frames(1);
    EnemyBee& wasp = g.StillWasp(0);
    // Three seconds would be enough for three stings, which land by 2.6 s, so a wrong match would
    // have killed the wasp.
    g.w.Advance(3);
    EXPECT_EQ(fighter.currentAim.get(), nullptr);
    EXPECT_TRUE(fighter.canAttack);
    EXPECT_EQ(wasp.health, 3);
}

TEST(Fighter, ItsThirdStingKillsTheWaspSixTenthsAfterTheThirdContactBegan) {
    Guard g;
    FighterBee& fighter = g.w.AddFighter(0, RaidWorld::HomeAt(0));
    EnemyBee& wasp = g.StillWasp(0);
    g.w.Frames(1);  // first contact
    EXPECT_FALSE(fighter.canAttack);
    // Contacts begin at 0, 1 and 2 s and each sting lands 0.6 s later, so the health drops at 0.6,
    // 1.6 and 2.6 s. The checks at 0.65, 1.65, 2.55 and 2.65 s fall around these moments.
    g.w.Advance(0.65f);
    EXPECT_EQ(wasp.health, 2);
    g.w.Advance(1.0f);
    EXPECT_EQ(wasp.health, 1);
    g.w.Advance(0.9f);
    EXPECT_FALSE(wasp.dead) << "2.55 s";
    g.w.Advance(0.1f);
    EXPECT_TRUE(wasp.dead) << "2.65 s";
    EXPECT_EQ(g.w.LooseJars(), 4);
}

TEST(Fighter, AStingLandingOnAWaspThePlayerKilledMeanwhileDropsNoSecondJars) {
    Guard g;
    g.w.AddFighter(0, RaidWorld::HomeAt(0));
    EnemyBee& wasp = g.StillWasp(0);
    wasp.health = 1;
    g.w.Frames(1);
    g.w.Advance(0.3f);
    wasp.Die(true);  // the player's sting
    g.w.Advance(0.4f);
    // The kill at 0.3 s set the health from 1 to 0, and the sting landing at 0.6 s takes one more.
    // The death it asks for finds the wasp already dead and is ignored.
    EXPECT_EQ(wasp.health, -1) << "the sting still lands";
    EXPECT_EQ(g.w.LooseJars(), 4);
}

TEST(Fighter, FliesHomeWhenItsWaspDiesAndSettlesIntoItsRestingPose) {
    Guard g;
    const Vector3 spot = RaidWorld::HomeAt(0) + Vector3(-2, 0, 0);
    FighterBee& fighter = g.w.AddFighter(0, spot);
    // A yaw of 200 differs from both 90, toward the wasp, and 270, toward home, so each phase of
    // the flight can be told from its facing.
    fighter.transform().SetEulerAngles({0, 200, 0});
    g.w.Advance(0.6f);
    EXPECT_FALSE(fighter.canUseTween) << "settled at the start, with no wasp about";
    EXPECT_NEAR(Yaw(fighter), 200, 0.5f);

    EnemyBee& wasp = g.StillWasp(0);
    g.w.Advance(2);
    EXPECT_TRUE(fighter.canUseTween);
    const Vector3 turned = fighter.transform().position();
    float away = glm::distance(turned, spot);
    // Two seconds at 0.5 a second, still short of the wasp two units away.
    EXPECT_NEAR(away, 1, 0.02f);
    wasp.Die(false);
    g.w.Frames(1);
    g.w.Advance(0.3f);
    EXPECT_NEAR(Yaw(fighter), 270, 1) << "faces home";
    EXPECT_LT(glm::distance(fighter.transform().position(), spot), away) << "on the way home";
    // 1 unit at 0.5 a second.
    g.w.Advance(1.65f);
    EXPECT_LT(glm::distance(fighter.transform().position(), spot), 1e-3f);
    EXPECT_TRUE(fighter.canUseTween);
    g.w.Advance(0.35f);
    EXPECT_NEAR(Yaw(fighter), 200, 0.5f) << "the resting pose, 0.3 s after arriving";
    EXPECT_FALSE(fighter.canUseTween);
    // One more second shows that the fighter neither turns nor drifts once it has settled.
    g.w.Advance(1);
    EXPECT_NEAR(Yaw(fighter), 200, 0.5f);
    EXPECT_LT(glm::distance(fighter.transform().position(), spot), 1e-3f);
}
