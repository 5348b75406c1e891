// A particle effect: a burst of particles played for a duration, or looping until stopped.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Its clock is scaled game time (Time::time), so it freezes while the game is paused.
class ParticleSystem : public Component {
public:
    Color color;
    int burst = 10;      // particles per play (per duration when looping)
    float duration = 1;  // seconds
    bool loop = false;
    bool playOnAwake = false;  // plays each time the object becomes active
    float size = 0.1f;         // world units
    float speed = 2;           // world units per second

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts (or restarts) the effect from its beginning.
    void Play();
    void Stop() { playing_ = false; }
    // Playing until stopped; without loop, until `duration` seconds after Play.
    bool isPlaying() const;
    // Seconds since the last Play, scaled time; within 0..duration while looping.
    float elapsed() const;
    // How many times Play ran, so a renderer sees a restart.
    int plays() const { return plays_; }

private:
    bool playing_ = false;
    float startTime_ = 0;
    int plays_ = 0;
};

}  // namespace engine
