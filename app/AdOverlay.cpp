// The advertisement overlay follows the simulated mediation SDK's state every frame.
#include "app/AdOverlay.h"

#include <cmath>
#include <string>

#include "app/InterfaceLayers.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"

namespace app {

namespace {

engine::RectTransform& Rect(engine::GameObject& go, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                            engine::Vector2 size, engine::Vector2 position = {0, 0}) {
    auto& r = go.AddComponent<engine::RectTransform>();
    r.SetAnchorMin(anchorMin);
    r.SetAnchorMax(anchorMax);
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
}

// The box hangs on the parent's centre, 900 units wide whatever the text says and 1.6 times the
// font size tall, so a 40-unit font gets 64 units.
engine::Text& Label(engine::World& world, engine::Transform& parent, const std::string& text, float size,
                    engine::Vector2 position) {
    auto& go = world.CreateObject("Label", &parent);
    Rect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, size * 1.6f}, position);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = {1, 1, 1, 1};
    t.raycastTarget = false;
    return t;
}

}  // namespace

AdOverlay& AdOverlay::Create(engine::World& world) {
    auto& root = world.CreateObject("(ad overlay)");
    root.dontDestroyOnLoad = true;
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = InterfaceLayers::kAdvertisements;  // above every game canvas
    // Scaled as the game's interface is (its HUD canvas), so that a banner's density-independent
    // units are interface units and the banner grows and shrinks with the buttons around it.
    InterfaceLayers::ScaleAsTheHud(canvas);
    auto& overlay = root.AddComponent<AdOverlay>();

    // Drawn in child order: the banner and the audio ad's logo, then the full-screen ad over them.
    // The banner, centred on the bottom edge; Update sizes it for the screen.
    auto& banner = world.CreateObject("Banner", &root.transform());
    Rect(banner, {0.5f, 0}, {0.5f, 0}, {0, 0}).SetPivot({0.5f, 0});
    banner.AddComponent<engine::Image>().color = {0.97f, 0.97f, 0.97f, 1};
    auto& ad = Label(world, banner.transform(), "Ad", 36, {0, 0});
    ad.color = {0.3f, 0.3f, 0.35f, 1};
    banner.SetActive(false);

    // The audio ad's logo: a round badge with the seconds left of the spot.
    auto& logo = world.CreateObject("AudioLogo", &root.transform());
    Rect(logo, {0, 0}, {0, 0}, {64, 64});
    auto& badge = logo.AddComponent<engine::Image>();
    badge.sprite = "circle";
    badge.color = {0.95f, 0.45f, 0.2f, 1};
    badge.raycastTarget = false;
    overlay.audioLabel_ = Label(world, logo.transform(), "", 17, {0, 0});
    logo.SetActive(false);
    overlay.audioLogo_ = logo;

    // Full screen: a dark card that takes every press, so the game below gets none.
    auto& full = world.CreateObject("Fullscreen", &root.transform());
    Rect(full, {0, 0}, {1, 1}, {0, 0});
    full.AddComponent<engine::Image>().color = {0.08f, 0.09f, 0.14f, 0.96f};
    Label(world, full.transform(), "Advertisement", 64, {0, 80});
    overlay.countdown_ = Label(world, full.transform(), "", 40, {0, -10});
    auto& close = world.CreateObject("Close", &full.transform());
    Rect(close, {1, 1}, {1, 1}, {96, 96}, {-72, -72});
    close.AddComponent<engine::Image>().color = {0.9f, 0.9f, 0.92f, 1};
    close.AddComponent<engine::Button>().AddListener([] { sdk::services::MediationSdk::Get().UserClose(); });
    auto& cross = Label(world, close.transform(), "X", 56, {0, 0});
    cross.color = {0.1f, 0.1f, 0.12f, 1};
    full.SetActive(false);

    overlay.canvas_ = canvas;
    overlay.fullscreen_ = full;
    overlay.closeButton_ = close;
    overlay.banner_ = banner;
    overlay.bannerLabel_ = ad;
    overlay.SizeBanner();
    return overlay;
}

void AdOverlay::SizeBanner() {
    engine::Canvas* canvas = canvas_.get();
    engine::GameObject* banner = banner_.get();
    if (!canvas || !banner) return;
    engine::Vector2 screen = canvas->size();
    auto size = sdk::services::MediationSdk::StandardBannerSize(screen.x, screen.y);
    engine::Vector2 units{static_cast<float>(size.width), static_cast<float>(size.height)};
    if (auto* rect = banner->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(units);
    if (engine::Text* label = bannerLabel_.get()) {
        label->fontSize = units.y * 0.4f;
        if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({units.x, units.y});
    }
}

void AdOverlay::Update() {
    auto view = sdk::services::MediationSdk::Get().Fullscreen();
    if (engine::GameObject* full = fullscreen_.get()) {
        if (full->activeSelf() != view.showing) full->SetActive(view.showing);
        if (view.showing) {
            if (engine::Text* t = countdown_.get()) {
                int seconds = static_cast<int>(std::ceil(std::max(0.0f, view.secondsLeft)));
                std::string kind = view.format == "REWARDED" ? "Reward in " : "Ends in ";
                t->text = seconds > 0 ? kind + std::to_string(seconds) + " s" : "Thanks for watching";
            }
            if (engine::GameObject* close = closeButton_.get())
                if (close->activeSelf() != view.closeAvailable) close->SetActive(view.closeAvailable);
        }
    }
    SizeBanner();
    // A full-screen ad covers everything: the banner and the audio ad's logo wait beneath it.
    PlaceAudioLogo(!view.showing);
    if (engine::GameObject* banner = banner_.get()) {
        bool shown = !view.showing && sdk::AdsManager::IsBannerDisplayed();
        if (banner->activeSelf() != shown) banner->SetActive(shown);
    }
}

}  // namespace app

namespace app {

void AdOverlay::PlaceAudioLogo(bool visible) {
    engine::GameObject* logo = audioLogo_.get();
    engine::Canvas* canvas = canvas_.get();
    if (!logo || !canvas) return;
    auto playing = visible ? sdk::services::AudioAdSdk::Get().Playing() : nullptr;
    if (logo->activeSelf() != (playing != nullptr)) logo->SetActive(playing != nullptr);
    if (!playing) return;
    auto* rect = logo->GetComponent<engine::RectTransform>();
    auto place = playing->logo();
    rect->SetSizeDelta({static_cast<float>(place.size), static_cast<float>(place.size)});
    if (engine::Text* label = audioLabel_.get())
        label->text =
            "Ad " + std::to_string(static_cast<int>(std::ceil(std::max(0.0f, playing->secondsLeft()))));
    // Linked: on its rectangle, at the linked position of it (the centre is the one used here).
    if (place.linked)
        if (auto* target = dynamic_cast<engine::RectTransform*>(engine::Registry::Get(place.linkedRect))) {
            rect->SetScreenPosition(target->ScreenRect().center());
            return;
        }
    // By screen anchor: 0 top left ... 8 bottom right, row by row, the offset pointing inwards.
    const int column = place.anchor % 3, row = place.anchor / 3;
    engine::Vector2 screen = canvas->size();
    engine::Vector2 anchor{column * 0.5f, 1 - row * 0.5f};
    float half = place.size * 0.5f;
    engine::Vector2 at{
        anchor.x * screen.x + (column == 2 ? -1.0f : 1.0f) * (place.xOffset + (column == 1 ? 0 : half)),
        anchor.y * screen.y + (row == 2 ? 1.0f : -1.0f) * (place.yOffset + (row == 1 ? 0 : half))};
    rect->SetAnchoredPosition(at);
}

}  // namespace app
