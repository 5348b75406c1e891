// The browser front end: the game on the page's canvas, one frame of the world per animation
// frame, the same services, SDK start-up, scenes and overlays as the window.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AdOverlay.h"
#include "app/ReminderToast.h"
#include "app/SaveNotice.h"
#include "app/Scenario.h"
#include "app/ServicesSetup.h"
#include "app/desktop/DesktopApp.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "platform/desktop/render/Renderer.h"
#include "platform/store/AfterCommitStore.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebServices.h"
#include "sdk/SdkRuntime.h"
#include "sdk/services/MediationSdk.h"

namespace app {

namespace {

using nlohmann::json;

constexpr const char* kCanvas = "#canvas";
// The store's folder is IndexedDB's copy, mounted and loaded before main runs (app/web/page/pre.js).
constexpr const char* kStorePath = "/data/prefs.sqlite3";
constexpr const char* kContent = "/content";
constexpr size_t kFrameSamples = 240;

// Tells the page something it shows: a failure the player must read, or the first frame drawn.
void Page(const char* event, const std::string& text = "") {
    EM_ASM(
        {
            if (Module.hiveEvent) Module.hiveEvent(UTF8ToString($0), UTF8ToString($1));
        },
        event, text.c_str());
}

struct WebApp {
    Options options;
    RuntimeServices services;
    std::shared_ptr<platform::WebAudio> audio;
    std::unique_ptr<platform::WebInput> input;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::SceneLoader> loader;
    std::unique_ptr<platform::Renderer> renderer;
    std::string scene;
    double last = 0;
    double firstFrameAt = -1;
    std::vector<float> work;           // milliseconds of the last frames' step and draw, oldest first
    std::vector<std::string> notices;  // pause and focus notices given to the world, in order
    bool bench = false;                // each frame waits for its drawing, so work includes the GPU's

    bool Start();
    void Frame();
    json State();
    json RunScenario(const std::string& text);
};

WebApp* running = nullptr;  // the page's one game

// The page's query: ?scene=NAME&seed=N&bench=1.
void ReadQuery(Options& o, bool& bench) {
    char* query = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(location.search || ""); }));
    std::string q = query;
    std::free(query);
    if (!q.empty() && q[0] == '?') q.erase(0, 1);
    size_t at = 0;
    while (at <= q.size()) {
        size_t end = q.find('&', at);
        if (end == std::string::npos) end = q.size();
        std::string pair = q.substr(at, end - at);
        size_t eq = pair.find('=');
        std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (key == "scene" && !value.empty()) {
            o.scene = value;
            o.sceneGiven = true;
        } else if (key == "seed" && !value.empty()) {
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (key == "bench") {
            bench = value != "0";
        }
        at = end + 1;
    }
}

bool WebApp::Start() {
    ReadQuery(options, bench);
    options.prefs = kStorePath;
    options.contentDir = kContent;
    services = MakeServices(options, /*echoLog=*/false);
    if (!services.ok) {
        Page("error", "The game cannot keep its progress here: its store could not be opened.");
        return false;
    }
    auto log = std::make_shared<platform::ConsoleLog>(services.engine.log);
    services.engine.log = log;
    // Every commit of the store reaches IndexedDB: the page copies the file there after it.
    services.engine.prefs = std::make_shared<platform::AfterCommitStore>(services.engine.prefs, [] {
        EM_ASM({
            if (Module.hiveSync) Module.hiveSync();
        });
    });
    audio =
        std::make_shared<platform::WebAudio>(std::string(kContent) + "/sounds", log, services.engine.audio);
    services.engine.audio = audio;
    services.engine.haptics = std::make_shared<platform::WebHaptics>(services.engine.haptics);
    services.engine.urls = std::make_shared<platform::WebUrlOpener>();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.antialias = EM_FALSE;  // as the window on a software rasteriser: no multisampling
    attributes.alpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // the page's screenshots read the last frame
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attributes);
    if (gl <= 0) {
        Page("nowebgl");
        return false;
    }
    emscripten_webgl_make_context_current(gl);
    std::string error;
    renderer = platform::Renderer::Create(services.contentDir, log, error);
    if (!renderer) {
        std::fprintf(stderr, "hive-island: renderer: %s\n", error.c_str());
        Page("error", "The game cannot draw here: " + error);
        return false;
    }
    input = std::make_unique<platform::WebInput>(kCanvas);
    input->onGesture = [this] { return audio->Start(); };

    world = std::make_unique<engine::World>(services.engine);
    engine::Random::InitState(options.seed);
    engine::Screen::width = input->width();
    engine::Screen::height = input->height();
    loader = std::make_unique<engine::SceneLoader>(*world, services.contentDir);
    sdk::SdkRuntime::SetCommandLineKnobs("");
    sdk::SdkRuntime::BeforeFirstScene();
    // As in the window, the player closes a full-screen ad with its button.
    auto knobs = sdk::services::MediationSdk::Get().knobs();
    knobs.userControlled = true;
    sdk::services::MediationSdk::Get().SetKnobs(knobs);
    scene = options.sceneGiven ? options.scene : kSplashScene;  // as the window opens
    try {
        loader->LoadScene(scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "hive-island: scene refused: %s\n", e.what());
        Page("error", std::string("The scene could not be loaded: ") + e.what());
        return false;
    }
    sdk::SdkRuntime::AfterFirstScene();
    AdOverlay::Create(*world);
    SaveNotice::Create(*world);
    ReminderToast::Create(*world);
    last = emscripten_get_now();
    return true;
}

void WebApp::Frame() {
    engine::World::Scope scope(*world);  // the browser calls in from outside any frame
    const double now = emscripten_get_now();
    // A long stall (a tab in the background, a debugger) must not become one giant game step.
    const float dt = static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, 0.1));
    last = now;
    for (const auto& n : input->TakeLifecycle()) {
        const bool pause = n.kind == platform::AppLifecycle::Notice::Kind::Pause;
        if (pause)
            world->ApplicationPause(n.value);
        else
            world->ApplicationFocus(n.value);
        notices.push_back(std::string(pause ? "pause:" : "focus:") + (n.value ? "true" : "false"));
    }
    // A hidden page gets no animation frames; one that is merely paused runs none either.
    if (input->paused()) return;
    input->UpdateSize();
    const int w = input->width(), h = input->height();
    engine::Screen::width = w;
    engine::Screen::height = h;
    world->input() = input->Frame();
    world->Step(dt);
    auto& asked = services.recorded->scenes->requested;
    if (!asked.empty()) scene = asked.back();
    SwitchSceneIfAsked(*world, *loader, services);
    renderer->Render(*world, w, h, engine::Time::deltaTime);
    if (bench) {
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the frame's drawing
    }
    work.push_back(static_cast<float>(emscripten_get_now() - now));
    if (work.size() > kFrameSamples) work.erase(work.begin());
    if (firstFrameAt < 0) {
        firstFrameAt = EM_ASM_DOUBLE({ return performance.now(); });
        Page("firstframe");
    }
}

json RectJson(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

json WebApp::State() {
    engine::World::Scope scope(*world);
    json s;
    s["scene"] = scene;
    s["frame"] = engine::Time::frameCount.value();
    s["time"] = engine::Time::time.value();
    s["screen"] = {
        {"width", input->width()}, {"height", input->height()}, {"pixelRatio", input->pixelRatio()}};
    s["ledger"] = {{"coins", game::UIManager::moneyAmount.value()},
                   {"bees", game::UIManager::beeAmount.value()},
                   {"wood", game::UIManager::woodAmount.value()},
                   {"lotusLeaves", game::UIManager::lotusLeafAmount.value()}};
    json prefs = json::object();
    for (auto& [key, value] : services.engine.prefs->All()) prefs[key] = value;
    s["prefs"] = prefs;
    s["unsavedPrefs"] = services.engine.prefs->Unsaved();
    if (engine::GameObject* player = world->FindPath("Player")) {
        engine::Vector3 p = player->transform().position();
        s["player"] = {p.x, p.y, p.z};
    } else {
        s["player"] = nullptr;
    }
    // The controls on screen (every shown button of the game's canvases) and the banner.
    json controls = json::array();
    json banner = nullptr;
    for (engine::GameObject* root : world->roots()) {
        if (!root->activeInHierarchy()) continue;
        if (root->name == "(ad overlay)") {
            if (engine::Transform* b = root->transform().Find("Banner");
                b && b->gameObject().activeInHierarchy())
                banner = RectJson(b->gameObject().GetComponent<engine::RectTransform>()->ScreenRect());
            continue;
        }
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>()) {
            engine::GameObject& go = button->gameObject();
            auto* rect = go.GetComponent<engine::RectTransform>();
            if (!rect || !go.activeInHierarchy()) continue;
            controls.push_back({{"path", go.path()}, {"rect", RectJson(rect->ScreenRect())}});
        }
    }
    s["controls"] = controls;
    s["banner"] = banner;
    s["audio"] = {{"state", audio->State()}, {"played", audio->played()}};
    s["lifecycle"] = {{"paused", input->paused()}, {"notices", notices}};
    std::vector<float> sorted = work;
    std::sort(sorted.begin(), sorted.end());
    s["frames"] = {{"firstFrameAt", firstFrameAt},
                   {"samples", sorted.size()},
                   {"medianMs", sorted.empty() ? 0.0f : sorted[sorted.size() / 2]},
                   {"p90Ms", sorted.empty() ? 0.0f : sorted[sorted.size() * 9 / 10]}};
    return s;
}

// Runs a scenario file's steps on the live game (its prefs and scene first, as a fresh run
// would), frames at its fixed frame time, then hands the page back to the player.
json WebApp::RunScenario(const std::string& text) {
    engine::World::Scope scope(*world);
    json scenario = json::parse(text, nullptr, false);
    if (scenario.is_discarded()) return {{"passed", false}, {"message", "not JSON"}};
    const float frameTime = options.frameTime;
    if (auto malformed = CheckScenario(scenario, "scenario", frameTime))
        return {{"passed", false}, {"message", *malformed}};
    if (scenario.contains("prefs"))
        for (auto& [key, value] : scenario["prefs"].items())
            services.engine.prefs->SetInt(key, value.get<int>());
    // From the scene's start with the run's seed and the clock running, as a fresh run would be
    // (a hint card the player left open has stopped the clock).
    engine::Random::InitState(options.seed);
    engine::Time::timeScale = 1.0f;
    scene = scenario.value("scene", scene);
    services.recorded->scenes->requested.push_back(scene);
    SwitchSceneIfAsked(*world, *loader, services);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world->Step(frameTime);
            SwitchSceneIfAsked(*world, *loader, services);
        }
    };
    ScenarioContext context{*world, *services.recorded, *loader, frameTime, frames};
    ScenarioResult result = app::RunScenario(scenario, "scenario", context);
    world->input() = {};
    last = emscripten_get_now();
    return {{"passed", result.passed}, {"message", result.message}};
}

}  // namespace

}  // namespace app

extern "C" {

// The page's state for its tests (window.hive.state()): JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* hive_state() {
    static std::string text;
    text = app::running ? app::running->State().dump() : "null";
    return text.c_str();
}

// Runs a scenario's JSON text on the live game (window.hive.runScenario(text)).
EMSCRIPTEN_KEEPALIVE const char* hive_run_scenario(const char* scenario) {
    static std::string text;
    text = app::running ? app::running->RunScenario(scenario).dump() : "null";
    return text.c_str();
}
}

int main() {
    auto* game = new app::WebApp();
    if (!game->Start()) return 1;  // the page says why
    app::running = game;
    emscripten_set_main_loop([] { app::running->Frame(); }, 0, false);
    return 0;
}
