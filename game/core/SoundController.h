// The game's seven one-shot sound effects, played by number through the audio sources of one object.
#pragma once

#include "engine/Component.h"
#include "engine/WorldLocal.h"

namespace game {

// The sounds by number: their order among the audio sources of the scene's "Sounds" object.
namespace Sound {
inline constexpr int Click = 0;
inline constexpr int Pickup = 1;
inline constexpr int Ground = 2;
inline constexpr int Hit = 3;
inline constexpr int Coin = 4;
inline constexpr int World = 5;
inline constexpr int Bonus = 6;
}  // namespace Sound

class SoundController : public engine::Component {
public:
    static inline engine::WorldLocal<SoundController*> instance{nullptr};
    // Sounds play only while this is true; the ledger load and the sound toggle set it.
    static inline engine::WorldLocal<bool> isSoundActive{true};

    void Awake() override;
    void OnDestroy() override;

    // Restarts the audio source at position index among this object's sources, if sound is on.
    void PlaySound(int index);
    // PlaySound on the registered controller; nothing when there is none.
    static void Play(int index);
};

}  // namespace game
