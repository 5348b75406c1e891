// Headless runner and scenarios: steps act on the game, the first failed check stops the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "engine/ui/Button.h"
#include "support/TempPath.h"

namespace {

const std::string kContent = std::string(HIVE_FIXTURES_DIR) + "/content";

struct RunResult {
    int code;
    std::string err;
};

RunResult RunScenarioText(const std::string& text) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("scenario");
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

TEST(Scenario, ClickPressesAndReleasesOnTheWidgetThroughPointerRouting) {
    platform::HeadlessServices recorded(kContent);
    engine::World world(recorded.Get());
    engine::SceneLoader loader(world, kContent);
    loader.LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ok", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [200, 100], "sizeDelta": [120, 60]}},
            {"type": "Image"}, {"type": "Button"}]}]}]})",
                    "ui.json");
    int clicks = 0;
    world.FindPath("Canvas/Ok")->GetComponent<engine::Button>()->AddListener([&] { ++clicks; });
    app::ScenarioContext context{world, recorded, loader, 1 / 60.0f, [&](int n) {
                                     for (int i = 0; i < n; ++i) world.Step(1 / 60.0f);
                                 }};
    auto result =
        app::RunScenario(nlohmann::json::parse(R"({"steps": [{"click": "Canvas/Ok"}]})"), "s.json", context);
    EXPECT_TRUE(result.passed) << result.message;
    EXPECT_EQ(clicks, 1);
    result =
        app::RunScenario(nlohmann::json::parse(R"({"steps": [{"click": "Canvas"}]})"), "s.json", context);
    EXPECT_FALSE(result.passed);
    EXPECT_NE(result.message.find("is not an interface widget"), std::string::npos) << result.message;
}

TEST(HeadlessRunner, DamagedPrefsFileIsReportedMovedAsideAndTheGameStartsFresh) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("damaged");
    std::string prefs = (dir / "prefs.sqlite3").string();
    std::ofstream(prefs) << "not a database at all";
    std::string scenario = (dir / "s.json").string();
    std::ofstream(scenario)
        << R"({"steps": [{"check": {"pref": "Money", "equals": null}}, {"setPrefs": {"Money": 7}}]})";
    app::Options o;
    o.headless = true;
    o.contentDir = kContent;
    o.scene = "clock";
    o.scenario = scenario;
    o.prefs = prefs;
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
    std::string aside;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) aside = e.path().string();
    ASSERT_FALSE(aside.empty()) << err;
    EXPECT_NE(err.find(prefs), std::string::npos) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;
    std::ifstream kept(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a database at all");
    // The fresh store keeps what the run wrote.
    std::ofstream(scenario) << R"({"steps": [{"check": {"pref": "Money", "equals": 7}}]})";
    testing::internal::CaptureStderr();
    code = app::RunHeadless(o);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
}

TEST(HeadlessRunner, StateDumpHoldsPreferencesLedgerAndChosenObjects) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("dump");
    app::Options o;
    o.headless = true;
    o.seconds = 0.5f;
    o.prefs = (dir / "prefs.sqlite3").string();
    o.dumpState = (dir / "state.json").string();
    o.dumpObjects = "Player";
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    std::ifstream in(o.dumpState);
    nlohmann::json state = nlohmann::json::parse(in);
    EXPECT_EQ(state["frame"], 30);
    EXPECT_EQ(state["ledger"]["coins"], 10);  // a fresh player
    EXPECT_EQ(state["prefs"]["Queen0"], 1);
    EXPECT_EQ(state["objects"]["Player"]["active"], true);
}
