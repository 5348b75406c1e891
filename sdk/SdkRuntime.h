// The engine start hooks of the SDK, its fresh start in a running world and its end; the app calls
// the hooks, a scenario's start step the fresh start. The runtime holds each world's SDK values
// and simulations and ends them in one order (threads, dispatcher, simulations, SDK values: see
// SdkRuntime.cpp), at a fresh start and when the world goes.
#pragma once

#include <string>

namespace sdk {

// What a run's time follows: its own frames (headless runs, screenshots, tests: each frame a fixed
// length), or the wall clock (a window to play in).
enum class RunClock { Frames, Wall };

class SdkRuntime {
public:
    // The current world's clock (Frames unless set). Part of how the run was started, so a fresh
    // start keeps it. The review prompt polls on it: in step with the frames, or on worker threads
    // that sleep on the wall clock.
    static void SetRunClock(RunClock clock);
    static RunClock runClock();
    // A knobs file for the simulated outside SDKs given on the command line (empty: none), for
    // the current world. It is part of how the run was started, so a fresh start keeps it.
    static void SetCommandLineKnobs(std::string file);
    // Once after the code has loaded, before the first scene: applies the packaged knobs of the
    // simulated outside SDKs (content/sdk/simulation.json), then the command-line knobs, then
    // runs the interstitial skip fix, so that every knob is in force before anything starts.
    // False when the command-line knobs file cannot be applied (the rest still runs).
    static bool BeforeFirstScene();
    // Once after the first scene's objects have been created: the bootstrap's start hook, then
    // the stage tracker's.
    static void AfterFirstScene();
    // The SDK in the current world as a new process finds it: the earlier run ends as a world's
    // does (its threads joined, its dispatcher with what it held, then every per-run value of the
    // simulated outside SDKs and of the SDK: knobs, records, pending work, formats, settings,
    // keys, events), and the next use of each starts afresh. A new world needs none of this.
    static void StartFresh();
};

}  // namespace sdk
