// Sound effects by number.
#include "game/core/SoundController.h"

#include "engine/ComponentTypes.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

namespace game {

void SoundController::Awake() {
    RegisterInstance(instance, this);
    isSoundActive = true;
}

void SoundController::OnDestroy() { UnregisterInstance(instance, this); }

void SoundController::PlaySound(int index) {
    if (!isSoundActive) return;
    // Looked up on every call, as the sources may change with the scene.
    auto sources = gameObject().GetComponents<engine::AudioSource>();
    // A number with no source of its own is silent rather than a fault.
    if (index < 0 || index >= static_cast<int>(sources.size())) return;
    sources[static_cast<size_t>(index)]->Play();
}

void SoundController::Play(int index) {
    if (instance) instance->PlaySound(index);
}

HIVE_COMPONENT(SoundController)

}  // namespace game
