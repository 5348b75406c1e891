// The interface sprites: every PNG under content/sprites packed into one premultiplied RGBA
// atlas, with the nine-slice borders of stretchable ones from sprites.json. Sprites are found
// by name ("coin", "coin.png" and "sprites/coin" are the same).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace platform {

class SpriteAtlas {
public:
    struct Sprite {
        engine::Vector2 uvMin, uvMax;  // uvMin at the sprite's bottom-left
        engine::Vector2 size;          // pixels
        glm::vec4 border{0};           // nine-slice insets in pixels: left, bottom, right, top
        float pixelsPerUnit = 1;       // sprite pixels per canvas unit, for the borders
        bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    };

    // Loads the folder; a missing folder gives an atlas with only the plain white sprite.
    static std::unique_ptr<SpriteAtlas> Load(const std::string& folder, std::string& warnings);

    // Null for an unknown name.
    const Sprite* Find(std::string_view name) const;
    // A white sprite for plain rectangles.
    const Sprite& white() const { return white_; }
    static std::string Normalise(std::string_view name);
    std::vector<std::string> Names() const;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    std::map<std::string, Sprite> sprites_;
    Sprite white_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
