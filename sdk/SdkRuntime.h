// The engine start hooks of the SDK and the reset to a fresh process; the app calls the hooks,
// tests and scenario runs call the reset.
#pragma once

#include <string>

namespace sdk {

class SdkRuntime {
public:
    // A knobs file for the simulated outside SDKs given on the command line (empty: none). It is
    // part of how the process was started, so ResetProcessState keeps it.
    static void SetCommandLineKnobs(std::string file);
    // Once after the code has loaded, before the first scene: applies the packaged knobs of the
    // simulated outside SDKs (content/sdk/simulation.json), then the command-line knobs, then
    // runs the interstitial skip fix, so that every knob is in force before anything starts.
    // False when the command-line knobs file cannot be applied (the rest still runs).
    static bool BeforeFirstScene();
    // Once after the first scene's objects have been created: the bootstrap's start hook, then
    // the stage tracker's.
    static void AfterFirstScene();
    // Every static state of the SDK and of the simulated outside SDKs back to a fresh process:
    // settings and keys unloaded, formats dropped, events and records cleared.
    static void ResetProcessState();
};

}  // namespace sdk
