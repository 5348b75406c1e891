// One frame of the game on screen: the 3D scene, world-space canvases, then the overlay
// canvases, into the window or an offscreen target; and reading a frame back as RGBA pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/Services.h"
#include "platform/desktop/render/SceneRenderer.h"
#include "platform/desktop/render/UiRenderer.h"

namespace engine {
class World;
}

namespace platform {

// An offscreen colour and depth target of a fixed size, multisampled when samples > 1.
class RenderTarget {
public:
    // Null with the reason in error when the framebuffer is incomplete.
    static std::unique_ptr<RenderTarget> Create(int width, int height, std::string& error, int samples = 1);
    ~RenderTarget();
    void Bind() const;
    // Copies (and for a multisampled target, resolves) the colour into another framebuffer of
    // the same size; 0 is the window.
    void BlitTo(GLuint framebuffer) const;
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    RenderTarget() = default;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 1;
};

class Renderer {
public:
    // Needs a current GL 3.3 context; content holds fonts/ and sprites/.
    static std::unique_ptr<Renderer> Create(const std::string& contentDir, std::shared_ptr<engine::ILog> log,
                                            std::string& error);

    // Draws the world into the bound framebuffer of this size; dt is the frame's scaled seconds.
    void Render(engine::World& world, int width, int height, float dt);
    // The bound framebuffer's pixels, RGBA rows from the top.
    static std::vector<uint8_t> ReadPixels(int width, int height);
    // Writes RGBA rows from the top as a PNG; false when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

    // A software rasteriser (llvmpipe and kin): multisampling costs it too much for live frames.
    static bool SoftwareRenderer();

    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    // Draw calls of the last frame, scene and interface.
    int drawCalls() const { return scene_->stats().drawCalls + ui_->drawCalls(); }

private:
    Renderer() = default;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace platform
