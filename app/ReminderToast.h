// Shows local notifications in the window: at start, those that came due while the game was
// closed (listed before the game clears them), then each one that comes due while it runs, with
// the large icon of the first that has one.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

class ReminderToast : public engine::Component {
public:
    static constexpr float kShowSeconds = 6, kPollSeconds = 1;
    static constexpr float kIconSize = 110, kIconMargin = 20;
    // The toast region of the HUD's layout (tools/gen_game_scene.py REGIONS): kAbove over the
    // bottom edge, clear of the banner; at most kWidest wide and kBesideColumns clear of each
    // side, where the HUD's columns of buttons are.
    static constexpr float kAbove = 98, kHeight = 150, kWidest = 560, kBesideColumns = 174;
    // Debian's fonts-symbola: it has the reminder's emoji, which the interface font lacks.
    static constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";

    // Builds the toast as a root object kept across scene switches and lists what came due while
    // the game was closed. Call after the scene has loaded and before its first frame.
    static ReminderToast& Create(engine::World& world);

    void Update() override;

    bool showing() const;
    std::string shownText() const;
    // The sprite of the icon shown beside the text, or empty when none is.
    std::string shownIcon() const;

private:
    void Show(const std::string& heading, const std::vector<std::pair<int, engine::Notification>>& due);
    // The card's width for the canvas's: narrower on a narrow screen.
    void Fit();

    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::Text> text_;
    engine::Ref<engine::Image> icon_;
    std::set<int> listed_;  // shown already; the game clears them at its start
    float shownFor_ = 0, sincePoll_ = 0;
};

}  // namespace app
