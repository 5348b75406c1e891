// The test world of the ad-break meter and the rewarded offers.
#include "AdsWorld.h"

#include "engine/ui/Image.h"

namespace game_tests {

using engine::GameObject;
using testing_support::Widget;

AdsWorld::AdsWorld() {
    frame = &Widget(*this, "AdBreakBar", *hud);
    GameObject& fill = Widget(*this, "Fill", *frame);
    bar = fill.GetComponent<engine::RectTransform>();
    bar->SetSizeDelta({kBarWidth, 20});
    dimmer = &Widget(*this, "AdBreak", *hud, false);
    panel = &Widget(*this, "Panel", *dimmer, false);

    GameObject& adverts = Create("Adverts");
    meter = &adverts.AddComponent<game::EnergyController>();
    meter->fillRect = bar;
    meter->powerPanel = panel;

    GameObject& row = Widget(*this, "Offers", *hud);
    offers = &row.AddComponent<game::RewardScript>();
    engine::Ref<engine::Button>* fields[] = {&offers->addMoneyButton, &offers->boostButton,
                                             &offers->woodButton, &offers->addLotusButton};
    const char* names[] = {"Money", "Boost", "Wood", "Lotus"};
    for (int k = 0; k < 4; ++k) {
        GameObject& button = Widget(*this, names[k], row, false);
        button.AddComponent<engine::Image>();
        buttons[k] = &button.AddComponent<engine::Button>();
        *fields[k] = buttons[k];
    }
}

void AdsWorld::Launch(int openedGrounds) {
    // Written before Begin so waking components find it; 0 leaves the key untouched.
    if (openedGrounds > 0) services.prefs->SetInt("OpenedGrounds", openedGrounds);
    Begin();
    Frames(1);
}

bool AdsWorld::PanelOpen() const { return panel->activeSelf() && dimmer->activeSelf(); }

int AdsWorld::LooseJars() const { return game->honeyParent->childCount(); }

}  // namespace game_tests
