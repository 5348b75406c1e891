// A bot that plays the game scene as a player does: it looks at what is on screen (the objects in
// view and where they stand, the counters, the price labels and the buttons shown) and answers
// with the player's input only: drags on the floating joystick and clicks on visible widgets. It
// never writes game state and calls no game code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/FreezeDismisser.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace app {

// What a plot is, as its look tells a player.
enum class PlotKind { Ground, Hive, Queen, General, Bee, Fighter, Gate, Boost, Count };
const char* PlotKindName(PlotKind kind);

// A way of playing: a small table of choices, not a bot of its own.
struct PlayStyle {
    std::string name;
    // Plot kinds in the order a purchase is chosen (earlier first); kinds left out are not bought.
    std::vector<PlotKind> order;
    bool nearestAffordable = false;  // buys whatever affordable plot is nearest, whatever its kind
    bool takeRewarded = false;       // presses the rewarded offers shown on the HUD
    int jarsBeforeCashOut = 8;       // jars on a pile worth walking to it for
    int mostBeesPerQueen = 6;        // worker bees bought at one queen before the next goal
    bool upgrades = true;            // buys upgrades whose price a few loads repay
    // Arena matches: played once the button reads "BATTLE" (its cooldown over); only while the
    // next goal is out of reach; and, for a style that takes rewarded offers, this long after the
    // last match the cooldown is skipped with the button's advertisement (0: never skipped).
    bool arena = false;
    bool arenaWhenSaving = false;
    double arenaSkipAfter = 0;
};

// The worker bees shown on the island: those the scene placed and those each queen's plot brought
// (they fly from the queen's child 2, child 0).
std::vector<engine::GameObject*> WorkerBees(engine::World& world);
// A worker bee lying stunned, as its animation shows.
bool Stunned(const engine::GameObject& bee);

// The styles by name: "careful", "hasty", "no-ads".
const std::vector<PlayStyle>& PlayStyles();
const PlayStyle* FindPlayStyle(const std::string& name);

class AutoPlayer {
public:
    // What the bot saw happen, for reports.
    struct Purchase {
        PlotKind kind;
        double time;  // game seconds since the bot started
    };

    AutoPlayer(engine::World& world, const PlayStyle& style);

    // Call before each frame: sets the world's input for the coming frame.
    void BeforeFrame();

    // Game seconds the bot has gone without progress (no purchase, no shortfall closing in).
    double secondsWithoutProgress() const { return now_ - lastProgress_; }
    // Where it stands and what it was doing, for a stuck report.
    std::string Describe() const;

    const std::vector<Purchase>& purchases() const { return purchases_; }
    int rewardedTaken() const { return rewardedTaken_; }
    int arenaStarted() const { return arenaStarted_; }
    double idleSeconds() const { return idleSeconds_; }
    int dismissed() const { return dismisser_.presses(); }
    // The counters as the HUD shows them.
    int coins() const { return coins_; }
    int wood() const { return wood_; }
    int lotus() const { return lotus_; }
    engine::Vector3 position() const { return playerPos_; }

    // The pointer is a person's now (the window hands over): the bot lets go of it and rests.
    void SetResting(bool resting);

private:
    struct Plot {
        engine::Ref<engine::GameObject> object;
        PlotKind kind;
        int received = 0, price = 0;  // from the label; price 0 for a free boost
        char resource = 'c';          // 'c' coins, 'w' wood, 'l' lotus leaves (the label's icon)
        bool paired = false;          // a second plot stands beside it (a gate's resource plot)
    };
    enum class Task { None, Harvest, Deliver, CashOut, Buy, Wood, Lotus, Bear, Wasp, Revive, Arena };

    void Look();
    void LookAtPlots();
    void ListPlotObjects();
    void Decide();
    bool Click(const std::string& path);
    bool ClickObject(engine::GameObject& go);
    bool Visible(engine::GameObject& go) const;
    bool Shown(const std::string& path) const;
    int CounterText(const std::string& path) const;
    void Steer(engine::Vector3 target, float tolerance);
    // The point to steer at now on the way to target: across the bridges between islands.
    engine::Vector3 Waypoint(engine::Vector3 target) const;
    int IslandAt(engine::Vector3 p) const;
    bool Reachable(engine::Vector3 p) const { return IslandAt(p) <= worldsOpen_; }
    void Release();
    std::optional<engine::Vector2> JoystickBase() const;
    const Plot* ChoosePlot(bool& affordable, bool boost = true) const;
    int Have(char resource) const;
    bool PlayArena();
    void Upgrades();
    void NoteProgress(double shortfall);

    engine::World& world_;
    const PlayStyle& style_;
    FreezeDismisser dismisser_;
    engine::Ref<engine::GameObject> player_;

    // What the bot sees this frame.
    engine::Vector3 playerPos_{0, 0, 0};
    int coins_ = 0, wood_ = 0, lotus_ = 0;
    bool fullLoad_ = false;
    std::vector<Plot> plots_;
    std::vector<engine::Vector3> islands_;  // island centres, world by world
    int worldsOpen_ = 0;                    // worlds past the first whose walls are down
    std::vector<std::string> seenPlots_;    // paths of the plots seen last look
    std::vector<std::pair<engine::Ref<engine::GameObject>, PlotKind>> plotObjects_;  // see ListPlotObjects
    size_t rootsSeen_ = 0;

    // What it does.
    Task task_ = Task::None;
    engine::Vector3 target_{0, 0, 0};
    float tolerance_ = 0.1f;
    std::string targetName_;
    std::string buyLabel_;  // the label of the plot being paid, and since when it reads so
    double buySince_ = 0;
    double taskSince_ = 0, nextDecision_ = 0;
    bool steering_ = false, pressNext_ = false;
    engine::Vector2 base_{0, 0};
    int clickFrames_ = 0;  // frames of a click in progress: press, then lift
    engine::Vector2 clickAt_{0, 0};
    std::vector<std::pair<const engine::GameObject*, double>> skip_;  // targets given up, until
    engine::Vector3 lastPos_{0, 0, 0};
    double lastMoved_ = 0, detourUntil_ = 0;
    int detourSide_ = 1;
    bool resting_ = false;

    double now_ = 0, lastProgress_ = 0, bestShortfall_ = 1e18, idleSeconds_ = 0;
    std::vector<Purchase> purchases_;
    int rewardedTaken_ = 0, arenaStarted_ = 0;
    double lastArena_ = 0, nextArenaLook_ = 0;  // game seconds: the last match begun, the next look
    bool skipPressed_ = false;                  // the last press of the arena button skipped its cooldown
    bool ArenaChoice();
    double nextUpgradeLook_ = 30, nextOfferLook_ = 0;
    int upgradeStep_ = 0;
};

}  // namespace app
