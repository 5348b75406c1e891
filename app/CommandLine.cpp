// Command-line parsing and dispatch to the headless runner or the desktop front end.
#include "app/CommandLine.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/BalanceReport.h"
#include "app/ExitCode.h"
#include "app/FrameCount.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ParallelRuns.h"
#include "app/autoplay/AutoPlayer.h"

#ifdef HIVE_HAS_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif

namespace app {

namespace {

const char* kUsage =
    "Usage: hive-island [options]\n"
    "\n"
    "Plays Hive Island in a window, or runs it headless for tests and simulation.\n"
    "\n"
    "  --headless            run without a window (fixed frame time, recording services)\n"
    "  --scene NAME          scene to load from content/scenes (default: game; a window to play in\n"
    "                        opens on the splash screen, which hands over to the game; SdkTest is\n"
    "                        the SDK test panel)\n"
    "  --seconds N           run N seconds of frames, then stop\n"
    "  --scenario FILE       run a scenario file (see docs/scenarios.md); exit 1 on a failed check\n"
    "  --prefs PATH          preference store file (default: $XDG_DATA_HOME/hive-island/prefs.sqlite3)\n"
    "  --seed N              seed of the random numbers (default: 1)\n"
    "  --dump-state FILE     write the state (preferences, chosen objects) as JSON; '-' is stdout\n"
    "  --dump-objects LIST   comma-separated object paths for the dump (default: every root)\n"
    "  --frame-time S        seconds per frame of a run (default: 1/60)\n"
    "  --content DIR         content folder (default: content/ by the program, or ../share/hive-island)\n"
    "  --runs N              headless: run N games at once, each on its own thread (needs --prefs);\n"
    "                        with N > 1, run k uses seed S+k, the store PATH.k and the dump FILE.k\n"
    "  --sdk-knobs FILE      knobs of the simulated ad, attribution and social SDKs (docs/sdk.md)\n"
    "  --screenshot FILE     render, write a PNG of the last frame and exit (works with no display)\n"
    "  --frames N            with --screenshot: frames to render first (default: 60)\n"
    "  --size WxH            window or screenshot size in pixels (default: 1280x720)\n"
    "  --autoplay            the player bot plays, through the player's input only\n"
    "  --style S             the bot's style: careful, hasty or no-ads (default: careful)\n"
    "  --until world:N|minutes:N  the bot stops once world N is open, or after N minutes of game time\n"
    "  --balance-report FILE.html  play --players N bots per style and write the balance report\n"
    "                        (FILE.html and FILE.json); --styles LIST (default: careful,hasty,no-ads),\n"
    "                        --until world:N (default: world:6), --shard K/M plays the K-th of M slices,\n"
    "                        --threads N players at once (default: one per core)\n"
    "  --merge-reports OUT.html SHARD.json...  joins shard reports into one\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "What combines:\n"
    "  --headless [--scenario FILE] [--seconds N] [--frame-time S] [--dump-state FILE [--dump-objects "
    "LIST]]\n"
    "      a run without a window: the scenario's steps, then N seconds, then the state dump\n"
    "  --headless --runs N --prefs PATH [the options of a run without a window]\n"
    "      N such runs at once in one process; with N > 1, run k with seed S+k, store PATH.k, dump FILE.k\n"
    "  --scenario FILE --screenshot PNG [--size WxH] [--seconds N] [--frame-time S] [--dump-state ...]\n"
    "      the same run, then a picture of its final state\n"
    "  --screenshot PNG [--frames N] [--size WxH]\n"
    "      N frames rendered offscreen, then a picture of the last\n"
    "  (none of these) [--size WxH]\n"
    "      play in a window\n"
    "  --headless --autoplay [--style S] [--until world:N | --until minutes:N]\n"
    "      the bot plays from the store's state; stuck for 5 minutes of game time: it says where, exit 1\n"
    "  --scene, --prefs, --seed, --content and --sdk-knobs go with any of them; any other mix is\n"
    "  refused (exit 2) with a message saying why.\n"
    "\n";

// Decimal only: "0x10" or "inf" is no number of seconds.
bool ParseNumber(const char* s, double& out) {
    const char* end = s + std::strlen(s);
    auto [at, ec] = std::from_chars(s, end, out, std::chars_format::general);
    // The whole text must be used up: "5s" stops at the s and "0x10" at the x, so at is not end.
    // An empty string fails as well, and isfinite catches "inf" and "nan", which from_chars itself
    // accepts.
    return ec == std::errc() && at == end && at != s && std::isfinite(out);
}

// Both bounds are included. Trailing characters, an empty string and a number too large for long
// long are refused. out may already hold an out-of-range number when this returns false, so a
// caller may use it on success alone.
bool ParseInteger(const char* s, long long min, long long max, long long& out) {
    const char* end = s + std::strlen(s);
    auto [at, ec] = std::from_chars(s, end, out, 10);
    return ec == std::errc() && at == end && at != s && out >= min && out <= max;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is no whole integer. width and height are written once both halves hold, so a refused size
// leaves them as they were.
bool ParseSize(const char* s, int& width, int& height) {
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    std::string w(s, x);
    long long a = 0, b = 0;
    if (!ParseInteger(w.c_str(), 64, 8192, a) || !ParseInteger(x + 1, 64, 8192, b)) return false;
    width = static_cast<int>(a);
    height = static_cast<int>(b);
    return true;
}

// "world:N" or "minutes:N".
bool ParseUntil(const char* s, Options& o) {
    const std::string text = s;
    long long n = 0;
    double d = 0;
    if (text.starts_with("world:") && ParseInteger(s + 6, 1, 6, n)) {
        o.untilWorld = static_cast<int>(n);
        return true;
    }
    if (text.starts_with("minutes:") && ParseNumber(s + 8, d) && d > 0 && d <= 1e6) {
        o.untilMinutes = static_cast<float>(d);
        return true;
    }
    return false;
}

bool ParseStyles(const char* s, std::vector<std::string>& out) {
    out.clear();
    std::string item;
    for (const char* c = s;; ++c) {
        if (*c == ',' || *c == 0) {
            if (!FindPlayStyle(item) || std::find(out.begin(), out.end(), item) != out.end()) return false;
            out.push_back(item);
            item.clear();
            if (*c == 0) break;
        } else {
            item += *c;
        }
    }
    return !out.empty();
}

bool ParseShard(const char* s, int& shard, int& shards) {
    const char* slash = std::strchr(s, '/');
    if (!slash) return false;
    std::string k(s, slash);
    long long a = 0, b = 0;
    if (!ParseInteger(k.c_str(), 1, 100000, a) || !ParseInteger(slash + 1, 1, 100000, b) || a > b)
        return false;
    shard = static_cast<int>(a), shards = static_cast<int>(b);
    return true;
}

// What a value of each option takes, for the message that refuses it.
struct OptionValue {
    const char* option;
    const char* takes;
};
const OptionValue kTakes[] = {
    {"--seconds", "seconds (a decimal number from 0)"},
    {"--seed", "an integer from 0 to 4294967295"},
    {"--frame-time", "seconds (a decimal number above 0, at most 1)"},
    {"--frames", "a count from 1 to 2147483647"},
    {"--size", "WxH, each from 64 to 8192 pixels"},
    {"--runs", "a count from 1 to 256"},
    {"--style", "careful, hasty or no-ads"},
    {"--players", "a count from 1 to 100000"},
    {"--styles", "a comma-separated list of careful, hasty and no-ads"},
    {"--shard", "K/M with 1 <= K <= M"},
    {"--threads", "a count from 1 to 1024"},
    {"--until", "world:N (N from 1 to 6) or minutes:N (N a decimal number above 0)"},
};

const char* Takes(const std::string& option) {
    for (const OptionValue& t : kTakes)
        if (option == t.option) return t.takes;
    return "a value";
}

// Hands back the exit code for bad input, so a caller can report and leave in one return
// statement.
int BadOption(const std::string& message) {
    std::fprintf(stderr, "hive-island: %s (see --help)\n", message.c_str());
    return Code(ExitCode::BadInput);
}

// Options given together that mean nothing, each with why.
std::optional<std::string> Refused(const Options& o, const std::set<std::string>& given) {
    auto has = [&](const char* option) { return given.count(option) > 0; };
    const bool scenarioShot = has("--scenario") && has("--screenshot");
    const bool run = has("--headless") || scenarioShot;  // the headless runner's loop
    struct Rule {
        bool applies;
        const char* why;
    };
    const Rule rules[] = {
        {has("--headless") && has("--screenshot"),
         "--screenshot renders a picture and --headless draws nothing; for a scenario's final state use "
         "--scenario with --screenshot, without --headless"},
        {has("--headless") && has("--size"),
         "--size sets the window or screenshot size; --headless has neither"},
        {has("--frames") && !has("--screenshot"),
         "--frames counts the frames rendered for --screenshot; it needs it"},
        {has("--frames") && has("--scenario"),
         "--frames does not combine with --scenario: the steps decide the frames"},
        {has("--scenario") && !run,
         "--scenario runs with --headless, or with --screenshot to picture its final state"},
        {has("--seconds") && !run,
         "--seconds runs frames without a window: it needs --headless (or --scenario with "
         "--screenshot)"},
        {has("--frame-time") && !run,
         "--frame-time sets the frames of a run without a window: it needs --headless "
         "(or --scenario with --screenshot)"},
        {has("--dump-state") && !run,
         "--dump-state writes the state at the end of a run without a window: it needs "
         "--headless (or --scenario with --screenshot)"},
        {has("--runs") && !has("--headless"), "--runs runs games without a window: it needs --headless"},
        {has("--runs") && !has("--prefs"),
         "--runs gives each game a store of its own beside the one --prefs names: it needs --prefs"},
        {has("--runs") && o.dumpState == "-",
         "--runs writes a state dump per game: give --dump-state a file, not '-'"},
        {(has("--players") || has("--styles") || has("--shard") || has("--threads")) &&
             !has("--balance-report"),
         "--players, --styles, --shard and --threads describe a balance report: they need --balance-report"},
        {has("--balance-report") && (has("--autoplay") || has("--headless") || has("--scenario")),
         "--balance-report runs its own headless players; it takes no --headless, --autoplay or --scenario"},
        {(has("--style") || has("--until")) && !has("--autoplay") &&
             !(has("--until") && has("--balance-report")),
         "--style and --until choose how the bot plays and when it stops: they need --autoplay"},
        {has("--autoplay") && has("--scenario"),
         "--autoplay plays on its own; it does not combine with --scenario"},
        {has("--dump-objects") && !has("--dump-state"),
         "--dump-objects chooses what --dump-state writes; it needs it"},
    };
    for (const Rule& r : rules)
        if (r.applies) return std::string(r.why);
    if (has("--seconds") && !FramesFor(o.seconds, o.frameTime)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "--seconds %g needs more frames than a 32-bit count holds; at a frame time of %g s it "
                      "takes at most %.0f",
                      o.seconds, o.frameTime, std::floor(INT_MAX * static_cast<double>(o.frameTime)));
        return std::string(text);
    }
    return std::nullopt;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    Options o;
    BalanceSettings balance;
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        bool ok = true;
        long long n = 0;
        double d = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kExitCodeTable, stdout);
            return Code(ExitCode::Success);
        } else if (a == "--version") {
            std::printf("hive-island %s\n", HIVE_VERSION);
            return Code(ExitCode::Success);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            ok = value(v) && (o.scene = v, o.sceneGiven = true);
        } else if (a == "--seconds") {
            ok = value(v) && ParseNumber(v, d) && d >= 0 && d <= FLT_MAX &&
                 (o.seconds = static_cast<float>(d), true);
        } else if (a == "--scenario") {
            ok = value(v) && (o.scenario = v, true);
        } else if (a == "--prefs") {
            ok = value(v) && (o.prefs = v, true);
        } else if (a == "--seed") {
            ok = value(v) && ParseInteger(v, 0, UINT32_MAX, n) && (o.seed = static_cast<unsigned>(n), true);
        } else if (a == "--dump-state") {
            ok = value(v) && (o.dumpState = v, true);
        } else if (a == "--dump-objects") {
            ok = value(v) && (o.dumpObjects = v, true);
        } else if (a == "--frame-time") {
            ok = value(v) && ParseNumber(v, d) && d > 0 && d <= 1 &&
                 (o.frameTime = static_cast<float>(d), true);
        } else if (a == "--content") {
            ok = value(v) && (o.contentDir = v, true);
        } else if (a == "--sdk-knobs") {
            ok = value(v) && (o.sdkKnobs = v, true);
        } else if (a == "--screenshot") {
            ok = value(v) && (o.screenshot = v, true);
        } else if (a == "--frames") {
            ok = value(v) && ParseInteger(v, 1, INT_MAX, n) && (o.frames = static_cast<int>(n), true);
        } else if (a == "--runs") {
            ok = value(v) && ParseInteger(v, 1, 256, n) && (o.runs = static_cast<int>(n), true);
        } else if (a == "--balance-report") {
            ok = value(v) && (balance.html = v, true);
        } else if (a == "--players") {
            ok = value(v) && ParseInteger(v, 1, 100000, n) && (balance.players = static_cast<int>(n), true);
        } else if (a == "--styles") {
            ok = value(v) && ParseStyles(v, balance.styles);
        } else if (a == "--threads") {
            ok = value(v) && ParseInteger(v, 1, 1024, n) && (balance.threads = static_cast<int>(n), true);
        } else if (a == "--shard") {
            ok = value(v) && ParseShard(v, balance.shard, balance.shards);
        } else if (a == "--merge-reports") {
            if (i + 2 >= argc) return BadOption("--merge-reports takes OUT.html and at least one SHARD.json");
            std::vector<std::string> files(argv + i + 2, argv + argc);
            return MergeReports(argv[i + 1], files);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--style") {
            ok = value(v) && FindPlayStyle(v) && (o.style = v, true);
        } else if (a == "--until") {
            ok = value(v) && ParseUntil(v, o);
        } else if (a == "--size") {
            ok = value(v) && ParseSize(v, o.width, o.height);
        } else {
            return BadOption("unknown option \"" + a + "\"");
        }
        if (!ok) {
            if (!v) return BadOption("option " + a + " needs a value: " + Takes(a));
            return BadOption("option " + a + " takes " + Takes(a) + ", not \"" + v + "\"");
        }
        given.insert(a);
    }
    if (std::optional<std::string> why = Refused(o, given)) return BadOption(*why);
    if (!balance.html.empty()) {
        if (o.untilWorld > 0) balance.untilWorld = o.untilWorld;
        return RunBalanceReport(o, balance);
    }
    if (o.headless) return o.runs > 1 ? RunHeadlessInParallel(o) : RunHeadless(o);
#ifdef HIVE_HAS_DESKTOP
    if (!o.scenario.empty())
        return RunHeadless(o, [&](engine::World& world, RuntimeServices& services) {
            return ScreenshotWorld(world, services, o);
        });
    return RunDesktop(o);
#else
    std::fprintf(stderr, "hive-island: this build has no window front end; use --headless\n");
    return Code(ExitCode::BadInput);
#endif
}

}  // namespace app
