// Audio source playback through the world's audio service.
#include "engine/audio/AudioSource.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"

namespace engine {

// Both ways of playing end in PlayOneShot, so muting, an empty clip name or a world without an
// audio service silences either.
HIVE_COMPONENT(AudioSource)

void AudioSource::Reflect(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("mute", mute);
    f("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Play() { PlayOneShot(clip, 1); }

void AudioSource::PlayOneShot(const std::string& otherClip, float volumeScale) {
    if (mute || otherClip.empty()) return;
    // Volumes multiply: 0.5 at a scale of 0.5 plays at 0.25.
    if (auto& audio = gameObject().world().services().audio) audio->Play(otherClip, volume * volumeScale);
}

}  // namespace engine
