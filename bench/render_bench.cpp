// Frame time of the desktop renderer at 1280 x 720 with the camera at its gameplay view, on the
// game scene (content/scenes/game.json, its follow camera on the player) and on the built-in
// showcase island: one world step plus the full frame (scene, world canvases, overlay), with
// glFinish so the GPU's work is inside each timing. Reports the median and 90th percentile.
// The game scene runs twice: on a fresh store (world 0) and on a late-game store (every world,
// ground, hive and fighter bought), whose argument is the number of worker bees, and on the
// late-game store again under a hint card and its full-screen dimmer (BM_LateGameHintCardFrame,
// to set beside BM_LateGameFrame).
//
//   build/default/bench/render_bench                      # every core
//   taskset -c 0,1 build/default/bench/render_bench       # two cores
//   render_bench --benchmark_filter='LateGame' ...        # the late-game island alone
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bench/showcase/Showcase.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/render/Renderer.h"
#include "platform/headless/HeadlessServices.h"
#include "support/LateGameStore.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Setup {
    std::unique_ptr<platform::DesktopWindow> window;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::RenderTarget> target;
    std::string error;

    Setup() {
        platform::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        window = platform::DesktopWindow::Open(o, error);
        if (!window) return;
        renderer = platform::Renderer::Create(HIVE_CONTENT_DIR, nullptr, error);
        if (renderer) target = platform::RenderTarget::Create(kWidth, kHeight, error);
    }
    bool ok() const { return target != nullptr; }
};

Setup& Shared() {
    static Setup s;
    return s;
}

enum class Scene { Showcase, Game };

// Objects active in the hierarchy, the ones the frame can visit.
int ActiveObjects(engine::Transform& t) {
    if (!t.gameObject().activeSelf()) return 0;
    int n = 1;
    for (engine::Transform& c : t.children()) n += ActiveObjects(c);
    return n;
}

// workerBees < 0: a fresh store; else the late-game store with that many worker bees. shown:
// objects of the game scene shown in every other frame (a hint card and its full-screen
// dimmer), the frames between them the same view without: on a busy machine the two kinds of
// frame meet the same load. Their figures are reported apart, the frames with them first.
void Frames(benchmark::State& state, bool stepWorld, int samples = 1, Scene scene = Scene::Showcase,
            int workerBees = -1, std::initializer_list<const char*> shown = {}) {
    Setup& s = Shared();
    if (!s.ok()) {
        state.SkipWithError(("no OpenGL 3.3 offscreen: " + s.error).c_str());
        return;
    }
    platform::HeadlessServices services;
    if (workerBees >= 0) testing_support::LateGameStore::Write(*services.prefs, workerBees);
    engine::World world(services.Get());
    engine::Screen::width = kWidth;
    engine::Screen::height = kHeight;
    std::vector<engine::GameObject*> layers;
    if (scene == Scene::Game) {
        engine::SceneLoader loader(world, HIVE_CONTENT_DIR);
        try {
            loader.LoadScene("game");
        } catch (const engine::SceneError& e) {
            state.SkipWithError(e.what());
            return;
        }
        for (const char* path : shown) {
            engine::GameObject* go = world.FindPath(path);
            if (!go) {
                state.SkipWithError((std::string("no object ") + path).c_str());
                return;
            }
            go->SetActive(true);
            layers.push_back(go);
        }
    } else {
        showcase::BuildShowcase(world);
    }
    std::unique_ptr<platform::RenderTarget> msaa;
    if (samples > 1) msaa = platform::RenderTarget::Create(kWidth, kHeight, s.error, samples);
    auto bind = [&] { msaa ? msaa->Bind() : s.target->Bind(); };
    bind();
    for (int i = 0; i < 30; ++i) {  // warm up: shaders compiled, buffers sized, particles flowing
        world.Step(1.0f / 60);
        s.renderer->Render(world, kWidth, kHeight, engine::Time::deltaTime);
    }
    glFinish();
    std::vector<double> ms, without;
    bool shownNow = true;
    for (auto _ : state) {
        if (!layers.empty()) {
            shownNow = ms.size() <= without.size();
            for (engine::GameObject* go : layers) go->SetActive(shownNow);
        }
        auto start = std::chrono::steady_clock::now();
        if (stepWorld) world.Step(1.0f / 60);
        bind();
        s.renderer->Render(world, kWidth, kHeight, stepWorld ? engine::Time::deltaTime : 0.0f);
        if (msaa) msaa->BlitTo(0);
        glFinish();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        (shownNow ? ms : without).push_back(seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(without.begin(), without.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
    if (!ms.empty() && !without.empty()) {
        state.counters["without_median_ms"] = without[without.size() / 2];
        state.counters["without_p90_ms"] = without[without.size() * 9 / 10];
        state.counters["median_ratio"] = ms[ms.size() / 2] / without[without.size() / 2];
        state.counters["p90_ratio"] = ms[ms.size() * 9 / 10] / without[without.size() * 9 / 10];
    }
    const platform::SceneStats& st = s.renderer->scene().stats();
    state.counters["drawn"] = st.drawn;
    state.counters["culled"] = st.culled;
    state.counters["draw_calls"] = s.renderer->drawCalls();
    int objects = 0;
    for (engine::GameObject* root : world.roots()) objects += ActiveObjects(root->transform());
    state.counters["objects"] = objects;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BM_GameFrame(benchmark::State& state) { Frames(state, true, 1, Scene::Game); }
void BM_LateGameFrame(benchmark::State& state) {
    Frames(state, true, 1, Scene::Game, static_cast<int>(state.range(0)));
}
// The late-game view under a hint card and its full-screen dimmer in every other frame, shown
// without stopping the clock so that the world behind is the one BM_LateGameFrame draws.
void BM_LateGameHintCardFrame(benchmark::State& state) {
    Frames(state, true, 1, Scene::Game, static_cast<int>(state.range(0)),
           {"HUD/Tutorial", "HUD/Tutorial/FlowerCard"});
}
void BM_ShowcaseFrame(benchmark::State& state) { Frames(state, true); }
// The same frame without the world step: what the renderer alone costs.
void BM_ShowcaseRenderOnly(benchmark::State& state) { Frames(state, false); }
// The frame with 4x multisampling and its resolve, as screenshots (and hardware GPUs) draw it.
void BM_ShowcaseFrameMsaa4(benchmark::State& state) { Frames(state, true, 4); }

}  // namespace

BENCHMARK(BM_GameFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LateGameFrame)
    ->ArgName("bees")
    ->Arg(testing_support::LateGameStore::kWorkerBees)
    ->Arg(70)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_LateGameHintCardFrame)
    ->ArgName("bees")
    ->Arg(testing_support::LateGameStore::kWorkerBees)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_ShowcaseFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ShowcaseRenderOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowcaseFrameMsaa4)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
