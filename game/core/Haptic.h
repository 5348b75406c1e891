// The game's one kind of tactile feedback: a light-impact pulse, given only while haptics are on.
#pragma once

namespace game {

struct Haptic {
    // A light-impact pulse from the haptics service when the interface manager's switch is on.
    static void LightImpact();
};

}  // namespace game
