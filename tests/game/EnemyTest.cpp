// Wasp raids: waves by the number of opened worlds, the hunt and the stun of worker bees, target
// choice, death and its jars, the first raid's introduction, and the player's sting.
#include <gtest/gtest.h>

#include "RaidWorld.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

using engine::Vector3;
using game::BeeController;
using game::EnemyBee;
using game_tests::RaidWorld;

namespace {

// Far from every home, so only the wasps that are sent for it come near the player.
const Vector3 kAside{-50, 0, -50};

// A started raid world with the player already out of the way. The default key marks the first
// raid's introduction as shown, so wasps come out at full size and speed and the game is not
// frozen. Passing an empty list leaves the key unset and brings the introduction back.
struct Raid {
    explicit Raid(std::initializer_list<std::pair<const char*, int>> keys = {{"EnemyTutorial", 1}}) {
        // The prefs have to be stored before Begin, which starts the game from them; a world level
        // or attack strength set later would miss the start.
        for (auto& [key, value] : keys) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.PlacePlayer(kAside);
        w.Frames(1);
    }
    // Frames until the condition holds, at most `limit` seconds; the seconds it took.
    template <class F>
    float Until(F done, float limit) {
        // The condition is tested before each frame, so one that already holds gives 0 and runs no
        // frame. Running out of time is not reported as a failure: the result is then at or just
        // above the limit, and the caller has to check it.
        float t = 0;
        while (!done() && t < limit) {
            w.Frames(1);
            t += RaidWorld::kFrame;
        }
        return t;
    }
    RaidWorld w;
};

}  // namespace

TEST(Wave, OneMoreWaspJoinsPerOpenedWorldFortySecondsAfterTheWaveStarts) {
    struct Case {
        int world;
        int wasps;
    } cases[] = {{0, 1}, {2, 3}, {6, 7}, {9, 7}};
    // The count is the world index plus one, held at seven: world 2 gives 3 wasps, world 6 gives
    // 7, and world 9 still gives 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        Raid r({{"EnemyTutorial", 1}, {"World", c.world}});
        // Each queen gets a bee because a wasp that finds no target on coming out dies at once,
        // which would look like a wasp that was never sent.
        for (int i = 0; i < RaidWorld::kWasps; ++i)
            r.w.AddWorkerBee(i, RaidWorld::HomeAt(i) + Vector3(1, 0, 0));
        r.w.controller->SetAttack2();
        // The checks at 39.9 s and 40.1 s bracket the 40 s countdown, so a wave that is early or
        // late by more than a tenth fails.
        r.w.Advance(39.9f);
        for (int i = 0; i < RaidWorld::kWasps; ++i) EXPECT_TRUE(r.w.Wasp(i).dead) << i;
        r.w.Advance(0.2f);
        for (int i = 0; i < RaidWorld::kWasps; ++i) {
            // Wasps are sent in index order from 0, so exactly the indices below the expected
            // count are out.
            EXPECT_EQ(!r.w.Wasp(i).dead, i < c.wasps) << i;
            EXPECT_EQ(r.w.ModelShown(i), i < c.wasps) << i;
        }
        // Out at its home a moment ago, on the way to its bee at 0.4 units a second.
        EXPECT_LT(glm::distance(r.w.Wasp(0).transform().position(), RaidWorld::HomeAt(0)), 0.1f);
    }
}

TEST(Wave, TheNextWaveComesFortySecondsAfterTheLastWaspOfTheWaveDied) {
    // World 1 sends two wasps, the smallest wave in which one can die while another still raids.
    Raid r({{"EnemyTutorial", 1}, {"World", 1}});
    r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(2, 0, 0));
    r.w.AddWorkerBee(1, RaidWorld::HomeAt(1) + Vector3(2, 0, 0));
    r.w.controller->SetAttack2();
    r.w.Advance(40.1f);
    ASSERT_FALSE(r.w.Wasp(0).dead);
    ASSERT_FALSE(r.w.Wasp(1).dead);
    r.w.Wasp(0).Die(true);
    // Longer than a whole countdown: if the death of wasp 0 alone had started one, it would be out
    // again by now.
    r.w.Advance(45);
    EXPECT_TRUE(r.w.Wasp(0).dead) << "wasp 1 still raids";
    r.w.Wasp(1).Die(true);
    // The clock runs from the death of wasp 1, so the 45 s already spent do not count toward these
    // 40.
    r.w.Advance(39.9f);
    EXPECT_TRUE(r.w.Wasp(0).dead);
    r.w.Advance(0.2f);
    EXPECT_FALSE(r.w.Wasp(0).dead);
    EXPECT_FALSE(r.w.Wasp(1).dead);
    // Dying leaves the health at 0, so coming out again has to restore the full 3.
    EXPECT_EQ(r.w.Wasp(0).health, 3);
}

TEST(Wave, AWaspThatDiesAsItComesOutStartsNoWaveWhileItsCompanionsAreToComeOutOrAlive) {
    // Queen 0 has no worker bee: wasp 0 dies the moment it comes out, before wasps 1 and 2 do.
    Raid r({{"EnemyTutorial", 1}, {"World", 2}});
    r.w.AddWorkerBee(1, RaidWorld::HomeAt(1) + Vector3(3, 0, 0));
    r.w.AddWorkerBee(2, RaidWorld::HomeAt(2) + Vector3(3, 0, 0));
    r.w.controller->SetAttack2();
    r.w.Advance(40.1f);
    ASSERT_TRUE(r.w.Wasp(0).dead);
    ASSERT_FALSE(r.w.Wasp(1).dead);
    ASSERT_FALSE(r.w.Wasp(2).dead);
    r.w.Wasp(1).health = 1;  // stung twice
    r.w.Advance(45);
    EXPECT_EQ(r.w.Wasp(1).health, 1) << "not sent home with its health back";
    EXPECT_GT(glm::distance(r.w.Wasp(1).transform().position(), RaidWorld::HomeAt(1)), 2.5f);
    EXPECT_TRUE(r.w.Wasp(0).dead);

    r.w.Wasp(1).Die(true);
    EXPECT_FALSE(r.w.Wasp(2).dead);
    r.w.Wasp(2).Die(true);
    r.w.Advance(39.9f);
    EXPECT_TRUE(r.w.Wasp(1).dead && r.w.Wasp(2).dead);
    r.w.Advance(0.2f);
    EXPECT_FALSE(r.w.Wasp(1).dead) << "the next wave, 40 s after the last of this one died";
    EXPECT_FALSE(r.w.Wasp(2).dead);
    EXPECT_TRUE(r.w.Wasp(0).dead);
    r.w.Wasp(1).health = 1;
    r.w.Advance(45);
    EXPECT_EQ(r.w.Wasp(1).health, 1) << "and one wave only";
}

TEST(Hunt, AWaspStingsItsBeeSixTenthsAfterArrivalAndPicksTheNextFourTenthsLater) {
    Raid r;
    // The first bee sits right on the wasp's home, so there is no flight and the attack begins on
    // the next frame. That frame is the zero point for the times below.
    BeeController& first = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0));
    BeeController& second = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(0.5f, 0, 0));
    EnemyBee& wasp = r.w.Release(0);
    EXPECT_EQ(wasp.currentAim.get(), &first.gameObject()) << "the nearer bee";
    // The flag is the claim a wasp puts on its target; it keeps other wasps from choosing the same
    // bee.
    EXPECT_TRUE(first.enemySelected);
    EXPECT_FALSE(second.enemySelected);
    r.w.Frames(1);  // arrived: the attack begins
    EXPECT_FALSE(wasp.canAttack);
    // The checks at 0.55 s and 0.65 s enclose the sting at 0.6 s.
    r.w.Advance(0.55f);
    EXPECT_TRUE(first.isAlive);
    r.w.Advance(0.1f);
    EXPECT_FALSE(first.isAlive) << "stunned";
    EXPECT_EQ(wasp.currentAim.get(), &first.gameObject());
    // At 0.95 s the wasp still holds the stunned bee; at 1.05 s it has moved on, since 0.6 + 0.4
    // puts the choice at 1.0 s.
    r.w.Advance(0.3f);
    EXPECT_EQ(wasp.currentAim.get(), &first.gameObject());
    r.w.Advance(0.1f);
    EXPECT_EQ(wasp.currentAim.get(), &second.gameObject()) << "the next healthy bee";
    EXPECT_TRUE(second.enemySelected);
    // 0.5 away at 0.4 units a second: within reach after 0.93 s.
    r.w.Advance(0.85f);
    // The flight began at about 1.0 s and it is now 1.9 s, so 0.9 s at 0.4 has covered 0.36 of the
    // 0.5 units. The 0.14 left is just outside the reach.
    EXPECT_GT(glm::distance(wasp.transform().position(), second.transform().position()), 0.13f);
    EXPECT_TRUE(wasp.canAttack);
    r.w.Advance(0.15f);
    EXPECT_FALSE(wasp.canAttack) << "reached the second bee";
}

TEST(Hunt, AWaspKilledDuringItsWindUpStunsNothing) {
    Raid r;
    BeeController& bee = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0));
    EnemyBee& wasp = r.w.Release(0);
    r.w.Frames(1);
    r.w.Advance(0.4f);
    wasp.Die(true);
    r.w.Advance(0.4f);
    EXPECT_TRUE(bee.isAlive);
    EXPECT_FALSE(bee.enemySelected) << "released when the wasp died";
    // Past the end of the attack, where a living wasp picks its next bee.
    r.w.Advance(0.5f);
    EXPECT_FALSE(bee.enemySelected) << "a dead wasp chooses no bee";
}

TEST(Hunt, AWaspWithEveryBeeStunnedStaysOnItsLastVictimAndStingsItAgainEverySecond) {
    Raid r;
    BeeController& bee = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0));
    EnemyBee& wasp = r.w.Release(0);
    r.w.Frames(1);
    r.w.Advance(0.7f);
    ASSERT_FALSE(bee.isAlive);
    // At 1.1 s the choice of a next bee has been made and found no healthy one, so the second
    // attack on the same bee has been running since about 1.0 s.
    r.w.Advance(0.4f);
    EXPECT_FALSE(wasp.dead) << "a wasp that had a target does not die for lack of one";
    EXPECT_EQ(wasp.currentAim.get(), &bee.gameObject());
    bee.Reincarnate();  // the player's touch
    EXPECT_TRUE(bee.isAlive);
    // This reaches 1.7 s after the first contact; the second sting lands at about 1.6 s, so the
    // bee was awake for only half a second.
    r.w.Advance(0.6f);
    EXPECT_FALSE(bee.isAlive) << "stung again by the next attack";
    EXPECT_FALSE(wasp.dead);
}

TEST(Hunt, TwoWaspsNeverShareABee) {
    Raid r;
    // A second raider of queen 0 (sibling index 0 under another parent).
    engine::GameObject& others = r.w.Create("OtherRaiders");
    engine::GameObject& raider = r.w.Create("Raider", &others.transform());
    r.w.Create("Model", &raider.transform());
    auto& second = raider.AddComponent<EnemyBee>();
    r.w.Frames(1);
    BeeController& near = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(0.3f, 0, 0));
    BeeController& far = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(2, 0, 0));
    EnemyBee& first = r.w.Release(0);
    // Both wasps start from the same point, so the near bee is the nearest for each of them and
    // only the claim can send the second one to the far bee.
    raider.transform().SetPosition(RaidWorld::HomeAt(0));
    second.Reincarnate();
    EXPECT_EQ(first.currentAim.get(), &near.gameObject());
    EXPECT_EQ(second.currentAim.get(), &far.gameObject()) << "the nearer bee is taken";
    EXPECT_TRUE(near.enemySelected && far.enemySelected);
}

TEST(Hunt, OnlyTheBeesOfItsOwnQueenAreHunted) {
    Raid r;
    // The bee of queen 1 is placed right on the wasp and its own bee three units off, so a choice
    // by distance alone would give the wrong answer.
    r.w.AddWorkerBee(1, RaidWorld::HomeAt(0));
    BeeController& own = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    EXPECT_EQ(r.w.Release(0).currentAim.get(), &own.gameObject());
}

TEST(Death, AKilledWaspDropsFourJarsAndOneWithoutATargetNone) {
    {
        Raid r;
        r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(2, 0, 0));
        r.w.Release(0).Die(true);
        EXPECT_EQ(r.w.LooseJars(), 4);
        EXPECT_FALSE(r.w.ModelShown(0));
        // No sting has landed here; dying itself sets the health to 0.
        EXPECT_EQ(r.w.Wasp(0).health, 0);
    }
    {
        Raid r;  // queen 0 has no worker bee
        // The search for a target happens during the release, so the wasp is already dead when it
        // is returned, with no frame in between.
        EnemyBee& wasp = r.w.Release(0);
        EXPECT_TRUE(wasp.dead);
        EXPECT_FALSE(r.w.ModelShown(0));
        EXPECT_EQ(r.w.LooseJars(), 0);
        r.w.Advance(40.1f);
        EXPECT_TRUE(wasp.dead) << "comes out and dies again with each wave";
        EXPECT_EQ(r.w.LooseJars(), 0);
    }
}

TEST(Death, ADeadWaspDoesNotDieAgain) {
    // The player's sting and a fighter's both land on one wasp: one death, four jars, one
    // respawn that claims one bee.
    Raid r;
    BeeController& a = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(2, 0, 0));
    BeeController& b = r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    EnemyBee& wasp = r.w.Release(0);
    wasp.Die(true);
    // A real death writes 0, so the odd value -1 shows whether the second call did any work.
    wasp.health = -1;
    wasp.Die(true);
    EXPECT_EQ(wasp.health, -1) << "the second call changes nothing";
    r.w.Advance(1);
    EXPECT_EQ(r.w.LooseJars(), 4);
    // This is 40.2 s after the first death, just past one countdown.
    r.w.Advance(39.2f);
    ASSERT_FALSE(wasp.dead);
    // The two flags add up as 0 or 1 each. A second respawn could claim the other bee as well and
    // make the sum 2.
    EXPECT_EQ(a.enemySelected + b.enemySelected, 1) << "one respawn, one chosen bee";
}

TEST(FirstRaid, TheFirstWaspGrowsInWhileTheCameraVisitsThenTheCardFreezesTheGame) {
    Raid r({});
    r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    r.w.controller->SetAttack2();
    // Only 0.02 s past the countdown, so the growth has barely begun when the scale is read.
    r.w.Advance(40.02f);
    EnemyBee& wasp = r.w.Wasp(0);
    ASSERT_FALSE(wasp.dead);
    // The key is written as the wasp comes out, not when the card is dismissed.
    EXPECT_EQ(r.w.services.prefs->GetInt("EnemyTutorial", 0), 1);
    EXPECT_LT(wasp.transform().localScale.x, 0.05f) << "grows in from nothing";
    EXPECT_FLOAT_EQ(wasp.speed, 0);
    EXPECT_EQ(r.w.follow->beeKeeper.get(), &wasp.transform().GetChild(0)) << "the camera visits the wasp";
    // After 1 s of growth the wasp has its normal scale of 0.2, and only then does it get its
    // flying speed.
    r.w.Advance(1.0f);
    EXPECT_NEAR(wasp.transform().localScale.x, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(wasp.speed, 0.4f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    // At 1.92 s after coming out the game still runs; the next step reaches 2.02 s and crosses the
    // 2 s mark.
    r.w.Advance(0.9f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1);
    r.w.Advance(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0) << "2 s after it came out";
    EXPECT_TRUE(game::UIManager::tutorialShowing);
    EXPECT_TRUE(r.w.hitCard->activeInHierarchy());
    EXPECT_FLOAT_EQ(wasp.speed, 0);
    r.w.Advance(0.6f);  // real time: the card grows while the game is frozen
    EXPECT_NEAR(r.w.hitCard->transform().localScale.x, 1, 1e-4f);
    // Five more seconds show that no timer lifts the hold; it takes the dismissal below.
    r.w.Advance(5);
    EXPECT_FLOAT_EQ(wasp.speed, 0) << "held until the card is dismissed";

    r.w.ui->DisableTutorial();
    // Dismissing the card does not give the speed back at once. The checks at 3.9 s and 4.1 s
    // enclose the 4 s delay.
    r.w.Advance(3.9f);
    EXPECT_FLOAT_EQ(wasp.speed, 0);
    r.w.Advance(0.2f);
    EXPECT_FLOAT_EQ(wasp.speed, 0.4f) << "4 s of game time after the dismissal";
}

TEST(FirstRaid, OnlyTheFirstWaspEverIsIntroduced) {
    // World 1 sends two wasps in one wave and the introduction key is unset, so both come out at
    // the same moment and only wasp 0 may take the slow entrance.
    Raid r({{"World", 1}});
    r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    r.w.AddWorkerBee(1, RaidWorld::HomeAt(1) + Vector3(3, 0, 0));
    r.w.controller->SetAttack2();
    r.w.Advance(40.02f);
    EXPECT_LT(r.w.Wasp(0).transform().localScale.x, 0.05f);
    EXPECT_FLOAT_EQ(r.w.Wasp(1).transform().localScale.x, 0.2f) << "comes out at once";
    EXPECT_FLOAT_EQ(r.w.Wasp(1).speed, 0.4f);
}

TEST(PlayerSting, TheWaspDiesOnTheStingThatTakesItsHealthOrOnTheFirstDuringABoost) {
    struct Case {
        int attack;
        bool boost;
        float seconds;  // from the first contact to the death
        int stings;
    } cases[] = {{1, false, 2.6f, 3}, {2, false, 1.6f, 2}, {3, false, 0.6f, 1}, {1, true, 0.6f, 1}};
    // The wasp has 3 health, each sting takes the attack value, and stings land 0.6 s after
    // contact and then once a second. Attack 1 goes 3, 2, 1, 0 and kills at 2.6 s; attack 2 goes
    // 3, 1, -1 and kills at 1.6 s. A boost makes the first sting deadly whatever the attack.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << c.attack << " boost " << c.boost);
        Raid r({{"EnemyTutorial", 1}, {"PlayerAttack", c.attack}});
        r.w.AddWorkerBee(0, RaidWorld::HomeAt(0));
        r.w.motion->boost = c.boost;
        EnemyBee& wasp = r.w.Release(0);
        r.w.PlacePlayer(RaidWorld::HomeAt(0) + Vector3(0, -0.1f, 0));
        r.w.Frames(1);  // contact
        EXPECT_FALSE(r.w.motion->canAttack);
        // The contact frame ran before the measuring began, so its length is added to count from
        // the contact.
        float t = r.Until([&] { return wasp.dead; }, 5) + RaidWorld::kFrame;
        EXPECT_NEAR(t, c.seconds, 0.05f);
        EXPECT_EQ(r.w.LooseJars(), 4);
        EXPECT_EQ(r.w.SoundsPlayed(3), c.stings) << "a sound per sting";
    }
}

TEST(PlayerSting, ADeadWaspIsNotStungAndAStingRunsOncePerSecond) {
    Raid r;
    r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    EnemyBee& wasp = r.w.Release(0);
    // Called directly because the player stands far away, so no contact can start a sting of its
    // own and disturb the count.
    r.w.motion->AttackToEnemies(wasp.gameObject(), 1);
    r.w.motion->AttackToEnemies(wasp.gameObject(), 1);  // ignored while the sting runs
    r.w.Advance(0.7f);
    // Two calls took only one point, from 3 to 2, so the second one was dropped and not queued.
    EXPECT_EQ(wasp.health, 2);
    r.w.Advance(0.35f);
    EXPECT_TRUE(r.w.motion->canAttack);
    wasp.Die(false);
    r.w.motion->AttackToEnemies(wasp.gameObject(), 1);
    // A sting clears this flag as soon as it starts, so finding it still set right after the call
    // proves that none began.
    EXPECT_TRUE(r.w.motion->canAttack) << "no sting on a dead wasp";
}

TEST(PlayerSting, AStingEndedByHidingTheBeeLetsItStingAgainOnceShown) {
    // An arena drop-out hides the bee within a second of a sting and ends its routine.
    Raid r;
    r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    EnemyBee& wasp = r.w.Release(0);
    r.w.motion->AttackToEnemies(wasp.gameObject(), 1);
    r.w.Advance(0.2f);
    ASSERT_FALSE(r.w.motion->canAttack);
    r.w.player->SetActive(false);
    r.w.Advance(1.0f);
    r.w.player->SetActive(true);
    EXPECT_TRUE(r.w.motion->canAttack);
    EXPECT_EQ(wasp.health, 3) << "the cut-off sting did no harm";
    r.w.motion->AttackToEnemies(wasp.gameObject(), 1);
    r.w.Advance(0.7f);
    EXPECT_EQ(wasp.health, 2);
}

TEST(PlayerSting, TheHitEffectPlaysAtThePlayer) {
    Raid r;
    auto& effect = r.w.Create("PlayerHit").AddComponent<engine::ParticleSystem>();
    r.w.motion->hitParticle = effect;
    r.w.AddWorkerBee(0, RaidWorld::HomeAt(0) + Vector3(3, 0, 0));
    EnemyBee& wasp = r.w.Release(0);
    r.w.motion->AttackToEnemies(wasp.gameObject(), 1);
    r.w.Advance(0.35f);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.transform().position(), r.w.player->transform().position());
}
