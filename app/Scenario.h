// Runs a scenario file: timed input, waits, test aids and checks against the running game.
#pragma once

#include <optional>
#include <string>

#include "app/ScenarioSteps.h"

namespace app {

struct ScenarioResult {
    bool passed = true;
    bool refused = false;  // malformed: refused whole, no step ran
    std::string message;   // for a failure: the step, the expected and the actual value
};

// Checks a parsed scenario whole, every step's fields included, without running anything: a
// message naming the file, the step and the field when it is malformed, nothing when sound.
std::optional<std::string> CheckScenario(const nlohmann::json& scenario, const std::string& file,
                                         float frameTime);

// Checks the scenario whole, then runs its steps; stops at the first failing step.
ScenarioResult RunScenario(const nlohmann::json& scenario, const std::string& file, ScenarioContext& context);

}  // namespace app
