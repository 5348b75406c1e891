// Scenario steps that drive the publisher SDK: start it, set the simulated outside SDKs' knobs,
// wait for its stages, show advertisements as the player would, and check what it did.
#include <functional>
#include <optional>
#include <string>

#include "app/ScenarioSteps.h"
#include "engine/Time.h"
#include "engine/WorldLocal.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Events/EventTracker.h"
#include "sdk/SdkRuntime.h"
#include "sdk/services/AttributionSdk.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/services/SimulatedServices.h"

namespace app {

namespace {

using nlohmann::json;
using Failure = std::optional<std::string>;

// What the SDK did in this world's run.
struct SdkRun {
    bool formatsCreated = false;
    int rewards = 0;
};
engine::WorldLocal<SdkRun> run;

Failure Malformed(const json& step, const std::string& why) {
    return "malformed step " + step.dump() + ": " + why;
}

Failure Expect(const std::string& what, const json& expected, const json& actual) {
    if (expected == actual) return std::nullopt;
    return what + ": expected " + expected.dump() + ", got " + actual.dump();
}

// The result of a show step, checked when the step says what it expects.
Failure ShowResult(const json& step, const char* what, bool shown) {
    if (!step.contains("expect")) return std::nullopt;
    if (!step["expect"].is_boolean()) return Malformed(step, "\"expect\" takes true or false");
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
    return std::nullopt;
}

// Starts the SDK as a fresh process would: the start hooks before and after the first scene.
Failure Start(const json&, ScenarioContext&) {
    sdk::SdkRuntime::ResetProcessState();
    run = SdkRun{};
    sdk::AdsManager::OnInitialized.Add([] { run->formatsCreated = true; });
    sdk::SdkRuntime::BeforeFirstScene();
    sdk::SdkRuntime::AfterFirstScene();
    return std::nullopt;
}

Failure Knobs(const json& step, ScenarioContext&) {
    if (!step["sdkKnobs"].is_object())
        return Malformed(step, "\"sdkKnobs\" takes {\"mediation\": {...}, ...}");
    if (!sdk::services::SimulatedServices::ApplyJson(step["sdkKnobs"].dump(), "scenario step"))
        return Malformed(step, "the knobs are not an object");
    return std::nullopt;
}

Failure WaitFor(const json& step, ScenarioContext& c) {
    std::string name = step["sdkWaitFor"].is_string() ? step["sdkWaitFor"].get<std::string>() : "";
    auto condition = Condition(name);
    if (!condition)
        return Malformed(step,
                         "\"sdkWaitFor\" is initialized, formatsCreated, interstitialReady, rewardedReady or "
                         "fullscreenClosed");
    double timeout = step.value("timeout", 60.0);
    int limit = static_cast<int>(timeout / c.frameTime + 0.5);
    for (int i = 0; i < limit && !(*condition)(); ++i) c.frames(1);
    if (!(*condition)()) return "\"" + name + "\" did not happen within " + json(timeout).dump() + " seconds";
    return std::nullopt;
}

Failure ShowInterstitial(const json& step, ScenarioContext&) {
    return ShowResult(step, "ShowInterstitial", sdk::AdsManager::ShowInterstitial());
}

Failure ShowRewarded(const json& step, ScenarioContext&) {
    return ShowResult(step, "ShowRewarded", sdk::AdsManager::ShowRewarded([] { ++run->rewards; }));
}

Failure Banner(const json& step, ScenarioContext&) {
    std::string what = step["sdkBanner"].is_string() ? step["sdkBanner"].get<std::string>() : "";
    if (what == "show")
        sdk::AdsManager::ShowBanner();
    else if (what == "hide")
        sdk::AdsManager::HideBanner();
    else
        return Malformed(step, "\"sdkBanner\" is \"show\" or \"hide\"");
    return std::nullopt;
}

Failure Close(const json&, ScenarioContext&) {
    sdk::services::MediationSdk::Get().UserClose();
    return std::nullopt;
}

Failure ClearStage(const json& step, ScenarioContext&) {
    if (!step["sdkClearStage"].is_number_integer())
        return Malformed(step, "\"sdkClearStage\" takes a stage number");
    sdk::EventTracker::ClearStage(step["sdkClearStage"].get<int>(),
                                  step.value("stageName", std::string("Stage")));
    return std::nullopt;
}

Failure Check(const json& step, ScenarioContext&) {
    const json& check = step["sdkCheck"];
    if (!check.is_object()) return Malformed(step, "\"sdkCheck\" takes an object");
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
    if (check.contains("mediationCalls")) {
        if (!check["mediationCalls"].is_string() || !check.contains("count"))
            return Malformed(step, "needs \"mediationCalls\": \"CallName\" and \"count\"");
        std::string name = check["mediationCalls"].get<std::string>();
        return Expect("mediation calls " + name, check["count"], max.calls().Count(name));
    }
    return Malformed(step, "unknown SDK check");
}

const ScenarioStepRegistrar sdkSteps[] = {
    {"sdkStart", Start},
    {"sdkKnobs", Knobs},
    {"sdkWaitFor", WaitFor},
    {"sdkShowInterstitial", ShowInterstitial},
    {"sdkShowRewarded", ShowRewarded},
    {"sdkBanner", Banner},
    {"sdkClose", Close},
    {"sdkClearStage", ClearStage},
    {"sdkCheck", Check},
};

}  // namespace

}  // namespace app
