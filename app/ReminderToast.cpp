// The reminder toast.
#include "app/ReminderToast.h"

#include <algorithm>
#include <filesystem>

#include "app/InterfaceLayers.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {

namespace {

engine::INotifications* Service(engine::World& world) { return world.services().notifications.get(); }

}  // namespace

ReminderToast& ReminderToast::Create(engine::World& world) {
    auto& root = world.CreateObject("(reminder toast)");
    root.dontDestroyOnLoad = true;
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = InterfaceLayers::kToasts;
    InterfaceLayers::ScaleAsTheHud(canvas);
    auto& toast = root.AddComponent<ReminderToast>();

    // The HUD's toast region: over the banner's band, between the columns at the sides.
    auto& card = world.CreateObject("Card", &root.transform());
    auto& r = card.AddComponent<engine::RectTransform>();
    r.SetAnchorMin({0.5f, 0});
    r.SetAnchorMax({0.5f, 0});
    r.SetPivot({0.5f, 0});
    r.SetSizeDelta({kWidest, kHeight});
    r.SetAnchoredPosition({0, kAbove});
    auto& back = card.AddComponent<engine::Image>();
    back.sprite = "rounded";
    back.color = {1, 0.97f, 0.88f, 0.97f};
    back.raycastTarget = false;

    auto& label = world.CreateObject("Text", &card.transform());
    auto& lr = label.AddComponent<engine::RectTransform>();
    lr.SetAnchorMin({0, 0});
    lr.SetAnchorMax({1, 1});
    lr.SetSizeDelta({-30, -20});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 26;
    text.color = {0.36f, 0.25f, 0.2f, 1};
    text.raycastTarget = false;
    if (std::filesystem::exists(kEmojiFont))
        text.font = kEmojiFont;
    else
        engine::Log::Warning(std::string("reminder toast: no emoji font at ") + kEmojiFont +
                             " (install fonts-symbola); its emoji show as '?'");
    // The notification's large icon at the card's left, the text then beside it.
    auto& icon = world.CreateObject("Icon", &card.transform());
    auto& ir = icon.AddComponent<engine::RectTransform>();
    ir.SetAnchorMin({0, 0.5f});
    ir.SetAnchorMax({0, 0.5f});
    ir.SetPivot({0, 0.5f});
    ir.SetSizeDelta({kIconSize, kIconSize});
    ir.SetAnchoredPosition({kIconMargin, 0});
    auto& image = icon.AddComponent<engine::Image>();
    image.raycastTarget = false;
    icon.SetActive(false);
    card.SetActive(false);
    toast.card_ = card;
    toast.text_ = text;
    toast.icon_ = image;
    toast.Fit();

    if (engine::INotifications* service = Service(world)) {
        auto missed = service->Displayed();
        if (!missed.empty()) toast.Show("While you were away", missed);
    }
    return toast;
}

void ReminderToast::Fit() {
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    auto* rect = card_ ? card_->GetComponent<engine::RectTransform>() : nullptr;
    if (canvas && rect)
        rect->SetSizeDelta({std::min(kWidest, canvas->size().x - 2 * kBesideColumns), rect->sizeDelta.y});
}

bool ReminderToast::showing() const { return card_ && card_->activeSelf(); }

std::string ReminderToast::shownText() const { return text_ ? text_->text : ""; }

std::string ReminderToast::shownIcon() const {
    return showing() && icon_ && icon_->gameObject().activeSelf() ? icon_->sprite : "";
}

void ReminderToast::Show(const std::string& heading,
                         const std::vector<std::pair<int, engine::Notification>>& due) {
    std::string lines = heading.empty() ? "" : heading + ":\n";
    for (size_t i = 0; i < due.size(); ++i) {
        if (i > 0) lines += "\n";
        lines += due[i].second.title + "  " + due[i].second.text;
    }
    for (auto& [id, n] : due) {
        listed_.insert(id);
        engine::Log::Info("notification: " + n.title + " " + n.text);
    }
    std::string icon;
    for (auto& [id, n] : due)
        if (icon.empty()) icon = n.largeIcon;
    if (icon_) {
        icon_->sprite = icon;
        icon_->gameObject().SetActive(!icon.empty());
    }
    if (text_) {
        text_->text = lines;
        // Beside the icon, or across the whole card.
        if (auto* r = text_->gameObject().GetComponent<engine::RectTransform>()) {
            const float inset = icon.empty() ? 0 : kIconMargin + kIconSize;
            r->SetSizeDelta({-30 - inset, -20});
            r->SetAnchoredPosition({inset / 2, 0});
        }
    }
    if (card_) card_->SetActive(true);
    shownFor_ = 0;
}

// Real time: a reminder shows although a hint has frozen the game.
void ReminderToast::Update() {
    Fit();
    float dt = engine::Time::unscaledDeltaTime;
    if (showing() && (shownFor_ += dt) >= kShowSeconds) card_->SetActive(false);
    if ((sincePoll_ += dt) < kPollSeconds) return;
    sincePoll_ = 0;
    engine::INotifications* service = Service(gameObject().world());
    if (!service) return;
    auto due = service->Displayed();
    std::erase_if(due, [this](const auto& entry) { return listed_.count(entry.first) > 0; });
    if (due.empty()) return;
    Show("", due);
    // Seen in the window: not listed again at the next start.
    service->CancelAllDisplayed();
}

}  // namespace app
