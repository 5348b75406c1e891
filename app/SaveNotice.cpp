// The notice follows the preference store's unsaved values every frame.
#include "app/SaveNotice.h"

#include "app/InterfaceLayers.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

SaveNotice& SaveNotice::Create(engine::World& world) {
    auto& root = world.CreateObject("(save notice)");
    root.dontDestroyOnLoad = true;
    root.AddComponent<engine::Canvas>().sortingOrder = InterfaceLayers::kSaveNotice;
    auto& notice = root.AddComponent<SaveNotice>();

    auto& card = world.CreateObject("Notice", &root.transform());
    auto& rect = card.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({250, 38});
    rect.SetAnchoredPosition({0, -10});
    auto& image = card.AddComponent<engine::Image>();
    image.color = {0.55f, 0.1f, 0.08f, 0.88f};
    image.raycastTarget = false;
    auto& label = world.CreateObject("Label", &card.transform());
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.SetAnchorMin({0, 0});
    labelRect.SetAnchorMax({1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto& text = label.AddComponent<engine::Text>();
    text.text = kText;
    text.fontSize = 24;
    text.color = {1, 1, 1, 1};
    text.raycastTarget = false;
    card.SetActive(false);

    notice.notice_ = card;
    return notice;
}

void SaveNotice::Update() {
    engine::GameObject* card = notice_.get();
    auto& prefs = gameObject().world().services().prefs;
    if (!card || !prefs) return;
    bool failing = !prefs->Unsaved().empty();
    // Touches the card only when the state changes.
    if (card->activeSelf() != failing) card->SetActive(failing);
}

}  // namespace app
