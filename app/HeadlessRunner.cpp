// Headless runs: fixed frame time, seeded random numbers, recording services.
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/Autoplay.h"
#include "app/ExitCode.h"
#include "app/FrameCount.h"
#include "app/Scenario.h"
#include "app/ServicesSetup.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/StateDump.h"
#include "game/ui/UIManager.h"
#include "sdk/SdkRuntime.h"

namespace app {

using nlohmann::json;

namespace {

// Length of the well-formed UTF-8 sequence at the start of s (the Unicode standard's table 3-7:
// no overlong forms, no surrogates, nothing past U+10FFFF), or 0.
size_t Utf8Sequence(std::string_view s) {
    auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    auto tail = [&](size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return byte(i) >= lo && byte(i) <= hi;
    };
    unsigned b = byte(0);
    if (s.empty()) return 0;
    if (b <= 0x7F) return 1;
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        bool second = b == 0xE0 ? tail(1, 0xA0) : b == 0xED ? tail(1, 0x80, 0x9F) : tail(1);
        return second && tail(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        bool second = b == 0xF0 ? tail(1, 0x90) : b == 0xF4 ? tail(1, 0x80, 0x8F) : tail(1);
        return second && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

// A stored key as the dump can write it: a key that is not UTF-8 keeps its well-formed parts, and
// each other byte is written as \xHH.
std::string Printable(const std::string& key) {
    std::string out;
    for (size_t i = 0; i < key.size();) {
        if (size_t n = Utf8Sequence(std::string_view(key).substr(i))) {
            out.append(key, i, n);
            i += n;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(key[i]));
            out += escaped;
            ++i;
        }
    }
    return out;
}

json StateOf(engine::World& world, const std::vector<std::string>& paths) {
    json state;
    state["frame"] = engine::Time::frameCount.value();
    state["time"] = engine::Time::time.value();
    json prefs = json::object();
    if (auto& store = world.services().prefs)
        for (auto& [key, value] : store->All()) prefs[Printable(key)] = value;
    state["prefs"] = prefs;
    // Values that read back above but that a failed write left out of the file.
    json unsaved = json::array();
    if (auto& store = world.services().prefs)
        for (const std::string& key : store->Unsaved()) unsaved.push_back(Printable(key));
    state["unsavedPrefs"] = unsaved;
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

// Empty items are dropped, so "A,,B" gives A and B, and an empty list gives no paths. Spaces are
// kept as part of a path.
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
    // A file that could not be opened leaves the stream failed, which turns into false here.
    return static_cast<bool>(out);
}

int Run(const Options& options, AutoplayRecord* record, const FinalFrame& finalFrame,
        std::shared_ptr<engine::SceneDocuments> documents) {
    json scenario;
    if (!options.scenario.empty()) {
        // Refused whole before anything runs or is written: no step, no preference, no scene.
        std::string error;
        std::optional<json> doc = engine::JsonDocument::Load(options.scenario, error);
        if (!doc) {
            std::fprintf(stderr, "hive-island: scenario refused: %s\n", error.c_str());
            return Code(ExitCode::BadInput);
        }
        scenario = *std::move(doc);
        if (auto malformed = CheckScenario(scenario, options.scenario, options.frameTime)) {
            std::fprintf(stderr, "hive-island: scenario refused: %s\n", malformed->c_str());
            return Code(ExitCode::BadInput);
        }
    }
    RuntimeServices services = MakeServices(options, options.echoLog);
    if (!services.ok) return Code(services.failure);
    if (scenario.contains("prefs"))
        for (auto& [key, value] : scenario["prefs"].items())
            services.engine.prefs->SetInt(key, value.get<int>());

    engine::World world(services.engine);
    engine::Random::InitState(options.seed);
    engine::Screen::width = options.width;
    engine::Screen::height = options.height;
    engine::SceneLoader loader(world, services.contentDir, std::move(documents));
    std::string scene = scenario.contains("scene") ? scenario["scene"].get<std::string>() : options.scene;
    sdk::SdkRuntime::SetCommandLineKnobs(options.sdkKnobs);
    if (!sdk::SdkRuntime::BeforeFirstScene()) {
        std::fprintf(stderr, "hive-island: cannot apply SDK knobs \"%s\"\n", options.sdkKnobs.c_str());
        return Code(ExitCode::BadInput);
    }
    try {
        loader.LoadScene(scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "hive-island: scene refused: %s\n", e.what());
        return Code(ExitCode::BadInput);
    }
    sdk::SdkRuntime::AfterFirstScene();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(options.frameTime);
            SwitchSceneIfAsked(world, loader, services);
        }
    };
    int code = Code(ExitCode::Success);
    ScenarioContext context{world, *services.recorded, loader, options.frameTime, frames};
    if (!options.scenario.empty()) {
        ScenarioResult result = RunScenario(scenario, options.scenario, context);
        if (!result.passed) {
            std::fprintf(stderr, "%s\n", result.message.c_str());
            code = Code(result.refused ? ExitCode::BadInput : ExitCode::CheckFailed);
        } else {
            std::fprintf(stderr, "%s: passed\n", options.scenario.c_str());
        }
    }
    if (options.seconds > 0)
        if (std::optional<int> n = FramesFor(options.seconds, options.frameTime)) frames(*n);
    if (options.autoplay)
        if (int played = PlayAutoplay(world, loader, services, options, record))
            code = std::max(code, played);
    if (finalFrame)
        if (int shot = finalFrame(world, services); shot != Code(ExitCode::Success)) code = shot;
    const int saving = FinishSaving(*services.engine.prefs);
    if (!options.dumpState.empty()) {
        std::vector<std::string> paths = SplitPaths(options.dumpObjects);
        if (scenario.contains("dump"))
            for (auto& p : scenario["dump"]) paths.push_back(p.get<std::string>());
        if (paths.empty())
            for (engine::GameObject* root : world.roots())
                if (root->name != "(templates)") paths.push_back(root->name);
        if (!WriteDump(options.dumpState, StateOf(world, paths))) {
            std::fprintf(stderr, "hive-island: cannot write \"%s\"\n", options.dumpState.c_str());
            return Code(ExitCode::OutputFailed);
        }
    }
    // Lost progress outweighs a failed check: the player's store is what the run cannot give back.
    return saving ? saving : code;
}

}  // namespace

int RunHeadless(const Options& options, const FinalFrame& finalFrame) {
    return Run(options, nullptr, finalFrame, nullptr);
}

int RunHeadless(const Options& options, AutoplayRecord* record, const FinalFrame& finalFrame) {
    return Run(options, record, finalFrame, nullptr);
}

int RunHeadless(const Options& options, std::shared_ptr<engine::SceneDocuments> documents) {
    return Run(options, nullptr, {}, std::move(documents));
}

}  // namespace app
