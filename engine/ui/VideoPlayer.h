// A video player on an interface rectangle: plays a clip (a file under content/videos) in real
// time, looping, and stops. The window's back end draws the clip's frame at `time` into the
// rectangle; the world's video service, if any, hears every play and stop.
#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {

class VideoPlayer : public Component {
public:
    std::string clip;
    bool isLooping = true;

    void Reflect(Fields& f) override;
    void Update() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds of the clip played since Play.
    double time() const { return time_; }

private:
    bool playing_ = false;
    double time_ = 0;
};

}  // namespace engine
