// Parsed command-line options of hive-island.
#pragma once

#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string scene = "game";  // scene name under content/scenes
    bool sceneGiven = false;     // --scene named it (the window otherwise opens on the splash)
    float seconds = -1;          // a run without a window: this long (seconds of frame time)
    std::string scenario;        // scenario file, run headless or before --screenshot
    std::string prefs;           // preference store path; empty: the user's data folder
    unsigned seed = 1;
    std::string dumpState;           // file to write the state dump to; "-" is stdout
    std::string dumpObjects;         // comma-separated object paths included in the dump
    std::string screenshot;          // write a PNG of the last frame (or a scenario's final state)
    int frames = 60;                 // desktop with --screenshot: frames rendered first
    int width = 1280, height = 720;  // window or screenshot size
    float frameTime = 1.0f / 60.0f;  // fixed frame time of a run without a window
    std::string contentDir;          // content folder; empty: the one beside the program
    int runs = 1;                    // headless: games run at once, one thread and world each
    bool echoLog = true;             // the run's log lines also go to stderr
    std::string sdkKnobs;            // JSON file of knobs for the simulated outside SDKs
    bool autoplay = false;           // the player bot plays (headless, or in the window)
    std::string style = "careful";   // the bot's style (app/autoplay/AutoPlayer.h)
    int untilWorld = -1;             // the bot stops once this world is open
    float untilMinutes = -1;         // ... or after this many minutes of game time
};

}  // namespace app
