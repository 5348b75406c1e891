// Signed-distance glyph atlas.
#include "platform/desktop/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace platform {

// Loads a TrueType file, renders a fixed set of characters into one distance-field atlas, and then
// answers glyph and kerning lookups. Load does the raster work up front. This struct keeps the
// file bytes because stbtt_fontinfo refers into them and Kerning still reads them later, so they
// must live unchanged as long as the font.
struct Font::Impl {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale = 1;
};

// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::unique_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    Impl& im = *f->impl_;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read font " + path;
        return nullptr;
    }
    im.file.assign(std::istreambuf_iterator<char>(in), {});
    if (im.file.empty() ||
        !stbtt_InitFont(&im.info, im.file.data(), stbtt_GetFontOffsetForIndex(im.file.data(), 0))) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    // Font units become pixels so that ascent minus descent spans kBasePixels.
    im.scale = stbtt_ScaleForPixelHeight(&im.info, kBasePixels);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&im.info, &asc, &desc, &gap);
    f->ascent_ = static_cast<float>(asc) * im.scale;
    f->descent_ = static_cast<float>(desc) * im.scale;
    f->lineGap_ = static_cast<float>(gap) * im.scale;

    // Printable ASCII, Latin-1, the few typographic marks interface text uses and the emoji of the
    // return reminder (where the font has them).
    std::vector<uint32_t> wanted;
    for (uint32_t c = 32; c < 127; ++c) wanted.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) wanted.push_back(c);
    for (uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u,
          0x2192u, 0x2193u, 0x2605u, 0x2713u, 0x2764u, 0xFFFDu, 0x1F36Fu, 0x1F44Bu})
        wanted.push_back(c);

    struct Raster {
        uint32_t codepoint;
        int glyph, width, height, xoff, yoff, advance;
        unsigned char* pixels;
    };
    std::vector<Raster> rasters;
    for (uint32_t c : wanted) {
        int g = stbtt_FindGlyphIndex(&im.info, static_cast<int>(c));
        // Glyph 0 means the font lacks the character. Skipping it lets Find return the fallback,
        // while '?' is kept regardless so that a fallback exists.
        if (g == 0 && c != '?') continue;
        Raster r{c, g, 0, 0, 0, 0, 0, nullptr};
        int lsb;
        stbtt_GetGlyphHMetrics(&im.info, g, &r.advance, &lsb);
        // The outline has value 128 and the field changes by 128 / 8 = 16 per pixel, so it reaches
        // 0 at 8 pixels outside, the edge of the padding.
        r.pixels = stbtt_GetGlyphSDF(&im.info, im.scale, g, kPadding, 128, 128.0f / kPadding, &r.width,
                                     &r.height, &r.xoff, &r.yoff);
        rasters.push_back(r);
    }
    std::vector<stbrp_rect> rects(rasters.size());
    // Two extra pixels each way leave an empty one-pixel border round the bitmap, which keeps
    // filtered sampling from picking up a neighbour.
    for (size_t i = 0; i < rasters.size(); ++i)
        rects[i] = {static_cast<int>(i), rasters[i].width + 2, rasters[i].height + 2, 0, 0, 0};
    int size = 512;
    for (;; size *= 2) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(size));
        stbrp_context ctx;
        stbrp_init_target(&ctx, size, size, nodes.data(), size);
        // Packing restarts from nothing at 512, 1024, 2048 and 4096. The last size is accepted
        // even if some rectangles do not fit, which is why was_packed is tested below.
        if (stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) || size >= 4096) break;
    }
    f->atlasWidth_ = f->atlasHeight_ = size;
    f->atlas_.assign(static_cast<size_t>(size * size), 0);
    float inv = 1.0f / static_cast<float>(size);
    for (size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        const stbrp_rect& at = rects[i];
        // A glyph without a bitmap, such as a space, keeps a zero-sized quad but still advances
        // the pen.
        Glyph g{};
        g.index = r.glyph;
        g.advance = static_cast<float>(r.advance) * im.scale;
        if (r.pixels && at.was_packed) {
            for (int y = 0; y < r.height; ++y)
                std::copy_n(r.pixels + y * r.width, r.width,
                            f->atlas_.begin() + (at.y + 1 + y) * size + at.x + 1);
            // stb gives the bitmap top-down with yoff to its top row; the quad is y up.
            g.x0 = static_cast<float>(r.xoff);
            g.x1 = static_cast<float>(r.xoff + r.width);
            // With yoff -30 and height 40 the quad runs from y0 = -10 to y1 = 30.
            g.y1 = static_cast<float>(-r.yoff);
            g.y0 = static_cast<float>(-r.yoff - r.height);
            g.u0 = static_cast<float>(at.x + 1) * inv;
            g.u1 = static_cast<float>(at.x + 1 + r.width) * inv;
            // The bitmap's last row has the larger v, and it belongs to the quad's bottom edge y0.
            g.v0 = static_cast<float>(at.y + 1 + r.height) * inv;
            g.v1 = static_cast<float>(at.y + 1) * inv;
        }
        if (r.pixels) stbtt_FreeSDF(r.pixels, nullptr);
        f->glyphs_[r.codepoint] = g;
    }
    auto q = f->glyphs_.find('?');
    if (q != f->glyphs_.end()) f->fallback_ = q->second;
    return f;
}

const Font::Glyph& Font::Find(uint32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? fallback_ : it->second;
}

// Pairs are cached by ordered glyph indices, since a before b can differ from b before a. The
// cache is written from a const method, so concurrent calls on one font need a lock outside.
float Font::Kerning(const Glyph& a, const Glyph& b) const {
    auto key = std::make_pair(a.index, b.index);
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k = static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a.index, b.index)) * impl_->scale;
    kerning_.emplace(key, k);
    return k;
}

}  // namespace platform
