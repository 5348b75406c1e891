// The engine start hooks of the SDK and the reset to a fresh process; the app calls the hooks,
// tests and scenario runs call the reset.
#pragma once

namespace sdk {

class SdkRuntime {
public:
    // Once after the code has loaded, before the first scene: applies the packaged knobs of the
    // simulated outside SDKs (content/sdk/simulation.json) and runs the interstitial skip fix.
    static void BeforeFirstScene();
    // Once after the first scene's objects have been created: the bootstrap's start hook, then
    // the stage tracker's.
    static void AfterFirstScene();
    // Every static state of the SDK and of the simulated outside SDKs back to a fresh process:
    // settings and keys unloaded, formats dropped, events and records cleared.
    static void ResetProcessState();
};

}  // namespace sdk
