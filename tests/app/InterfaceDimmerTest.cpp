// A full-screen black layer of the interface (a dimmer) darkens what lies beneath it, the scene
// and the interface drawn before it, as drawing it over them would; what comes after it keeps
// its brightness, and a layer of another colour is drawn over as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/render/RenderTarget.h"
#include "platform/desktop/render/Renderer.h"
#include "support/TestWorld.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

engine::Image& Rectangle(testing_support::TestWorld& w, engine::GameObject& canvas, const std::string& name,
                         engine::Vector2 lo, engine::Vector2 hi, engine::Color color) {
    engine::GameObject& go = testing_support::Widget(w, name, canvas);
    auto* rt = go.GetComponent<engine::RectTransform>();
    rt->SetAnchorMin(lo);
    rt->SetAnchorMax(hi);
    rt->SetSizeDelta({0, 0});
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

}  // namespace

TEST(InterfaceDimmer, DarkensWhatLiesBeneathAsDrawingItOverWouldAndNothingDrawnAfterIt) {
    platform::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    std::string error;
    auto window = platform::DesktopWindow::Open(o, error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = platform::Renderer::Create(HIVE_CONTENT_DIR, nullptr, error);
    ASSERT_NE(renderer, nullptr) << error;
    auto target = platform::RenderTarget::Create(kWidth, kHeight, error);
    ASSERT_NE(target, nullptr) << error;

    testing_support::TestWorld w;
    engine::Screen::width = kWidth;
    engine::Screen::height = kHeight;
    engine::GameObject& canvas = w.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The left half red over the scene, then the layer, then a white badge over the right half.
    Rectangle(w, canvas, "Red", {0, 0}, {0.5f, 1}, {1, 0, 0, 1});
    engine::Image& layer = Rectangle(w, canvas, "Layer", {0, 0}, {1, 1}, {0, 0, 0, 0.5f});
    Rectangle(w, canvas, "Badge", {0.65f, 0.35f}, {0.85f, 0.65f}, {1, 1, 1, 1});
    auto frame = [&] {
        w.Frames(1);
        target->Bind();
        renderer->Render(w.world, kWidth, kHeight, 0);
        return renderer->ReadPixels(kWidth, kHeight);
    };
    auto at = [](const std::vector<uint8_t>& rgba, int x, int y, int channel) {
        return static_cast<int>(rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4 +
                                     static_cast<size_t>(channel)]);
    };
    layer.gameObject().SetActive(false);
    const std::vector<uint8_t> bare = frame();
    ASSERT_EQ(at(bare, 8, 24, 0), 255);

    struct Case {
        const char* what;
        engine::Color color;
    } cases[] = {{"black", {0, 0, 0, 0.5f}}, {"blue", {0, 0, 1, 0.5f}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        layer.color = k.color;
        layer.gameObject().SetActive(true);
        const std::vector<uint8_t> covered = frame();
        const struct {
            const char* what;
            int x, y;
            bool beneath;
        } points[] = {
            {"the red half", 8, 24, true}, {"the scene", 60, 4, true}, {"the badge", 48, 24, false}};
        for (const auto& p : points)
            for (int c = 0; c < 3; ++c) {
                const float layerColour = c == 0 ? k.color.r : c == 1 ? k.color.g : k.color.b;
                const float want =
                    p.beneath ? at(bare, p.x, p.y, c) * (1 - k.color.a) + 255 * layerColour * k.color.a
                              : at(bare, p.x, p.y, c);
                EXPECT_LE(std::abs(at(covered, p.x, p.y, c) - want), 2.0f) << p.what << ", channel " << c;
            }
    }
}
