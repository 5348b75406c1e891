// The desktop loop: events, a frame of the world, rendering, the inspector, pacing.
#include "app/desktop/DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AdOverlay.h"
#include "app/CoveredFrame.h"
#include "app/ExitCode.h"
#include "app/ReminderToast.h"
#include "app/SaveNotice.h"
#include "app/ServicesSetup.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "platform/desktop/ControllerHaptics.h"
#include "platform/desktop/DesktopAudio.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FrameLimiter.h"
#include "platform/desktop/Inspector.h"
#include "platform/desktop/SdlUrlOpener.h"
#include "platform/desktop/render/Renderer.h"
#include "sdk/SdkRuntime.h"
#include "sdk/services/MediationSdk.h"

namespace app {

namespace {

// Loads the scene; false, with the message a headless run gives, on a missing or bad file.
bool LoadScene(engine::SceneLoader& loader, const std::string& name) {
    try {
        loader.LoadScene(name);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "hive-island: scene refused: %s\n", e.what());
        return false;
    }
    return true;
}

// A window to play in opens on the splash screen unless a scene is named; pictures and the
// no-display demo show the named scene (the game by default), so they do not wait on the splash.
std::string FirstScene(const Options& o, bool offscreen) {
    return o.sceneGiven || offscreen ? o.scene : std::string(kSplashScene);
}

// A folder made for one run and removed, with everything in it, when the run is over.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // Makes the folder in the system's temporary folder; false, with error set, when it cannot.
    bool Make(const std::string& prefix, std::string& error) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
        if (ec || !mkdtemp(pattern.data())) {
            error = ec ? ec.message() : std::strerror(errno);
            return false;
        }
        path_ = pattern;
        return true;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Frontend {
    RuntimeServices services;
    std::unique_ptr<platform::DesktopWindow> window;
    std::unique_ptr<platform::Renderer> renderer;
};

// Screenshots are for people to look at: drawn 4x multisampled, resolved for reading.
struct Offscreen {
    std::unique_ptr<platform::RenderTarget> target, msaa;

    bool Create(const Options& o) {
        std::string error;
        target = platform::RenderTarget::Create(o.width, o.height, error);
        msaa = target ? platform::RenderTarget::Create(o.width, o.height, error, 4) : nullptr;
        if (!msaa) std::fprintf(stderr, "hive-island: %s\n", error.c_str());
        return msaa != nullptr;
    }
    void Draw(platform::Renderer& renderer, engine::World& world, const Options& o, float dt) {
        msaa->Bind();
        renderer.Render(world, o.width, o.height, dt);
    }
    int Write(const Options& o, const std::string& path) {
        msaa->BlitTo(target->framebuffer());
        std::vector<uint8_t> pixels = platform::Renderer::ReadPixels(o.width, o.height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!platform::Renderer::WritePng(path, o.width, o.height, pixels)) {
            std::fprintf(stderr, "hive-island: cannot write %s\n", path.c_str());
            return Code(ExitCode::OutputFailed);
        }
        std::fprintf(stderr, "hive-island: wrote %s (%dx%d, frame %d)\n", path.c_str(), o.width, o.height,
                     engine::Time::frameCount.value());
        return Code(ExitCode::Success);
    }
};

int RenderOffscreen(Frontend& f, engine::World& world, engine::SceneLoader& loader, const Options& o,
                    const std::string& path, int frames) {
    Offscreen shot;
    if (!shot.Create(o)) return Code(ExitCode::OutputFailed);
    engine::Screen::width = o.width;
    engine::Screen::height = o.height;
    const float dt = 1.0f / 60.0f;  // a fixed step, so the same frames give the same picture
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        world.Step(dt);
        SwitchSceneIfAsked(world, loader, f.services);
        shot.Draw(*f.renderer, world, o, engine::Time::deltaTime);
    }
    return shot.Write(o, path);
}

// With --autoplay the bot plays; a press of the mouse hands the game to the person at once and
// Space gives it back to the bot.
int RunWindow(Frontend& f, engine::World& world, engine::SceneLoader& loader, AdOverlay& adOverlay,
              const Options& o) {
    platform::DesktopInput input;
    std::optional<AutoPlayer> bot;
    if (o.autoplay) {
        bot.emplace(world, *FindPlayStyle(o.style));
        std::fprintf(stderr,
                     "hive-island: the bot plays (%s); press the mouse to take over, Space to give it back\n",
                     o.style.c_str());
    }
    bool personPlays = false;
    engine::InputFrame botPointer;
    auto haptics = std::dynamic_pointer_cast<platform::ControllerHaptics>(f.services.engine.haptics);
    input.SetHaptics(haptics.get());
    platform::Inspector inspector(f.window->sdl(), f.window->glContext());
    platform::FrameLimiter limiter;
    // A GPU draws 4x multisampled into a target and copies it to the window; a software
    // rasteriser draws straight into the window, as multisampling would cost it the frame rate.
    const bool multisample = !platform::Renderer::SoftwareRenderer();
    std::unique_ptr<platform::RenderTarget> msaa;
    float dt = 1.0f / 60.0f;
    engine::Ref<AdOverlay> overlay(adOverlay);
    while (true) {
        int ww, wh, dw, dh;
        f.window->WindowSize(ww, wh);
        f.window->DrawableSize(dw, dh);
        input.SetPointerCaptured(inspector.WantsPointer());
        input.SetKeyboardCaptured(inspector.WantsKeyboard());
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            inspector.ProcessEvent(e);
            input.Handle(e, ww, wh, dw, dh);
        }
        // A full-screen ad covers the game as on a phone: the app loses focus and pauses.
        input.SetCovered(CoveredFrame::Covered());
        platform::DesktopInput::Requests r = input.TakeRequests();
        if (r.quit) break;
        if (r.toggleFullscreen) f.window->ToggleFullscreen();
        if (r.toggleInspector) inspector.Toggle();
        for (const auto& n : r.lifecycle) {
            using K = platform::AppLifecycle::Notice::Kind;
            if (n.kind == K::Pause)
                world.ApplicationPause(n.value);
            else
                world.ApplicationFocus(n.value);
        }
        if (input.lifecycle().minimised()) {
            // Minimised: no frames, as a phone runs none for an app in the background.
            SDL_WaitEventTimeout(nullptr, 100);
            limiter.Wait(0);
            continue;
        }
        engine::Screen::width = std::max(dw, 1);
        engine::Screen::height = std::max(dh, 1);
        world.input() = input.Frame(dw, dh);
        if (bot) {
            engine::InputFrame& in = world.input();
            const bool space = in.keys[static_cast<size_t>(engine::Key::Space)];
            if (in.pointerHeld && !personPlays) {
                personPlays = true;
                bot->SetResting(true);
            } else if (space && personPlays && !in.pointerHeld) {
                personPlays = false;
                bot->SetResting(false);
                botPointer.pointerHeld = false;
            }
            if (!personPlays) {  // the bot's finger, kept from frame to frame as a real one is
                in.pointer = botPointer.pointer;
                in.pointerHeld = botPointer.pointerHeld;
                bot->BeforeFrame();
                botPointer.pointer = in.pointer;
                botPointer.pointerHeld = in.pointerHeld;
            }
        }
        // Beneath a full-screen ad only the ad runs; the game's frames and motion hold.
        const bool covered = input.lifecycle().covered();
        if (covered) {
            CoveredFrame::Step(world, overlay.get(), dt);
        } else {
            world.Step(dt);
            SwitchSceneIfAsked(world, loader, f.services);
        }
        if (multisample && (!msaa || msaa->width() != dw || msaa->height() != dh)) {
            std::string error;
            msaa = platform::RenderTarget::Create(dw, dh, error, 4);
        }
        if (msaa)
            msaa->Bind();
        else
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        f.renderer->Render(world, dw, dh, covered ? 0.0f : engine::Time::deltaTime.value());
        if (msaa) msaa->BlitTo(0);
        if (r.screenshot) {
            // The frame as the game drew it, before the inspector goes over it.
            std::string path = "hive-island-" + std::to_string(engine::Time::frameCount) + ".png";
            bool ok = platform::Renderer::WritePng(path, dw, dh, platform::Renderer::ReadPixels(dw, dh));
            std::fprintf(stderr, ok ? "hive-island: wrote %s\n" : "hive-island: cannot write %s\n",
                         std::filesystem::absolute(path).string().c_str());
        }
        inspector.Draw(world, dt, f.renderer->scene().stats(), f.renderer->drawCalls(),
                       f.renderer->scene().light);
        f.window->Swap();
        int fps = engine::Time::targetFrameRate > 0 ? engine::Time::targetFrameRate : 60;
        // A long stall (a dragged window, a debugger) must not become one giant game step.
        dt = static_cast<float>(std::min(limiter.Wait(fps), 0.1));
    }
    return 0;
}

}  // namespace

int ScreenshotWorld(engine::World& world, RuntimeServices& services, const Options& o) {
    platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.hidden = true;
    std::string error;
    auto window = platform::DesktopWindow::Open(wo, error);
    int code = Code(ExitCode::OutputFailed);
    if (!window) {
        std::fprintf(stderr, "hive-island: cannot open a window with OpenGL 3.3: %s\n", error.c_str());
    } else if (auto renderer = platform::Renderer::Create(services.contentDir, services.engine.log, error);
               !renderer) {
        std::fprintf(stderr, "hive-island: renderer: %s\n", error.c_str());
    } else if (Offscreen shot; shot.Create(o)) {
        // The overlay shows what the simulated ads show at this moment, as in the window.
        AdOverlay::Create(world).Update();
        ReminderToast::Create(world);
        shot.Draw(*renderer, world, o, 0);
        code = shot.Write(o, o.screenshot);
    }
    window.reset();
    SDL_Quit();
    return code;
}

int RunDesktop(const Options& options) {
    Options o = options;
    std::string shot = o.screenshot;
    int frames = o.frames;

    platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.hidden = !shot.empty() || !platform::DesktopWindow::HasDisplay();
    std::string error;
    auto window = platform::DesktopWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "hive-island: cannot open a window with OpenGL 3.3: %s\n", error.c_str());
        return Code(ExitCode::OutputFailed);
    }
    // Removed after the services that write into it (declared first, so destroyed last).
    ScratchFolder scratch;
    if (shot.empty() && window->offscreen()) {
        // Nothing can be seen: play a short demo offscreen and leave a picture of it. The demo
        // plays on a store of its own, so that the player's progress and hints are untouched.
        if (!scratch.Make("hive-island-demo-", error)) {
            std::fprintf(stderr, "hive-island: cannot make a folder for the demo's store: %s\n",
                         error.c_str());
            window.reset();
            SDL_Quit();
            return Code(ExitCode::OutputFailed);
        }
        o.prefs = (scratch.path() / "prefs.sqlite3").string();
        shot = kDemoScreenshot;
        frames = kDemoFrames;
        std::printf("hive-island: %s; running a %d-frame demo offscreen and writing %s\n",
                    platform::DesktopWindow::HasDisplay()
                        ? "the display gives no OpenGL 3.3 window"
                        : "no display (DISPLAY and WAYLAND_DISPLAY are unset)",
                    frames, std::filesystem::absolute(shot).string().c_str());
        std::fflush(stdout);
    }

    Frontend f;
    f.window = std::move(window);
    f.services = MakeServices(o, /*echoLog=*/true);
    if (!f.services.ok) {
        f.window.reset();
        SDL_Quit();
        return Code(f.services.failure);
    }
    bool offscreen = !shot.empty();
    auto log = f.services.engine.log;
    std::string sounds = (std::filesystem::path(f.services.contentDir) / "sounds").string();
    f.services.engine.audio = std::make_shared<platform::DesktopAudio>(sounds, log);
    f.services.engine.haptics = std::make_shared<platform::ControllerHaptics>();
    f.services.engine.urls = std::make_shared<platform::SdlUrlOpener>();
    f.renderer = platform::Renderer::Create(f.services.contentDir, log, error);
    int code = Code(ExitCode::Success);
    if (!f.renderer) {
        std::fprintf(stderr, "hive-island: renderer: %s\n", error.c_str());
        code = Code(ExitCode::OutputFailed);
    } else {
        engine::World world(f.services.engine);
        engine::Random::InitState(o.seed);
        engine::Screen::width = o.width;
        engine::Screen::height = o.height;
        engine::SceneLoader loader(world, f.services.contentDir);
        sdk::SdkRuntime::SetCommandLineKnobs(o.sdkKnobs);
        const bool knobsApplied = sdk::SdkRuntime::BeforeFirstScene();
        if (!offscreen) {
            // In the window the player closes a full-screen ad with its button, and the frames
            // follow the wall clock.
            auto knobs = sdk::services::MediationSdk::Get().knobs();
            knobs.userControlled = true;
            sdk::services::MediationSdk::Get().SetKnobs(knobs);
            sdk::SdkRuntime::SetRunClock(sdk::RunClock::Wall);
        }
        if (!knobsApplied) {
            std::fprintf(stderr, "hive-island: cannot apply SDK knobs \"%s\"\n", o.sdkKnobs.c_str());
            code = Code(ExitCode::BadInput);
        } else if (!LoadScene(loader, FirstScene(o, offscreen))) {
            code = Code(ExitCode::BadInput);
        } else {
            sdk::SdkRuntime::AfterFirstScene();
            AdOverlay& overlay = AdOverlay::Create(world);
            SaveNotice::Create(world);
            ReminderToast::Create(world);
            code = offscreen ? RenderOffscreen(f, world, loader, o, shot, frames)
                             : RunWindow(f, world, loader, overlay, o);
            if (int saving = FinishSaving(*f.services.engine.prefs); saving && code == 0) code = saving;
        }
    }
    f.renderer.reset();
    f.services.engine.audio.reset();
    f.services.engine.haptics.reset();
    f.window.reset();
    SDL_Quit();  // also closes SDL's D-Bus connections, which only a full quit does
    return code;
}

}  // namespace app
