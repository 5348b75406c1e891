// Scenario running and the built-in steps.
#include "app/Scenario.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/scene/StateDump.h"
#include "engine/ui/RectTransform.h"

namespace app {

using nlohmann::json;
using Failure = std::optional<std::string>;

namespace {

Failure Malformed(const json& step, const std::string& why) { return "malformed step " + step.dump() + ": " + why; }

bool ReadVec(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

std::optional<engine::Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, engine::Key> keys[] = {
        {"W", engine::Key::W},         {"A", engine::Key::A},         {"S", engine::Key::S},
        {"D", engine::Key::D},         {"Up", engine::Key::Up},       {"Down", engine::Key::Down},
        {"Left", engine::Key::Left},   {"Right", engine::Key::Right}, {"Escape", engine::Key::Escape},
        {"Space", engine::Key::Space}, {"F1", engine::Key::F1},       {"F11", engine::Key::F11}};
    for (auto& [n, k] : keys)
        if (name == n) return k;
    return std::nullopt;
}

// Equal as JSON, numbers within the tolerance (element-wise for arrays).
bool Matches(const json& expected, const json& actual, double tolerance) {
    if (expected.is_number() && actual.is_number())
        return std::fabs(expected.get<double>() - actual.get<double>()) <= tolerance + 1e-9;
    if (expected.is_array() && actual.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!Matches(expected[i], actual[i], tolerance)) return false;
        return true;
    }
    return expected == actual;
}

Failure Expect(const std::string& what, const json& expected, const json& actual, double tolerance = 0) {
    if (Matches(expected, actual, tolerance)) return std::nullopt;
    std::string tol = tolerance > 0 ? " (tolerance " + json(tolerance).dump() + ")" : "";
    return what + ": expected " + expected.dump() + tol + ", got " + actual.dump();
}

engine::GameObject* Object(ScenarioContext& c, const json& step, const char* key, std::string& error) {
    if (!step.contains(key) || !step[key].is_string()) {
        error = std::string("needs \"") + key + "\" with an object path";
        return nullptr;
    }
    std::string path = step[key].get<std::string>();
    engine::GameObject* go = c.world.FindPath(path);
    if (!go) error = "no object at \"" + path + "\"";
    return go;
}

Failure Wait(const json& step, ScenarioContext& c) {
    if (!step["wait"].is_number() || step["wait"].get<double>() < 0) return Malformed(step, "\"wait\" takes seconds");
    double seconds = step["wait"].get<double>();
    c.frames(static_cast<int>(std::ceil(seconds / c.frameTime - 1e-6)));
    return std::nullopt;
}

Failure Frames(const json& step, ScenarioContext& c) {
    if (!step["frames"].is_number_integer() || step["frames"].get<int>() < 0)
        return Malformed(step, "\"frames\" takes a count");
    c.frames(step["frames"].get<int>());
    return std::nullopt;
}

Failure Pointer(const json& step, ScenarioContext& c) {
    std::string action = step["pointer"].is_string() ? step["pointer"].get<std::string>() : "";
    auto& input = c.world.input();
    if (step.contains("at")) {
        float at[2];
        if (!ReadVec(step["at"], 2, at)) return Malformed(step, "\"at\" takes [x, y] pixels");
        input.pointer = {at[0], at[1]};
    }
    if (action == "down" || action == "move")
        input.pointerHeld = true;
    else if (action == "up")
        input.pointerHeld = false;
    else
        return Malformed(step, "\"pointer\" is \"down\", \"move\" or \"up\"");
    return std::nullopt;
}

Failure KeyStep(const json& step, ScenarioContext& c) {
    auto key = step["key"].is_string() ? KeyNamed(step["key"].get<std::string>()) : std::nullopt;
    if (!key) return Malformed(step, "unknown key");
    bool down = !step.contains("down") || (step["down"].is_boolean() && step["down"].get<bool>());
    c.world.input().keys[static_cast<size_t>(*key)] = down;
    return std::nullopt;
}

Failure Place(const json& step, ScenarioContext& c) {
    std::string error;
    engine::GameObject* go = Object(c, step, "place", error);
    if (!go) return Malformed(step, error);
    float p[3];
    if (!ReadVec(step["position"], 3, p)) return Malformed(step, "\"position\" takes [x, y, z]");
    go->transform().SetPosition({p[0], p[1], p[2]});
    return std::nullopt;
}

// Presses and releases the pointer on the centre of a widget, through the normal routing.
Failure Click(const json& step, ScenarioContext& c) {
    std::string error;
    engine::GameObject* go = Object(c, step, "click", error);
    if (!go) return Malformed(step, error);
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) return "object \"" + go->path() + "\" is not an interface widget";
    if (!go->activeInHierarchy()) return "widget \"" + go->path() + "\" is not active";
    engine::Vector2 at = rect->ScreenRect().center();
    auto& input = c.world.input();
    input.pointer = at;
    input.pointerHeld = true;
    c.frames(1);
    input.pointerHeld = false;
    c.frames(1);
    return std::nullopt;
}

Failure TimeScale(const json& step, ScenarioContext&) {
    if (!step["timeScale"].is_number() || step["timeScale"].get<double>() < 0)
        return Malformed(step, "\"timeScale\" takes a number >= 0");
    engine::Time::timeScale = step["timeScale"].get<float>();
    return std::nullopt;
}

Failure SetPrefs(const json& step, ScenarioContext&) {
    if (!step["setPrefs"].is_object()) return Malformed(step, "\"setPrefs\" takes {\"key\": integer}");
    for (auto& [key, value] : step["setPrefs"].items()) {
        if (!value.is_number_integer()) return Malformed(step, "preference values are integers");
        engine::PlayerPrefs::SetInt(key, value.get<int>());
    }
    return std::nullopt;
}

Failure SetDevicePrefs(const json& step, ScenarioContext& c) {
    if (!step["devicePrefs"].is_object()) return Malformed(step, "\"devicePrefs\" takes {\"key\": integer or string}");
    for (auto& [key, value] : step["devicePrefs"].items()) {
        if (value.is_number_integer())
            c.recorded.devicePrefs->SetInt(key, value.get<int>());
        else if (value.is_string())
            c.recorded.devicePrefs->SetString(key, value.get<std::string>());
        else
            return Malformed(step, "device preference values are integers or strings");
    }
    return std::nullopt;
}

Failure Check(const json& step, ScenarioContext& c) {
    const json& check = step["check"];
    if (!check.is_object()) return Malformed(step, "\"check\" takes an object");
    double tolerance = check.contains("tolerance") && check["tolerance"].is_number() ? check["tolerance"].get<double>() : 0;
    if (check.contains("pref")) {
        if (!check["pref"].is_string() || !check.contains("equals")) return Malformed(step, "needs \"pref\" and \"equals\"");
        std::string key = check["pref"].get<std::string>();
        json actual = engine::PlayerPrefs::HasKey(key) ? json(engine::PlayerPrefs::GetInt(key)) : json(nullptr);
        return Expect("preference \"" + key + "\"", check["equals"], actual);
    }
    if (check.contains("object")) {
        std::string error;
        engine::GameObject* go = Object(c, check, "object", error);
        std::string path = check["object"].is_string() ? check["object"].get<std::string>() : "";
        if (check.contains("exists")) return Expect("object \"" + path + "\" exists", check["exists"], go != nullptr);
        if (!go) return "object \"" + path + "\": " + error;
        if (check.contains("active"))
            return Expect("object \"" + path + "\" active", check["active"], go->activeInHierarchy());
        if (check.contains("position")) {
            engine::Vector3 p = go->transform().position();
            return Expect("object \"" + path + "\" position", check["position"], json::array({p.x, p.y, p.z}),
                          tolerance);
        }
        if (check.contains("field")) {
            if (!check["field"].is_string() || !check.contains("equals"))
                return Malformed(step, "needs \"field\": \"Type.field\" and \"equals\"");
            std::string field = check["field"].get<std::string>();
            return Expect("object \"" + path + "\" field " + field, check["equals"], engine::ReadField(*go, field),
                          tolerance);
        }
        return Malformed(step, "an object check needs \"exists\", \"active\", \"position\" or \"field\"");
    }
    if (check.contains("sound")) {
        std::string clip = check["sound"].is_string() ? check["sound"].get<std::string>() : "";
        int n = 0;
        for (auto& p : c.recorded.audio->played) n += p.clip == clip;
        return Expect("times sound \"" + clip + "\" played", check.value("count", json(1)), n);
    }
    if (check.contains("sounds")) return Expect("sounds played", check["sounds"], c.recorded.audio->played.size());
    if (check.contains("pulses")) return Expect("haptic pulses", check["pulses"], c.recorded.haptics->pulses);
    if (check.contains("log")) {
        std::string text = check["log"].is_string() ? check["log"].get<std::string>() : "";
        bool found = false;
        for (auto& [level, line] : c.recorded.log->lines) found = found || line.find(text) != std::string::npos;
        return Expect("a log line containing \"" + text + "\"", check.value("present", json(true)), found);
    }
    if (check.contains("timeScale"))
        return Expect("time scale", check["timeScale"], engine::Time::timeScale.value(), tolerance);
    return Malformed(step, "unknown check");
}

const ScenarioStepRegistrar builtins[] = {
    {"wait", Wait},          {"frames", Frames},       {"pointer", Pointer},   {"key", KeyStep},
    {"place", Place},        {"timeScale", TimeScale}, {"setPrefs", SetPrefs}, {"check", Check},
    {"devicePrefs", SetDevicePrefs}, {"click", Click},
};

}  // namespace

ScenarioResult RunScenario(const json& scenario, const std::string& file, ScenarioContext& context) {
    const json* steps = scenario.is_object() && scenario.contains("steps") ? &scenario["steps"] : nullptr;
    if (!steps || !steps->is_array()) return {false, file + ": a scenario is an object with a \"steps\" array"};
    for (size_t i = 0; i < steps->size(); ++i) {
        const json& step = (*steps)[i];
        const StepHandler* handler = nullptr;
        if (step.is_object())
            for (auto& [key, value] : step.items())
                if ((handler = ScenarioSteps::Find(key))) break;
        Failure failure = handler ? (*handler)(step, context) : Malformed(step, "no known action in this step");
        if (failure) {
            std::string label = step.is_object() && step.contains("name") && step["name"].is_string() ? " \"" + step["name"].get<std::string>() + "\"" : "";
            return {false, file + ": step " + std::to_string(i + 1) + label + " failed: " + *failure};
        }
    }
    return {};
}

}  // namespace app
