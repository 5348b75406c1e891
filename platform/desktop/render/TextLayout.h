// Placement of text in a rectangle: lines, wrapping, alignment, glyph quads from a Font.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Rect.h"
#include "platform/desktop/render/Font.h"

namespace platform {

// One glyph placed by TextLayout, in the rectangle's units.
struct GlyphQuad {
    engine::Vector2 min, max;  // bottom-left and top-right corners
    engine::Vector2 uvMin, uvMax;
};

struct TextLayout {
    // Lays out UTF-8 text (lines split at '\n' and wrapped at spaces to the rectangle's
    // width) at a font size, aligned inside the rectangle by pivot (0 left/bottom, 1 right/top).
    static std::vector<GlyphQuad> Layout(const Font& font, std::string_view text, float fontSize,
                                         const engine::Rect& rect, engine::Vector2 pivot);
    // Code points of UTF-8 text; invalid bytes become U+FFFD.
    static std::vector<uint32_t> Decode(std::string_view text);
};

}  // namespace platform
