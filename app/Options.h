// Parsed command-line options of hive-island.
#pragma once

#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string scene = "game";      // scene name under content/scenes
    float seconds = -1;              // headless: run this long (game seconds of frame time)
    std::string scenario;            // headless: scenario file
    std::string prefs;               // preference store path; empty: the user's data folder
    unsigned seed = 1;
    std::string dumpState;           // file to write the state dump to; "-" is stdout
    std::string dumpObjects;         // comma-separated object paths included in the dump
    std::string screenshot;          // desktop: write a PNG of the last frame and exit
    int frames = 60;                 // desktop with --screenshot: frames rendered first
    int width = 1280, height = 720;  // window or screenshot size
    float frameTime = 1.0f / 60.0f;  // headless fixed frame time
    std::string contentDir;          // content folder; empty: the one beside the program
    std::string sdkKnobs;            // JSON file of knobs for the simulated outside SDKs
};

}  // namespace app
