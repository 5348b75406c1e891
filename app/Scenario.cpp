// Scenario checking and running, and the built-in steps.
#include "app/Scenario.h"

#include <cmath>

#include "app/FrameCount.h"
#include "app/StepFields.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/StateDump.h"
#include "engine/ui/RectTransform.h"

namespace app {

using nlohmann::json;
using Failure = std::optional<std::string>;

namespace {

// Needs three numeric elements: operator[] on const JSON does not check bounds, so the step's
// check must have passed first.
engine::Vector3 ReadVec3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// CheckKey's message repeats these names by hand, so a new key has to be added in both places.
const std::pair<const char*, engine::Key> kKeys[] = {
    {"W", engine::Key::W},         {"A", engine::Key::A},         {"S", engine::Key::S},
    {"D", engine::Key::D},         {"Up", engine::Key::Up},       {"Down", engine::Key::Down},
    {"Left", engine::Key::Left},   {"Right", engine::Key::Right}, {"Escape", engine::Key::Escape},
    {"Space", engine::Key::Space}, {"F1", engine::Key::F1},       {"F11", engine::Key::F11}};

// Case-sensitive: "w" finds nothing.
std::optional<engine::Key> KeyNamed(const std::string& name) {
    for (auto& [n, k] : kKeys)
        if (name == n) return k;
    return std::nullopt;
}

// The object at the path in step[key] (a string, as the step's check made sure).
engine::GameObject* Object(ScenarioContext& c, const json& step, const char* key, std::string& error) {
    std::string path = step[key].get<std::string>();
    engine::GameObject* go = c.world.FindPath(path);
    if (!go) error = "no object at \"" + path + "\"";
    return go;
}

// ---- Checks of the steps' fields ----

Failure CheckWait(const json& s, float ft) { return StepFields(s, ft).Seconds("wait").failure(); }
Failure CheckFrames(const json& s, float ft) { return StepFields(s, ft).Count("frames").failure(); }
Failure CheckPointer(const json& s, float ft) {
    return StepFields(s, ft).Choice("pointer", {"down", "move", "up"}).Vector("at", 2, kOptional).failure();
}
Failure CheckKey(const json& s, float ft) {
    StepFields f(s, ft);
    f.Text("key").Flag("down", kOptional);
    // The name is looked up only after the field checks pass, because reading it as a string is
    // not valid when it is missing or of another type.
    if (!f.failure() && !KeyNamed(s["key"].get<std::string>()))
        return "field \"key\": expected one of W A S D Up Down Left Right Escape Space F1 F11, got " +
               s["key"].dump();
    return f.failure();
}
Failure CheckPlace(const json& s, float ft) {
    return StepFields(s, ft).Text("place").Vector("position", 3).failure();
}
Failure CheckClick(const json& s, float ft) { return StepFields(s, ft).Text("click").failure(); }
Failure CheckTimeScale(const json& s, float ft) { return StepFields(s, ft).Number("timeScale", 0).failure(); }
Failure CheckSetPrefs(const json& s, float ft) { return StepFields(s, ft).IntegerMap("setPrefs").failure(); }
// The strings flag pairs with the is_string branch in SetDevicePrefs. SetPrefs has no such branch
// and reads each value as an int.
Failure CheckDevicePrefs(const json& s, float ft) {
    return StepFields(s, ft).IntegerMap("devicePrefs", /*strings=*/true).failure();
}

Failure CheckCheck(const json& s, float ft) {
    StepFields step(s, ft);
    if (step.Object("check").failure()) return step.failure();
    const json& check = s["check"];
    StepFields f(check, ft, "check.");
    f.Number("tolerance", 0, kOptional);
    if (check.contains("pref")) {
        f.Text("pref").Present("equals");
    } else if (check.contains("object")) {
        f.Text("object");
        if (check.contains("exists"))
            f.Flag("exists");
        else if (check.contains("active"))
            f.Flag("active");
        else if (check.contains("position"))
            f.Vector("position", 3);
        else if (check.contains("field"))
            f.Text("field").Present("equals");
        else if (!f.failure())
            return std::string("an object check needs \"exists\", \"active\", \"position\" or \"field\"");
    } else if (check.contains("sound")) {
        f.Text("sound").Count("count", kOptional);
    } else if (check.contains("sounds")) {
        f.Count("sounds");
    } else if (check.contains("pulses")) {
        f.Count("pulses");
    } else if (check.contains("log")) {
        f.Text("log").Flag("present", kOptional).Count("count", kOptional);
    } else if (check.contains("timeScale")) {
        f.Number("timeScale", 0);
    } else if (!f.failure()) {
        return std::string(
            "unknown check: a check has \"pref\", \"object\", \"sound\", \"sounds\", \"pulses\", "
            "\"log\" or \"timeScale\"");
    }
    return f.failure();
}

// ---- Running the steps ----

Failure Wait(const json& step, ScenarioContext& c) {
    // The dereference relies on CheckWait having accepted this duration for the same frame time.
    c.frames(*FramesFor(step["wait"].get<double>(), c.frameTime));
    return std::nullopt;
}

Failure Frames(const json& step, ScenarioContext& c) {
    c.frames(step["frames"].get<int>());
    return std::nullopt;
}

Failure Pointer(const json& step, ScenarioContext& c) {
    auto& input = c.world.input();
    // Without "at" the pointer stays where it was, so "up" can follow a "move" without repeating
    // the coordinates. No frame runs here; a later step has to advance the game.
    if (step.contains("at")) input.pointer = {step["at"][0].get<float>(), step["at"][1].get<float>()};
    // Both "down" and "move" leave the pointer held, which makes "move" a drag.
    input.pointerHeld = step["pointer"] != "up";
    return std::nullopt;
}

Failure KeyStep(const json& step, ScenarioContext& c) {
    // An absent "down" means a press; a release has to be written as "down": false.
    bool down = !step.contains("down") || step["down"].get<bool>();
    // The enum value is the index into keys, and CheckKey has already made sure that the name
    // resolves.
    c.world.input().keys[static_cast<size_t>(*KeyNamed(step["key"].get<std::string>()))] = down;
    return std::nullopt;
}

Failure Place(const json& step, ScenarioContext& c) {
    std::string error;
    engine::GameObject* go = Object(c, step, "place", error);
    if (!go) return error;
    go->transform().SetPosition(ReadVec3(step["position"]));
    return std::nullopt;
}

// Presses and releases the pointer on the centre of a widget, through the normal routing.
Failure Click(const json& step, ScenarioContext& c) {
    std::string error;
    engine::GameObject* go = Object(c, step, "click", error);
    if (!go) return error;
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!rect) return "object \"" + go->path() + "\" is not an interface widget";
    if (!go->activeInHierarchy()) return "widget \"" + go->path() + "\" is not active";
    engine::Vector2 at = rect->ScreenRect().center();
    auto& input = c.world.input();
    input.pointer = at;
    input.pointerHeld = true;
    // Press and release each get a frame. Without this one, the held flag would return to false
    // before the game could see the press.
    c.frames(1);
    input.pointerHeld = false;
    c.frames(1);
    return std::nullopt;
}

Failure TimeScale(const json& step, ScenarioContext&) {
    // The runner does not restore the scale afterwards, so it carries over to the steps that
    // follow.
    engine::Time::timeScale = step["timeScale"].get<float>();
    return std::nullopt;
}

Failure SetPrefs(const json& step, ScenarioContext&) {
    for (auto& [key, value] : step["setPrefs"].items()) engine::PlayerPrefs::SetInt(key, value.get<int>());
    return std::nullopt;
}

// Writes straight to the recording services' device store, where SetPrefs goes through
// PlayerPrefs.
Failure SetDevicePrefs(const json& step, ScenarioContext& c) {
    for (auto& [key, value] : step["devicePrefs"].items()) {
        if (value.is_string())
            c.recorded.devicePrefs->SetString(key, value.get<std::string>());
        else
            c.recorded.devicePrefs->SetInt(key, value.get<int>());
    }
    return std::nullopt;
}

Failure Check(const json& step, ScenarioContext& c) {
    const json& check = step["check"];
    double tolerance = check.contains("tolerance") ? check["tolerance"].get<double>() : 0;
    if (check.contains("pref")) {
        std::string key = check["pref"].get<std::string>();
        json actual =
            engine::PlayerPrefs::HasKey(key) ? json(engine::PlayerPrefs::GetInt(key)) : json(nullptr);
        return Expect("preference \"" + key + "\"", check["equals"], actual);
    }
    if (check.contains("object")) {
        std::string error;
        engine::GameObject* go = Object(c, check, "object", error);
        std::string path = check["object"].get<std::string>();
        if (check.contains("exists"))
            return Expect("object \"" + path + "\" exists", check["exists"], go != nullptr);
        if (!go) return "object \"" + path + "\": " + error;
        if (check.contains("active"))
            return Expect("object \"" + path + "\" active", check["active"], go->activeInHierarchy());
        if (check.contains("position")) {
            engine::Vector3 p = go->transform().position();
            return Expect("object \"" + path + "\" position", check["position"], json::array({p.x, p.y, p.z}),
                          tolerance);
        }
        std::string field = check["field"].get<std::string>();
        return Expect("object \"" + path + "\" field " + field, check["equals"],
                      engine::ReadField(*go, field), tolerance);
    }
    if (check.contains("sound")) {
        std::string clip = check["sound"].get<std::string>();
        int n = 0;
        for (auto& p : c.recorded.audio->played) n += p.clip == clip;
        return Expect("times sound \"" + clip + "\" played", check.value("count", json(1)), n);
    }
    if (check.contains("sounds"))
        return Expect("sounds played", check["sounds"], c.recorded.audio->played.size());
    if (check.contains("pulses")) return Expect("haptic pulses", check["pulses"], c.recorded.haptics->pulses);
    if (check.contains("log")) {
        std::string text = check["log"].get<std::string>();
        int found = 0;
        for (auto& [level, line] : c.recorded.log->Lines()) found += line.find(text) != std::string::npos;
        if (check.contains("count"))
            return Expect("log lines containing \"" + text + "\"", check["count"], found);
        return Expect("a log line containing \"" + text + "\"", check.value("present", json(true)),
                      found > 0);
    }
    return Expect("time scale", check["timeScale"], engine::Time::timeScale.value(), tolerance);
}

// The array exists for its constructors, which put each entry in the step table during static
// initialisation; its elements are not read afterwards.
const ScenarioStepRegistrar builtins[] = {
    {"wait", CheckWait, Wait},
    {"frames", CheckFrames, Frames},
    {"pointer", CheckPointer, Pointer},
    {"key", CheckKey, KeyStep},
    {"place", CheckPlace, Place},
    {"timeScale", CheckTimeScale, TimeScale},
    {"setPrefs", CheckSetPrefs, SetPrefs},
    {"check", CheckCheck, Check},
    {"devicePrefs", CheckDevicePrefs, SetDevicePrefs},
    {"click", CheckClick, Click},
};

// The kind of a step: its first key (in key order) that names a registered step.
const StepKind* KindOf(const json& step) {
    // JSON objects iterate in sorted key order, so {"wait": 1, "frames": 5} is a "frames" step and
    // its "wait" is ignored. Unregistered keys such as "name" are passed over.
    if (step.is_object())
        for (auto& [key, value] : step.items())
            if (const StepKind* kind = ScenarioSteps::Find(key)) return kind;
    return nullptr;
}

// Counts from one for the reader: index 0 becomes "step 1".
std::string StepLabel(const std::string& file, size_t i, const json& step) {
    std::string label = file + ": step " + std::to_string(i + 1);
    // The types are tested because labels are also built for malformed steps, which may not be
    // objects or may have a name that is not a string.
    if (step.is_object() && step.contains("name") && step["name"].is_string())
        label += " \"" + step["name"].get<std::string>() + "\"";
    return label;
}

}  // namespace

Failure CheckScenario(const json& scenario, const std::string& file, float frameTime) {
    if (!scenario.is_object() || !scenario.contains("steps") || !scenario["steps"].is_array())
        return file + ": a scenario is an object with a \"steps\" array";
    StepFields top(scenario, frameTime);
    top.Text("scene", kOptional);
    if (scenario.contains("prefs")) top.IntegerMap("prefs");
    if (scenario.contains("dump")) {
        const json& dump = scenario["dump"];
        bool ok = dump.is_array();
        for (size_t i = 0; ok && i < dump.size(); ++i) ok = dump[i].is_string();
        if (!ok)
            return file + ": field \"dump\": expected an array of object paths, got " +
                   engine::JsonDocument::Quote(dump);
    }
    if (top.failure()) return file + ": " + *top.failure();
    const json& steps = scenario["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& step = steps[i];
        const StepKind* kind = KindOf(step);
        Failure problem =
            kind ? kind->check(step, frameTime) : "no known action in " + engine::JsonDocument::Quote(step);
        // The name comes second, so a problem in the action itself is reported first.
        if (!problem) problem = StepFields(step, frameTime).Text("name", kOptional).failure();
        if (problem) return StepLabel(file, i, step) + " is malformed: " + *problem;
    }
    return std::nullopt;
}

ScenarioResult RunScenario(const json& scenario, const std::string& file, ScenarioContext& context) {
    if (Failure malformed = CheckScenario(scenario, file, context.frameTime))
        return {false, true, *malformed};
    const json& steps = scenario["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& step = steps[i];
        // KindOf cannot return null here, since CheckScenario has just found a kind for each of
        // these steps.
        if (Failure failure = KindOf(step)->run(step, context))
            return {false, false, StepLabel(file, i, step) + " failed: " + *failure};
    }
    // The default result is a pass, which is also what an empty steps array gives.
    return {};
}

}  // namespace app
