// The bot's headless run: frames, the stop test, the stuck test and what the record samples.
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/ExitCode.h"
#include "engine/Routines.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/UIManager.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/services/SimScheduler.h"

namespace app {

namespace {

constexpr double kStuckSeconds = 300;     // game seconds without progress: a dead end or a bot fault
constexpr int kMostFrozenFrames = 36000;  // frames in a row with no game time: frozen for good
constexpr size_t kLongestWaits = 10;

int WorldsOpen(engine::IPreferenceStore& prefs) {
    int open = 0;
    while (open < 6 && prefs.GetInt("Wall" + std::to_string(open), 0) == 1) ++open;
    return open;
}

// The world the bee flies over: the nearest island.
int WorldAt(engine::World& world, engine::Vector3 p) {
    engine::GameObject* worlds = world.FindPath("Worlds");
    if (!worlds) return 0;
    int best = 0;
    float d = 1e30f;
    for (engine::Transform& w : worlds->transform().children()) {
        const engine::Vector3 q = w.childCount() ? w.GetChild(0).position() : w.position();
        const float e = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (e < d) d = e, best = w.GetSiblingIndex();
    }
    return best;
}

// Advertisements the simulated SDKs were asked to show so far in this simulation.
int AdCalls(const std::string& name) {
    if (name == "ShowAd") return sdk::services::AudioAdSdk::Get().calls().Count(name);
    return sdk::services::MediationSdk::Get().calls().Count(name);
}

// The process's resident memory and the heap's blocks in use, in KiB; -1 where unknown.
long long ResidentKib() {
    long long pages = -1, resident = -1;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = -1;
        std::fclose(f);
    }
    return resident < 0 ? -1 : resident * 4;
}

long long HeapKib() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>((m.uordblks + m.hblkhd) / 1024);
#else
    return -1;
#endif
}

// The object and all its descendants.
size_t ObjectsUnder(engine::Transform& t) {
    size_t n = 1;
    for (engine::Transform& c : t.children()) n += ObjectsUnder(c);
    return n;
}

size_t ObjectsIn(engine::World& world) {
    size_t n = 0;
    for (engine::GameObject* root : world.roots()) n += ObjectsUnder(root->transform());
    return n;
}

// The objects the honey jars lying on the piles and the ground are made of: the game lets piles
// grow without limit.
size_t JarObjectsIn(engine::World& world) {
    engine::GameObject* jars = world.FindPath("Jars");
    return jars ? ObjectsUnder(jars->transform()) - 1 : 0;
}

}  // namespace

int PlayAutoplay(engine::World& world, engine::SceneLoader& loader, RuntimeServices& services,
                 const Options& options, AutoplayRecord* record) {
    const PlayStyle* style = FindPlayStyle(options.style);
    if (!style) {
        std::fprintf(stderr, "hive-island: no play style \"%s\"\n", options.style.c_str());
        return Code(ExitCode::BadInput);
    }
    AutoplayRecord local;
    AutoplayRecord& r = record ? *record : local;
    r.style = style->name;
    r.seed = options.seed;
    engine::IPreferenceStore& prefs = *services.engine.prefs;
    AutoPlayer bot(world, *style);
    const int interstitials0 = AdCalls("ShowInterstitial"), rewarded0 = AdCalls("ShowRewardedAd"),
              audio0 = AdCalls("ShowAd");
    const auto wallStart = std::chrono::steady_clock::now();
    const double start = engine::Time::time;
    double nextSample = 0, lastPurchase = 0;
    size_t purchasesSeen = 0;
    int frozen = 0, opened = WorldsOpen(prefs);
    bool adBreakShown = false, raiding = false, arenaEndShown = false;
    std::vector<const engine::GameObject*> stunned;
    for (int w = 0; w < opened; ++w) r.worldTimes.push_back(0);
    auto noteWait = [&](double from, double to) {
        const engine::Vector3 p = bot.position();
        r.longestWaits.push_back({from, to - from, WorldAt(world, p), p.x, p.z});
        std::sort(r.longestWaits.begin(), r.longestWaits.end(),
                  [](auto& a, auto& b) { return a.seconds > b.seconds; });
        if (r.longestWaits.size() > kLongestWaits) r.longestWaits.pop_back();
    };
    int code = Code(ExitCode::Success);
    for (;;) {
        const double played = engine::Time::time - start;
        if (options.untilWorld >= 0 && opened >= options.untilWorld) break;
        if (options.untilMinutes >= 0 && played >= options.untilMinutes * 60.0) break;
        if (played >= nextSample) {
            r.samples.push_back({played, bot.coins(), bot.wood(), bot.lotus()});
            nextSample += 60;
            // What the headless services record for scenario checks, which a bot's run makes none
            // of, is dropped each minute: hours of play would otherwise keep every sound and line.
            services.recorded->audio->played.clear();
            services.recorded->log->Clear();
            // A plain run reports each game minute on its own clock, with what the world holds and
            // what the process uses, for a soak to judge memory against.
            if (!record && options.echoLog)
                std::fprintf(
                    stderr,
                    "hive-island: autoplay minute %.0f: %d of 7 worlds open, %zu objects (%zu in honey "
                    "jars), %zu components, %zu tweens, %zu routines, %zu stored keys, %zu "
                    "pending SDK tasks; heap %lld KiB, resident %lld KiB\n",
                    played / 60, opened + 1, ObjectsIn(world), JarObjectsIn(world), world.components().size(),
                    world.tweens().activeCount(), world.routines().count(), prefs.All().size(),
                    sdk::services::SimScheduler::Instance().pending(), HeapKib(), ResidentKib());
        }
        bot.BeforeFrame();
        world.Step(options.frameTime);
        SwitchSceneIfAsked(world, loader, services);
        frozen = engine::Time::deltaTime == 0.0f ? frozen + 1 : 0;

        if (engine::Time::frameCount.value() % 60 == 0) {  // once a second: raids, stunned bees
            int wasps = 0;
            if (engine::GameObject* enemies = world.FindPath("Enemies"))
                for (engine::Transform& w : enemies->transform().children())
                    wasps += w.gameObject().activeInHierarchy() && w.childCount() &&
                             w.GetChild(0).gameObject().activeInHierarchy();
            if (wasps > 0 && !raiding) ++r.waspRaids;
            raiding = wasps > 0;
            std::vector<const engine::GameObject*> stunnedNow;
            for (engine::GameObject* b : WorkerBees(world))
                if (Stunned(*b)) {
                    stunnedNow.push_back(b);
                    if (std::find(stunned.begin(), stunned.end(), b) == stunned.end()) ++r.beesStunned;
                }
            stunned = std::move(stunnedNow);
        }
        if (engine::GameObject* end = world.FindPath("HUD/ArenaEnd")) {
            const bool shown = end->activeInHierarchy();
            if (shown && !arenaEndShown && end->transform().childCount() > 0)
                ++(end->transform().GetChild(0).gameObject().activeSelf() ? r.arenaWon : r.arenaLost);
            arenaEndShown = shown;
        }
        if (engine::GameObject* panel = world.FindPath("HUD/AdBreak/Panel")) {
            const bool shown = panel->activeInHierarchy();
            if (shown && !adBreakShown) {
                ++r.adBreaks;
                if (opened == 0) r.adBreaksBeforeWorld1 = r.adBreaks;
            }
            adBreakShown = shown;
        }
        if (const int now = WorldsOpen(prefs); now > opened) {
            for (int w = opened; w < now; ++w) r.worldTimes.push_back(engine::Time::time - start);
            opened = now;
        }
        if (bot.purchases().size() > purchasesSeen) {
            const double t = bot.purchases().back().time;
            if (t - lastPurchase > 1) noteWait(lastPurchase, t);
            lastPurchase = t;
            purchasesSeen = bot.purchases().size();
        }
        if (bot.secondsWithoutProgress() > kStuckSeconds || frozen > kMostFrozenFrames) {
            r.stuck = true;
            char where[160];
            std::snprintf(where, sizeof where, "stuck for %.0f s of game time in world %d after %.0f s: ",
                          bot.secondsWithoutProgress(), WorldAt(world, bot.position()),
                          engine::Time::time - start);
            r.stuckAt = where + bot.Describe();
            if (frozen > kMostFrozenFrames) r.stuckAt += "; the game stayed frozen";
            std::fprintf(stderr, "hive-island: autoplay %s\n", r.stuckAt.c_str());
            code = Code(ExitCode::CheckFailed);
            break;
        }
    }
    if (r.adBreaksBeforeWorld1 < 0) r.adBreaksBeforeWorld1 = opened > 0 ? 0 : r.adBreaks;
    r.gameSeconds = engine::Time::time - start;
    noteWait(lastPurchase, r.gameSeconds);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    r.purchases = bot.purchases();
    r.interstitials = AdCalls("ShowInterstitial") - interstitials0;
    r.rewardedShown = AdCalls("ShowRewardedAd") - rewarded0;
    r.audioAds = AdCalls("ShowAd") - audio0;
    r.idleSeconds = bot.idleSeconds();
    r.rewardedTaken = bot.rewardedTaken();
    r.arenaStarted = bot.arenaStarted();
    if (options.echoLog || !record)
        std::fprintf(stderr,
                     "hive-island: autoplay (%s) played %.0f s of game time in %.1f s; %d of 7 worlds open\n",
                     style->name.c_str(), r.gameSeconds, r.wallSeconds, opened + 1);
    return code;
}

}  // namespace app
