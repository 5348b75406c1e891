// The SDL window and its OpenGL 3.3 core context. With no display (no DISPLAY or
// WAYLAND_DISPLAY) or when the display cannot give a GL context, it opens on SDL's offscreen
// driver (EGL), so rendering and screenshots work on a server.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    std::string title = "Hive Island";
    int width = 1280, height = 720;
    bool hidden = false;  // screenshots: nothing on screen
    bool vsync = true;
};

class DesktopWindow {
public:
    // Opens the window, or returns null with the reason in error.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& error);
    // Whether a display server is named in the environment.
    static bool HasDisplay();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    const std::string& videoDriver() const { return driver_; }
    bool offscreen() const { return driver_ == "offscreen"; }
    // Swap blocks on the display's refresh; otherwise the caller limits the frame rate.
    bool vsync() const { return vsync_; }

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void WindowSize(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    void Swap();

private:
    DesktopWindow() = default;
    bool TryOpen(const char* driver, const WindowOptions& options, std::string& error);
    void Close();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool videoInit_ = false;
};

}  // namespace platform
