// Text layout: UTF-8 decoding, line breaking and alignment.
#include "platform/desktop/render/TextLayout.h"

namespace platform {

// Turns UTF-8 text into glyph quads placed inside a rectangle. Layout decodes the text first, so
// lines and glyph lookups count code points instead of bytes, then cuts it into lines, and last
// moves a pen along each line to emit quads. Measuring and placing apply the same advances and
// kerning, which keeps wrapping and alignment true to what is drawn. Nothing is kept between
// calls.
std::vector<uint32_t> TextLayout::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes the lead byte announces; 9 marks a byte that cannot lead.
        size_t n = b < 0x80             ? 0
                   : (b & 0xE0) == 0xC0 ? 1
                   : (b & 0xF0) == 0xE0 ? 2
                   : (b & 0xF8) == 0xF0 ? 3
                                        : 9;
        // The shift leaves just the payload bits of the lead: for C3 A9, n = 1 gives 3, and the
        // loop makes (3 << 6) | 0x29 = 0xE9.
        uint32_t c = n == 0 ? b : b & (0x3Fu >> n);
        bool ok = n <= 3 && i + n < s.size();
        for (size_t k = 1; ok && k <= n; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            ok = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3Fu);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a valid character right behind it
        // still decodes.
        i += ok ? n + 1 : 1;
    }
    return out;
}

std::vector<GlyphQuad> TextLayout::Layout(const Font& font, std::string_view text, float fontSize,
                                          const engine::Rect& rect, engine::Vector2 pivot) {
    std::vector<GlyphQuad> out;
    if (fontSize <= 0) return out;
    float scale = fontSize / Font::kBasePixels;
    std::vector<uint32_t> cps = TextLayout::Decode(text);

    // Break into lines: at '\n', and at the last space before a line would pass the width.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0;
        const Font::Glyph* prev = nullptr;
        for (size_t i = b; i < e; ++i) {
            const Font::Glyph& g = font.Find(cps[i]);
            if (prev) w += font.Kerning(*prev, g);
            w += g.advance;
            prev = &g;
        }
        return w * scale;
    };
    size_t start = 0;
    // The <= lets an empty text, or one ending in '\n', produce a final empty line that counts
    // towards the height.
    while (start <= cps.size()) {
        size_t end = start;
        while (end < cps.size() && cps[end] != '\n') ++end;
        // Wrap [start, end) to the width.
        size_t b = start;
        while (true) {
            size_t e = end;
            if (rect.width > 0 && widthOf(b, e) > rect.width + 0.01f) {
                // Later fitting spaces replace earlier ones. With 10-unit glyphs, no kerning and
                // width 80, "aaa bbb ccc" breaks at index 7, where the width is 70, and the next
                // line starts at 8.
                size_t lastFit = b;
                for (size_t i = b; i < end; ++i)
                    if (cps[i] == ' ' && widthOf(b, i) <= rect.width + 0.01f) lastFit = i;
                if (lastFit > b) e = lastFit;
            }
            lines.push_back({b, e, widthOf(b, e)});
            if (e >= end) break;
            b = e + 1;  // the space at the break is dropped
        }
        if (end >= cps.size()) break;
        start = end + 1;
    }

    float lineHeight = font.lineHeight() * scale;
    float total = lineHeight * static_cast<float>(lines.size());
    // Pivot 1 puts the block's top at yMax, pivot 0 its bottom at yMin. For y from 0 to 100 and a
    // total of 40, pivot 0.5 gives 100 - 60 * 0.5 = 70.
    float top = rect.yMax() - (rect.height - total) * (1 - pivot.y);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float baseline = top - font.ascent() * scale - lineHeight * static_cast<float>(li);
        float x = rect.xMin() + (rect.width - l.width) * pivot.x;
        const Font::Glyph* prev = nullptr;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Font::Glyph& g = font.Find(cps[i]);
            if (prev) x += font.Kerning(*prev, g) * scale;
            // A glyph without width, such as a space, emits no quad but still advances the pen.
            if (g.x1 > g.x0)
                out.push_back({{x + g.x0 * scale, baseline + g.y0 * scale},
                               {x + g.x1 * scale, baseline + g.y1 * scale},
                               {g.u0, g.v0},
                               {g.u1, g.v1}});
            x += g.advance * scale;
            prev = &g;
        }
    }
    return out;
}

}  // namespace platform
