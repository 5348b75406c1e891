// Scenario steps that drive the publisher SDK: start it, set the simulated outside SDKs' knobs,
// wait for its stages, show advertisements as the player would, and check what it did.
#include <functional>
#include <optional>
#include <string>

#include "app/FrameCount.h"
#include "app/ScenarioSteps.h"
#include "app/StepFields.h"
#include "engine/Time.h"
#include "engine/WorldLocal.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/Review.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/SdkRuntime.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/services/SimulatedServices.h"
#include "sdk/services/StoreReviewService.h"

namespace app {

namespace {

using nlohmann::json;
using Failure = std::optional<std::string>;

// What the SDK did in this world's run.
struct SdkRun {
    // Set by the handler that Start adds to OnInitialized, and read by the "formatsCreated"
    // condition.
    bool formatsCreated = false;
    int rewards = 0;
};
// Start replaces this record, so rewards are counted from the latest sdkStart.
engine::WorldLocal<SdkRun> run;
constexpr double kDefaultTimeout = 60;  // seconds a wait-for step waits unless told

// The result of a show step, checked when the step says what it expects.
Failure ShowResult(const json& step, const char* what, bool shown) {
    // Without "expect" the step succeeds even when the advertisement was not shown.
    if (!step.contains("expect")) return std::nullopt;
    return Expect(what, step["expect"], shown);
}

std::optional<std::function<bool()>> Condition(const std::string& name) {
    if (name == "initialized") return [] { return sdk::TideWell::isInitialized(); };
    if (name == "formatsCreated") return [] { return run->formatsCreated; };
    if (name == "interstitialReady")
        return [] { return sdk::AdsManager::interstitial() && sdk::AdsManager::interstitial()->IsReady(); };
    if (name == "rewardedReady")
        return [] { return sdk::AdsManager::rewarded() && sdk::AdsManager::rewarded()->IsReady(); };
    if (name == "fullscreenClosed")
        return [] { return !sdk::services::MediationSdk::Get().Fullscreen().showing; };
    if (name == "playOnReady")
        return [] { return sdk::AdsManager::playOn() && sdk::services::AudioAdSdk::Get().IsInitialized(); };
    if (name == "reviewFinished") return [] { return !sdk::Review::isWorking(); };
    return std::nullopt;
}

// Starts the SDK as a fresh process would: the start hooks before and after the first scene.
Failure Start(const json&, ScenarioContext&) {
    sdk::SdkRuntime::StartFresh();
    run = SdkRun{};
    // Added after the record is reset and before the start hooks run: an event raised inside a
    // hook is still caught, and the reset cannot wipe the flag it sets.
    sdk::AdsManager::OnInitialized.Add([] { run->formatsCreated = true; });
    sdk::SdkRuntime::BeforeFirstScene();
    sdk::SdkRuntime::AfterFirstScene();
    return std::nullopt;
}

Failure Knobs(const json& step, ScenarioContext&) {
    // ApplyJson takes text, so the parsed object is written back to a string.
    if (!sdk::services::SimulatedServices::ApplyJson(step["sdkKnobs"].dump(), "scenario step"))
        return std::string("the knobs are not an object");
    return std::nullopt;
}

Failure WaitFor(const json& step, ScenarioContext& c) {
    std::string name = step["sdkWaitFor"].get<std::string>();
    auto condition = Condition(name);
    double timeout = step.contains("timeout") ? step["timeout"].get<double>() : kDefaultTimeout;
    // The timeout becomes a number of frames, so it measures game frames and not wall-clock time.
    // At a frame time of 0.02 the default 60 seconds is about 3000 frames.
    int limit = *FramesFor(timeout, c.frameTime);
    // The condition is tested before each frame, so one that already holds runs no frames.
    for (int i = 0; i < limit && !(*condition)(); ++i) c.frames(1);
    // Tested once more because the last permitted frame may have met the condition: with a limit
    // of 2, the tests fall before frame 1, before frame 2 and after frame 2.
    if (!(*condition)()) return "\"" + name + "\" did not happen within " + json(timeout).dump() + " seconds";
    return std::nullopt;
}

Failure ShowInterstitial(const json& step, ScenarioContext&) {
    return ShowResult(step, "ShowInterstitial", sdk::AdsManager::ShowInterstitial());
}

Failure ShowRewarded(const json& step, ScenarioContext&) {
    // Rewards are counted in the callback, not from the return value, so a shown advertisement
    // adds nothing until the callback is called.
    return ShowResult(step, "ShowRewarded", sdk::AdsManager::ShowRewarded([] { ++run->rewards; }));
}

Failure ShowPlayOn(const json& step, ScenarioContext&) {
    return ShowResult(step, "ShowPlayOn", sdk::AdsManager::ShowPlayOn());
}

// The audio-ad revenue records sent to the attribution SDK, in dollars.
json AudioRevenues() {
    // The result keeps the recorded order and skips other platforms. A check therefore expects an
    // array: [0.02] for a single record, [] for none.
    json out = json::array();
    for (const auto& r : sdk::services::AttributionSdk::Revenues())
        if (r.adPlatform == "PlayOn") out.push_back(r.revenue);
    return out;
}

Failure RequestReview(const json&, ScenarioContext&) {
    sdk::Review::RequestReview();
    return std::nullopt;
}

Failure Banner(const json& step, ScenarioContext&) {
    // The else branch can only mean "hide", as CheckBanner accepts no third value.
    if (step["sdkBanner"] == "show")
        sdk::AdsManager::ShowBanner();
    else
        sdk::AdsManager::HideBanner();
    return std::nullopt;
}

Failure Close(const json&, ScenarioContext&) {
    sdk::services::MediationSdk::Get().UserClose();
    return std::nullopt;
}

Failure ClearStage(const json& step, ScenarioContext&) {
    sdk::EventTracker::ClearStage(step["sdkClearStage"].get<int>(), step.contains("stageName")
                                                                        ? step["stageName"].get<std::string>()
                                                                        : "Stage");
    return std::nullopt;
}

Failure SdkCheck(const json& step, ScenarioContext&) {
    const json& check = step["sdkCheck"];
    auto& max = sdk::services::MediationSdk::Get();
    if (check.contains("rewards")) return Expect("rewards paid", check["rewards"], run->rewards);
    if (check.contains("rewardsReported"))
        return Expect("rewards the network reported", check["rewardsReported"], max.rewardsReported());
    if (check.contains("rewardPending"))
        return Expect("reward pending", check["rewardPending"],
                      sdk::AdsManager::rewarded() && sdk::AdsManager::rewarded()->hasPendingReward());
    if (check.contains("initialized"))
        return Expect("SDK initialized", check["initialized"], sdk::TideWell::isInitialized());
    if (check.contains("fullscreen"))
        return Expect("full-screen ad showing", check["fullscreen"], max.Fullscreen().showing);
    if (check.contains("bannerDisplayed"))
        return Expect("banner displayed", check["bannerDisplayed"],
                      sdk::AdsManager::banner() && sdk::AdsManager::banner()->IsDisplayed());
    if (check.contains("attributionEvents"))
        return Expect("attribution events", check["attributionEvents"],
                      sdk::services::AttributionSdk::Events());
    auto& audio = sdk::services::AudioAdSdk::Get();
    if (check.contains("audioSpots"))
        return Expect("audio spots shown", check["audioSpots"], audio.calls().Count("ShowAd"));
    if (check.contains("audioPlaying"))
        return Expect("audio spot playing", check["audioPlaying"], audio.Playing() != nullptr);
    if (check.contains("audioRevenue"))
        return Expect("audio-ad revenue", check["audioRevenue"], AudioRevenues());
    if (check.contains("reviewWorking"))
        return Expect("review working", check["reviewWorking"], sdk::Review::isWorking());
    if (check.contains("reviewDialogs"))
        return Expect("review dialogs launched", check["reviewDialogs"],
                      sdk::services::StoreReviewService::Get().dialogsShown());
    std::string name = check["mediationCalls"].get<std::string>();
    return Expect("mediation calls " + name, check["count"], max.calls().Count(name));
}

// ---- Checks of the steps' fields ----

Failure NoFields(const json&, float) { return std::nullopt; }
Failure CheckKnobs(const json& s, float ft) { return StepFields(s, ft).Object("sdkKnobs").failure(); }
Failure CheckWaitFor(const json& s, float ft) {
    return StepFields(s, ft)
        .Choice("sdkWaitFor", {"initialized", "formatsCreated", "interstitialReady", "rewardedReady",
                               "fullscreenClosed", "playOnReady", "reviewFinished"})
        .Seconds("timeout", kOptional)
        .failure();
}
Failure CheckShow(const json& s, float ft) { return StepFields(s, ft).Flag("expect", kOptional).failure(); }
Failure CheckBanner(const json& s, float ft) {
    return StepFields(s, ft).Choice("sdkBanner", {"show", "hide"}).failure();
}
Failure CheckClearStage(const json& s, float ft) {
    return StepFields(s, ft).Integer("sdkClearStage").Text("stageName", kOptional).failure();
}
Failure CheckSdkCheck(const json& s, float ft) {
    StepFields step(s, ft);
    if (step.Object("sdkCheck").failure()) return step.failure();
    const json& check = s["sdkCheck"];
    for (const char* key : {"rewards", "rewardsReported", "rewardPending", "initialized", "fullscreen",
                            "bannerDisplayed", "attributionEvents", "audioSpots", "audioPlaying",
                            "audioRevenue", "reviewWorking", "reviewDialogs"})
        if (check.contains(key)) return std::nullopt;
    if (!check.contains("mediationCalls"))
        return std::string(
            "unknown SDK check: a check has \"rewards\", \"rewardsReported\", \"rewardPending\", "
            "\"initialized\", \"fullscreen\", \"bannerDisplayed\", \"attributionEvents\", \"audioSpots\", "
            "\"audioPlaying\", \"audioRevenue\", \"reviewWorking\", \"reviewDialogs\" or "
            "\"mediationCalls\"");
    return StepFields(check, ft, "sdkCheck.").Text("mediationCalls").Present("count").failure();
}

const ScenarioStepRegistrar sdkSteps[] = {
    {"sdkStart", NoFields, Start},
    {"sdkKnobs", CheckKnobs, Knobs},
    {"sdkWaitFor", CheckWaitFor, WaitFor},
    {"sdkShowInterstitial", CheckShow, ShowInterstitial},
    {"sdkShowRewarded", CheckShow, ShowRewarded},
    {"sdkShowPlayOn", CheckShow, ShowPlayOn},
    {"sdkBanner", CheckBanner, Banner},
    {"sdkClose", NoFields, Close},
    {"sdkRequestReview", NoFields, RequestReview},
    {"sdkClearStage", CheckClearStage, ClearStage},
    {"sdkCheck", CheckSdkCheck, SdkCheck},
};

}  // namespace

}  // namespace app
