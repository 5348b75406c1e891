// The player's taps on what freezes the game.
#include "app/autoplay/FreezeDismisser.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

constexpr int kLookUpEvery = 60;  // frames between look-ups while controls are missing

bool Shown(const engine::GameObject& go) { return go.activeInHierarchy() && !go.destroying(); }

}  // namespace

const std::vector<std::string>& FreezeDismisser::GameControls() {
    static const std::vector<std::string> controls = {"HUD/Tutorial/*", "HUD/FingerOverlay/*",
                                                      "HUD/AdBreak/Panel/Continue"};
    return controls;
}

FreezeDismisser::FreezeDismisser(engine::World& world, std::vector<std::string> controls)
    : world_(world), paths_(std::move(controls)) {
    Resolve();
}

void FreezeDismisser::Resolve() {
    controls_.clear();
    for (const std::string& path : paths_) {
        const bool children = path.size() >= 2 && path.ends_with("/*");
        engine::GameObject* go = world_.FindPath(children ? path.substr(0, path.size() - 2) : path);
        if (!go) continue;
        if (!children) {
            controls_.push_back({go});
            continue;
        }
        for (engine::Transform& child : go->transform().children())
            if (child.gameObject().GetComponent<engine::Button>()) controls_.push_back({&child.gameObject()});
    }
    framesToLookUp_ = kLookUpEvery;
}

// On screen, of some size, and the topmost thing under its centre: what a tap there would reach.
bool FreezeDismisser::Pressable(engine::GameObject& go) const {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::GameObject* hit = world_.ui().HitTest(rect->ScreenRect().center());
    return hit && hit->transform().IsChildOf(go.transform());
}

bool FreezeDismisser::BeforeFrame() {
    engine::InputFrame& input = world_.input();
    if (liftNext_) {  // the second frame of a click
        input.pointerHeld = false;
        liftNext_ = false;
        return true;
    }
    bool stale = controls_.empty() && --framesToLookUp_ <= 0;
    for (const Control& c : controls_) stale = stale || !c.object;
    if (stale) Resolve();

    for (Control& c : controls_) {
        engine::GameObject& go = *c.object;
        if (!Shown(go)) {
            c.pressedWhileShown = false;
            continue;
        }
        if (c.pressedWhileShown || !Pressable(go)) continue;
        if (input.pointerHeld) {  // a finger already down (a bot's drag): lift it first, tap after
            input.pointerHeld = false;
            return true;
        }
        input.pointer = go.GetComponent<engine::RectTransform>()->ScreenRect().center();
        input.pointerHeld = true;
        liftNext_ = true;
        c.pressedWhileShown = true;
        ++presses_;
        return true;
    }
    return false;
}

}  // namespace app
