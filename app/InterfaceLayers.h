// Where the front end's own canvases go in the one stacking order of every layer, and the scale
// they share with the game's interface.
//
// From the 3D world up: world labels (world-space canvases, drawn in the scene), the HUD and,
// inside its canvas, its pointer arrows, hint cards and finger hints, and panels with their
// dimming layers (the HUD's canvas draws at sorting order 10; tools/gen_game_scene.py HUD_LAYERS
// orders its children); then the advertisements, the banner under the full-screen ads; then the
// save notice, which matters most while an ad covers the game.
#pragma once

#include "engine/ui/Canvas.h"

namespace app {

struct InterfaceLayers {
    // A toast owns a region of the HUD's layout (gen_game_scene.REGIONS "toasts"), so it draws
    // with the HUD's groups: under its pointers, cards and panels, which dim it with the rest.
    static constexpr int kToasts = 9;
    static constexpr int kAdvertisements = 1000;
    static constexpr int kSaveNotice = 1001;

    // As the HUD's canvas: 720 units on the screen's shorter side, whichever way it is held.
    static constexpr float kShortSide = 720;
    static void ScaleAsTheHud(engine::Canvas& canvas) {
        canvas.SetReferenceResolution({kShortSide, kShortSide});
        canvas.SetScreenMatchMode(engine::Canvas::ScreenMatchMode::Expand);
    }
};

}  // namespace app
