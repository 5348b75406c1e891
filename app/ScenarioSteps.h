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

// A step handler returns an error message when the step fails (a check that does not hold, or
// a malformed step), nothing when it succeeds.
using StepHandler = std::function<std::optional<std::string>(const nlohmann::json& step, ScenarioContext&)>;

class ScenarioSteps {
public:
    // The handler runs for steps that have this key.
    static void Register(const std::string& key, StepHandler handler);
    static const StepHandler* Find(const std::string& key);
};

struct ScenarioStepRegistrar {
    ScenarioStepRegistrar(const char* key, StepHandler handler) { ScenarioSteps::Register(key, std::move(handler)); }
};

}  // namespace app
