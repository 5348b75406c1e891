// Headless runner and scenarios: steps act on the game, the first failed check stops the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "engine/scene/JsonDocument.h"
#include "engine/ui/Button.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "support/TempPath.h"

namespace {

const std::string kContent = std::string(HIVE_FIXTURES_DIR) + "/content";

// In these tests code 0 means the run passed, 1 that a check or step failed, and 2 that the
// scenario was refused before it started.
struct RunResult {
    int code;
    std::string err;
};

// Runs a scenario file of this text on the clock fixture, with the store in dir.
RunResult RunIn(const std::filesystem::path& dir, const std::string& text) {
    // Accepts a folder that already exists, so a test can call this twice with the same dir and
    // have the second run read what the first one stored.
    std::filesystem::create_directories(dir);
    std::string file = (dir / "s.json").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // runner opens the file.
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

RunResult RunScenarioText(const std::string& text) {
    // The folder object stays alive until RunIn has returned; the result holds its own copies and
    // does not depend on it.
    const testing_support::TempPath dir = testing_support::TempPath::Folder("scenario");
    return RunIn(dir, text);
}

}  // namespace

TEST(Scenario, PassingStepsExitZero) {
    // Marker is moved and must still be there after a second of running. The later wait runs with
    // the time scale at 0 and must still end, so waits cannot be counted in scaled time.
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

// Steps are numbered from 1 in messages, and a step's name follows its number when it has one. A
// step that cannot act, such as placing or clicking an unsuitable object, fails the run just as a
// check does.
TEST(Scenario, FirstFailedCheckStopsTheRunNamingStepExpectedAndActual) {
    struct Case {
        const char* steps;
        const char* message;
    };
    // In the first case step 2 finds no Money and reads null. In the second Marker stands at x =
    // 1, a distance of 1.0 from the expected origin and so beyond the 0.5 tolerance.
    const Case cases[] = {
        {R"([{"wait": 0.1}, {"check": {"pref": "Money", "equals": 3}}, {"check": {"pref": "Never", "equals": 1}}])",
         R"(step 2 failed: preference "Money": expected 3, got null)"},
        {R"([{"name": "where is it", "check": {"object": "Marker", "position": [0, 0, 0], "tolerance": 0.5}}])",
         R"(step 1 "where is it" failed: object "Marker" position: expected [0,0,0] (tolerance 0.5), got [1.0,0.0,0.0])"},
        {R"([{"check": {"object": "Turntable", "field": "Spin.degreesPerSecond", "equals": [0, 45, 0]}}])",
         R"(step 1 failed: object "Turntable" field Spin.degreesPerSecond: expected [0,45,0], got [0.0,90.0,0.0])"},
        {R"([{"place": "Ghost", "position": [0, 0, 0]}])", R"(step 1 failed: no object at "Ghost")"},
        {R"([{"click": "Marker"}])", R"(step 1 failed: object "Marker" is not an interface widget)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunScenarioText(std::string(R"({"steps": )") + c.steps + "}");
        // Code 1 sets a failed step apart from a scenario that was refused, which gives 2 in the
        // tests below.
        EXPECT_EQ(r.code, 1) << c.steps;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// The bad step always comes second, after a valid one that writes Ran. If steps were checked only
// as they were reached, Ran would be stored before the refusal, and the follow-up run would find
// it.
TEST(Scenario, AMalformedScenarioIsRefusedWholeBeforeItsFirstStepWithOneMessage) {
    struct Case {
        const char* what;
        const char* step;  // the second step, after one that would write a preference
        const char* message;
    };
    // The numeric cases sit just outside what their target type holds: 4294967296 is 2^32 and
    // would wrap to 0 in 32 bits, 3000000000 is above the int maximum of 2147483647, and 1e39 is
    // above the largest float, about 3.4e38. A wait of 1e10 seconds at 60 frames a second needs
    // 6e11 frames.
    const Case cases[] = {
        {"wrong type", R"({"sdkWaitFor": "initialized", "timeout": "soon"})",
         R"(step 2 is malformed: field "timeout": expected seconds (a number from 0 to 357913)"},
        {"missing field", R"({"name": "put it", "place": "Marker"})",
         R"(step 2 "put it" is malformed: field "position" is missing: expected [x, y, z])"},
        {"wait past a 32-bit frame count", R"({"wait": 1e10})", R"(field "wait": expected seconds)"},
        {"negative wait", R"({"wait": -1})", R"(field "wait": expected seconds)"},
        {"frames past an int", R"({"frames": 4294967296})", R"(field "frames": expected a count)"},
        {"fractional frames", R"({"frames": 2.5})", R"(field "frames": expected a count)"},
        {"no known action", R"({"jump": 3})", R"(step 2 is malformed: no known action in {"jump":3})"},
        {"preference past an int", R"({"setPrefs": {"Money": 3000000000}})",
         R"(field "setPrefs.Money": expected an integer from -2147483648 to 2147483647, got 3000000000)"},
        {"time scale not a number", R"({"timeScale": "fast"})",
         R"(field "timeScale": expected a number from 0)"},
        {"time scale past a float", R"({"timeScale": 1e39})",
         R"(field "timeScale": expected a number from 0)"},
        {"unknown key name", R"({"key": "Q"})", R"(field "key": expected one of W A S D)"},
        {"pointer action", R"({"pointer": "press"})",
         R"(field "pointer": expected one of "down", "move", "up")"},
        {"pointer position", R"({"pointer": "down", "at": [1]})", R"(field "at": expected [x, y])"},
        {"object check with nothing to check", R"({"check": {"object": "Marker"}})",
         R"(an object check needs "exists", "active", "position" or "field")"},
        {"unknown check", R"({"check": {"colour": 1}})", "unknown check"},
        {"check field wrong type", R"({"check": {"pref": 3, "equals": 1}})",
         R"(field "check.pref": expected a string)"},
        {"banner", R"({"sdkBanner": "blink"})", R"(field "sdkBanner": expected one of "show", "hide")"},
        {"name", R"({"name": 5, "frames": 1})", R"(field "name": expected a string, got 5)"},
    };
    // Only the path is needed here, since RunIn creates the folder afresh for each case.
    const testing_support::TempPath scratch("malformed");
    const std::filesystem::path& dir = scratch;
    for (const Case& c : cases) {
        // Removes the store along with the scenario file, so a Ran value left by one case cannot
        // make a later one fail.
        std::filesystem::remove_all(dir);
        std::string text = std::string(R"({"steps": [{"setPrefs": {"Ran": 1}}, )") + c.step + "]}";
        RunResult r = RunIn(dir, text);
        EXPECT_EQ(r.code, 2) << c.what << ": " << r.err;
        // The refusal must name the scenario file by its full path ahead of the reason.
        EXPECT_NE(r.err.find(std::string("scenario refused: ") + (dir / "s.json").string() + ": "),
                  std::string::npos)
            << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        // Nothing ran: the first step's preference was never written.
        RunResult after = RunIn(dir, R"({"steps": [{"check": {"pref": "Ran", "equals": null}}]})");
        // This second run uses the same store. An absent preference compares equal to null, so
        // code 0 proves that Ran was not written.
        EXPECT_EQ(after.code, 0) << c.what << ": " << after.err;
    }
}

TEST(Scenario, AFileThatDoesNotParseOrFitIsRefusedNamingThePlace) {
    // 300 nested arrays are past the limit of 256 even before the objects around them are counted.
    std::string deep = std::string(300, '[') + std::string(300, ']');
    struct Case {
        std::string what, text, message;
    };
    // Places in the text count from 1, while the path counts array items from 0. In the first case
    // the second line has two spaces, then the brace, the key, the colon and a space, so the
    // number starts at column 12. The syntax case is 11 characters long, so its error is at column
    // 12, just past the end.
    const Case cases[] = {
        {"number beyond a double", "{\"steps\": [\n  {\"wait\": 1e400}]}",
         "line 2, column 12, at steps[0].wait: the number 1e400 is outside the range of a double"},
        {"deep nesting", R"({"steps": [{"check": {"pref": "Money", "equals": )" + deep + "}}]}",
         "nested deeper than 256 levels"},
        {"syntax", R"({"steps": [)", "syntax error at line 1, column 12"},
        {"steps not a list", R"({"steps": {}})", R"(a scenario is an object with a "steps" array)"},
        {"scene not a name", R"({"scene": 3, "steps": []})", R"(field "scene": expected a string, got 3)"},
        {"prefs not integers", R"({"prefs": {"Money": "lots"}, "steps": []})", R"(field "prefs.Money")"},
        {"dump not paths", R"({"dump": "Player", "steps": []})",
         R"(field "dump": expected an array of object paths)"},
    };
    for (const Case& c : cases) {
        RunResult r = RunScenarioText(c.text);
        // Unreadable text gives the same code 2 as a malformed step, so callers can treat both as
        // a scenario that did not start.
        EXPECT_EQ(r.code, 2) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    }
    // A directory is no scenario file.
    const testing_support::TempPath dir = testing_support::TempPath::Folder("scenario-dir");
    app::Options o;
    o.headless = true;
    o.contentDir = kContent;
    o.scene = "clock";
    // The scenario path is the folder itself. Opening a directory as a stream can succeed on some
    // systems, so the refusal has to come from looking at the kind of path.
    o.scenario = dir.string();
    o.prefs = (dir / "prefs.sqlite3").string();
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << err;
    EXPECT_NE(err.find(dir.string() + ": is a directory, not a file"), std::string::npos) << err;
}

TEST(HeadlessRunner, AnInputThatIsNoFileOrTooLargeIsRefusedWithOneMessage) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("not-a-file");
    const std::string fifo = (dir / "fifo").string(), large = (dir / "large.json").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One byte past the limit, and no space taken: the file is sparse.
    std::ofstream(large).close();
    std::filesystem::resize_file(large, engine::JsonDocument::kMaxBytes + 1);
    struct Case {
        const char* option;
        std::string path;
        int code;
        const char* why;
    };
    const Case cases[] = {
        {"--scenario", fifo, 2, "is not a regular file"},
        {"--scenario", "/dev/zero", 2, "is not a regular file"},
        {"--scenario", large, 2, "is larger than 64 MB"},
        {"--sdk-knobs", fifo, 2, "is not a regular file"},
        {"--sdk-knobs", large, 2, "is larger than 64 MB"},
        {"--sdk-knobs", dir.string(), 2, "is a directory"},
        {"--prefs", dir.string(), 3, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.path);
        app::Options o;
        o.headless = true;
        o.contentDir = kContent;
        o.scene = "clock";
        o.prefs = (dir / "prefs.sqlite3").string();
        if (std::string(c.option) == "--scenario") o.scenario = c.path;
        if (std::string(c.option) == "--sdk-knobs") o.sdkKnobs = c.path;
        if (std::string(c.option) == "--prefs") o.prefs = c.path;
        testing::internal::CaptureStderr();
        int code = app::RunHeadless(o);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        int messages = 0;
        for (size_t at = 0; (at = err.find("hive-island:", at)) != std::string::npos; ++at) ++messages;
        EXPECT_EQ(messages, 1) << err;
    }
}

TEST(Scenario, AHugeTimeScaleRunsItsFramesAndReturns) {
    // 1e30 still fits a float, unlike the 1e39 refused above. At 60 frames a second each frame
    // then covers about 1.7e28 scaled seconds, so any work that catches up on scaled time in small
    // fixed pieces would never finish. The frames step must still return after 120 frames.
    RunResult r = RunScenarioText(R"({"steps": [{"timeScale": 1e30}, {"frames": 120},
        {"check": {"object": "Marker", "exists": true}}]})");
    EXPECT_EQ(r.code, 0) << r.err;
}

// Calls RunScenario directly instead of the headless runner, so the test can attach a listener to
// the button and read the result object.
TEST(Scenario, ClickPressesAndReleasesOnTheWidgetThroughPointerRouting) {
    // The world and the scenario context share this one services object, so pointer input made by
    // a step reaches the world that owns the button.
    platform::HeadlessServices recorded(kContent);
    engine::World world(recorded.Get());
    engine::SceneLoader loader(world, kContent);
    // The button has a rectangle with a real size and an image, which gives the pointer something
    // to hit. The Canvas object above it has neither and serves as the target that cannot be
    // clicked.
    loader.LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ok", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [200, 100], "sizeDelta": [120, 60]}},
            {"type": "Image"}, {"type": "Button"}]}]}]})",
                    "ui.json");
    int clicks = 0;
    world.FindPath("Canvas/Ok")->GetComponent<engine::Button>()->AddListener([&] { ++clicks; });
    // The last member is how a scenario lets time pass: it steps this world n times, by the same
    // sixtieth of a second that is given as the frame length.
    app::ScenarioContext context{world, recorded, loader, 1 / 60.0f, [&](int n) {
                                     for (int i = 0; i < n; ++i) world.Step(1 / 60.0f);
                                 }};
    auto result =
        app::RunScenario(nlohmann::json::parse(R"({"steps": [{"click": "Canvas/Ok"}]})"), "s.json", context);
    EXPECT_TRUE(result.passed) << result.message;
    // Exactly one: the press and the release together make a single click, and neither counts by
    // itself.
    EXPECT_EQ(clicks, 1);
    // The canvas exists, so the failure comes from what kind of object it is and not from a path
    // that leads nowhere.
    result =
        app::RunScenario(nlohmann::json::parse(R"({"steps": [{"click": "Canvas"}]})"), "s.json", context);
    EXPECT_FALSE(result.passed);
    EXPECT_NE(result.message.find("is not an interface widget"), std::string::npos) << result.message;
}

TEST(HeadlessRunner, DamagedPrefsFileIsReportedMovedAsideAndTheGameStartsFresh) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("damaged");
    std::string prefs = (dir / "prefs.sqlite3").string();
    // Plain text in place of a database makes opening the store fail on its contents, not on a
    // missing file.
    std::ofstream(prefs) << "not a database at all";
    std::string scenario = (dir / "s.json").string();
    // The null check proves that the damaged file gave no values, and the write that follows gives
    // the second run something to find.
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
    // Damage to the store is not fatal: the run reports it on stderr and still exits 0.
    EXPECT_EQ(code, 0) << err;
    std::string aside;
    // The zero position makes rfind a test for a prefix. The rest of the name is left open, so the
    // test does not depend on how the suffix is chosen.
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) aside = e.path().string();
    // Must stop here when no file was found: searching for an empty string always succeeds, so the
    // check for the aside path below would pass without proving anything.
    ASSERT_FALSE(aside.empty()) << err;
    EXPECT_NE(err.find(prefs), std::string::npos) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;
    std::ifstream kept(aside);
    // Moved, not rewritten: the old bytes are still there in full for someone to recover.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a database at all");
    // The fresh store keeps what the run wrote.
    std::ofstream(scenario) << R"({"steps": [{"check": {"pref": "Money", "equals": 7}}]})";
    // The same options are used again, so this run opens the store created in place of the damaged
    // one and reads the scenario text just written over the old.
    testing::internal::CaptureStderr();
    code = app::RunHeadless(o);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
}

TEST(HeadlessRunner, StateDumpHoldsPreferencesLedgerAndChosenObjects) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("dump");
    app::Options o;
    o.headless = true;
    // With no scenario given, this sets the length of the run.
    o.seconds = 0.5f;
    o.prefs = (dir / "prefs.sqlite3").string();
    o.dumpState = (dir / "state.json").string();
    // Objects are dumped only by request, so Player has to be named here for the last check to
    // find it.
    o.dumpObjects = "Player";
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    // Asserted because the dump file may be missing or incomplete after a failed run, and parsing
    // it would then throw.
    ASSERT_EQ(code, 0) << err;
    std::ifstream in(o.dumpState);
    nlohmann::json state = nlohmann::json::parse(in);
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_EQ(state["frame"], 30);
    EXPECT_EQ(state["ledger"]["coins"], 10);  // a fresh player
    EXPECT_EQ(state["prefs"]["Queen0"], 1);
    EXPECT_EQ(state["objects"]["Player"]["active"], true);
}

TEST(HeadlessRunner, AStoredKeyThatIsNotUtf8IsDumpedWithItsStrayBytesEscaped) {
    const testing_support::TempPath dir = testing_support::TempPath::Folder("dump-bytes");
    app::Options o;
    o.headless = true;
    o.prefs = (dir / "prefs.sqlite3").string();
    o.dumpState = (dir / "state.json").string();
    o.dumpObjects = "none";
    {
        auto store = platform::SqlitePreferenceStore::Open(o.prefs, {});
        store->SetInt("Money\xff", 1);
        store->SetInt(
            "\xed\xa0\x80"
            "Bee0",
            2);  // an encoded surrogate is no UTF-8 either
        store->SetInt("Wood\xc3\xa9", 3);
    }
    testing::internal::CaptureStderr();
    int code = app::RunHeadless(o);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    std::ifstream in(o.dumpState);
    nlohmann::json prefs = nlohmann::json::parse(in)["prefs"];
    EXPECT_EQ(prefs["Money\\xFF"], 1);
    EXPECT_EQ(prefs["\\xED\\xA0\\x80Bee0"], 2);
    EXPECT_EQ(prefs["Wood\xc3\xa9"], 3);
}
