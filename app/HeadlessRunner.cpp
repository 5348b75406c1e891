// Headless runs: fixed frame time, seeded random numbers, recording services.
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Scenario.h"
#include "app/ServicesSetup.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/StateDump.h"
#include "game/ui/UIManager.h"
#include "sdk/SdkRuntime.h"

namespace app {

using nlohmann::json;

namespace {

json StateOf(engine::World& world, const std::vector<std::string>& paths) {
    json state;
    state["frame"] = engine::Time::frameCount.value();
    state["time"] = engine::Time::time.value();
    json prefs = json::object();
    if (auto& store = world.services().prefs)
        for (auto& [key, value] : store->All()) prefs[key] = value;
    state["prefs"] = prefs;
    state["ledger"] = {{"coins", game::UIManager::moneyAmount.value()},
                       {"bees", game::UIManager::beeAmount.value()},
                       {"wood", game::UIManager::woodAmount.value()},
                       {"lotusLeaves", game::UIManager::lotusLeafAmount.value()}};
    json objects = json::object();
    for (const std::string& p : paths) {
        engine::GameObject* go = world.FindPath(p);
        objects[p] = go ? engine::DumpObject(*go) : json(nullptr);
    }
    state["objects"] = objects;
    return state;
}

std::vector<std::string> SplitPaths(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream s(list);
    for (std::string item; std::getline(s, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

bool WriteDump(const std::string& target, const json& state) {
    std::string text = state.dump(2) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return true;
    }
    std::ofstream out(target);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int RunHeadless(const Options& options) {
    json scenario;
    if (!options.scenario.empty()) {
        std::ifstream in(options.scenario);
        if (!in) {
            std::fprintf(stderr, "hive-island: cannot read scenario \"%s\"\n", options.scenario.c_str());
            return 2;
        }
        try {
            scenario = json::parse(in);
        } catch (const json::exception& e) {
            std::fprintf(stderr, "hive-island: %s: %s\n", options.scenario.c_str(), e.what());
            return 2;
        }
    }
    RuntimeServices services = MakeServices(options, /*echoLog=*/true);
    if (!services.ok) return 2;
    if (scenario.is_object() && scenario.contains("prefs") && scenario["prefs"].is_object())
        for (auto& [key, value] : scenario["prefs"].items())
            if (value.is_number_integer()) services.engine.prefs->SetInt(key, value.get<int>());

    engine::World world(services.engine);
    engine::Random::InitState(options.seed);
    engine::SceneLoader loader(world, services.contentDir);
    std::string scene = scenario.is_object() && scenario.contains("scene") && scenario["scene"].is_string()
                            ? scenario["scene"].get<std::string>()
                            : options.scene;
    sdk::SdkRuntime::SetCommandLineKnobs(options.sdkKnobs);
    if (!sdk::SdkRuntime::BeforeFirstScene()) {
        std::fprintf(stderr, "hive-island: cannot apply SDK knobs \"%s\"\n", options.sdkKnobs.c_str());
        return 2;
    }
    try {
        loader.LoadScene(scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "hive-island: scene refused: %s\n", e.what());
        return 2;
    }
    sdk::SdkRuntime::AfterFirstScene();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(options.frameTime);
            SwitchSceneIfAsked(world, loader, services);
        }
    };
    int code = 0;
    ScenarioContext context{world, *services.recorded, loader, options.frameTime, frames};
    if (!options.scenario.empty()) {
        ScenarioResult result = RunScenario(scenario, options.scenario, context);
        if (!result.passed) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
            code = 1;
        } else {
            std::fprintf(stderr, "%s: passed\n", options.scenario.c_str());
        }
    }
    if (options.seconds > 0) frames(static_cast<int>(std::ceil(options.seconds / options.frameTime - 1e-6)));
    if (!options.dumpState.empty()) {
        std::vector<std::string> paths = SplitPaths(options.dumpObjects);
        if (scenario.is_object() && scenario.contains("dump") && scenario["dump"].is_array())
            for (auto& p : scenario["dump"])
                if (p.is_string()) paths.push_back(p.get<std::string>());
        if (paths.empty())
            for (engine::GameObject* root : world.roots())
                if (root->name != "(templates)") paths.push_back(root->name);
        if (!WriteDump(options.dumpState, StateOf(world, paths))) {
            std::fprintf(stderr, "hive-island: cannot write \"%s\"\n", options.dumpState.c_str());
            return 2;
        }
    }
    return code;
}

}  // namespace app
