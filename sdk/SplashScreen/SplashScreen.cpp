// Logo layout and the hand-over of the splash screen.
#include "sdk/SplashScreen/SplashScreen.h"

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Core/TidewellSettings.h"

namespace sdk {

// Lays out the splash logos from the settings asset when the component wakes and later, when the
// timeline asks, loads the game scene named there. Both steps look the settings up themselves and
// cope with their absence.
void SplashScreen::Reflect(engine::Fields& f) {
    f("_pinegroveLogoImage", _pinegroveLogoImage);
    f("_crossImage", _crossImage);
    f("_companyLogoImage", _companyLogoImage);
}

void SplashScreen::Awake() {
    const TidewellSettings* settings = TidewellSettings::Instance();
    if (settings && !settings->companyLogo.empty()) {
        if (_companyLogoImage) _companyLogoImage->sprite = settings->companyLogo;
        return;
    }
    // The publisher's logo stands alone, moved down by half its height.
    if (_companyLogoImage) _companyLogoImage->SetEnabled(false);
    if (_crossImage) _crossImage->SetEnabled(false);
    if (!_pinegroveLogoImage) return;
    if (auto* rect = _pinegroveLogoImage->gameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({0, -0.5f * rect->rect().height});
}

void SplashScreen::TransferToGameScene() {
    const TidewellSettings* settings = TidewellSettings::Instance();
    // Without a settings asset no scene is loaded and the splash stays.
    if (settings) engine::Application::LoadScene(settings->gameSceneName);
}

HIVE_COMPONENT(SplashScreen)

}  // namespace sdk
