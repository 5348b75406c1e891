// Frame composition, offscreen targets and PNG output.
#include "platform/desktop/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/World.h"
#include "engine/render/Camera.h"

namespace platform {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string& error, int samples) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    t->samples_ = std::clamp(samples, 1, std::max(most, 1));
    auto storage = [&](GLenum format) {
        if (t->samples_ > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    glGenFramebuffers(1, &t->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glGenRenderbuffers(1, &t->color_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
    storage(GL_RGBA8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
    glGenRenderbuffers(1, &t->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    storage(GL_DEPTH24_STENCIL8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    GLuint rbs[] = {color_, depth_};
    glDeleteRenderbuffers(2, rbs);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void RenderTarget::BlitTo(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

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
    scene_->Render(world, view, dt);
    ui_->RenderWorld(world, view.viewProjection());
    ui_->RenderOverlay(world, width, height);
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; images are stored from the top.
    std::vector<uint8_t> out(rows.size());
    size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride));
    // The frame is opaque; blending leaves alpha below one where the interface is translucent.
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace platform
