// The desktop front end: plays the game in a window, or renders frames offscreen for
// screenshots when asked or when there is no display.
#pragma once

#include <functional>
#include <string>

#include "app/Options.h"
#include "app/ServicesSetup.h"

namespace app {

// Runs the game in a window until it is closed. With --screenshot it renders options.frames
// frames at a fixed 1/60 s offscreen and writes the last as a PNG. With no display it says so
// in one line, runs a short demo offscreen on a scratch store (removed afterwards) and writes a
// screenshot it names. Returns the exit code (app/ExitCode.h): 0 success, 2 a missing or bad
// scene or settings file, 3 no store, window, renderer or screenshot could be made (the reason is
// printed).
int RunDesktop(const Options& options);

// Renders the world as it stands, with the advertisement overlay, offscreen at the options'
// size and writes options.screenshot: the picture of a scenario's final state. Returns the exit
// code: 0, or 3 when no window, renderer or file could be made (the reason is printed).
int ScreenshotWorld(engine::World& world, RuntimeServices& services, const Options& options);

// The scene a window to play in opens on when none is named; it hands over to the game scene.
inline constexpr const char* kSplashScene = "splash";

// The file the no-display demo writes, and how many frames it runs.
inline constexpr const char* kDemoScreenshot = "hive-island-demo.png";
inline constexpr int kDemoFrames = 300;

}  // namespace app
