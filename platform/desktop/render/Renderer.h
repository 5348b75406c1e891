// One frame of the game on screen: the 3D scene, world-space canvases, then the overlay
// canvases, into the window or an offscreen target; and reading a frame back as RGBA pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Services.h"
#include "platform/desktop/render/Gl.h"
#include "platform/desktop/render/RenderTarget.h"
#include "platform/desktop/render/SceneRenderer.h"
#include "platform/desktop/render/UiRenderer.h"

namespace engine {
class World;
}

namespace platform {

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
