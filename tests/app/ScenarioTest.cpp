// Headless runner and scenarios: steps act on the game, the first failed check stops the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/HeadlessRunner.h"

namespace {

const std::string kContent = std::string(HIVE_FIXTURES_DIR) + "/content";

struct RunResult {
    int code;
    std::string err;
};

RunResult RunScenarioText(const std::string& text) {
    auto dir = std::filesystem::temp_directory_path() / ("hive-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "s.json").string();
    std::ofstream(file) << text;
    app::Options o;
    o.headless = true;
    o.contentDir = kContent;
    o.scene = "clock";
    o.scenario = file;
    o.prefs = (dir / "prefs.sqlite3").string();
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(dir);
    return {code, err};
}

}  // namespace

TEST(Scenario, PassingStepsExitZero) {
    RunResult r = RunScenarioText(R"({"steps": [
        {"setPrefs": {"Money": 12}},
        {"check": {"pref": "Money", "equals": 12}},
        {"place": "Marker", "position": [4, 5, 6]},
        {"wait": 1.0},
        {"check": {"object": "Marker", "position": [4, 5, 6]}},
        {"check": {"object": "Turntable", "active": true}},
        {"timeScale": 0},
        {"wait": 1.0},
        {"check": {"object": "Marker", "exists": true}},
        {"check": {"object": "Nowhere", "exists": false}}
    ]})");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(Scenario, FirstFailedCheckStopsTheRunNamingStepExpectedAndActual) {
    struct Case {
        const char* steps;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"wait": 0.1}, {"check": {"pref": "Money", "equals": 3}}, {"check": {"pref": "Never", "equals": 1}}])",
         R"(step 2 failed: preference "Money": expected 3, got null)"},
        {R"([{"name": "where is it", "check": {"object": "Marker", "position": [0, 0, 0], "tolerance": 0.5}}])",
         R"(step 1 "where is it" failed: object "Marker" position: expected [0,0,0] (tolerance 0.5), got [1.0,0.0,0.0])"},
        {R"([{"check": {"object": "Turntable", "field": "Spin.degreesPerSecond", "equals": [0, 45, 0]}}])",
         R"(step 1 failed: object "Turntable" field Spin.degreesPerSecond: expected [0,45,0], got [0.0,90.0,0.0])"},
        {R"([{"jump": 3}])", R"(step 1 failed: malformed step {"jump":3}: no known action in this step)"},
        {R"([{"place": "Ghost", "position": [0, 0, 0]}])", R"(no object at "Ghost")"},
    };
    for (const Case& c : cases) {
        RunResult r = RunScenarioText(std::string(R"({"steps": )") + c.steps + "}");
        EXPECT_EQ(r.code, 1) << c.steps;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
