// Scenario steps by key: the built-in ones and those other modules register (e.g. the SDK's).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/World.h"
#include "engine/scene/SceneLoader.h"
#include "platform/headless/HeadlessServices.h"

namespace app {

// What a step can act on: the world, its recording services and the frame clock.
struct ScenarioContext {
    engine::World& world;
    platform::HeadlessServices& recorded;
    engine::SceneLoader& loader;
    float frameTime;
    std::function<void(int)> frames;  // runs n frames
};

// A step check looks at a step's fields before any step runs, without the world: it returns a
// message when the step is malformed (a field missing, of the wrong type or out of range),
// nothing when it is sound. frameTime is the run's, for durations counted in frames.
using StepCheck = std::function<std::optional<std::string>(const nlohmann::json& step, float frameTime)>;
// A step handler runs a step its check passed; it returns an error message when the step fails
// (a check that does not hold, an object that is not there), nothing when it succeeds.
using StepHandler = std::function<std::optional<std::string>(const nlohmann::json& step, ScenarioContext&)>;

struct StepKind {
    StepCheck check;
    StepHandler run;
};

class ScenarioSteps {
public:
    // Steps that have this key are checked by check and run by handler.
    static void Register(const std::string& key, StepCheck check, StepHandler handler);
    static const StepKind* Find(const std::string& key);
};

struct ScenarioStepRegistrar {
    ScenarioStepRegistrar(const char* key, StepCheck check, StepHandler handler) {
        ScenarioSteps::Register(key, std::move(check), std::move(handler));
    }
};

}  // namespace app
