// The splash scene's timeline: fades the logos in, holds them, then has the splash screen hand
// over to the game scene. Real time, so a frozen time scale cannot hold the player here.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "sdk/SplashScreen/SplashScreen.h"

namespace sdk {

class SplashTimeline : public engine::Component {
public:
    engine::Ref<SplashScreen> splash;
    std::vector<engine::Ref<engine::Image>> fadeIn;
    float fadeSeconds = 0.5f;
    float holdSeconds = 1.5f;

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Play();
};

}  // namespace sdk
