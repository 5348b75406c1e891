// Interface drawing: canvas traversal, image and text geometry, batched draws.
#include "platform/desktop/render/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VideoPlayer.h"
#include "platform/desktop/render/TextLayout.h"

namespace platform {

namespace {

// Turns the enabled interface components of a world's canvases into one list of triangles and
// draws it in batches. Collect walks the canvases of one kind, the Add methods shape each
// component, and Push appends vertices, opening a batch when a texture has to change. Draw uploads
// the list and issues the batches in order, so later elements cover earlier ones. RenderWorld
// resets the draw call count and RenderOverlay adds to it, so the world pass comes first in a
// frame. Fonts and clips are loaded on first use and failed loads are remembered.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// One program per kind of quad, each reading only what its kind needs: a software rasteriser
// runs every branch of a shader for every pixel, so one program for all would make each pixel
// pay for all three. Colours are premultiplied; sprites are stored premultiplied.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
out vec4 outColor;
void main() {
    outColor = texture(uSprites, vUv) * vColor;
}
)";

// Text coverage comes from the distance field with a ramp of about one screen pixel, whatever
// the size; vParams.y is the distance threshold (lower for an outline).
const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vParams;
uniform sampler2D uFont;
out vec4 outColor;
void main() {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    outColor = vColor * smoothstep(vParams.y - w, vParams.y + w, d);
}
)";

// Plain rectangles (the white sprite): the colour alone. A full-screen dimmer is drawn with it,
// so its pass costs the blend and little more.
const char* kSolidFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// Matches the GL_ONE source factor in Draw: white at alpha 0.5 becomes 0.5 in all four channels.
glm::vec4 Premultiplied(engine::Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(const std::string& contentDir,
                                               std::shared_ptr<engine::ILog> log, std::string& error) {
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    r->log_ = std::move(log);
    // On failure r is dropped here, and its destructor releases what Init had already made.
    if (!r->Init(contentDir, error)) return nullptr;
    return r;
}

UiRenderer::~UiRenderer() {
    for (auto& [name, f] : fonts_)
        if (f.texture) glDeleteTextures(1, &f.texture);
    for (auto& [name, c] : clips_)
        if (c.texture) glDeleteTextures(1, &c.texture);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::Warn(const std::string& message) {
    // The set admits each distinct message once; a missing sprite is met again on each frame and
    // would otherwise flood the log.
    if (warned_.insert(message).second && log_) log_->Write(engine::LogLevel::Warning, message);
}

bool UiRenderer::Init(const std::string& contentDir, std::string& error) {
    if (!programs_[Sprite].Build("interface sprites", kVertex, kSpriteFragment, error) ||
        !programs_[Text].Build("interface text", kVertex, kTextFragment, error) ||
        !programs_[Solid].Build("interface rectangles", kVertex, kSolidFragment, error))
        return false;
    fontsDir_ = (std::filesystem::path(contentDir) / "fonts").string();
    videosDir_ = (std::filesystem::path(contentDir) / "videos").string();
    std::string warnings;
    atlas_ = SpriteAtlas::Load((std::filesystem::path(contentDir) / "sprites").string(), warnings);
    if (!warnings.empty()) Warn("interface: " + warnings);
    LoadedFont& def = FontNamed(kDefaultFont);
    if (!def.font) {
        error = "interface: the default font " + std::string(kDefaultFont) + " is missing from " + fontsDir_;
        return false;
    }

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_->width(), atlas_->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas_->pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Icons are drawn smaller than their pixels; a couple of mipmap levels keep them smooth
    // without reaching levels where neighbours in the atlas bleed together.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    auto at = [](size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, params)));
    glBindVertexArray(0);
    return true;
}

// Returns the named font, loading it on first use, or the default when it cannot be loaded. A
// failed entry stays in the map with a null font, so the file is tried once and later calls go
// straight to the default. The result lacks a font only if the default itself failed, which makes
// Init fail.
UiRenderer::LoadedFont& UiRenderer::FontNamed(const std::string& requested) {
    std::string name = requested.empty() ? kDefaultFont : requested;
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second.font ? it->second : fonts_[kDefaultFont];
    LoadedFont& f = fonts_[name];
    std::string error;
    // "title" becomes "title.ttf", while "title.otf" is taken as it is.
    std::string file = name.find('.') == std::string::npos ? name + ".ttf" : name;
    f.font = Font::Load((std::filesystem::path(fontsDir_) / file).string(), error);
    if (!f.font) {
        Warn("interface: " + error + "; using " + kDefaultFont);
        return name == kDefaultFont ? f : FontNamed(kDefaultFont);
    }
    glGenTextures(1, &f.texture);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    // The font atlas has one byte per pixel with no padding between rows. Under GL's default
    // alignment of 4, a row of 510 pixels would be read as 512 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f.font->atlasWidth(), f.font->atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, f.font->atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return f;
}

void UiRenderer::Push(const Vertex& v, GLuint font, GLuint image, bool solid) {
    const Kind kind = solid ? Solid : font ? Text : Sprite;
    if (batches_.empty() || batches_.back().kind != kind || batches_.back().fontTexture != font ||
        batches_.back().imageTexture != image)
        batches_.push_back({font, vertices_.size(), 0, image, kind});
    vertices_.push_back(v);
    ++batches_.back().count;
}

void UiRenderer::AddQuad(const engine::UiLayout& l, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                         glm::vec4 color, glm::vec2 params, GLuint font, bool solid) {
    glm::vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) Push({l.Apply(corners[i]), uvs[i], color, params}, font, 0, solid);
}

void UiRenderer::AddSliced(const engine::UiLayout& l, const SpriteAtlas::Sprite& s, glm::vec2 lo,
                           glm::vec2 hi, glm::vec4 color) {
    // Borders in the rectangle's units, shrunk together when the rectangle is smaller than them.
    glm::vec4 b = s.border / s.pixelsPerUnit;
    glm::vec2 size = hi - lo;
    // Width 30 with left and right borders of 20 gives 30 / 40 = 0.75, so both shrink to 15 and
    // the middle column vanishes. The second test keeps the divisor above zero.
    float fx = b.x + b.z > size.x && b.x + b.z > 0 ? size.x / (b.x + b.z) : 1.0f;
    float fy = b.y + b.w > size.y && b.y + b.w > 0 ? size.y / (b.y + b.w) : 1.0f;
    float xs[4] = {lo.x, lo.x + b.x * fx, hi.x - b.z * fx, hi.x};
    float ys[4] = {lo.y, lo.y + b.y * fy, hi.y - b.w * fy, hi.y};
    // The y part is negative because uvMin is the bottom of the sprite and v runs downwards, so
    // adding it moves up the sprite. Borders are used here in sprite pixels, without
    // pixelsPerUnit, because they address the texture.
    glm::vec2 du = (s.uvMax - s.uvMin) / s.size;  // uv per sprite pixel
    float us[4] = {s.uvMin.x, s.uvMin.x + s.border.x * du.x, s.uvMax.x - s.border.z * du.x, s.uvMax.x};
    float vs[4] = {s.uvMin.y, s.uvMin.y + s.border.y * du.y, s.uvMax.y - s.border.w * du.y, s.uvMax.y};
    // Cells without extent are skipped, which also covers sprites that have borders on some sides
    // only.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                AddQuad(l, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                        color, {0, 0}, 0);
}

void UiRenderer::AddImage(const engine::Image& image, const engine::UiLayout& l) {
    engine::Color c = image.DrawColor();
    if (c.a <= 0.001f) return;
    glm::vec4 color = Premultiplied(c);
    const SpriteAtlas::Sprite* sprite = &atlas_->white();
    if (!image.sprite.empty()) {
        if (const SpriteAtlas::Sprite* s = atlas_->Find(image.sprite))
            sprite = s;
        else
            Warn("interface: unknown sprite \"" + image.sprite + "\" (see content/sprites/README.md)");
    }
    std::vector<engine::Vector2> polygon = image.FillPolygon(l.rect);
    if (polygon.size() < 3) return;
    using FM = engine::Image::FillMethod;
    bool rectangular = polygon.size() == 4 && image.fillMethod != FM::Radial360;
    if (sprite->sliced() && rectangular) {
        AddSliced(l, *sprite, polygon[0], polygon[2], color);
        return;
    }
    const engine::Rect& r = l.rect;
    auto uvOf = [&](engine::Vector2 p) {
        glm::vec2 t = r.width != 0 && r.height != 0 ? (p - r.min()) / r.size() : glm::vec2(0.5f);
        return sprite->uvMin + (sprite->uvMax - sprite->uvMin) * t;
    };
    const bool solid = sprite == &atlas_->white();
    if (solid && screen_.x > 0 && polygon.size() == 4 && color.r == 0 && color.g == 0 && color.b == 0 &&
        CoversScreen(l, polygon)) {
        // Black over everything drawn so far: that is darkened instead of drawn over, which
        // costs no pass over every pixel (premultiplied "over" with black scales the colour and
        // keeps the coverage).
        const float keep = 1 - color.a;
        for (Vertex& v : vertices_) v.color = glm::vec4(glm::vec3(v.color) * keep, v.color.a);
        beneath_ *= keep;
        return;
    }
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        for (size_t k : {size_t{0}, i, i + 1})
            Push({l.Apply(polygon[k]), uvOf(polygon[k]), color, {0, 0}}, 0, 0, solid);
}

bool UiRenderer::CoversScreen(const engine::UiLayout& l, const std::vector<engine::Vector2>& quad) const {
    glm::vec2 lo(1e30f), hi(-1e30f);
    std::vector<glm::vec2> corners;
    for (const engine::Vector2& p : quad) {
        glm::vec2 q = glm::vec2(l.Apply(p));
        corners.push_back(q);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // An upright rectangle (every corner one of its bounds') over every pixel's centre.
    constexpr float kSlack = 1e-3f;
    for (glm::vec2 q : corners)
        if ((std::abs(q.x - lo.x) > kSlack && std::abs(q.x - hi.x) > kSlack) ||
            (std::abs(q.y - lo.y) > kSlack && std::abs(q.y - hi.y) > kSlack))
            return false;
    return lo.x < 0.5f && lo.y < 0.5f && hi.x > screen_.x - 0.5f && hi.y > screen_.y - 0.5f;
}

void UiRenderer::AddText(const engine::Text& text, const engine::UiLayout& l) {
    if (text.text.empty()) return;
    engine::Color c = text.DrawColor();
    if (c.a <= 0.001f) return;
    LoadedFont& lf = FontNamed(text.font);
    if (!lf.font) return;
    std::vector<GlyphQuad> quads =
        TextLayout::Layout(*lf.font, text.text, text.fontSize, l.rect, text.AlignmentPivot());
    if (text.outline && text.outlineWidth > 0 && text.outlineColor.a > 0) {
        // The outline is the same glyphs drawn first at a lower distance threshold.
        float basePixels = text.outlineWidth * Font::kBasePixels / std::max(text.fontSize, 1.0f);
        // The glyph's edge lies at 0.5 in the distance field and lower values lie outside it. A
        // product of 0.2 gives a threshold of 0.3; one of 0.6 would give -0.1 and is held at 0.04,
        // since at zero or below the empty parts of the quads would be painted too.
        float threshold = std::max(0.04f, 0.5f - basePixels * Font::DistancePerPixel());
        engine::Color oc = text.outlineColor;
        // The outline fades along with the text.
        oc.a *= c.a;
        glm::vec4 outline = Premultiplied(oc);
        for (const GlyphQuad& q : quads)
            AddQuad(l, q.min, q.max, q.uvMin, q.uvMax, outline, {1, threshold}, lf.texture);
    }
    // The fill is a second pass over all glyphs; done glyph by glyph, the outline of one letter
    // would cover the fill of the letter before it.
    glm::vec4 fill = Premultiplied(c);
    for (const GlyphQuad& q : quads) AddQuad(l, q.min, q.max, q.uvMin, q.uvMax, fill, {1, 0.5f}, lf.texture);
}

UiRenderer::LoadedClip& UiRenderer::ClipNamed(const std::string& name) {
    // The entry is made before loading, so a clip that fails stays with a null clip and is not
    // read from disk again on the next frame. AddVideo checks for that null.
    auto [it, added] = clips_.try_emplace(name);
    LoadedClip& c = it->second;
    if (!added) return c;
    std::string error;
    c.clip = VideoClip::Load((std::filesystem::path(videosDir_) / name).string(), error);
    if (!c.clip) {
        Warn("interface: video clip \"" + name + "\" cannot be played: " + error);
        return c;
    }
    if (c.clip->still)
        Warn("interface: video clip \"" + name + "\" is no animation we can decode; showing its first frame");
    glGenTextures(1, &c.texture);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    // Only reserves storage; AddVideo fills in the pixels once it knows the frame.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.clip->width, c.clip->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return c;
}

void UiRenderer::AddVideo(const engine::VideoPlayer& player, const engine::UiLayout& l) {
    if (!player.isPlaying() || player.clip.empty()) return;
    LoadedClip& c = ClipNamed(player.clip);
    if (!c.clip) return;
    size_t frame = c.clip->FrameAt(player.time(), player.isLooping);
    if (frame != c.uploaded) {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, c.clip->width, c.clip->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        c.clip->frames[frame].data());
        c.uploaded = frame;
    }
    const engine::Rect& r = l.rect;
    // Rows are stored top first; the rectangle's y grows upwards.
    glm::vec2 p0 = r.min(), p1 = r.min() + r.size();
    glm::vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) Push({l.Apply(corners[i]), uvs[i], glm::vec4(1), {0, 0}}, 0, c.texture);
    if (c.clip->still) {
        // A still says what it stands for: the clip's name on a band along the bottom.
        engine::Rect band{r.x, r.y, r.width, r.height * 0.22f};
        glm::vec2 b0 = band.min(), b1 = band.min() + band.size();
        AddQuad(l, b0, b1, atlas_->white().uvMin, atlas_->white().uvMax, {0, 0, 0, 0.6f}, {0, 0}, 0, true);
        AddLabel(player.clip, band.height * 0.7f, band, l, glm::vec4(1));
    }
}

void UiRenderer::AddLabel(const std::string& label, float size, const engine::Rect& rect,
                          const engine::UiLayout& l, glm::vec4 color) {
    LoadedFont& lf = FontNamed("");
    if (!lf.font) return;
    for (const GlyphQuad& q : TextLayout::Layout(*lf.font, label, size, rect, {0.5f, 0.5f}))
        AddQuad(l, q.min, q.max, q.uvMin, q.uvMax, color, {1, 0.5f}, lf.texture);
}

// Rebuilds the vertex and batch lists from nothing, so Draw has to follow before the next Collect.
void UiRenderer::Collect(engine::World& world, bool worldSpace) {
    vertices_.clear();
    batches_.clear();
    engine::UiSystem& ui = world.ui();
    for (engine::Canvas* canvas : ui.Canvases()) {
        // Skips the kind not asked for: a world-space pass leaves out overlays, and an overlay
        // pass leaves out all others.
        if (canvas->isOverlay() == worldSpace) continue;
        ui.Traverse(*canvas, [&](const engine::UiNode& node) {
            // An object with both an image and a text draws them in component order, which decides
            // what lies on top.
            for (const auto& comp : node.object->components()) {
                if (!comp->enabled()) continue;
                if (auto* image = dynamic_cast<const engine::Image*>(comp.get()))
                    AddImage(*image, node.layout);
                else if (auto* text = dynamic_cast<const engine::Text*>(comp.get()))
                    AddText(*text, node.layout);
                else if (auto* video = dynamic_cast<const engine::VideoPlayer*>(comp.get()))
                    AddVideo(*video, node.layout);
            }
        });
    }
}

void UiRenderer::Draw(const glm::mat4& matrix, bool depthTest) {
    if (vertices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (vertices_.size() > capacity_) capacity_ = vertices_.size() * 3 / 2 + 256;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (ShaderProgram& program : programs_) {
        program.Use();
        glUniformMatrix4fv(program.Uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    }
    programs_[Sprite].Use();
    glUniform1i(programs_[Sprite].Uniform("uSprites"), 0);
    programs_[Text].Use();
    glUniform1i(programs_[Text].Uniform("uFont"), 0);
    int inUse = -1;
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& b : batches_) {
        if (b.kind != inUse) {
            programs_[b.kind].Use();
            inUse = b.kind;
        }
        if (b.kind == Sprite) glBindTexture(GL_TEXTURE_2D, b.imageTexture ? b.imageTexture : atlasTexture_);
        if (b.kind == Text) glBindTexture(GL_TEXTURE_2D, b.fontTexture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
}

float UiRenderer::CollectOverlay(engine::World& world, int width, int height) {
    drawCalls_ = 0;
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    beneath_ = 1;
    Collect(world, false);
    screen_ = glm::vec2(0);
    std::swap(vertices_, overlayVertices_);
    std::swap(batches_, overlayBatches_);
    return beneath_;
}

void UiRenderer::RenderWorld(engine::World& world, const glm::mat4& viewProjection, float brightness) {
    Collect(world, true);
    if (brightness < 1)
        for (Vertex& v : vertices_) v.color = glm::vec4(glm::vec3(v.color) * brightness, v.color.a);
    Draw(viewProjection, true);
}

void UiRenderer::DrawOverlay(int width, int height) {
    std::swap(vertices_, overlayVertices_);
    std::swap(batches_, overlayBatches_);
    glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f, 10000.0f);
    Draw(pixels, false);
}

}  // namespace platform
