// The resource ledger: launch load, the four operations, punches, sounds and the store.
#include <gtest/gtest.h>

#include <functional>

#include "GameWorld.h"
#include "engine/Application.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SoundController.h"
#include "game/hive/BeeController.h"

using game::UIManager;
using game_tests::GameWorld;

namespace {

// A missing text gives a readable marker, so the comparison fails with a message instead of going
// through an empty reference. ScaleOf has no such guard and needs a text that is set.
std::string Shown(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
float ScaleOf(const engine::Ref<engine::Text>& text) { return text->transform().localScale.x; }

}  // namespace

TEST(Ledger, FreshInstallShowsTenCoinsAndMarksTheFirstHiveQueenAndGeneralOpen) {
    GameWorld w;
    w.Begin();
    w.Frames(1);
    EXPECT_EQ(UIManager::moneyAmount, 10);
    EXPECT_EQ(UIManager::beeAmount, 0);
    EXPECT_EQ(UIManager::woodAmount, 0);
    EXPECT_EQ(UIManager::lotusLeafAmount, 0);
    EXPECT_EQ(Shown(UIManager::energyText), "10");
    EXPECT_EQ(Shown(UIManager::beeText), "0");
    EXPECT_EQ(Shown(UIManager::woodText), "0");
    EXPECT_EQ(Shown(UIManager::lotusLeafText), "0");
    for (const char* key : {"Queen0", "Beehive0", "General0", "Start2"})
        EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 1) << key;
    // The ten starting coins exist only in the counter and its text. Launching must not store
    // them; the Money key appears with the first operation on the coins.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Money"));
}

TEST(Ledger, StoredCountersAreLoadedIntoCountersAndTexts) {
    GameWorld w;
    // The store has to be filled before Begin, since the launch is what copies the stored values
    // into the counters and texts.
    w.services.prefs->SetInt("Money", 57);
    w.services.prefs->SetInt("Wood", 3);
    w.services.prefs->SetInt("LotusLeaf", 8);
    w.Begin();
    w.Frames(1);
    EXPECT_EQ(UIManager::moneyAmount, 57);
    EXPECT_EQ(Shown(UIManager::energyText), "57");
    EXPECT_EQ(Shown(UIManager::woodText), "3");
    EXPECT_EQ(Shown(UIManager::lotusLeafText), "8");
}

// One row of the table below. Counter and text are held as pointers to the per-world slots and not
// as values, because the table is built before any of the worlds it is used with; value() is read
// once the case's own world is running.
struct Operation {
    const char* name;
    std::function<void(int)> call;
    engine::WorldLocal<int>* counter;
    engine::WorldLocal<engine::Ref<engine::Text>>* text;
    const char* key;
    // The counter on a fresh install: 10 for coins, 0 for wood and lotus leaves.
    int start;
    bool soundOnGain;  // wood and lotus leaves play sound 1 on a single gain
};

TEST(Ledger, EveryOperationWritesCounterTextAndKeyAndOnlyASingleGainPunches) {
    const Operation ops[] = {
        {"energy", UIManager::DecreaseEnergy, &UIManager::moneyAmount, &UIManager::energyText, "Money", 10,
         false},
        {"wood", UIManager::DecreaseWood, &UIManager::woodAmount, &UIManager::woodText, "Wood", 0, true},
        {"lotus", UIManager::DecreaseLotusLeaf, &UIManager::lotusLeafAmount, &UIManager::lotusLeafText,
         "LotusLeaf", 0, true},
    };
    for (const Operation& op : ops) {
        // The operations subtract, so a negative amount is a gain. The four values cover a gain of
        // one, a large gain, a large loss and a loss of one; only the first may punch.
        for (int amount : {-1, -100, 25, 1}) {
            SCOPED_TRACE(std::string(op.name) + " " + std::to_string(amount));
            GameWorld w;
            w.Begin();
            w.Frames(1);
            op.call(amount);
            // Coins go from 10 to 11, 110, -15 and 9. The loss of 25 shows that an operation does
            // not clamp at zero, so callers have to check the balance themselves.
            int expected = op.start - amount;
            EXPECT_EQ(op.counter->value(), expected);
            EXPECT_EQ(Shown(op.text->value()), std::to_string(expected));
            // None of the cases ends at -999, so a key that was not written cannot pass for a
            // stored result.
            EXPECT_EQ(engine::PlayerPrefs::GetInt(op.key, -999), expected);
            EXPECT_EQ(w.SoundsPlayed(1), op.soundOnGain && amount == -1 ? 1 : 0);
            // Samples the scale in the middle of the rise of a punch, which peaks after 0.1 s. The
            // further 0.3 s below is longer than the whole punch, so the scale must be back at
            // exactly 1.
            w.Advance(0.05f);
            if (amount == -1)
                EXPECT_GT(ScaleOf(*op.text), 1.05f);
            else
                EXPECT_FLOAT_EQ(ScaleOf(*op.text), 1.0f);
            w.Advance(0.3f);
            EXPECT_FLOAT_EQ(ScaleOf(*op.text), 1.0f);
        }
    }
}

TEST(Ledger, PunchRisesToTwelveTenthsInATenthOfASecondAndBack) {
    GameWorld w;
    w.Begin();
    w.Frames(1);
    UIManager::DecreaseEnergy(-1);
    w.Advance(0.1f);
    // The tolerance allows for the frame nearest the peak falling slightly before or after it.
    EXPECT_NEAR(ScaleOf(UIManager::energyText), 1.2f, 0.02f);
    w.Advance(0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(UIManager::energyText), 1.0f);
}

TEST(Ledger, ASecondPunchStopsTheFirstAndRisesFromWhereItWas) {
    GameWorld w;
    w.Begin();
    w.Frames(1);
    UIManager::DecreaseEnergy(-1);
    w.Advance(0.05f);
    float midway = ScaleOf(UIManager::energyText);
    ASSERT_GT(midway, 1.05f);
    ASSERT_LT(midway, 1.2f);
    UIManager::DecreaseEnergy(-1);
    w.Frames(1);
    // One frame into the second punch the scale may not be below the point where the first was cut
    // off. Starting again from 1 would show as a visible jump back.
    EXPECT_GE(ScaleOf(UIManager::energyText), midway);
    // Cutting the animation short must not lose a coin: 10 + 1 + 1 = 12.
    EXPECT_EQ(UIManager::moneyAmount, 12);
    // Only the second punch is left running on the text.
    EXPECT_EQ(engine::Tweens::Kill(UIManager::energyText->transform()), 1);
}

TEST(Ledger, SetBeeRaisesCounterAndStoredCountAndPunchesSilently) {
    GameWorld w;
    w.services.prefs->SetInt("Bee3", 2);
    w.Begin();
    w.Frames(1);
    // Read after the launch because the two stored bees have already been counted by then; the
    // test checks the step and not a fixed total.
    int before = UIManager::beeAmount;
    UIManager::SetBee(3);
    EXPECT_EQ(UIManager::beeAmount, before + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bee3"), 3);
    EXPECT_EQ(Shown(UIManager::beeText), std::to_string(before + 1));
    // This punch is larger and slower than the one for coins: it peaks at 1.3 after 0.3 s and is
    // back at 1 after 0.6 s, against 1.2 and 0.2 s.
    w.Advance(0.3f);
    EXPECT_NEAR(ScaleOf(UIManager::beeText), 1.3f, 0.02f);
    w.Advance(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(UIManager::beeText), 1.0f);
    EXPECT_TRUE(w.services.audio->played.empty());
}

TEST(Ledger, BeeReplaySpawnsOneBeePerStoredUnitAndLeavesTheStoredCounts) {
    GameWorld w;
    w.services.prefs->SetInt("Bee2", 3);
    w.services.prefs->SetInt("Bee5", 1);
    w.Begin();
    w.Frames(1);
    EXPECT_EQ(UIManager::beeAmount, 4);
    EXPECT_EQ(Shown(UIManager::beeText), "4");
    // SetBee raises the stored count, so a replay that let each bee count again would turn 3 into
    // 6, and more at every launch. The replay may raise only the counter.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bee2"), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bee5"), 1);
    // Bees hang under the first child of the queen's third child. The order of children in the
    // scene is part of the contract here.
    auto holder = [&](int queen) -> engine::Transform& {
        return w.queens->transform().GetChild(queen).GetChild(2).GetChild(0);
    };
    ASSERT_EQ(holder(2).childCount(), 3);
    ASSERT_EQ(holder(5).childCount(), 1);
    EXPECT_EQ(holder(0).childCount(), 0);
    for (engine::Transform& bee : holder(2).children()) {
        EXPECT_EQ(bee.gameObject().GetComponent<game::BeeController>()->beeID, 2);
        EXPECT_FLOAT_EQ(bee.localScale.x, 0.06f);
    }
    EXPECT_EQ(w.game->bees.size(), 4u);
}

TEST(Ledger, AKillDuringTheBeeReplayLeavesTheStoredCountsAsTheyWere) {
    GameWorld w;
    w.services.prefs->SetInt("Bee0", 3);
    w.services.prefs->SetInt("Bee2", 2);
    // Has to come before Begin, or the commits made during the launch would go unrecorded.
    w.RecordCommits();
    w.Begin();
    w.Frames(1);
    ASSERT_EQ(w.game->bees.size(), 5u);
    // Each state is what the store would hold if the game were killed at that point. The counts
    // must be whole in every one, since a count that was cleared and then rebuilt bee by bee would
    // lose bees in between.
    for (const GameWorld::Stored& stored : w.CrashStates()) {
        EXPECT_EQ(stored.at("Bee0"), 3);
        EXPECT_EQ(stored.at("Bee2"), 2);
        // Queen 1 has no bees and no key, and the replay must not create one for her.
        EXPECT_EQ(stored.count("Bee1"), 0u);
    }
}

TEST(Ledger, StoredSwitchesOffStartMutedOrStillWithTheOffSprite) {
    for (const char* key : {"SoundActive", "HapticActive"}) {
        SCOPED_TRACE(key);
        GameWorld w;
        engine::GameObject& soundSwitch = w.Create("SoundSwitch", &w.hud->transform());
        soundSwitch.AddComponent<engine::Image>().sprite = "on";
        // The interface gets the inner toggle, while the sprite that changes sits on its parent,
        // so this parent link is needed.
        w.ui->soundToggle = &w.Create("Toggle", &soundSwitch.transform());
        engine::GameObject& hapticSwitch = w.Create("HapticSwitch", &w.hud->transform());
        hapticSwitch.AddComponent<engine::Image>().sprite = "on";
        w.ui->hapticToggle = &w.Create("Toggle", &hapticSwitch.transform());
        w.ui->on = "on";
        w.ui->off = "off";
        // The stored sense is inverted: 1 means switched off. Only one key is set in each pass, so
        // the other switch must come up on, as it does with no key.
        w.services.prefs->SetInt(key, 1);
        w.Begin();
        w.Frames(1);
        bool sound = std::string(key) == "SoundActive";
        EXPECT_EQ(w.ui->soundActive, !sound);
        EXPECT_EQ(game::SoundController::isSoundActive, !sound);
        EXPECT_EQ(soundSwitch.GetComponent<engine::Image>()->sprite, sound ? "off" : "on");
        EXPECT_EQ(w.ui->hapticActive, sound);
        EXPECT_EQ(hapticSwitch.GetComponent<engine::Image>()->sprite, sound ? "on" : "off");
    }
}

TEST(Sound, PlaysOnlyWhileSoundIsOnAndRestartsTheSourceOnEveryCall) {
    GameWorld w;
    w.Begin();
    w.Frames(1);
    // Three calls with no frame in between must all count, so a sound still playing does not
    // swallow the next request.
    for (int i = 0; i < 3; ++i) w.sound->PlaySound(4);
    EXPECT_EQ(w.SoundsPlayed(4), 3);
    game::SoundController::isSoundActive = false;
    for (int i = 0; i < 7; ++i) w.sound->PlaySound(i);
    UIManager::DecreaseWood(-1);
    // The total stays at the three plays from before the switch, although seven direct calls and a
    // wood gain came after it. The gain itself still counts, as the next line checks.
    EXPECT_EQ(w.services.audio->played.size(), 3u);
    EXPECT_EQ(UIManager::woodAmount, 1);
}

TEST(Ledger, BeeReplayKeepsStoredCountsWhenTheSceneCannotHoldTheBees) {
    GameWorld w;
    // Without a template no bee can be spawned. Ledger and store must still say 2, so that the
    // bees are not lost for a later launch that can show them.
    w.game->bee = nullptr;  // no worker-bee template
    w.services.prefs->SetInt("Bee1", 2);
    w.Begin();
    w.Frames(1);
    EXPECT_EQ(UIManager::beeAmount, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bee1"), 2);
    EXPECT_TRUE(w.game->bees.empty());
}

TEST(Sound, TheFirstControllerStaysTheInstanceUntilItGoesAndASecondNeverUnsetsIt) {
    testing_support::TestWorld w;
    auto& first = w.Create("First").AddComponent<game::SoundController>();
    auto& second = w.Create("Second").AddComponent<game::SoundController>();
    EXPECT_EQ(game::SoundController::instance.value(), &first);
    w.world.DestroyImmediate(second.gameObject());
    EXPECT_EQ(game::SoundController::instance.value(), &first);
    w.world.DestroyImmediate(first.gameObject());
    EXPECT_EQ(game::SoundController::instance.value(), nullptr);
}
