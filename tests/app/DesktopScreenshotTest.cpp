// Screenshots through the desktop front end: a fixture scene rendered offscreen to a PNG of the
// asked size, with the scene and a known widget where they should be; and the no-display demo.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/desktop/DesktopApp.h"
#include "platform/desktop/DesktopWindow.h"
#include "support/TempPath.h"

namespace fs = std::filesystem;

namespace {

// A red box filling the middle of the view, a magenta square 60 px wide whose centre is 70 px
// in from the bottom-left corner, and a label.
const char* kFixture = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -6],
   "components": [{"type": "Camera", "fields": {"backgroundColor": [0.1, 0.2, 0.6]}}]},
  {"name": "Box", "scale": [3, 3, 3],
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "box", "colors": [[1, 0, 0]]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [
     {"name": "Swatch", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [70, 70], "sizeDelta": [60, 60]}},
        {"type": "Image", "fields": {"color": [1, 0, 1, 1]}}]},
     {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
          "anchoredPosition": [0, -30], "sizeDelta": [300, 50]}},
        {"type": "Text", "fields": {"text": "Hive Island", "fontSize": 32}}]}
   ]}
]})";

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int yFromBottom) const {
        return &rgba[static_cast<size_t>(((height - 1 - yFromBottom) * width + x) * 4)];
    }
};

Png ReadPng(const fs::path& p) {
    Png png;
    int n = 0;
    unsigned char* data = stbi_load(p.string().c_str(), &png.width, &png.height, &n, 4);
    if (!data) return png;
    png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
    return png;
}

// A content folder with the fixture scene and the real fonts and sprites.
fs::path FixtureContent(const fs::path& root) {
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "fixture.json") << kFixture;
    for (const char* dir : {"fonts", "sprites"})
        fs::create_directory_symlink(fs::path(HIVE_CONTENT_DIR) / dir, root / dir);
    return root;
}

// Offscreen GL may be missing on a machine (no Mesa drivers); the tests then skip, saying why.
std::string GlUnavailable() {
    platform::WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    std::string error;
    return platform::DesktopWindow::Open(o, error) ? std::string() : error;
}

// An environment variable unset (or set to value) until the end of the scope, then set back as it
// was.
class EnvironmentForScope {
public:
    explicit EnvironmentForScope(const char* name, const char* value = nullptr) : name_(name) {
        const char* was = std::getenv(name);
        if (was) saved_ = was;
        had_ = was != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentForScope() {
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

class DesktopScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = GlUnavailable(); !why.empty())
            GTEST_SKIP() << "no OpenGL 3.3 offscreen: " << why;
    }
    app::Options Options() {
        app::Options o;
        o.contentDir = FixtureContent(dir_ / "content").string();
        o.prefs = (dir_ / "prefs.sqlite3").string();
        return o;
    }
    testing_support::TempPath dir_ = testing_support::TempPath::Folder("shot");
};

}  // namespace

TEST_F(DesktopScreenshot, WritesAPngOfTheAskedSizeWithTheSceneAndTheWidgetInPlace) {
    app::Options o = Options();
    o.scene = "fixture";
    o.screenshot = (dir_ / "shot.png").string();
    o.frames = 3;
    o.width = 320;
    o.height = 200;
    ASSERT_EQ(app::RunDesktop(o), 0);
    Png png = ReadPng(o.screenshot);
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);

    std::set<uint32_t> colours;
    for (size_t i = 0; i < png.rgba.size(); i += 4)
        colours.insert(png.rgba[i] << 16 | png.rgba[i + 1] << 8 | png.rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "the frame is (nearly) blank";

    const uint8_t* swatch = png.At(70, 70);
    EXPECT_GE(swatch[0], 250);
    EXPECT_LE(swatch[1], 5);
    EXPECT_GE(swatch[2], 250);
    const uint8_t* beside = png.At(70, 110);  // 10 px above the swatch: the sky
    EXPECT_FALSE(beside[0] > 200 && beside[2] > 200 && beside[1] < 50);
    const uint8_t* box = png.At(160, 100);  // the lit red box in the middle
    EXPECT_GT(box[0], 100);
    EXPECT_LT(box[1], 40);
    EXPECT_LT(box[2], 40);
    const uint8_t* corner = png.At(310, 190);  // above the box: sky, bluish
    EXPECT_GT(corner[2], corner[0]);
}

TEST_F(DesktopScreenshot, WithNoDisplayRunsTheDemoOffscreenOnAScratchStoreAndNamesItsScreenshot) {
    app::Options o = Options();
    o.prefs.clear();  // the player's own store, in the data folder
    o.scene = "fixture";
    o.width = 160;
    o.height = 96;
    const fs::path data = dir_ / "data";
    fs::create_directory(data);
    int code;
    std::string out;
    {
        // Both displays, the data folder and the working folder come back for the tests after this one.
        EnvironmentForScope x("DISPLAY"), wayland("WAYLAND_DISPLAY"), home("XDG_DATA_HOME", data.c_str());
        fs::path cwd = fs::current_path();
        fs::current_path(dir_);
        testing::internal::CaptureStdout();
        code = app::RunDesktop(o);
        out = testing::internal::GetCapturedStdout();
        fs::current_path(cwd);
    }
    ASSERT_EQ(code, 0);
    fs::path shot = dir_ / app::kDemoScreenshot;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find(shot.filename().string()), std::string::npos) << out;
    Png png = ReadPng(shot);
    EXPECT_EQ(png.width, 160);
    EXPECT_EQ(png.height, 96);
    // The demo played on a store of its own and took it away: the player's data folder holds nothing.
    for (const auto& entry : fs::recursive_directory_iterator(data)) ADD_FAILURE() << entry.path();
}

TEST_F(DesktopScreenshot, AScenarioRunsFirstThenItsFinalStateIsPictured) {
    app::Options o = Options();
    // The scenario moves the box out of view and checks it did: the picture shows sky where the box was.
    fs::path scenario = dir_ / "move-box.json";
    std::ofstream(scenario) << R"({"scene": "fixture", "steps": [
        {"frames": 2}, {"place": "Box", "position": [0, 40, 0]}, {"frames": 1},
        {"check": {"object": "Box", "position": [0, 40, 0]}}]})";
    fs::path shot = dir_ / "after.png";
    fs::path state = dir_ / "state.json";
    std::string args[] = {"hive-island", "--scenario",   scenario.string(), "--screenshot",   shot.string(),
                          "--size",      "320x200",      "--content",       o.contentDir,     "--prefs",
                          o.prefs,       "--dump-state", state.string(),    "--dump-objects", "Box"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    int code = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    EXPECT_NE(err.find("move-box.json: passed"), std::string::npos) << err;
    Png png = ReadPng(shot);
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    const uint8_t* middle = png.At(160, 100);
    EXPECT_GT(middle[2], middle[0]) << "the box is still in view: the scenario did not run first";
    const uint8_t* swatch = png.At(70, 70);  // the interface is drawn too
    EXPECT_GE(swatch[0], 250);
    EXPECT_LE(swatch[1], 5);
    // The dump is of the same run.
    std::ifstream in(state);
    std::string dump(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(dump.find("\"frame\": 3"), std::string::npos) << dump;

    // A screenshot that cannot be written exits 3, after the scenario ran.
    args[4] = (dir_ / "no-such-folder" / "after.png").string();
    argv.clear();
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    code = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 3) << err;
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

TEST_F(DesktopScreenshot, AMissingSceneIsRefusedAsAHeadlessRunRefusesItAndNothingIsPictured) {
    auto refusal = [](const std::string& err) {
        std::string line;
        for (size_t at = 0; (at = err.find("hive-island:", at)) != std::string::npos; ++at)
            if (line.empty()) line = err.substr(at, err.find('\n', at) - at);
        return line;
    };
    const app::Options base = Options();
    app::Options headless = base;
    headless.headless = true;
    headless.scene = "nowhere";
    testing::internal::CaptureStderr();
    ASSERT_EQ(app::RunHeadless(headless), 2);
    const std::string expected = refusal(testing::internal::GetCapturedStderr());
    ASSERT_NE(expected.find("no such scene file"), std::string::npos) << expected;

    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "the no-display demo" : "--screenshot");
        app::Options o = base;
        o.scene = "nowhere";
        o.frames = 2;
        if (!demo) o.screenshot = (dir_ / "shot.png").string();
        EnvironmentForScope x("DISPLAY"), wayland("WAYLAND_DISPLAY");
        fs::path cwd = fs::current_path();
        fs::current_path(dir_);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = app::RunDesktop(o);
        std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        fs::current_path(cwd);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(refusal(err), expected) << err;
        EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
        EXPECT_FALSE(fs::exists(dir_ / app::kDemoScreenshot));
    }
}
