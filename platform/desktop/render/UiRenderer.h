// Draws the interface: images (sprites, nine-slice panels, linear and radial fills, colour and
// alpha) and text (signed-distance glyphs with optional outline) of every canvas, world-space
// canvases in the scene with its depth and overlay canvases on top, in the runtime's draw order.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Services.h"
#include "engine/ui/UiLayout.h"
#include "platform/desktop/render/Font.h"
#include "platform/desktop/render/Gl.h"
#include "platform/desktop/render/ShaderProgram.h"
#include "platform/desktop/render/SpriteAtlas.h"
#include "platform/desktop/render/VideoClip.h"

namespace engine {
class World;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

namespace platform {

class UiRenderer {
public:
    // Loads sprites from <contentDir>/sprites and fonts from <contentDir>/fonts; needs a
    // current GL context. Null with the reason in error when the default font or shaders fail.
    static std::unique_ptr<UiRenderer> Create(const std::string& contentDir,
                                              std::shared_ptr<engine::ILog> log, std::string& error);
    ~UiRenderer();

    // Gathers the overlay canvases, in pixels of a width x height framebuffer, for DrawOverlay;
    // first in a frame, before the scene is drawn. A full-screen black rectangle (a dimmer) is
    // not drawn over what it covers: that is drawn darker instead, the overlay beneath it here
    // and the scene and world canvases by the brightness returned (1 when nothing dims them).
    float CollectOverlay(engine::World& world, int width, int height);
    // World-space canvases, depth-tested against the scene already drawn, at that brightness.
    void RenderWorld(engine::World& world, const glm::mat4& viewProjection, float brightness = 1);
    // The overlay gathered last, over everything.
    void DrawOverlay(int width, int height);

    int drawCalls() const { return drawCalls_; }
    const SpriteAtlas& sprites() const { return *atlas_; }
    // The default font (DejaVu Sans Bold).
    static constexpr const char* kDefaultFont = "DejaVuSans-Bold.ttf";

private:
    UiRenderer() = default;
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;   // premultiplied
        glm::vec2 params;  // x: 0 sprite, 1 text; y: the text's distance threshold
    };
    struct LoadedFont {
        std::unique_ptr<Font> font;
        GLuint texture = 0;
    };
    // What a quad is, and so the program that draws it.
    enum Kind { Sprite, Text, Solid, kKinds };
    struct Batch {
        GLuint fontTexture;  // of text
        size_t first, count;
        GLuint imageTexture = 0;  // what a sprite reads; 0 is the atlas
        Kind kind = Sprite;
    };
    // A clip of content/videos in one texture, holding the frame uploaded last.
    struct LoadedClip {
        std::optional<VideoClip> clip;
        GLuint texture = 0;
        size_t uploaded = SIZE_MAX;
    };
    bool Init(const std::string& contentDir, std::string& error);
    void Collect(engine::World& world, bool worldSpace);
    void AddImage(const engine::Image& image, const engine::UiLayout& layout);
    // Whether the rectangle quad, laid out, covers the whole framebuffer of the overlay.
    bool CoversScreen(const engine::UiLayout& layout, const std::vector<engine::Vector2>& quad) const;
    void AddText(const engine::Text& text, const engine::UiLayout& layout);
    void AddVideo(const engine::VideoPlayer& player, const engine::UiLayout& layout);
    void AddLabel(const std::string& label, float size, const engine::Rect& rect,
                  const engine::UiLayout& layout, glm::vec4 color);
    LoadedClip& ClipNamed(const std::string& name);
    void AddQuad(const engine::UiLayout& layout, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                 glm::vec4 color, glm::vec2 params, GLuint font, bool solid = false);
    void AddSliced(const engine::UiLayout& layout, const SpriteAtlas::Sprite& sprite, glm::vec2 lo,
                   glm::vec2 hi, glm::vec4 color);
    void Push(const Vertex& v, GLuint font, GLuint image = 0, bool solid = false);
    LoadedFont& FontNamed(const std::string& name);
    void Draw(const glm::mat4& matrix, bool depthTest);
    void Warn(const std::string& message);

    std::string fontsDir_;
    std::shared_ptr<engine::ILog> log_;
    std::unique_ptr<SpriteAtlas> atlas_;
    std::map<std::string, LoadedFont> fonts_;
    std::string videosDir_;
    std::map<std::string, LoadedClip> clips_;
    std::set<std::string> warned_;
    ShaderProgram programs_[kKinds];
    GLuint vao_ = 0, buffer_ = 0, atlasTexture_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Vertex> overlayVertices_;  // gathered by CollectOverlay, drawn by DrawOverlay
    std::vector<Batch> overlayBatches_;
    glm::vec2 screen_{0};  // the framebuffer's size while the overlay is gathered, else 0
    float beneath_ = 1;    // the brightness left beneath the overlay's full-screen black layers
    int drawCalls_ = 0;
};

}  // namespace platform
