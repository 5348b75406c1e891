// The arena: the button's reveal and cooldown, the match from its start to its paid end, the rival
// bots, the flower field and the finger hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "ArenaWorld.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/PlaceController.h"
#include "game/core/PublisherSdk.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using game::ArenaEnemiesController;
using game::PublisherSdk;
using game::UIManager;
using game_tests::ArenaWorld;

namespace {

// Runs the arena through ArenaWorld: a test seeds stored keys, wakes the world, presses the button
// through StartBonusLevel, steps time and reads back the interface, the bots, the field and the
// store. A match goes from the timer's gate to the start, through the drop-outs to the end panel,
// and is settled only by OnClickEnd. The bonus-level flag, the rival counts, the money and the
// time scale are static, so tests set or compare them with that in mind. Timed checks mostly come
// in pairs, just before and just after the expected moment.
struct Arena {
    explicit Arena(std::initializer_list<std::pair<const char*, int>> keys = {}, int places = 16,
                   int flowers = 10)
        : w(places, flowers) {
        // Keys go in before Begin, so components that read the store as they wake see them. A key
        // changed later may also need the matching field set by hand, as the rival-count test
        // does.
        for (auto& [key, value] : keys) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.Frames(1);
    }
    // The arena button reads "BATTLE": a press starts the match at once.
    void StartMatch() {
        // The frame after SetTime(0) lets the timer notice that it has run out. Without these two
        // steps a press during the cooldown would ask for an ad instead of starting the match.
        w.timer->SetTime(0);
        w.Frames(1);
        w.arena->StartBonusLevel();
    }
    // Every rival drops out, once their logic is on.
    void DropAll() {
        // Bots wait one second before their logic turns on; 1.05 s passes that point when called
        // right after a start.
        w.Advance(1.05f);
        for (GameObject* bot : w.ActiveBots()) bot->SetActive(false);
    }
    // Child 0 is the panel of a win and child 1 that of a loss. The parent has to be active too,
    // since closing the end panel is checked on the parent.
    bool PanelShows(int child) const {
        return w.endPanel->activeSelf() && w.endPanel->transform().GetChild(child).gameObject().activeSelf();
    }
    ArenaWorld w;
};

// Reads the third material slot, the one whose colour the replanting test follows from round to
// round.
engine::Color Petal(const GameObject& flower) {
    return flower.GetComponent<engine::MeshRenderer>()->materials()[2].GetColor("_BaseColor");
}

}  // namespace

// ---- The button: first reveal, cooldown, rewarded skip ----

TEST(ArenaButton, TheCountdownReadsMinutesAndTwoDigitSecondsAndBattleAtTheEnd) {
    struct Case {
        float secondsLeft;
        const char* text;
        bool badge;
    };
    // Each case shows the text after one frame of the countdown.
    const Case cases[] = {{300, "4:59", true},  {61.5f, "1:01", true}, {60.01f, "0:59", true},
                          {0.4f, "0:00", true}, {0, "BATTLE", false},  {-3, "BATTLE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        Arena a({{"FirstIO", 1}});
        a.w.timer->SetTime(c.secondsLeft / 60.0f);
        a.w.Frames(1);
        EXPECT_EQ(a.w.buttonText->text, c.text);
        EXPECT_EQ(a.w.badge->activeSelf(), c.badge);
        EXPECT_EQ(a.w.timer->IsTimerPlaying, c.badge);
    }
    EXPECT_EQ(game::Timer::Format(61.5f), "1:01");
    EXPECT_EQ(game::Timer::Format(0.4f), "0:00");
    EXPECT_EQ(game::Timer::Format(659.0f), "10:59");
    // One countdown across a second, to its end, then started again on the last shown second.
    Arena a({{"FirstIO", 1}});
    a.w.timer->SetTime(1.5f / 60);
    a.w.Frames(1);
    EXPECT_EQ(a.w.buttonText->text, "0:01");
    a.w.buttonText->text.clear();  // written over between frames: the same second shows again
    a.w.Frames(1);
    EXPECT_EQ(a.w.buttonText->text, "0:01");
    a.w.Advance(0.6f);
    EXPECT_EQ(a.w.buttonText->text, "0:00");
    a.w.Advance(1);
    EXPECT_EQ(a.w.buttonText->text, "BATTLE");
    a.w.timer->SetTime(0.5f / 60);
    EXPECT_EQ(a.w.buttonText->text, "0:00");
}

TEST(ArenaButton, AFreshInstallKeepsTheButtonHiddenUntilTheFirstChopRevealsItReadingBattle) {
    Arena a;
    EXPECT_FALSE(a.w.button->activeSelf());
    EXPECT_FALSE(a.w.badge->activeSelf());
    EXPECT_FALSE(a.w.timer->IsTimerPlaying);
    a.w.Advance(2);
    EXPECT_FALSE(a.w.button->activeSelf());

    a.w.arena->ShowIOTutorial();
    a.w.Frames(2);
    EXPECT_TRUE(a.w.button->activeSelf());
    EXPECT_FALSE(a.w.badge->activeSelf()) << "no advertisement before the first match";
    EXPECT_EQ(a.w.buttonText->text, "BATTLE");
    // The button fades in over 0.5 s, then the finger points at its highlighted copy.
    auto* image = a.w.button->GetComponent<engine::Image>();
    EXPECT_LT(image->color.a, 1.0f);
    EXPECT_FALSE(a.w.overlay->activeSelf());
    a.w.Advance(0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(a.w.overlay->activeSelf());
    EXPECT_TRUE(a.w.battleCopy->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("FingerBattle"), 1);

    // The next chops, still before the first match, reveal nothing again.
    a.w.finger->OnClickBattle();
    a.w.arena->ShowIOTutorial();
    a.w.Frames(2);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "no second fade-in";
}

// The store here holds the shown hint but no FirstIO, which is a player who saw the finger and
// never played. The button must still be revealed, and time must keep running because no hint
// froze it.
TEST(ArenaButton, ARevealAfterARelaunchWhoseHintWasShownBringsNoFinger) {
    Arena a({{"FingerBattle", 1}});
    a.w.arena->ShowIOTutorial();
    a.w.Advance(1);
    EXPECT_TRUE(a.w.button->activeSelf());
    EXPECT_FALSE(a.w.overlay->activeSelf());
    EXPECT_FALSE(a.w.battleCopy->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(ArenaButton, AfterAnyMatchEveryLaunchStartsAFiveMinuteCooldownWithTheBadge) {
    Arena a({{"FirstIO", 1}});
    EXPECT_TRUE(a.w.button->activeSelf());
    EXPECT_TRUE(a.w.badge->activeSelf());
    EXPECT_TRUE(a.w.timer->IsTimerPlaying);
    // The fixture has already run one frame, so the five minutes read 4:59 and not 5:00.
    EXPECT_EQ(a.w.buttonText->text, "4:59");
    // A chop after the first match reveals nothing more.
    a.w.arena->ShowIOTutorial();
    a.w.Advance(1);
    EXPECT_FALSE(a.w.overlay->activeSelf());
    // Together with the second above and the fixture's frame this makes a little over 300.5 s,
    // just past the end of the cooldown.
    a.w.Advance(299.5f);
    EXPECT_EQ(a.w.buttonText->text, "BATTLE");
    EXPECT_FALSE(a.w.badge->activeSelf());
}

TEST(ArenaButton, DuringTheCooldownAPressAsksForAnAdAndOnlyAWatchedOneStartsTheMatch) {
    Arena a({{"FirstIO", 1}});
    std::function<void()> reward;
    int shown = 0;
    PublisherSdk::showRewarded = [&](std::function<void()> r) {
        ++shown;
        reward = std::move(r);
    };
    a.w.arena->StartBonusLevel();
    EXPECT_EQ(shown, 1);
    // Closed without the reward: nothing happens.
    a.w.Frames(5);
    EXPECT_FALSE(UIManager::IsBonusLevel);
    EXPECT_TRUE(a.w.button->activeSelf());
    EXPECT_TRUE(a.w.timer->IsTimerPlaying);

    // The match starts inside the callback itself, so the checks follow without a frame in
    // between.
    reward();
    EXPECT_TRUE(UIManager::IsBonusLevel);
    EXPECT_FALSE(a.w.button->activeSelf());
    EXPECT_FALSE(a.w.timer->IsTimerPlaying);
    EXPECT_EQ(a.w.ActiveBots().size(), 4u);

    // Once the text reads "BATTLE" a press starts at once, without an ad.
    Arena b({{"FirstIO", 1}});
    // Cleared so that the request made by the first press does not count against this one.
    shown = 0;
    b.StartMatch();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(UIManager::IsBonusLevel);
}

// ---- The match ----

TEST(ArenaMatch, RivalsAreTheStoredLevelWithinFourToElevenAndAWinStoresOneMore) {
    struct Case {
        int stored;  // -1: no key
        int rivals;
        int storedAfterWin;
    };
    // The stored level is clamped to 4 to 11 rivals, and a win stores the number played plus one,
    // not the old value plus one: 2 plays 4 and stores 5, 30 plays 11 and stores 12. A stored 12
    // therefore plays 11 and stays at 12.
    const Case cases[] = {{-1, 4, 5}, {2, 4, 5}, {7, 7, 8}, {11, 11, 12}, {12, 11, 12}, {30, 11, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Arena a({{"FirstIO", 1}, {"Money", 10}});
        // The fixture has already begun the world, so both the key and the arena's own field are
        // set. The case of -1 leaves both alone to cover a store without the key.
        if (c.stored >= 0) {
            PlayerPrefs::SetInt("IOLevel", c.stored);
            a.w.arena->_level = c.stored;
        }
        a.StartMatch();
        EXPECT_EQ(static_cast<int>(a.w.ActiveBots().size()), c.rivals);
        EXPECT_EQ(ArenaEnemiesController::TotalEnemiesCount, c.rivals);
        EXPECT_EQ(ArenaEnemiesController::KilledEnemiesCount, 0);
        // The first bots in child order take distinct start points.
        std::set<std::pair<float, float>> at;
        for (int k = 0; k < c.rivals; ++k) {
            EXPECT_TRUE(a.w.Bot(k).activeSelf());
            Vector3 p = a.w.Bot(k).transform().position();
            at.insert({p.x, p.z});
        }
        EXPECT_EQ(static_cast<int>(at.size()), c.rivals);

        a.DropAll();
        EXPECT_TRUE(a.PanelShows(0));
        EXPECT_FALSE(a.w.endPanel->transform().GetChild(1).gameObject().activeSelf());
        EXPECT_EQ(UIManager::moneyAmount, 10) << "paid when the panel closes";
        // Closing the panel is what pays: 10 coins plus the reward of 50 give 60, in the running
        // amount and in the store alike.
        a.w.arena->OnClickEnd();
        EXPECT_EQ(UIManager::moneyAmount, 60);
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), 60);
        EXPECT_EQ(a.w.winText->text, "50");
        EXPECT_EQ(PlayerPrefs::GetInt("IOLevel"), c.storedAfterWin);
        EXPECT_FALSE(a.w.endPanel->activeSelf());
    }
}

TEST(ArenaMatch, TheStartMovesThePlayerInAndTheEndBringsItBackWithItsLoad) {
    Arena a({{"FirstIO", 1}});
    a.w.PlacePlayer({1, 0, 2});
    // Two carried flowers with their two cells lit stand for a load. The match hides the cells,
    // and the end has to light them again from what the player still carries.
    a.w.motion->countOfCollectedFlowers = 2;
    a.w.Cell(0).gameObject().SetActive(true);
    a.w.Cell(1).gameObject().SetActive(true);
    a.StartMatch();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstIO"), 1);
    EXPECT_EQ(a.w.player->transform().position(), a.w.playerStart->transform().position());
    EXPECT_FALSE(a.w.Cell(0).gameObject().activeSelf());
    EXPECT_TRUE(a.w.motion->_levelUI->gameObject().activeSelf());
    EXPECT_FALSE(a.w.button->activeSelf());

    a.DropAll();
    a.w.arena->OnClickEnd();
    EXPECT_EQ(a.w.player->transform().position(), Vector3(1, 0, 2));
    EXPECT_TRUE(a.w.Cell(1).gameObject().activeSelf());
    EXPECT_FALSE(a.w.motion->_levelUI->gameObject().activeSelf());
    EXPECT_FALSE(UIManager::IsBonusLevel);
    EXPECT_TRUE(a.w.button->activeSelf());
    EXPECT_TRUE(a.w.timer->IsTimerPlaying);
    // Read before any frame has run, so the fresh cooldown is still the full 300 s.
    EXPECT_FLOAT_EQ(a.w.timer->GameTime, 300);
}

// A press on the button while it fades in starts the first match; the finger then points at the
// highlighted copy, whose press (bound to the same handler) must not start a second one over it,
// nor may a reward earned during the match: the end brings the player back to the island.
TEST(ArenaMatch, APressDuringAMatchStartsNoSecondOneAndTheEndStillBringsThePlayerBack) {
    Arena a;
    std::function<void()> reward;
    PublisherSdk::showRewarded = [&](std::function<void()> r) { reward = std::move(r); };
    a.w.PlacePlayer({1, 0, 2});
    a.w.arena->ShowIOTutorial();
    a.w.Frames(2);
    a.w.arena->StartBonusLevel();
    ASSERT_TRUE(UIManager::IsBonusLevel);
    a.w.Advance(0.5f);
    ASSERT_TRUE(a.w.battleCopy->activeSelf());
    a.w.arena->StartBonusLevel();  // the highlighted copy's press
    a.w.finger->OnClickBattle();
    EXPECT_EQ(a.w.player->transform().position(), a.w.playerStart->transform().position());
    a.w.timer->SetTime(5);  // a press in a cooldown: an ad whose reward comes during the match
    a.w.arena->StartBonusLevel();
    if (reward) reward();
    EXPECT_EQ(a.w.ActiveBots().size(), 4u);

    a.DropAll();
    a.w.arena->OnClickEnd();
    EXPECT_EQ(a.w.player->transform().position(), Vector3(1, 0, 2));
    EXPECT_FALSE(UIManager::IsBonusLevel);
    EXPECT_EQ(PlayerPrefs::GetInt("IOLevel"), 5);
}

TEST(ArenaMatch, ALossShowsTheLostPanelKeepsTheRivalsUntilItClosesAndStoresNothing) {
    Arena a({{"FirstIO", 1}, {"Money", 10}, {"IOLevel", 6}});
    a.StartMatch();
    a.w.Bot(0).SetActive(false);
    a.w.Bot(1).SetActive(false);
    a.w.Bot(2).SetActive(false);
    a.w.Bot(3).SetActive(false);
    EXPECT_FALSE(a.w.endPanel->activeSelf()) << "two rivals left, the player in";
    // The player drops out and tells the arena.
    a.w.player->SetActive(false);
    EXPECT_TRUE(a.PanelShows(1));
    EXPECT_FALSE(a.w.endPanel->transform().GetChild(0).gameObject().activeSelf());
    EXPECT_EQ(a.w.ActiveBots().size(), 2u);
    a.w.Advance(3);
    EXPECT_EQ(a.w.ActiveBots().size(), 2u) << "still there behind the panel";

    a.w.arena->OnClickEnd();
    EXPECT_TRUE(a.w.ActiveBots().empty());
    EXPECT_FALSE(a.w.endPanel->activeSelf());
    EXPECT_TRUE(a.w.player->activeSelf());
    EXPECT_EQ(UIManager::moneyAmount, 10);
    EXPECT_EQ(PlayerPrefs::GetInt("IOLevel"), 6);
    // The end shows once: the drop-outs of the closing panel change nothing.
    EXPECT_FALSE(a.w.endPanel->activeSelf());
}

// While a bot waits its level is its index plus one. When its logic turns on in its first match it
// gains one more, so bot 0 goes from 1 to 2; in later matches it stays at index plus one.
TEST(ArenaMatch, BotsStartAtTheirIndexPlusTwoInTheirFirstMatchAndPlusOneLaterAndWaitOneSecond) {
    Arena a({{"FirstIO", 1}});
    a.StartMatch();
    std::vector<Vector3> start;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.w.Ai(k)._level, k + 1);
        EXPECT_FALSE(a.w.Ai(k).enabled());
        start.push_back(a.w.Bot(k).transform().position());
    }
    // The waits end at 0.95 and 1.05 s, on either side of the second at which the logic turns on.
    a.w.Advance(0.95f);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.w.Bot(k).transform().position(), start[k]) << "bot " << k;
    a.w.Advance(0.1f);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(a.w.Ai(k).enabled());
        EXPECT_EQ(a.w.Ai(k)._level, k + 2);
        EXPECT_EQ(a.w.LabelText(a.w.Ai(k)), std::to_string(k + 2));
    }
    a.w.Frames(2);
    for (int k = 0; k < 4; ++k) EXPECT_NE(a.w.Bot(k).transform().position(), start[k]) << "bot " << k;

    a.DropAll();
    a.w.arena->OnClickEnd();
    // The win over four rivals stored 5. Bot 4 is therefore in its first match while bots 0 to 3
    // are in their second, which puts both level rules side by side.
    a.StartMatch();  // five rivals now
    ASSERT_EQ(a.w.ActiveBots().size(), 5u);
    a.w.Advance(1.1f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a.w.Ai(k)._level, k + 1) << "bot " << k;
        EXPECT_TRUE(a.w.Ai(k)._levelUI->gameObject().activeSelf());
    }
    // Index 4 plus two.
    EXPECT_EQ(a.w.Ai(4)._level, 6) << "bot 4's first match";
}

TEST(ArenaMatch, AnEndPanelClosedInTheMatchsFirstSecondHidesEveryRivalsLabel) {
    Arena a({{"FirstIO", 1}});
    a.StartMatch();  // the bots' first match makes their labels
    a.DropAll();
    a.w.arena->OnClickEnd();
    a.StartMatch();
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(a.w.Ai(k)._levelUI->gameObject().activeSelf()) << k;
    // The player is out at once, the panel closes while the bots' logic is still off.
    a.w.Advance(0.3f);
    a.w.player->SetActive(false);
    ASSERT_TRUE(a.PanelShows(1));
    ASSERT_FALSE(a.w.Ai(0).enabled());
    a.w.arena->OnClickEnd();
    for (int k = 0; k < ArenaWorld::kBots; ++k) {
        EXPECT_FALSE(a.w.Bot(k).activeSelf()) << k;
        if (a.w.Ai(k)._levelUI) {
            EXPECT_FALSE(a.w.Ai(k)._levelUI->gameObject().activeSelf()) << k;
        }
    }
}

TEST(ArenaMatch, BotsTakeTheirColourAndTheDropOutEffectBesideThem) {
    Arena a({{"FirstIO", 1}});
    a.StartMatch();
    a.w.Advance(1.1f);
    // The body's renderer sits on the second child of the bot's first child, and the bot's colour
    // goes into its second material slot. A change to the bot's hierarchy has to be followed here.
    auto& body =
        *a.w.Bot(2).transform().GetChild(0).GetChild(1).gameObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(body.materials()[1].GetColor("_BaseColor"), a.w.Ai(2)._enemyMaterial);
    auto* text = a.w.Ai(2)._levelUI->transform().GetChild(0).gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(text->color, a.w.Ai(2)._enemyMaterial);
    auto& effect = *a.w.Ai(2)._deadParticle;
    EXPECT_EQ(effect.gameObject().name, "Dead2");
    // Taken before the drop-out, so the effect is compared with where the bot stood at that
    // moment.
    Vector3 at = a.w.Bot(2).transform().position();
    a.w.Bot(2).SetActive(false);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_EQ(effect.transform().position(), at);
    EXPECT_FALSE(a.w.Ai(2)._levelUI->gameObject().activeSelf());
    EXPECT_EQ(ArenaEnemiesController::KilledEnemiesCount, 1);
}

// ---- Bots ----

namespace {

// Two active bots with their logic on, placed apart, levels set; the field holds no flowers.
struct Duel {
    // No flowers are planted, so nothing but the test changes a level. The wait of 1.1 s passes
    // the point where the bots' logic turns on and sets their levels; a level set earlier would be
    // overwritten.
    Duel() : a({{"FirstIO", 1}}, 16, 0) {
        a.StartMatch();
        a.w.Advance(1.1f);
        for (int k = 2; k < 4; ++k) a.w.Bot(k).SetActive(false);
    }
    game::ArenaAI& bot(int k) { return a.w.Ai(k); }
    // Puts the two bots 0.05 apart. The contact itself is found in the frames that the caller runs
    // afterwards.
    void Touch(int first, int second) {
        a.w.Bot(first).transform().SetPosition(a.w.ArenaCentre() + Vector3(0, 0, 5));
        a.w.Bot(second).transform().SetPosition(a.w.ArenaCentre() + Vector3(0.05f, 0, 5));
    }
    Arena a;
};

}  // namespace

TEST(ArenaBots, TheLowerLevelDropsOutAtSixTenthsOfASecondAndOnEqualLevelsBothBotsDo) {
    struct Case {
        int level0, level1;
        bool out0, out1;
    };
    // A bot drops out unless its level is higher than its opponent's. With 2 against 2 neither is
    // higher, so both go, unlike a tie with the player, where only the bot does.
    const Case cases[] = {{2, 2, true, true}, {2, 3, true, false}, {5, 4, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level0) + " vs " + std::to_string(c.level1));
        Duel d;
        // Duel has already dropped two bots, so the count is compared with its value here and not
        // with zero.
        int killedBefore = ArenaEnemiesController::KilledEnemiesCount;
        d.bot(0)._level = c.level0;
        d.bot(1)._level = c.level1;
        d.Touch(0, 1);
        d.a.w.Frames(2);
        EXPECT_FALSE(d.bot(0)._canFight);
        EXPECT_FALSE(d.bot(1)._canFight);
        EXPECT_EQ(d.bot(0)._target.get(), &d.a.w.Bot(1).transform()) << "heads at its opponent";
        // Both bots are still in just before 0.6 s, and the extra 0.1 s takes the duel past it.
        d.a.w.Advance(0.55f);
        EXPECT_TRUE(d.a.w.Bot(0).activeSelf());
        EXPECT_TRUE(d.a.w.Bot(1).activeSelf());
        d.a.w.Advance(0.1f);
        EXPECT_EQ(!d.a.w.Bot(0).activeSelf(), c.out0);
        EXPECT_EQ(!d.a.w.Bot(1).activeSelf(), c.out1);
        EXPECT_EQ(ArenaEnemiesController::KilledEnemiesCount - killedBefore, int(c.out0) + int(c.out1));
        // The winner fights again a second after the contact.
        d.a.w.Advance(0.4f);
        for (int k : {0, 1})
            if (d.a.w.Bot(k).activeSelf()) {
                EXPECT_TRUE(d.bot(k)._canFight);
                EXPECT_TRUE(d.bot(k)._canChangeTarget);
            }
    }
}

TEST(ArenaBots, ABotWhoseDuelTheMatchsEndCutShortHeadsForAPlaceInTheNextMatch) {
    Duel d;
    d.bot(0)._level = 2;
    d.bot(1)._level = 3;
    d.Touch(0, 1);
    d.a.w.Advance(0.7f);
    ASSERT_FALSE(d.a.w.Bot(0).activeSelf());
    ASSERT_EQ(d.bot(1)._target.get(), &d.a.w.Bot(0).transform()) << "bot 1 is still in its duel";
    // The player drops out and the panel closes before bot 1's duel is over.
    d.a.w.player->SetActive(false);
    d.a.w.arena->OnClickEnd();
    d.a.StartMatch();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        game::ArenaAI& bot = d.bot(k);
        ASSERT_NE(bot._target.get(), nullptr);
        EXPECT_TRUE(bot._target->IsChildOf(d.a.w.places->transform())) << "a place of the field";
        EXPECT_TRUE(bot._canChangeTarget);
    }
    d.a.w.Advance(1.1f);
    Vector3 from = d.a.w.Bot(1).transform().position();
    d.a.w.Frames(2);
    EXPECT_NE(d.a.w.Bot(1).transform().position(), from) << "on its way";
}

TEST(ArenaBots, AgainstThePlayerOnEqualLevelsTheBotDropsOutAndThePlayerStays) {
    Duel d;
    // With bots 1 to 3 out, bot 0 is the last rival, and its loss to the player must also end the
    // match.
    d.a.w.Bot(1).SetActive(false);
    d.bot(0)._level = 3;
    auto& player = d.a.w.AddDuellist(d.a.w.ArenaCentre() + Vector3(0.05f, 0, 5), 3);
    d.a.w.Bot(0).transform().SetPosition(d.a.w.ArenaCentre() + Vector3(0, 0, 5));
    d.a.w.Frames(2);
    ASSERT_EQ(player.fought.size(), 1u) << "one contact, one duel";
    EXPECT_EQ(player.fought[0], &d.a.w.Bot(0).transform());
    d.a.w.Advance(0.65f);
    EXPECT_FALSE(d.a.w.Bot(0).activeSelf());
    EXPECT_TRUE(player.gameObject().activeSelf());
    // That was the last rival: the match is won.
    EXPECT_TRUE(d.a.PanelShows(0));
}

TEST(ArenaBots, ABotBeatenInTheFirstSecondOfAMatchStillCountsAsOut) {
    Arena a({{"FirstIO", 1}}, 16, 0);
    // No time is advanced after the start, so bot 0 is still waiting when the duellist is put on
    // its spot. Its duel ends at about 0.6 s, before its logic would turn on at 1 s.
    a.StartMatch();
    // Bot 0 starts at level 1 and its logic is still off when the player, level 1, touches it.
    ASSERT_FALSE(a.w.Ai(0).enabled());
    auto& player = a.w.AddDuellist(a.w.Bot(0).transform().position(), 1);
    a.w.Advance(0.65f);
    ASSERT_FALSE(a.w.Bot(0).activeSelf());
    EXPECT_EQ(player.fought.size(), 1u);
    EXPECT_EQ(ArenaEnemiesController::KilledEnemiesCount, 1);
    // Drops the other three bots. The win panel appears only if the early drop-out was counted
    // too, since all four are needed.
    a.DropAll();
    EXPECT_TRUE(a.PanelShows(0));
}

TEST(ArenaBots, ABotWandersFromPlaceToPlaceAndPicksUpOnlyGrownFlowers) {
    Arena a({{"FirstIO", 1}}, 16, 2);
    a.StartMatch();
    a.w.Advance(1.1f);
    // The other bots leave so that they cannot take the flowers this test watches. One rival
    // remains, which keeps the match going.
    for (int k = 1; k < 4; ++k) a.w.Bot(k).SetActive(false);
    game::ArenaAI& bot = a.w.Ai(0);
    // Arriving at its place, it picks another one of the field at once.
    engine::Transform* first = bot._target.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsChildOf(a.w.places->transform()));
    // A distance of 0.1 from the place already counts as having arrived.
    a.w.Bot(0).transform().SetPosition(first->position() + Vector3(0.1f, 0, 0));
    int picks = 0;
    // Allows up to 20 frames for the new choice and stops at the first change of target.
    for (int i = 0; i < 20 && picks == 0; ++i) {
        a.w.Frames(1);
        if (bot._target.get() != first) ++picks;
    }
    EXPECT_EQ(picks, 1);
    EXPECT_NEAR(bot._speed, 0.4f, 1e-6f);

    // A flower touched while it grows is passed over; a grown one raises the level.
    auto grown = [&](bool yes) {
        GameObject* flower = nullptr;
        for (engine::Transform& f : a.w.flowerSet->transform().children())
            if (f.gameObject().activeSelf() &&
                f.gameObject().GetComponent<game::FlowerInfo>()->CanCollect == yes)
                flower = &f.gameObject();
        return flower;
    };
    // The first flower is planted at the start and the second about a second later. Growing takes
    // half a second, so shortly after 1.1 s the second one is still young.
    a.w.Frames(1);
    GameObject* young = grown(false);
    ASSERT_NE(young, nullptr);
    int level = bot._level;
    bot._target = nullptr;  // stand still where it is put
    a.w.Bot(0).transform().SetPosition(young->transform().position());
    a.w.Frames(2);
    EXPECT_EQ(bot._level, level);
    EXPECT_TRUE(young->activeSelf());
    // Moved off the flower before it ripens, otherwise the bot would pick it up during the wait
    // and the level would already have changed.
    a.w.Bot(0).transform().SetPosition(a.w.ArenaCentre() + Vector3(0, 0, 5));
    a.w.Advance(0.6f);
    GameObject* ripe = grown(true);
    ASSERT_NE(ripe, nullptr);
    // The place is looked up before the pick-up, so the check afterwards is on the one the flower
    // held.
    auto* place = ripe->GetComponent<game::FlowerInfo>()->place.get();
    a.w.Bot(0).transform().SetPosition(ripe->transform().position());
    a.w.Frames(2);
    EXPECT_EQ(bot._level, level + 1);
    EXPECT_EQ(a.w.LabelText(bot), std::to_string(level + 1));
    EXPECT_FALSE(ripe->activeSelf());
    EXPECT_TRUE(place->IsEmpty);
}

// ---- The flower field ----

TEST(ArenaField, OneFlowerASecondOnFreePlacesUntilAllTenAreOutAndThenNothing) {
    Arena a({{"FirstIO", 1}}, 16, 10);
    // Planting goes on only while this flag is set. The field tests raise it by hand to run the
    // field without a match or bots.
    UIManager::IsBonusLevel = true;
    a.w.field->PlantFlowers();
    // The first flower comes with the call itself, so tick 1 is checked before any time passes.
    // Tick 11 shows that the count stays at ten although six of the 16 places are free.
    for (int tick = 1; tick <= 11; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(static_cast<int>(a.w.ActiveFlowers().size()), std::min(tick, 10));
        EXPECT_EQ(a.w.TakenPlaces(), std::min(tick, 10));
        a.w.Advance(1);
    }
    // Each flower stands on the place it holds, no two on one.
    std::set<const game::PlaceController*> held;
    for (GameObject* f : a.w.ActiveFlowers()) {
        auto* info = f->GetComponent<game::FlowerInfo>();
        ASSERT_TRUE(info->place);
        EXPECT_EQ(f->transform().position(), info->place->transform().position());
        held.insert(info->place.get());
    }
    EXPECT_EQ(held.size(), 10u);
}

TEST(ArenaField, AFlowerGrowsForHalfASecondBeforeItCanBeTaken) {
    Arena a({{"FirstIO", 1}}, 4, 1);
    UIManager::IsBonusLevel = true;
    a.w.field->PlantFlowers();
    GameObject& flower = *a.w.ActiveFlowers().at(0);
    auto* info = flower.GetComponent<game::FlowerInfo>();
    EXPECT_FALSE(info->CanCollect);
    EXPECT_EQ(flower.transform().localScale, Vector3(0, 0, 0));
    // The checks at 0.45 and 0.55 s enclose the half second of growth, during which the scale goes
    // from 0 to 1.
    a.w.Advance(0.45f);
    EXPECT_FALSE(info->CanCollect);
    a.w.Advance(0.1f);
    EXPECT_TRUE(info->CanCollect);
    EXPECT_EQ(flower.transform().localScale, Vector3(1, 1, 1));
}

TEST(ArenaField, APickedFlowerIsReplantedOnTheNextTickOnAFreePlaceInAFreshColour) {
    // Three places for two flowers: after a pick, the free ones are the place just left and the
    // third one, so a replanted flower has two to choose from.
    Arena a({{"FirstIO", 1}}, 3, 2);
    UIManager::IsBonusLevel = true;
    a.w.field->PlantFlowers();
    // The extra hundredth puts the test just after a planting tick, so that each later wait of one
    // second crosses exactly one tick.
    a.w.Advance(1.01f);
    ASSERT_EQ(a.w.ActiveFlowers().size(), 2u);
    std::set<std::tuple<float, float, float>> colours;
    std::set<const game::PlaceController*> placesUsed;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        GameObject* picked = a.w.ActiveFlowers()[0];
        auto* info = picked->GetComponent<game::FlowerInfo>();
        // Picking: the flower goes, its place is free again.
        picked->SetActive(false);
        // Hiding a flower does not free its place here; both steps of a pick-up are done by hand.
        info->place->Set(true);
        EXPECT_EQ(a.w.TakenPlaces(), 1);
        a.w.Advance(1);
        EXPECT_TRUE(picked->activeSelf());
        EXPECT_EQ(a.w.TakenPlaces(), 2);
        EXPECT_FALSE(info->place->IsEmpty);
        placesUsed.insert(info->place.get());
        engine::Color c = Petal(*picked);
        colours.insert({c.r, c.g, c.b});
    }
    // The other flower keeps its place; the picked one moves between the two others.
    EXPECT_EQ(placesUsed.size(), 2u);
    EXPECT_GT(colours.size(), 1u);
    for (auto& [r, g, b] : colours) {
        // The three petal colours are red, blue and yellow.
        bool known =
            (r == 1 && g == 0 && b == 0) || (r == 0 && g == 0 && b == 1) || (r == 1 && g == 1 && b == 0);
        EXPECT_TRUE(known);
    }
}

TEST(ArenaField, TheEndOfTheMatchClearsTheFieldAtTheNextTick) {
    Arena a({{"FirstIO", 1}});
    a.StartMatch();
    a.w.Advance(3.5f);
    a.DropAll();
    a.w.arena->OnClickEnd();
    // The end of the match only lowers the flag. The flowers stand until the planting next wakes,
    // sees the flag down and clears them.
    EXPECT_FALSE(a.w.ActiveFlowers().empty());
    a.w.Advance(1);
    EXPECT_TRUE(a.w.ActiveFlowers().empty());
    EXPECT_EQ(a.w.TakenPlaces(), 0);
    a.w.Advance(3);
    EXPECT_TRUE(a.w.ActiveFlowers().empty()) << "planting has stopped";
}

TEST(ArenaField, AMatchBegunBeforeTheLastPlantingSawItsEndStartsOnAClearedFieldAtOneFlowerASecond) {
    Arena a({{"FirstIO", 1}}, 16, 10);
    UIManager::IsBonusLevel = true;
    a.w.field->PlantFlowers();
    a.w.Advance(3.5f);
    // Planted at 0, 1, 2 and 3 s.
    ASSERT_EQ(a.w.ActiveFlowers().size(), 4u);
    // The match ends and the next begins within the same second (a skipped cooldown).
    UIManager::IsBonusLevel = false;
    // A single frame with the flag down is shorter than the planting interval, so the earlier
    // planting does not wake to see it. The new call has to clear the field and take over by
    // itself.
    a.w.Frames(1);
    UIManager::IsBonusLevel = true;
    a.w.field->PlantFlowers();
    EXPECT_EQ(a.w.ActiveFlowers().size(), 1u);
    EXPECT_EQ(a.w.TakenPlaces(), 1);
    // One flower from the start plus three ticks make four. If the earlier planting were still
    // running beside the new one, there would be more.
    a.w.Advance(3.01f);
    EXPECT_EQ(a.w.ActiveFlowers().size(), 4u);
    EXPECT_EQ(a.w.TakenPlaces(), 4);
}

// ---- The finger hints ----

TEST(FingerHint, EachHintShowsOncePerInstallWithTheGameFrozenAndThePressRestoresTime) {
    // Each case names the stored key, the two calls of the hint and, through a pointer to a member
    // of ArenaWorld, the highlighted copy it shows. A new hint needs only another row.
    struct Case {
        const char* key;
        std::function<void(game::FingerTutorial&)> activate, press;
        engine::GameObject* ArenaWorld::*copy;
    };
    const Case cases[] = {
        {"FingerBattle", &game::FingerTutorial::ActivateBattle, &game::FingerTutorial::OnClickBattle,
         &ArenaWorld::battleCopy},
        {"FingerUpgrade", &game::FingerTutorial::ActivateUpgrade, &game::FingerTutorial::OnClickUpgrade,
         &ArenaWorld::upgradeCopy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Arena a({{"FirstIO", 1}});
        GameObject& copy = *(a.w.*c.copy);
        // The cooldown is running at this point, so comparing with this value shows whether time
        // was really frozen and later released.
        float left = a.w.timer->GameTime;
        c.activate(*a.w.finger);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1);
        EXPECT_TRUE(copy.activeSelf());
        EXPECT_TRUE(a.w.overlay->activeSelf());
        EXPECT_EQ(engine::Time::timeScale, 0.0f);

        // Frozen: the cooldown stops, the finger fades in and pulses on real time.
        engine::Transform& finger = a.w.finger->_fingerUI->transform();
        auto* image = finger.gameObject().GetComponent<engine::Image>();
        EXPECT_EQ(finger.localScale.x, 0.8f);
        a.w.Advance(0.5f);
        EXPECT_FLOAT_EQ(image->color.a, 1.0f);
        // The finger is largest at 1.0 s, smallest again at 1.5 s and on its way up at 1.75 s, so
        // it swings between 0.8 and 1.2 with half a second each way.
        a.w.Advance(0.5f);
        EXPECT_NEAR(finger.localScale.x, 1.2f, 0.01f);
        a.w.Advance(0.5f);
        EXPECT_NEAR(finger.localScale.x, 0.8f, 0.01f);
        a.w.Advance(0.25f);
        EXPECT_GT(finger.localScale.x, 0.85f);
        EXPECT_FLOAT_EQ(a.w.timer->GameTime, left);

        c.press(*a.w.finger);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_FALSE(a.w.overlay->activeSelf());
        // One frame is enough to show that the cooldown counts down again.
        a.w.Frames(1);
        EXPECT_LT(a.w.timer->GameTime, left);

        // Never again, also after a relaunch (the store keeps the flag).
        c.activate(*a.w.finger);
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}
