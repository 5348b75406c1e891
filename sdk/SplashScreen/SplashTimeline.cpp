// Fade, hold and hand-over of the splash.
#include "sdk/SplashScreen/SplashTimeline.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Tweens.h"

namespace sdk {

// Plays the splash as one routine begun in Start: the fades run side by side while the routine
// waits, then the splash screen takes over.
void SplashTimeline::Reflect(engine::Fields& f) {
    f("splash", splash);
    f("fadeIn", fadeIn);
    f("fadeSeconds", fadeSeconds);
    f("holdSeconds", holdSeconds);
}

void SplashTimeline::Start() { StartRoutine(Play()); }

engine::Routine SplashTimeline::Play() {
    for (auto& image : fadeIn) {
        if (!image) continue;
        engine::Color c = image->color;
        // Made transparent first so that the fade to 1 starts from nothing.
        c.a = 0;
        image->color = c;
        engine::Tweens::Fade(*image, 1, fadeSeconds).SetRealTime();
    }
    // The wait covers the fades too, as they do not hold up the routine: 0.5 + 1.5 gives 2 seconds
    // by default.
    co_await engine::RealSeconds{fadeSeconds + holdSeconds};
    if (splash) splash->TransferToGameScene();
}

HIVE_COMPONENT(SplashTimeline)

}  // namespace sdk
