// Frame composition and PNG output.
#include "platform/desktop/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/World.h"
#include "engine/render/Camera.h"

namespace platform {

bool Renderer::SoftwareRenderer() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = name ? name : "";
    for (const char* soft : {"llvmpipe", "softpipe", "SWR", "Software"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

std::unique_ptr<Renderer> Renderer::Create(const std::string& contentDir, std::shared_ptr<engine::ILog> log,
                                           std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->scene_ = SceneRenderer::Create(log, error);
    if (!r->scene_) return nullptr;
    r->ui_ = UiRenderer::Create(contentDir, log, error);
    if (!r->ui_) return nullptr;
    return r;
}

void Renderer::Render(engine::World& world, int width, int height, float dt) {
    glViewport(0, 0, width, height);
    View view = SceneRenderer::ViewOf(engine::Camera::main(), width, height);
    // The overlay first: its full-screen dimmers darken what is drawn beneath them.
    float beneath = ui_->CollectOverlay(world, width, height);
    scene_->Render(world, view, dt, beneath);
    ui_->RenderWorld(world, view.viewProjection(), beneath);
    ui_->DrawOverlay(width, height);
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; images are stored from the top.
    std::vector<uint8_t> out(rows.size());
    size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride),
                    stride, out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride));
    // The frame is opaque; blending leaves alpha below one where the interface is translucent.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace platform
