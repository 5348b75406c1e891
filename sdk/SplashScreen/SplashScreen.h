// The publisher's splash: its logo alone, or beside the game maker's logo with a cross between
// them when the settings name one; then the game's own scene.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace sdk {

class SplashScreen : public engine::Component {
public:
    engine::Ref<engine::Image> _pinegroveLogoImage;
    engine::Ref<engine::Image> _crossImage;
    engine::Ref<engine::Image> _companyLogoImage;

    void Reflect(engine::Fields& f) override;
    void Awake() override;

    // Loads the settings' game scene in place of the splash.
    void TransferToGameScene();
};

}  // namespace sdk
