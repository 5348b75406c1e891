// Knob files of the simulated outside SDKs.
#include "sdk/services/SimulatedServices.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/scene/JsonDocument.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/HeaderBiddingSdk.h"
#include "sdk/services/MediatedNetworkSdk.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/services/SocialSdk.h"
#include "sdk/services/StoreReviewService.h"

namespace sdk::services {

namespace {
// Applies simulation settings from JSON to the simulated SDKs. Packaged text and files both end in
// ApplyJson, which hands each named section to its SDK as a read, change and write-back of that
// SDK's knobs. Problems are logged as errors, not thrown.
void Report(const std::string& m) { engine::Log::Error(m); }

template <class Sdk>
void ApplySection(JsonReader& root, const char* name, Sdk& sdk) {
    if (auto r = root.Object(name)) {
        // Starts from the current knobs, so the section is read over the present values. Without a
        // section SetKnobs is not called, which also spares the mediation SDK a reseed.
        auto knobs = sdk.knobs();
        knobs.Read(*r);
        sdk.SetKnobs(knobs);
    }
}
}  // namespace

bool SimulatedServices::ApplyJson(const std::string& text, const std::string& source) {
    // The last argument turns parse exceptions off; bad text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Report(source + ": simulation settings must be a JSON object");
        return false;
    }
    JsonReader root(j, source, Report);
    ApplySection(root, "mediation", MediationSdk::Get());
    ApplySection(root, "headerBidding", HeaderBiddingSdk::Get());
    ApplySection(root, "social", SocialSdk::Get());
    ApplySection(root, "mediatedNetwork", MediatedNetworkSdk::Get());
    ApplySection(root, "audioAds", AudioAdSdk::Get());
    ApplySection(root, "storeReview", StoreReviewService::Get());
    // Runs after the sections have been asked for, and lets "$comment" pass.
    root.ReportUnknown({"$comment"});
    return true;
}

bool SimulatedServices::ApplyFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::JsonDocument::ReadFile(path, error);
    if (!text) {
        Report("Simulation settings file " + error);
        return false;
    }
    return ApplyJson(*text, path);
}

bool SimulatedServices::ApplyPackaged() {
    // Having no world or no resources counts as success, as does a missing resource below; only
    // rejected text returns false.
    if (!engine::World::HasCurrent() || !engine::World::Current().services().resources) return true;
    auto text = engine::World::Current().services().resources->Load("sdk", kResourcePath);
    return !text || ApplyJson(*text, std::string("sdk/") + kResourcePath);
}

}  // namespace sdk::services
