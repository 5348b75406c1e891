// A TrueType font rasterised once into a signed-distance atlas (stb_truetype), so text stays
// sharp at every size and outlines cost nothing extra.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace platform {

class Font {
public:
    // Glyph sizes are in pixels of the atlas's base size; y up from the baseline.
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen
        float u0, v0, u1, v1;  // atlas coordinates, v0 at y0
        float advance;
        int index;  // glyph index in the font, for kerning
    };
    static constexpr float kBasePixels = 48;
    static constexpr int kPadding = 8;  // distance range each side of the outline, base pixels

    // Reads and rasterises a font file; null with the reason in error.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();

    // The glyph of a code point; '?' for one the atlas lacks.
    const Glyph& Find(uint32_t codepoint) const;
    float Kerning(const Glyph& a, const Glyph& b) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // How much the distance field changes per base pixel (0..1 range over the padding).
    static float DistancePerPixel() { return 0.5f / kPadding; }

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<uint8_t>& atlas() const { return atlas_; }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_{};
    mutable std::map<std::pair<int, int>, float> kerning_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<uint8_t> atlas_;
};

}  // namespace platform
