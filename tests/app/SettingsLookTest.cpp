// The panels read right as drawn from the content's sprites and colours: a switch that is off is
// grey or red, never green like one that is on, and the close controls stand out from their
// panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "game/ui/UIManager.h"
#include "platform/desktop/render/SpriteAtlas.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::GameObject;

namespace {

struct Island : testing_support::TestWorld {
    Island() {
        engine::SceneLoader(world, HIVE_CONTENT_DIR).LoadScene("game");
        Frames(2);
        std::string warnings;
        atlas = platform::SpriteAtlas::Load(std::string(HIVE_CONTENT_DIR) + "/sprites", warnings);
    }
    game::UIManager& ui() { return *game::UIManager::instance; }
    GameObject& At(const std::string& path) {
        // Thrown, not dereferenced: the test fails, the program goes on.
        GameObject* g = world.FindPath(path);
        if (!g) throw std::runtime_error("no object at " + path);
        return *g;
    }

    // The colour an image shows: the mean of its sprite's opaque pixels (a plain rectangle
    // without a sprite) times its drawing colour.
    Color Shown(const GameObject& object) {
        const auto* image = object.GetComponent<engine::Image>();
        if (!image) {
            ADD_FAILURE() << object.path() << " has no image";
            return {};
        }
        Color c = image->DrawColor();
        if (image->sprite.empty()) return c;
        const auto* sprite = atlas->Find(image->sprite);
        if (!sprite) {
            ADD_FAILURE() << "no sprite " << image->sprite;
            return c;
        }
        // The atlas keeps image rows top-down: uvMax.y is the sprite's top row.
        int x0 = static_cast<int>(std::lround(sprite->uvMin.x * atlas->width()));
        int y0 = static_cast<int>(std::lround(sprite->uvMax.y * atlas->height()));
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = y0; y < y0 + static_cast<int>(sprite->size.y); ++y)
            for (int x = x0; x < x0 + static_cast<int>(sprite->size.x); ++x) {
                const uint8_t* p = &atlas->pixels()[static_cast<size_t>(y * atlas->width() + x) * 4];
                if (p[3] < 230) continue;  // edges and clear pixels
                for (int k = 0; k < 3; ++k) sum[k] += p[k] / static_cast<double>(p[3]);
                ++n;
            }
        if (n == 0) return c;
        return {c.r * static_cast<float>(sum[0] / n), c.g * static_cast<float>(sum[1] / n),
                c.b * static_cast<float>(sum[2] / n), c.a};
    }

    std::unique_ptr<platform::SpriteAtlas> atlas;
};

// Relative luminance and contrast ratio as web accessibility guidelines define them.
float Luminance(Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float Saturation(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0 ? (hi - lo) / hi : 0;
}
float Hue(Color c) {  // degrees
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    if (d <= 0) return 0;
    float h = hi == c.r   ? std::fmod((c.g - c.b) / d, 6.0f)
              : hi == c.g ? (c.b - c.r) / d + 2
                          : (c.r - c.g) / d + 4;
    return h < 0 ? h * 60 + 360 : h * 60;
}
bool ReadsGreen(Color c) { return Saturation(c) > 0.2f && Hue(c) > 75 && Hue(c) < 165; }
bool ReadsGreyOrRed(Color c) { return Saturation(c) < 0.15f || Hue(c) < 20 || Hue(c) > 340; }

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace

TEST(SettingsLook, ASwitchThatIsOffIsGreyOrRedAndOnlyOneThatIsOnIsGreen) {
    Island island;
    game::UIManager& ui = island.ui();
    ui.OnClickSettings();
    struct Case {
        const char* what;
        engine::Ref<GameObject> toggle;
        void (game::UIManager::*click)();
    } cases[] = {{"sound", ui.soundToggle, &game::UIManager::OnClickSound},
                 {"haptics", ui.hapticToggle, &game::UIManager::OnClickHaptic}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.toggle && c.toggle->transform().parent());
        const GameObject& shows = c.toggle->transform().parent()->gameObject();
        Color on = island.Shown(shows);
        EXPECT_TRUE(ReadsGreen(on)) << Describe(on);
        (ui.*c.click)();
        Color off = island.Shown(shows);
        EXPECT_FALSE(ReadsGreen(off)) << Describe(off);
        EXPECT_TRUE(ReadsGreyOrRed(off)) << Describe(off);
        (ui.*c.click)();
        EXPECT_EQ(island.Shown(shows), on);
    }
}

TEST(SettingsLook, TheCloseControlsStandOutFromTheirPanels) {
    Island island;
    for (const char* panel : {"HUD/SettingsPanel", "HUD/UpgradePanel"}) {
        SCOPED_TRACE(panel);
        Color background = island.Shown(island.At(panel));
        GameObject& close = island.At(std::string(panel) + "/Close");
        Color face = island.Shown(close);
        EXPECT_GE(Contrast(face, background), 3.0f) << Describe(face) << " on " << Describe(background);
        // And its symbol against its own face.
        for (engine::Transform& child : close.transform().children()) {
            Color symbol = island.Shown(child.gameObject());
            EXPECT_GE(Contrast(symbol, face), 3.0f) << child.gameObject().path();
        }
    }
}
