// Runs a scenario file: timed input, waits, test aids and checks against the running game.
#pragma once

#include <string>

#include "app/ScenarioSteps.h"

namespace app {

struct ScenarioResult {
    bool passed = true;
    std::string message;  // for a failure: the step, the expected and the actual value
};

// Runs the steps of a parsed scenario; stops at the first failing step.
ScenarioResult RunScenario(const nlohmann::json& scenario, const std::string& file, ScenarioContext& context);

}  // namespace app
