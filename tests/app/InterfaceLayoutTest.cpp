// The game's interface measured on every screen shape it is laid out for, with each panel, card
// and full-screen ad opened in turn: the HUD's groups never overlap one another, everything lies
// inside the screen and nothing but the banner under it, every layer draws in the one stacking
// order, an open panel or full-screen ad covers and blocks everything beneath it, the HUD's panels
// are opaque and the player's bee is never under one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimulatedAds.h"
#include "app/AdOverlay.h"
#include "app/ReminderToast.h"
#include "app/SaveNotice.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/arena/FingerTutorial.h"
#include "game/enemies/EnemyBee.h"
#include "game/monetised/EnergyController.h"
#include "game/ui/UIManager.h"
#include "platform/desktop/render/Font.h"
#include "platform/desktop/render/TextLayout.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"
#include "support/LateGameStore.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Rect;

namespace {

struct ScreenSize {
    int width, height;
};
const ScreenSize kScreens[] = {{1280, 720}, {1920, 1080}, {800, 600},  {2560, 1080},
                               {720, 1280}, {390, 844},   {1080, 2400}};

// The layers from the 3D world up; a layer draws over every one before it.
enum Layer { WorldLabels, Groups, Pointers, Hints, Panels, Banner, FullScreenAds, SaveNotice };
const char* const kLayerNames[] = {"world labels", "HUD groups", "pointer arrows",  "hint cards",
                                   "panels",       "banner",     "full-screen ads", "save notice"};

// What each child of the HUD, and each part of the front end's canvases, is.
const std::map<std::string, Layer> kLayers = {
    {"HUD/TouchArea", WorldLabels},
    {"HUD/LevelLabels", WorldLabels},
    {"HUD/Reload", WorldLabels},
    {"HUD/MaxText", WorldLabels},
    {"HUD/Joystick", WorldLabels},
    {"HUD/Resources", Groups},
    {"HUD/AdBreakBar", Groups},
    {"HUD/SettingsButton", Groups},
    {"HUD/Offers", Groups},
    {"HUD/ArenaButton", Groups},
    {"HUD/UpgradeButton", Groups},
    {"HUD/Timer", Groups},
    {"(reminder toast)/Card", Groups},
    {"HUD/Arrow", Pointers},
    {"HUD/Navigator", Pointers},
    {"HUD/Tutorial", Hints},
    {"HUD/FingerOverlay", Hints},
    {"HUD/Dimmer", Panels},
    {"HUD/UpgradePanel", Panels},
    {"HUD/SettingsPanel", Panels},
    {"HUD/ArenaEnd", Panels},
    {"HUD/AdBreak", Panels},
    {"(ad overlay)/Banner", Banner},
    {"(ad overlay)/AudioLogo", Banner},
    {"(ad overlay)/Fullscreen", FullScreenAds},
    {"(save notice)/Notice", SaveNotice},
};

// One drawn rectangle: the part of the interface it belongs to (the root canvas's child it is
// under), where it is, and its place in the draw order.
struct Drawn {
    GameObject* object;
    std::string part;
    Rect rect;
    int order;
};

bool OverlapByHalfAPixel(const Rect& a, const Rect& b) {  // more than half a pixel of common area each way
    const float e = 0.5f;
    return a.xMin() + e < b.xMax() && b.xMin() + e < a.xMax() && a.yMin() + e < b.yMax() &&
           b.yMin() + e < a.yMax();
}

bool Inside(const Rect& r, const ScreenSize& s) {
    const float e = 0.5f;
    return r.xMin() >= -e && r.yMin() >= -e && r.xMax() <= s.width + e && r.yMax() <= s.height + e;
}

std::string RectText(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return o.str();
}

Rect Around(const std::vector<engine::Vector2>& points) {
    engine::Vector2 lo(points[0]), hi(points[0]);
    for (const auto& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The fonts the interface's texts name, loaded as the renderer loads them.
const platform::Font* FontNamed(const std::string& requested) {
    static std::map<std::string, std::unique_ptr<platform::Font>> fonts;
    std::string name = requested.empty() ? "DejaVuSans-Bold.ttf" : requested;
    auto& f = fonts[name];
    if (!f) {
        std::string error, file = name.find('.') == std::string::npos ? name + ".ttf" : name;
        f = platform::Font::Load((std::filesystem::path(HIVE_CONTENT_DIR) / "fonts" / file).string(), error);
    }
    return f ? f.get() : FontNamed("");
}

// What an object draws, in screen pixels: the rectangle of a visible image, the glyphs of a
// visible text (whose rectangle is often wider than its words). Empty when it draws nothing.
std::optional<Rect> DrawnBounds(const GameObject& go, const engine::UiLayout& l) {
    std::vector<engine::Vector2> points;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
            if (image->DrawColor().a <= 0.01f || image->fillAmount <= 0) continue;
            for (const auto& corner : l.Corners()) points.emplace_back(corner);
        } else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
            if (text->text.empty() || text->DrawColor().a <= 0.01f) continue;
            for (const auto& q : platform::TextLayout::Layout(*FontNamed(text->font), text->text,
                                                              text->fontSize, l.rect, text->AlignmentPivot()))
                for (engine::Vector2 corner : {q.min, q.max, {q.min.x, q.max.y}, {q.max.x, q.min.y}})
                    points.emplace_back(l.Apply(corner));
        }
    }
    if (points.empty()) return std::nullopt;
    return Around(points);
}

struct Island : testing_support::TestWorld {
    Island() {
        testing_support::LateGameStore::Write(*services.prefs);
        services.notifications->RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
        engine::Screen::width = kScreens[0].width, engine::Screen::height = kScreens[0].height;
        engine::SceneLoader(world, HIVE_CONTENT_DIR).LoadScene("game");
        overlay = &app::AdOverlay::Create(world);
        app::SaveNotice::Create(world);
        toast = &app::ReminderToast::Create(world);
        Frames(2);
        ui = game::UIManager::instance;
    }

    GameObject& At(const std::string& path) {
        GameObject* g = world.FindPath(path);
        if (!g) throw std::runtime_error("no object at " + path);
        return *g;
    }

    // The root canvas's child an object is under, named by the canvas.
    static std::string PartOf(const GameObject& go) {
        const engine::Transform* t = &go.transform();
        while (t->parent() && t->parent()->parent()) t = t->parent();
        return t->parent() ? t->parent()->gameObject().name + "/" + t->gameObject().name : go.name;
    }

    // Everything the overlay canvases draw, in draw order.
    std::vector<Drawn> DrawList() {
        std::vector<Drawn> out;
        for (engine::Canvas* canvas : world.ui().Canvases()) {
            if (!canvas->isOverlay()) continue;
            world.ui().Traverse(*canvas, [&](const engine::UiNode& n) {
                if (n.object == &canvas->gameObject()) return;
                std::optional<Rect> bounds = DrawnBounds(*n.object, n.layout);
                if (!bounds) return;
                out.push_back({n.object, PartOf(*n.object), *bounds, static_cast<int>(out.size())});
            });
        }
        return out;
    }

    // A reminder that comes due now, shown by the toast within its poll.
    void ShowToast() {
        int id = services.notifications->Schedule({"channel_id", "Hey", "Your honey is waiting for you!", 0});
        services.notifications->Deliver(id);
        Advance(app::ReminderToast::kPollSeconds + 0.1f);
    }

    // The wasp of world 0 alive, still and far off to the upper left: the pointer shows.
    void WaspOffScreen() {
        auto& wasp = *At("Enemies/Wasp0").GetComponent<game::EnemyBee>();
        wasp.Reincarnate();
        wasp.speed = 0;
        wasp.transform().SetPosition({-25, 0.2f, 20});
    }

    app::AdOverlay* overlay = nullptr;
    app::ReminderToast* toast = nullptr;
    game::UIManager* ui = nullptr;
};

// One view of the game: how to open it, the layer of what it opens (none for the plain game),
// and how to close it again.
struct View {
    std::string name;
    std::function<void(Island&)> open;
    std::string modal;  // the part that covers the rest; empty for none
    std::function<void(Island&)> close;
};

void CheckView(Island& island, const View& view, const ScreenSize& s) {
    SCOPED_TRACE(view.name + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
    std::vector<Drawn> drawn = island.DrawList();
    ASSERT_FALSE(drawn.empty());
    Rect banner = island.overlay->transform()
                      .Find("Banner")
                      ->gameObject()
                      .GetComponent<engine::RectTransform>()
                      ->ScreenRect();

    std::map<std::string, Layer> layerOf;
    for (const Drawn& d : drawn) {
        auto it = kLayers.find(d.part);
        ASSERT_NE(it, kLayers.end()) << d.part << " draws but belongs to no layer";
        layerOf[d.part] = it->second;
    }
    const Layer modalLayer = view.modal.empty() ? WorldLabels : kLayers.at(view.modal);
    if (!view.modal.empty()) {
        ASSERT_TRUE(layerOf.count(view.modal)) << view.modal << " is not drawn";
    }

    for (const Drawn& d : drawn) {
        // Wholly off the screen is not drawn: the boost countdown rests there between boosts.
        Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        if (!OverlapByHalfAPixel(d.rect, screen)) continue;
        EXPECT_TRUE(Inside(d.rect, s))
            << d.object->path() << " at " << RectText(d.rect) << " leaves the screen";
        Layer layer = layerOf[d.part];
        if (layer < Banner && layer != Panels && layer != Hints) {
            EXPECT_FALSE(OverlapByHalfAPixel(d.rect, banner))
                << d.object->path() << " at " << RectText(d.rect) << " is under the banner at "
                << RectText(banner);
        }
    }

    // The stacking order: whatever is drawn later is of the same layer or a higher one.
    for (size_t i = 1; i < drawn.size(); ++i) {
        Layer before = layerOf[drawn[i - 1].part], now = layerOf[drawn[i].part];
        EXPECT_LE(before, now) << drawn[i].object->path() << " (" << kLayerNames[now] << ") draws under "
                               << drawn[i - 1].object->path() << " (" << kLayerNames[before] << ")";
    }

    // No two groups of the HUD cover each other, the banner and the audio ad's logo counting as
    // groups of their own.
    std::vector<Drawn> groups;
    std::set<std::string> shown;
    for (const Drawn& d : drawn)
        if (layerOf[d.part] == Groups || d.part == "(ad overlay)/AudioLogo")
            groups.push_back(d), shown.insert(d.part);
    // This player has reached every group, an audio spot plays and a wasp is out of sight: each
    // is drawn, but for the audio ad's logo, which waits beneath a full-screen ad as the banner does.
    const bool fullScreenAd = view.modal == "(ad overlay)/Fullscreen";
    for (const auto& [part, layer] : kLayers)
        if (layer == Groups) {
            EXPECT_TRUE(shown.count(part)) << part << " is not drawn";
        } else if (part == "(ad overlay)/AudioLogo") {
            EXPECT_EQ(shown.count(part) == 1, !fullScreenAd)
                << part << (fullScreenAd ? " is" : " is not") << " drawn";
        }
    if (fullScreenAd) {
        EXPECT_FALSE(layerOf.count("(ad overlay)/Banner")) << "the banner draws over a full-screen ad";
    }
    EXPECT_TRUE(layerOf.count("HUD/Navigator")) << "the wasp's pointer is not drawn";
    groups.push_back({nullptr, "(ad overlay)/Banner", banner, -1});
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i + 1; j < groups.size(); ++j)
            if (groups[i].part != groups[j].part) {
                EXPECT_FALSE(OverlapByHalfAPixel(groups[i].rect, groups[j].rect))
                    << groups[i].part << " at " << RectText(groups[i].rect) << " overlaps " << groups[j].part
                    << " at " << RectText(groups[j].rect);
            }

    // The HUD's panels and buttons hide the world behind them, labels and all, whether they
    // can be pressed or not; and the player's bee is under none of the groups.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Vector3 bee = island.At("Player").transform().position() + engine::Vector3(0, 0.16f, 0);
    std::vector<engine::Vector2> corners;
    for (int k = 0; k < 8; ++k) {
        engine::Vector3 corner =
            bee + 0.13f * engine::Vector3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
        corners.emplace_back(camera->WorldToScreenPoint(corner));
    }
    Rect beeRect = Around(corners);
    for (const Drawn& d : groups) {
        if (!d.object) continue;
        EXPECT_FALSE(OverlapByHalfAPixel(d.rect, beeRect))
            << d.object->path() << " at " << RectText(d.rect) << " covers the player's bee at "
            << RectText(beeRect);
        auto* image = d.object->GetComponent<engine::Image>();
        bool backdrop = d.object->transform().parent()->gameObject().name == "HUD" ||
                        d.object->GetComponent<engine::Button>() != nullptr;
        if (image && backdrop) {
            EXPECT_GE(image->DrawColor().a, 0.999f) << d.object->path() << " lets the world show through";
        }
    }

    if (view.modal.empty()) return;
    // The open layer covers the screen with its dimming layer and takes every press meant for
    // what lies beneath it.
    const Drawn* dim = nullptr;
    for (const Drawn& d : drawn)
        if (d.part == view.modal) {
            dim = &d;
            break;
        }
    ASSERT_NE(dim, nullptr);
    EXPECT_LE(dim->rect.xMin(), 0.5f);
    EXPECT_LE(dim->rect.yMin(), 0.5f);
    EXPECT_GE(dim->rect.xMax(), s.width - 0.5f);
    EXPECT_GE(dim->rect.yMax(), s.height - 0.5f);
    for (const Drawn& d : drawn) {
        if (layerOf[d.part] >= modalLayer) continue;
        EXPECT_LT(d.order, dim->order) << d.object->path() << " draws over " << view.modal;
        Rect r = d.rect;
        Rect visible{std::max(r.xMin(), 0.0f), std::max(r.yMin(), 0.0f), 0, 0};
        visible.width = std::min(r.xMax(), static_cast<float>(s.width)) - visible.x;
        visible.height = std::min(r.yMax(), static_cast<float>(s.height)) - visible.y;
        if (visible.width <= 0 || visible.height <= 0) continue;
        GameObject* hit = island.world.ui().HitTest(visible.center());
        ASSERT_NE(hit, nullptr) << "a press on " << d.object->path() << " reaches nothing";
        auto layer = kLayers.find(island.PartOf(*hit));
        EXPECT_TRUE(layer != kLayers.end() && layer->second >= modalLayer)
            << "a press on " << d.object->path() << " reaches " << hit->path() << ", under " << view.modal;
    }
}

}  // namespace

TEST(InterfaceLayout, OnEveryScreenNothingOverlapsAndEachOpenLayerCoversAndBlocksWhatLiesBeneath) {
    Island island;
    island.WaspOffScreen();
    island.ui->StartTimer();
    island.Advance(0.6f);

    // The audio ad's logo at its place from the shipped settings, as the SDK puts it.
    std::ifstream file(std::string(HIVE_CONTENT_DIR) + "/sdk/TidewellSettings/TidewellSettings.json");
    std::stringstream json;
    json << file.rdbuf();
    auto settings = sdk::TidewellSettings::Parse(json.str(), "TidewellSettings.json");
    ASSERT_TRUE(settings);
    const auto& logo = settings->adSettings.playOnPosition;
    auto& audio = app_test::StartedAudioAds(island, 1000);
    auto unit = audio.CreateAdUnit(sdk::services::AudioAdUnitType::AudioLogoAd);
    unit->SetLogo(static_cast<int>(logo.playOnLogoAnchor), logo.playOnLogoOffset.x, logo.playOnLogoOffset.y,
                  logo.playOnLogoSize);
    island.Frames(2);
    ASSERT_TRUE(unit->IsAdAvailable());
    unit->ShowAd();

    auto& mediation = sdk::services::MediationSdk::Get();
    auto knobs = mediation.knobs();
    knobs.initLatency = knobs.loadLatency = 0;
    knobs.userControlled = true;
    mediation.SetKnobs(knobs);
    mediation.SetSdkKey("test-key");
    mediation.InitializeSdk();

    auto show = [&](const std::string& path, bool shown) { island.At(path).SetActive(shown); };
    const View views[] = {
        {"the game", [](Island&) {}, "", [](Island&) {}},
        {"the settings", [](Island& i) { i.ui->OnClickSettings(); }, "HUD/Dimmer",
         [](Island& i) { i.ui->OnClickClose(); }},
        {"the upgrade shop", [](Island& i) { i.ui->UpgradeShopClick(); }, "HUD/Dimmer",
         [](Island& i) { i.ui->CloseUpgradeClick(); }},
        {"the shop's worker tab",
         [](Island& i) {
             i.ui->UpgradeShopClick();
             i.ui->PlayerPanelClick();
         },
         "HUD/Dimmer",
         [](Island& i) {
             i.ui->WorkerPanelClick();
             i.ui->CloseUpgradeClick();
         }},
        {"the ad break", [](Island&) { game::EnergyController::instance->OpenPowerPanel(); }, "HUD/AdBreak",
         [](Island&) { game::EnergyController::instance->ClosePowerPanel(); }},
        {"a hint card",
         [&](Island&) {
             show("HUD/Tutorial", true);
             show("HUD/Tutorial/FlowerCard", true);
         },
         "HUD/Tutorial", [](Island& i) { i.ui->DisableTutorial(); }},
        {"the arena's finger hint",
         [](Island& i) {
             i.services.prefs->SetInt("FingerBattle", 0);
             game::FingerTutorial::Instance->ActivateBattle();
         },
         "HUD/FingerOverlay", [](Island&) { game::FingerTutorial::Instance->OnClickBattle(); }},
        {"the upgrade button's finger hint",
         [](Island& i) {
             i.services.prefs->SetInt("FingerUpgrade", 0);
             game::FingerTutorial::Instance->ActivateUpgrade();
         },
         "HUD/FingerOverlay",
         [](Island& i) {
             game::FingerTutorial::Instance->OnClickUpgrade();
             i.ui->CloseUpgradeClick();
         }},
        {"a match's result",
         [&](Island&) {
             show("HUD/ArenaEnd", true);
             show("HUD/ArenaEnd/Won", true);
         },
         "HUD/ArenaEnd", [&](Island&) { show("HUD/ArenaEnd", false); }},
        {"an interstitial",
         [&](Island& i) {
             mediation.LoadInterstitial("unit");
             i.Frames(2);
             mediation.ShowInterstitial("unit");
         },
         "(ad overlay)/Fullscreen",
         [&](Island& i) {
             i.Frames(1);
             mediation.UserClose();
         }},
    };
    for (const View& view : views) {
        island.ShowToast();
        view.open(island);
        island.Advance(0.6f);  // panels pop in
        ASSERT_TRUE(island.toast->showing());
        for (const ScreenSize& s : kScreens) {
            engine::Screen::width = s.width, engine::Screen::height = s.height;
            island.Frames(1);
            CheckView(island, view, s);
        }
        view.close(island);
        island.Frames(2);
        engine::Screen::width = kScreens[0].width, engine::Screen::height = kScreens[0].height;
    }
}
