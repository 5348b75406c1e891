// One door to every simulated outside SDK: knobs from a settings file or JSON text.
#pragma once

#include <string>

namespace sdk::services {

class SimulatedServices {
public:
    // The knobs file among the packaged resources: content/sdk/simulation.json.
    static constexpr const char* kResourcePath = "simulation.json";

    // Applies the sections present ("mediation", "headerBidding", "social", "mediatedNetwork",
    // "audioAds", "storeReview")
    // on top of the current knobs; bad fields are reported through the engine log and skipped.
    // False when the text is not a JSON object.
    static bool ApplyJson(const std::string& text, const std::string& source);
    static bool ApplyFile(const std::string& path);
    // Applies the packaged knobs file when there is one; true when there is none or it applied.
    static bool ApplyPackaged();
};

}  // namespace sdk::services
