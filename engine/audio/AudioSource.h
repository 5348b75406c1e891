// A sound source: plays its clip through the audio service at its volume unless muted.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;  // a file under content/sounds, or a clip id
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;  // plays each time the object becomes active

    void Reflect(Fields& f) override;
    void OnEnable() override;

    // Starts the clip from its beginning (a clip already playing restarts).
    void Play();
    // Plays another clip once at volume * volumeScale, unless muted.
    void PlayOneShot(const std::string& otherClip, float volumeScale = 1);
};

}  // namespace engine
