// The interface manager's panels: settings and its switches, the upgrade shop's tabs and button
// looks, level texts, the boost countdown, tap-outside closing, the tutorial overlay, and the
// analytics start.
#include <gtest/gtest.h>

#include "IslandWorld.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/AnalyticsService.h"
#include "game/ui/GA_Initializer.h"

using engine::GameObject;
using engine::PlayerPrefs;
using game::UIManager;
using game_tests::IslandWorld;

namespace {

// Each test builds its own Ui, so no test starts from another's world. The stored keys go in
// before Begin so that the world starts up with them, as a relaunched game would. The one frame
// after that lets first-frame work finish before a test looks at anything.
struct Ui {
    explicit Ui(std::initializer_list<std::pair<const char*, int>> keys = {}) {
        for (auto& [key, value] : keys) w.services.prefs->SetInt(key, value);
        w.Begin();
        w.Frames(1);
    }
    UIManager& ui() { return *w.ui; }
    // The sprite sits on the frame around the toggle, not on the toggle itself, hence the step up
    // to the parent.
    std::string SwitchSprite(const engine::Ref<GameObject>& toggle) {
        return toggle->transform().parent()->gameObject().GetComponent<engine::Image>()->sprite;
    }
    engine::Transform& Button(engine::Transform& row, int i) { return row.GetChild(i); }
    std::string Background(engine::Transform& button) {
        return button.gameObject().GetComponent<engine::Image>()->sprite;
    }
    // Icon and Price depend on the child order of a button: icon at 0, price text at 1.
    std::string Icon(engine::Transform& button) {
        return button.GetChild(0).gameObject().GetComponent<engine::Image>()->sprite;
    }
    std::string Price(engine::Transform& button) {
        return button.GetChild(1).gameObject().GetComponent<engine::Text>()->text;
    }
    std::string Level(engine::Transform& levels, int i) {
        return levels.GetChild(i).gameObject().GetComponent<engine::Text>()->text;
    }
    // One frame with the pointer down and one with it up, so the interface sees both the press and
    // the release. The height y is in screen pixels, not a fraction.
    void Tap(float y) {
        w.world.input().pointerHeld = true;
        w.world.input().pointer = {640, y};
        w.Frames(1);
        w.world.input().pointerHeld = false;
        w.Frames(1);
    }
    IslandWorld w;
};

}  // namespace

// The stored value is 1 for off and 0 for on, so an island with no stored key starts with sound
// and haptics on, and the first click switches them off.
TEST(Settings, SwitchesStoreTheInvertedSenseAndConfirmWithAClick) {
    Ui u;
    UIManager& ui = u.ui();
    ui.OnClickSound();
    EXPECT_EQ(PlayerPrefs::GetInt("SoundActive"), 1);
    EXPECT_FALSE(ui.soundActive);
    EXPECT_FALSE(game::SoundController::isSoundActive);
    EXPECT_EQ(u.SwitchSprite(ui.soundToggle), "off");
    // Sound 0 is the click. Its count shows the order of steps in the handler: the new state
    // applies before the click is played, so switching off is silent and switching on is heard.
    EXPECT_EQ(u.w.SoundsPlayed(0), 0) << "the click is not heard with sound off";
    ui.OnClickSound();
    EXPECT_EQ(PlayerPrefs::GetInt("SoundActive"), 0);
    EXPECT_TRUE(game::SoundController::isSoundActive);
    EXPECT_EQ(u.SwitchSprite(ui.soundToggle), "on");
    EXPECT_EQ(u.w.SoundsPlayed(0), 1);

    ui.OnClickHaptic();
    EXPECT_EQ(PlayerPrefs::GetInt("HapticActive"), 1);
    EXPECT_FALSE(ui.hapticActive);
    EXPECT_EQ(u.SwitchSprite(ui.hapticToggle), "off");
    EXPECT_EQ(u.w.Pulses(), 0);
    ui.OnClickHaptic();
    EXPECT_EQ(PlayerPrefs::GetInt("HapticActive"), 0);
    EXPECT_TRUE(ui.hapticActive);
    EXPECT_EQ(u.SwitchSprite(ui.hapticToggle), "on");
    EXPECT_EQ(u.w.Pulses(), 1) << "one confirming pulse when switched on";
    // One click from switching the sound back on, plus one for each of the two haptic clicks,
    // which are heard because the sound is on by then.
    EXPECT_EQ(u.w.SoundsPlayed(0), 3);
}

// The first world ends with the inner block, before the next one is built, because both would
// share static state such as SoundController::isSoundActive. The stored pairs are copied out
// first, since the store belongs to the world that ends.
TEST(Settings, SoundSwitchedOffStaysOffAfterARestart) {
    std::vector<std::pair<std::string, int>> saved;
    {
        Ui u;
        u.ui().OnClickSound();
        saved = u.w.services.prefs->All();
    }
    IslandWorld next;
    for (auto& [key, value] : saved) next.services.prefs->SetInt(key, value);
    next.Begin();
    next.Frames(1);
    EXPECT_FALSE(next.ui->soundActive);
    // Asking for a sound directly shows that the stored switch reaches the sound controller and
    // not just the interface's own flag.
    next.sound->PlaySound(4);
    EXPECT_EQ(next.SoundsPlayed(4), 0);
}

TEST(Settings, OpeningPopsThePanelInAndClosingHidesItWithTheDimmer) {
    Ui u;
    u.ui().OnClickSettings();
    EXPECT_TRUE(UIManager::panelActive);
    EXPECT_TRUE(u.w.settings->activeSelf());
    EXPECT_TRUE(u.w.dimmer->activeSelf());
    EXPECT_EQ(u.w.SoundsPlayed(0), 1);
    // After one frame the panel is still below half its size, which proves that it grows from
    // small. Half a second later it must have reached exactly full size.
    u.w.Frames(1);
    EXPECT_LT(u.w.settings->transform().localScale.x, 0.5f);
    u.w.Advance(0.5f);
    EXPECT_FLOAT_EQ(u.w.settings->transform().localScale.x, 1.0f);
    u.ui().OnClickClose();
    EXPECT_FALSE(UIManager::panelActive);
    EXPECT_FALSE(u.w.settings->activeSelf());
    EXPECT_FALSE(u.w.dimmer->activeSelf());
}

TEST(Settings, EscOpensAndClosesTheSettingsButNotWhileTheBeeIsSteered) {
    Ui u;
    // A held pointer stands for steering. The key is down for one frame and up for the next, so
    // that each call counts as a new press.
    auto press = [&](bool steering) {
        auto& in = u.w.world.input();
        in.pointerHeld = steering;
        in.keys[static_cast<size_t>(engine::Key::Escape)] = true;
        u.w.Frames(1);
        in.keys[static_cast<size_t>(engine::Key::Escape)] = false;
        in.pointerHeld = false;
        u.w.Frames(1);
    };
    press(false);
    EXPECT_TRUE(u.ui().settingsPanel->activeSelf());
    press(false);
    EXPECT_FALSE(u.ui().settingsPanel->activeSelf());
    EXPECT_FALSE(UIManager::panelActive);
    // The panel is closed at this point, so a press that wrongly got through while steering would
    // open it.
    press(true);
    EXPECT_FALSE(u.ui().settingsPanel->activeSelf());
    // With the upgrade shop open, Esc leaves it be.
    u.ui().UpgradeShopClick();
    press(false);
    EXPECT_FALSE(u.ui().settingsPanel->activeSelf());
    EXPECT_TRUE(u.w.shop->activeSelf());
}

TEST(Settings, ATapInTheTopOrBottomQuarterClosesThePanelsAndOneInTheMiddleDoesNot) {
    struct Case {
        float y;  // of the screen's height
        bool closes;
    };
    // The value 0.74 lies just below the top quarter, which begins at 0.75 of the height, so it
    // pins that limit closely. Each case gets a new Ui, because a closing tap would otherwise
    // leave the next case with no open panel.
    for (Case c : {Case{0.95f, true}, Case{0.1f, true}, Case{0.5f, false}, Case{0.74f, false}}) {
        SCOPED_TRACE(c.y);
        Ui u;
        u.ui().UpgradeShopClick();
        u.Tap(c.y * static_cast<float>(engine::Screen::height));
        EXPECT_EQ(u.w.shop->activeSelf(), !c.closes);
        EXPECT_EQ(UIManager::panelActive, !c.closes);
    }
    // With no panel open a tap closes nothing (and reopens nothing).
    Ui u;
    u.Tap(0.95f * static_cast<float>(engine::Screen::height));
    EXPECT_FALSE(u.w.shop->activeSelf());
    EXPECT_FALSE(UIManager::panelActive);
}

// The click handlers go by the tab being left: PlayerPanelClick shows the worker tab and
// WorkerPanelClick shows the player tab.
TEST(UpgradeShop, TheTabShownLastIsShownWhenTheShopOpensAgain) {
    Ui u;
    u.ui().UpgradeShopClick();
    EXPECT_TRUE(u.w.shop->activeSelf());
    EXPECT_TRUE(u.w.dimmer->activeSelf());
    EXPECT_TRUE(u.w.playerTab->activeSelf());
    u.ui().PlayerPanelClick();
    EXPECT_TRUE(u.w.workerTab->activeSelf());
    EXPECT_FALSE(u.w.playerTab->activeSelf());
    u.ui().CloseUpgradeClick();
    EXPECT_FALSE(u.w.shop->activeSelf());
    EXPECT_FALSE(u.w.dimmer->activeSelf());
    u.ui().UpgradeShopClick();
    EXPECT_TRUE(u.w.workerTab->activeSelf());
    u.ui().WorkerPanelClick();
    EXPECT_TRUE(u.w.playerTab->activeSelf());
    EXPECT_FALSE(u.w.workerTab->activeSelf());
}

// With 40 coins the speed upgrade, at 50, gets the ad look while the capacity upgrade, at 25, gets
// the coin look.
TEST(UpgradeShop, AButtonShowsTheAdLookUntilTheCoinsCoverItsPrice) {
    Ui u({{"Money", 40}, {"PlayerSpeed", 2}});
    engine::Transform& speed = u.Button(*u.ui().playerUpgrades, 2);
    engine::Transform& capacity = u.Button(*u.ui().playerUpgrades, 0);
    u.ui().UpgradeShopClick();
    EXPECT_EQ(u.Background(speed), "ad-background");
    EXPECT_EQ(u.Icon(speed), "ad-icon");
    EXPECT_EQ(u.Background(capacity), "coin-background") << "25 is covered";
    EXPECT_EQ(u.Icon(capacity), "coin-icon");
    EXPECT_EQ(u.Price(speed), "50");
    u.ui().CloseUpgradeClick();
    // Taking away -10 adds 10, so the coins become 50 and equal the price exactly. The coin look
    // must therefore appear at equality, not just above it. The shop is closed and reopened around
    // the change before the looks are read again.
    UIManager::DecreaseEnergy(-10);
    u.ui().UpgradeShopClick();
    EXPECT_EQ(u.Background(speed), "coin-background");
    EXPECT_EQ(u.Icon(speed), "coin-icon");
}

TEST(UpgradeShop, EachUpgradeAtItsHighestLevelReadsMaxAndNoLongerResponds) {
    struct Case {
        const char* key;
        int highest;
        bool worker;
        int button;
    };
    const Case cases[] = {
        {"PlayerCapacity", 10, false, 0}, {"PlayerPower", 10, false, 1},    {"PlayerSpeed", 5, false, 2},
        {"PlayerAttack", 3, false, 3},    {"PlayerCapacity1", 10, true, 0}, {"PlayerPower1", 10, true, 1},
        {"PlayerSpeed1", 5, true, 2},
    };
    // Each upgrade is tried one level below its highest and at its highest, so a limit that is off
    // by one in either direction fails. The large sum of money keeps the ad look out of the
    // comparison.
    for (const Case& c : cases) {
        for (int level : {c.highest - 1, c.highest}) {
            SCOPED_TRACE(std::string(c.key) + " " + std::to_string(level));
            Ui u({{c.key, level}, {"Money", 100000}});
            engine::Transform& row = c.worker ? *u.ui().workerUpgrades : *u.ui().playerUpgrades;
            engine::Transform& button = row.GetChild(c.button);
            int clicks = 0;
            // The test counts clicks with a listener of its own, so the result depends only on
            // whether the button still responds.
            button.gameObject().GetComponent<engine::Button>()->AddListener([&] { ++clicks; });
            u.ui().UpgradeShopClick();
            if (c.worker) u.ui().PlayerPanelClick();  // the worker tab
            bool maxed = level == c.highest;
            EXPECT_EQ(u.Price(button) == "MAX", maxed);
            EXPECT_EQ(u.Background(button) == "max-background", maxed);
            EXPECT_EQ(button.GetChild(0).gameObject().activeSelf(), !maxed);
            // From the row up to its tab, then child 4 for the indicators, the group with the
            // button's number, and its arrow.
            engine::Transform& indicator = row.parent()->GetChild(4).GetChild(c.button).GetChild(0);
            EXPECT_EQ(indicator.gameObject().activeSelf(), !maxed);
            button.gameObject().GetComponent<engine::Button>()->Click();
            EXPECT_EQ(clicks, maxed ? 0 : 1);
            // The other buttons of the row keep their looks.
            engine::Transform& other = row.GetChild(c.button == 0 ? 1 : 0);
            // A neighbour in the same row is still at a low level, so a loop that marked the whole
            // row as maxed would be caught here.
            EXPECT_EQ(u.Background(other), "coin-background");
        }
    }
}

TEST(UpgradeShop, LevelTextsChangeAndPunchOnlyWhereTheLevelChanged) {
    Ui u;
    engine::Transform& levels = *u.ui().playerLevels;
    EXPECT_EQ(u.Level(levels, 0), "LVL 1");
    // The wait lets movement left over from the start die down, so a scale other than 1 later can
    // only come from the calls below.
    u.w.Advance(1);
    // These are the levels already shown, so no text may punch.
    u.ui().SetPlayerLevel(1, 1, 1, 1);
    u.w.Frames(6);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(levels.GetChild(i).localScale.x, 1.0f);
    u.ui().SetPlayerLevel(1, 2, 1, 1);
    EXPECT_EQ(u.Level(levels, 1), "LVL 2");
    // The punch lasts 0.6 seconds: the scale rises from 1 to about 1.3 at 0.3 seconds and is back
    // at 1 after another 0.3.
    u.w.Advance(0.3f);
    EXPECT_NEAR(levels.GetChild(1).localScale.x, 1.3f, 0.01f);
    EXPECT_FLOAT_EQ(levels.GetChild(0).localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(levels.GetChild(2).localScale.x, 1.0f);
    u.w.Advance(0.3f);
    EXPECT_NEAR(levels.GetChild(1).localScale.x, 1.0f, 1e-4f);
    u.ui().SetWorkerPrice(50, 100, 200);
    EXPECT_EQ(u.Price(u.Button(*u.ui().workerUpgrades, 2)), "200");
}

TEST(BoostCountdown, ShowsOneMinuteThenCountsDownAndSlidesOutAfterTheLastSecond) {
    Ui u;
    engine::Transform& box = u.w.timerBox->transform();
    auto shown = [&] { return u.ui().timerText->text; };
    u.ui().StartTimer();
    EXPECT_EQ(shown(), "01:00");
    u.w.Advance(0.5f);
    EXPECT_NEAR(box.localPosition.x, 0, 1e-3f);
    u.w.Advance(0.55f);
    EXPECT_EQ(shown(), "00:59");
    u.w.Advance(50);
    EXPECT_EQ(shown(), "00:09");
    u.w.Advance(8);
    EXPECT_EQ(shown(), "00:01");
    EXPECT_NEAR(box.localPosition.x, 0, 1e-3f);
    u.w.Advance(1);
    EXPECT_EQ(u.ui().timeToEnd, 0);
    u.w.Advance(0.5f);
    EXPECT_NEAR(box.localPosition.x, 400, 1e-3f);
}

TEST(BoostCountdown, ASecondBoostRestartsTheCountdownInsteadOfRunningTwo) {
    Ui u;
    u.ui().StartTimer();
    u.w.Advance(20.05f);
    EXPECT_EQ(u.ui().timerText->text, "00:40");
    u.ui().StartTimer();
    EXPECT_EQ(u.ui().timerText->text, "01:00");
    // Two countdowns running together would take off two in this second and show 00:58.
    u.w.Advance(1);
    EXPECT_EQ(u.ui().timerText->text, "00:59");
    EXPECT_EQ(u.ui().timeToEnd, 59);
    // This is 66 seconds after the first start but 46 after the second. A leftover first countdown
    // would have ended by now and slid the box away.
    u.w.Advance(45);
    EXPECT_NEAR(u.w.timerBox->transform().localPosition.x, 0, 1e-3f) << "still showing";
}

TEST(TutorialOverlay, DismissingHidesTheHintsAndRestoresTime) {
    Ui u;
    GameObject& overlay = u.w.Create("Tutorial", &u.w.hud->transform());
    // Six hints are made, but dismissing hides just the first five. The sixth keeps its own active
    // flag and is out of sight because the overlay above it is hidden.
    for (int i = 0; i < 6; ++i) u.w.Create("Hint" + std::to_string(i), &overlay.transform());
    u.ui().tutorialPanel = overlay.transform();
    UIManager::tutorialShowing = true;
    // Time is stopped by hand here, to stand for the pause in which the tutorial is shown.
    engine::Time::timeScale = 0;
    u.ui().DisableTutorial();
    EXPECT_FALSE(UIManager::tutorialShowing);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(overlay.activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(overlay.transform().GetChild(i).gameObject().activeSelf());
    EXPECT_TRUE(overlay.transform().GetChild(5).gameObject().activeSelf());
}

// The count goes up before it is tested: from 4 the calls see 5, 6, 7 and 8, and only 6 divides by
// three. The new count is stored too, so it carries on after a restart.
TEST(BeePurchaseCount, EveryThirdPurchaseIsAMultipleOfThree) {
    Ui u({{"TotalBee", 4}});
    std::vector<bool> results;
    for (int i = 0; i < 4; ++i) results.push_back(UIManager::IsTotalBeeCountZeroModThree());
    EXPECT_EQ(results, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalBee"), 8);
}

// The plain world is used instead of Ui because the component has to be there before Begin. Three
// frames run so that a start repeated in every frame would count 3 instead of 1.
TEST(Analytics, TheInitializerStartsTheServiceOnceBeforeItsFirstFrame) {
    IslandWorld w;
    w.Create("Analytics").AddComponent<game::GA_Initializer>();
    w.Begin();
    EXPECT_EQ(game::AnalyticsService::initializeCalls(), 0);
    w.Frames(3);
    EXPECT_EQ(game::AnalyticsService::initializeCalls(), 1);
}
