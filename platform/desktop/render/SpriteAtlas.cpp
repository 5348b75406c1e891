// Sprite loading (stb_image) and packing (stb_rect_pack).
#include "platform/desktop/render/SpriteAtlas.h"

#include <stb_image.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
// Packs a folder of PNGs and one white block into a single square RGBA image, with this many spare
// pixels around each. Load decodes and premultiplies the files, packs their padded rectangles,
// copies the pixels, and only then reads sprites.json, which amends sprites already entered. A
// file that fails adds to the warnings and is left out while the rest go on. Find strips a
// requested name down to the bare file stem under which Load stored the sprite.
constexpr int kPad = 4;
}

std::string SpriteAtlas::Normalise(std::string_view name) {
    std::string s(name);
    // The folder goes first, then the extension: "sprites/coin.png" becomes "coin.png", then
    // "coin".
    if (auto slash = s.find_last_of('/'); slash != std::string::npos) s = s.substr(slash + 1);
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0) s.resize(s.size() - 4);
    return s;
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& folder, std::string& warnings) {
    namespace fs = std::filesystem;
    auto atlas = std::make_unique<SpriteAtlas>();
    struct Source {
        std::string name;
        int w, h;
        std::vector<uint8_t> rgba;
    };
    std::vector<Source> sources;
    // A white block: plain rectangles sample its middle, clear of filtering at its edges.
    sources.push_back({"", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)});
    // With an error code, a missing folder makes is_directory return false instead of throwing.
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_directory(folder, ec))
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().extension() == ".png") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the packing repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        int w, h, n;
        // The final 4 asks for RGBA whatever the file holds, so the size is w * h * 4 even when n
        // reports 3 channels.
        unsigned char* data = stbi_load(p.string().c_str(), &w, &h, &n, 4);
        if (!data) {
            warnings += "sprite " + p.string() + " is not a readable PNG (" + stbi_failure_reason() + "); ";
            continue;
        }
        Source s{p.stem().string(), w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
        stbi_image_free(data);
        // Premultiplied, so filtered edges never pick up the colour of clear pixels.
        for (size_t i = 0; i < s.rgba.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                s.rgba[i + c] = static_cast<uint8_t>((s.rgba[i + c] * s.rgba[i + 3] + 127) / 255);
        sources.push_back(std::move(s));
    }

    // Entry i belongs to sources[i]: stb_rect_pack puts the rectangles back in their given order
    // after packing. Each includes the border on both sides, so the 8 x 8 white block takes 16 x
    // 16.
    std::vector<stbrp_rect> rects(sources.size());
    for (size_t i = 0; i < sources.size(); ++i)
        rects[i] = {static_cast<int>(i), sources[i].w + 2 * kPad, sources[i].h + 2 * kPad, 0, 0, 0};
    int size = 256;
    // Tries 256, 512, 1024 and so on until everything fits. At 8192 it stops regardless, and
    // was_packed tells below which sprites were left out. Nodes and context are made anew for each
    // try because packing consumes them.
    for (;; size *= 2) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(size));
        stbrp_context ctx;
        stbrp_init_target(&ctx, size, size, nodes.data(), size);
        if (stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) || size >= 8192) break;
    }
    atlas->width_ = atlas->height_ = size;
    atlas->pixels_.assign(static_cast<size_t>(size) * size * 4, 0);
    float inv = 1.0f / static_cast<float>(size);
    for (size_t i = 0; i < sources.size(); ++i) {
        const Source& s = sources[i];
        const stbrp_rect& r = rects[i];
        if (!r.was_packed) {
            warnings += "sprite " + s.name + " does not fit the atlas; ";
            continue;
        }
        // Image rows are top-down; the atlas keeps them so, and v runs down with them. A border
        // of repeated edge pixels keeps filtering (and the first mipmap levels) inside the sprite.
        int x0 = r.x + kPad, y0 = r.y + kPad;
        for (int y = -kPad; y < s.h + kPad; ++y)
            for (int x = -kPad; x < s.w + kPad; ++x) {
                // Clamping produces the border: in an 8-pixel-wide sprite, x = -3 reads column 0
                // and x = 10 reads column 7.
                int sx = std::clamp(x, 0, s.w - 1), sy = std::clamp(y, 0, s.h - 1);
                const uint8_t* src = &s.rgba[static_cast<size_t>(sy * s.w + sx) * 4];
                uint8_t* dst = &atlas->pixels_[static_cast<size_t>((y0 + y) * size + x0 + x) * 4];
                std::copy_n(src, 4, dst);
            }
        Sprite sp;
        sp.size = {static_cast<float>(s.w), static_cast<float>(s.h)};
        // The bottom row of the image has the larger v, so uvMin.y exceeds uvMax.y. An 8 x 8
        // sprite at x0 = y0 = 4 in a 256 atlas gets uvMin (4/256, 12/256) and uvMax (12/256,
        // 4/256).
        sp.uvMin = {static_cast<float>(x0) * inv, static_cast<float>(y0 + s.h) * inv};
        sp.uvMax = {static_cast<float>(x0 + s.w) * inv, static_cast<float>(y0) * inv};
        if (s.name.empty()) {
            // Sample the middle of the white block only.
            sp.uvMin = sp.uvMax = {static_cast<float>(x0 + 4) * inv, static_cast<float>(y0 + 4) * inv};
            atlas->white_ = sp;
        } else {
            atlas->sprites_[s.name] = sp;
        }
    }

    std::ifstream metaFile(fs::path(folder) / "sprites.json");
    if (metaFile) {
        try {
            nlohmann::json meta = nlohmann::json::parse(metaFile);
            for (auto& [name, m] : meta.items()) {
                // Keys must equal the stored stem exactly, as they do not pass through Normalise;
                // others are skipped without a warning.
                auto it = atlas->sprites_.find(name);
                if (it == atlas->sprites_.end()) continue;
                Sprite& sp = it->second;
                if (m.contains("border")) {
                    const auto& b = m["border"];
                    if (b.is_number())
                        sp.border = glm::vec4(b.get<float>());
                    else if (b.is_array() && b.size() == 4)
                        sp.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(),
                                     b[3].get<float>()};
                }
                if (m.contains("pixelsPerUnit"))
                    sp.pixelsPerUnit = std::max(0.01f, m["pixelsPerUnit"].get<float>());
            }
        } catch (const nlohmann::json::exception& e) {
            // Entries applied before the exception keep their settings; those after it keep the
            // defaults.
            warnings += std::string("sprites.json: ") + e.what() + "; ";
        }
    }
    return atlas;
}

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(Normalise(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

}  // namespace platform
