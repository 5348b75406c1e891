// The panels read right as drawn from the content's sprites and colours: a switch that is off is
// grey or red, never green like one that is on, the sound switch's speaker is crossed out while
// sound is off, the close controls stand out from their panels, every card and panel has one
// look, the upgrade button's glint never hides its label and the resource panel is drawn behind
// every counter it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GlowButton.h"
#include "game/ui/UIManager.h"
#include "platform/desktop/render/SpriteAtlas.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::GameObject;

namespace {

struct Island : testing_support::TestWorld {
    explicit Island(std::initializer_list<std::pair<const char*, int>> keys = {}) {
        for (auto& [key, value] : keys) services.prefs->SetInt(key, value);
        engine::Screen::width = 1280, engine::Screen::height = 720;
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

TEST(SettingsLook, TheSoundSwitchShowsAMutedSpeakerWhileSoundIsOff) {
    Island island;
    game::UIManager& ui = island.ui();
    const auto& speaker = *island.At("HUD/SettingsPanel/SoundSwitch/Icon").GetComponent<engine::Image>();
    EXPECT_EQ(speaker.sprite, "sound");
    ui.OnClickSound();
    EXPECT_EQ(speaker.sprite, "mute");
    ui.OnClickSound();
    EXPECT_EQ(speaker.sprite, "sound");

    Island muted({{"SoundActive", 1}});  // a player who turned the sound off last time
    EXPECT_EQ(muted.At("HUD/SettingsPanel/SoundSwitch/Icon").GetComponent<engine::Image>()->sprite, "mute");
}

TEST(SettingsLook, EveryCardPanelAndResultHasTheSameBackgroundTitleAndDimmer) {
    Island island;
    std::vector<std::string> panels = {"HUD/UpgradePanel", "HUD/SettingsPanel", "HUD/AdBreak/Panel",
                                       "HUD/ArenaEnd/Won/Card", "HUD/ArenaEnd/Lost/Card"};
    std::vector<std::string> titles = {"HUD/UpgradePanel/Playerupgrades/Title",
                                       "HUD/UpgradePanel/Workerupgrades/Title",
                                       "HUD/SettingsPanel/Title",
                                       "HUD/AdBreak/Panel/Title",
                                       "HUD/ArenaEnd/Won/Title",
                                       "HUD/ArenaEnd/Lost/Title"};
    for (engine::Transform& card : island.At("HUD/Tutorial").transform().children()) {
        panels.push_back(card.gameObject().path());
        titles.push_back(card.gameObject().path() + "/Title");
    }
    const auto& panel = *island.At(panels[0]).GetComponent<engine::Image>();
    for (const std::string& path : panels) {
        const auto* image = island.At(path).GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << path;
        EXPECT_EQ(image->sprite, panel.sprite) << path;
        EXPECT_EQ(image->color, panel.color) << path;
    }
    const auto& title = *island.At(titles[0]).GetComponent<engine::Text>();
    for (const std::string& path : titles) {
        const auto* text = island.At(path).GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr) << path;
        EXPECT_EQ(text->font, title.font) << path;
        EXPECT_EQ(text->fontSize, title.fontSize) << path;
        EXPECT_EQ(text->color, title.color) << path;
        EXPECT_EQ(text->outline, title.outline) << path;
        // Dark on the light panel.
        EXPECT_GE(Contrast(text->color, island.Shown(island.At(panels[0]))), 4.5f) << path;
    }
    const auto& dim = *island.At("HUD/Dimmer").GetComponent<engine::Image>();
    for (const char* path : {"HUD/Tutorial", "HUD/AdBreak", "HUD/ArenaEnd", "HUD/FingerOverlay"})
        EXPECT_EQ(island.At(path).GetComponent<engine::Image>()->color, dim.color) << path;
}

TEST(SettingsLook, TheUpgradeButtonsLabelDrawsOverItsGlintWhichSweepsInsideIt) {
    Island island;
    GameObject& button = island.At("HUD/UpgradeButton");
    engine::Transform& glint = island.At("HUD/UpgradeButton/Glint").transform();
    engine::Transform& label = island.At("HUD/UpgradeButton/Label").transform();
    EXPECT_LT(glint.GetSiblingIndex(), label.GetSiblingIndex()) << "children draw in order";
    EXPECT_LT(glint.gameObject().GetComponent<engine::Image>()->color.a, 1.0f);
    float half = button.GetComponent<engine::RectTransform>()->sizeDelta.x / 2;
    float reach = glint.gameObject().GetComponent<game::GlowButton>()->rangeX +
                  glint.gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x / 2;
    EXPECT_LE(reach, half);
}

TEST(SettingsLook, TheResourcePanelIsDrawnBehindEveryRowItShows) {
    Island island;
    game::UIManager& ui = island.ui();
    GameObject& panel = island.At("HUD/Resources");
    // The panel's drawn part: its rectangle less the clear rows at the bottom of its sprite, which
    // a nine-sliced sprite keeps at their size in canvas units.
    auto drawn = [&] {
        const auto& image = *panel.GetComponent<engine::Image>();
        const auto* sprite = island.atlas->Find(image.sprite);
        engine::Rect r = panel.GetComponent<engine::RectTransform>()->ScreenRect();
        if (!sprite) {
            ADD_FAILURE() << "no sprite " << image.sprite;
            return r;
        }
        int x0 = static_cast<int>(std::lround(sprite->uvMin.x * island.atlas->width()));
        int bottom = static_cast<int>(std::lround(sprite->uvMin.y * island.atlas->height())) - 1;
        int clear = 0;
        for (int y = bottom; clear < sprite->size.y; --y, ++clear) {
            bool any = false;
            for (int x = x0; x < x0 + static_cast<int>(sprite->size.x); ++x)
                any |= island.atlas->pixels()[static_cast<size_t>(y * island.atlas->width() + x) * 4 + 3] > 0;
            if (any) break;
        }
        float scale = island.At("HUD").GetComponent<engine::Canvas>()->EffectiveScale();
        float cut =
            sprite->sliced() ? clear / sprite->pixelsPerUnit * scale : clear / sprite->size.y * r.height;
        return engine::Rect{r.x, r.y + cut, r.width, r.height - cut};
    };
    auto check = [&](int rows) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        engine::Rect back = drawn();
        for (int k = 0; k < 4; ++k) {
            GameObject& row = panel.transform().GetChild(k).gameObject();
            EXPECT_EQ(row.activeSelf(), k < rows) << row.path();
            if (!row.activeSelf()) continue;
            for (auto* part : row.GetComponentsInChildren<engine::RectTransform>()) {
                engine::Rect r = part->ScreenRect();
                EXPECT_TRUE(r.xMin() >= back.xMin() && r.xMax() <= back.xMax() && r.yMin() >= back.yMin() &&
                            r.yMax() <= back.yMax())
                    << part->gameObject().path() << " hangs outside the panel";
            }
        }
        // And the panel ends a row's spacing at most below its last row.
        engine::Rect last = panel.transform()
                                .GetChild(rows - 1)
                                .gameObject()
                                .GetComponent<engine::RectTransform>()
                                ->ScreenRect();
        EXPECT_LT(last.yMin() - back.yMin(), last.height);
    };
    check(2);
    ui.ActivateLotus();
    check(3);
    ui.ActivateWood();
    check(4);
}
