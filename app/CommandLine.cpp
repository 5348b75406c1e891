// Command-line parsing and dispatch to the headless runner or the desktop front end.
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Options.h"

#ifdef HIVE_HAS_DESKTOP
#include "app/desktop/DesktopApp.h"
#include "engine/Input.h"
#include "game/ui/UIManager.h"
#endif

namespace app {

namespace {

const char* kUsage =
    "Usage: hive-island [options]\n"
    "\n"
    "Plays Hive Island in a window, or runs it headless for tests and simulation.\n"
    "\n"
    "  --headless            run without a window (fixed frame time, recording services)\n"
    "  --scene NAME          scene to load from content/scenes (default: game)\n"
    "  --seconds N           headless: run N seconds of frames, then stop\n"
    "  --scenario FILE       headless: run a scenario file (see docs/scenarios.md); exit 1 on a failed check\n"
    "  --prefs PATH          preference store file (default: $XDG_DATA_HOME/hive-island/prefs.sqlite3)\n"
    "  --seed N              seed of the random numbers (default: 1)\n"
    "  --dump-state FILE     write the state (preferences, chosen objects) as JSON; '-' is stdout\n"
    "  --dump-objects LIST   comma-separated object paths for the dump (default: every root)\n"
    "  --frame-time S        headless: seconds per frame (default: 1/60)\n"
    "  --content DIR         content folder (default: content/ by the program, or ../share/hive-island)\n"
    "  --sdk-knobs FILE      knobs of the simulated ad, attribution and social SDKs (docs/sdk.md)\n"
    "  --screenshot FILE     render, write a PNG of the last frame and exit (works with no display)\n"
    "  --frames N            with --screenshot: frames to render first (default: 60)\n"
    "  --size WxH            window or screenshot size in pixels (default: 1280x720)\n"
    "  --help                show this text\n"
    "  --version             show the version\n"
    "\n"
    "Exit codes: 0 success, 1 a scenario check failed, 2 a bad option, scene or scenario file.\n";

bool ParseFloat(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s;
}

bool ParseInt(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0' && end != s;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        bool ok = true;
        long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("hive-island %s\n", HIVE_VERSION);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            ok = value(v) && (o.scene = v, true);
        } else if (a == "--seconds") {
            ok = value(v) && ParseFloat(v, o.seconds) && o.seconds >= 0;
        } else if (a == "--scenario") {
            ok = value(v) && (o.scenario = v, true);
        } else if (a == "--prefs") {
            ok = value(v) && (o.prefs = v, true);
        } else if (a == "--seed") {
            ok = value(v) && ParseInt(v, n) && n >= 0 && (o.seed = static_cast<unsigned>(n), true);
        } else if (a == "--dump-state") {
            ok = value(v) && (o.dumpState = v, true);
        } else if (a == "--dump-objects") {
            ok = value(v) && (o.dumpObjects = v, true);
        } else if (a == "--frame-time") {
            ok = value(v) && ParseFloat(v, o.frameTime) && o.frameTime > 0 && o.frameTime <= 1;
        } else if (a == "--content") {
            ok = value(v) && (o.contentDir = v, true);
        } else if (a == "--sdk-knobs") {
            ok = value(v) && (o.sdkKnobs = v, true);
        } else if (a == "--screenshot") {
            ok = value(v) && (o.screenshot = v, true);
        } else if (a == "--frames") {
            ok = value(v) && ParseInt(v, n) && n > 0 && (o.frames = static_cast<int>(n), true);
        } else if (a == "--size") {
            int w = 0, h = 0;
            ok = value(v) && std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
            if (ok) o.width = w, o.height = h;
        } else {
            std::fprintf(stderr, "hive-island: unknown option \"%s\" (see --help)\n", a.c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "hive-island: option %s needs a valid value (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (o.headless) return RunHeadless(o);
#ifdef HIVE_HAS_DESKTOP
    // Esc opens the settings panel, or closes it when it is open. Not while the bee is being
    // steered: the joystick would miss the release and keep the bee walking after the panel.
    SetEscapeHandler([] {
        game::UIManager* ui = game::UIManager::instance;
        if (!ui || engine::Input::GetMouseButton(0)) return;
        if (ui->settingsPanel && ui->settingsPanel->activeSelf())
            ui->OnClickClose();
        else if (!game::UIManager::panelActive)
            ui->OnClickSettings();
    });
    return RunDesktop(o);
#else
    std::fprintf(stderr, "hive-island: this build has no window front end; use --headless\n");
    return 2;
#endif
}

}  // namespace app
