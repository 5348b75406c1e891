// Plays as a player does with what freezes the game: taps each hint card and finger hint away and
// closes each ad break with its Continue button, through the pointer, seeing only what is on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"

namespace app {

class FreezeDismisser {
public:
    // The controls a player presses to go on in the game scene: the hint cards, the highlighted
    // buttons of the finger hints, the ad break's Continue. "PATH/*" names each child of PATH
    // that is a button.
    static const std::vector<std::string>& GameControls();

    explicit FreezeDismisser(engine::World& world, std::vector<std::string> controls = GameControls());

    // Call before each frame. When a control is on screen and uncovered, sets the world's input
    // to press on its centre for one frame and release the next (a scenario's click); a control
    // stays up after its press is pressed again only once it has been hidden. Returns true while
    // it uses the pointer this frame, so a player bot leaves the pointer alone.
    bool BeforeFrame();

    // Presses made so far.
    int presses() const { return presses_; }

private:
    struct Control {
        engine::Ref<engine::GameObject> object;
        bool pressedWhileShown = false;
    };

    // Looks the controls up again when a scene switch has destroyed them or none was there.
    void Resolve();
    bool Pressable(engine::GameObject& go) const;

    engine::World& world_;
    std::vector<std::string> paths_;
    std::vector<Control> controls_;
    bool liftNext_ = false;  // the pointer goes up on the next frame
    int framesToLookUp_ = 0;
    int presses_ = 0;
};

}  // namespace app
