// An offscreen framebuffer: colour and depth renderbuffers, optionally multisampled.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/render/Gl.h"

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

}  // namespace platform
