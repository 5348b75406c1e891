// SDL window, GL context and the offscreen fallback.
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Keeps the loaded GL driver (Mesa's *_dri.so or libgallium) resident for the rest of the
// process. Closing the window would otherwise unload it, and reopening load it again; each
// unload strands a few of the driver's own allocations, which the leak checker then reports.
void PinGlDriver() {
    // Returning 0 from the callback keeps the walk going through all loaded objects. RTLD_NOLOAD
    // means dlopen loads nothing new; it only adds RTLD_NODELETE to a library that is already
    // resident.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

bool DesktopWindow::HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wl && *wl);
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    // An explicit SDL_VIDEODRIVER wins even without a display. An empty first means SDL chooses
    // the driver itself.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    std::string first;
    if (requested && *requested)
        first = requested;
    else if (!HasDisplay())
        first = "offscreen";
    std::string firstError;
    if (w->TryOpen(first.empty() ? nullptr : first.c_str(), options, firstError)) return w;
    // Offscreen is retried only if it was not the first choice. When both attempts fail, the error
    // joins both reasons, so the original display problem is not hidden by the fallback's.
    if (first != "offscreen") {
        std::string offscreenError;
        if (w->TryOpen("offscreen", options, offscreenError)) return w;
        error = firstError + "; offscreen: " + offscreenError;
        return nullptr;
    }
    error = firstError;
    return nullptr;
}

bool DesktopWindow::TryOpen(const char* driver, const WindowOptions& o, std::string& error) {
    // Override priority is needed because an SDL_VIDEODRIVER variable would otherwise beat the
    // hint, and the offscreen fallback would retry the driver that just failed.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // The hint is needed only during initialisation; resetting it keeps the forced driver from
    // affecting later ones.
    if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!ok) {
        error = std::string("video: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!window_ || !context_) {
        error = std::string(window_ ? "OpenGL 3.3 context: " : "window: ") + SDL_GetError();
        // Close undoes the partial setup and nulls the members, so Open can call TryOpen again on
        // the same object.
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The driver library is loaded by now, so the walk can find it. Pinning before the version
    // check also covers a context that is then rejected.
    PinGlDriver();
    // epoxy encodes the version as major * 10 + minor, so 3.3 is 33. It queries the current
    // context, hence the MakeCurrent above.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        Close();
        return false;
    }
    const char* name = SDL_GetCurrentVideoDriver();
    // offscreen() compares driver_, so this must be set before the vsync choice below.
    driver_ = name ? name : "";
    // Adaptive vsync first, then plain; the offscreen driver has neither.
    vsync_ = o.vsync && !offscreen() && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    return true;
}

// Teardown runs in reverse order of creation: context, window, then subsystem. Each step is
// guarded and its member reset, so a second call, such as the destructor's after a failed TryOpen,
// does nothing.
void DesktopWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
}

DesktopWindow::~DesktopWindow() { Close(); }

void DesktopWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop variant of fullscreen keeps the current display mode instead of switching
    // resolution; 0 returns to a window.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void DesktopWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
