// The simulated ad SDKs made ready at once for the overlay's tests: no start or load latency.
#pragma once

#include <string>

#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"

namespace app_test {

// Starts the mediation SDK, whose full-screen ads stay up until their close button is pressed
// and show it after adDuration seconds, and loads an interstitial: true once it is ready.
template <class World>
bool ReadyInterstitial(World& w, const std::string& unit, float adDuration = 2) {
    auto& mediation = sdk::services::MediationSdk::Get();
    auto knobs = mediation.knobs();
    knobs.initLatency = knobs.loadLatency = 0;
    knobs.userControlled = true;
    knobs.adDuration = adDuration;
    mediation.SetKnobs(knobs);
    mediation.SetSdkKey("test-key");
    mediation.InitializeSdk();
    w.Frames(2);
    mediation.LoadInterstitial(unit);
    w.Frames(2);
    return mediation.IsInterstitialReady(unit);
}

// Starts the audio ad SDK, whose spots play adDuration seconds and load at once.
template <class World>
sdk::services::AudioAdSdk& StartedAudioAds(World& w, float adDuration) {
    auto& audio = sdk::services::AudioAdSdk::Get();
    auto knobs = audio.knobs();
    knobs.initLatency = knobs.loadLatency = 0;
    knobs.adDuration = adDuration;
    audio.SetKnobs(knobs);
    audio.Initialize("key", "");
    w.Frames(2);
    return audio;
}

}  // namespace app_test
