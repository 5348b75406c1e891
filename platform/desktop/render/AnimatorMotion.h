// The motion the renderer gives animated models from their Animator's bool parameters: wings
// beat and the body hovers while "Fly" is set, "Hit" turning on lunges forward and back once, and
// "Stun" wobbles the body. Objects without an Animator beat their wings (flying models fly).
#pragma once

#include <unordered_map>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

namespace platform {

class AnimatorMotion {
public:
    struct Pose {
        glm::mat4 local{1.0f};  // applied about the animated object's origin, in its own axes
        float wingAngle = 0;    // radians; the left wing's tip up
    };

    static constexpr float kLungeSeconds = 0.3f;
    static constexpr float kLungeDistance = 0.45f;  // model units forward

    // The pose at a time: sinceHit is the seconds since "Hit" last turned on (negative: none); phase
    // (0..1) keeps neighbours out of step.
    static Pose Evaluate(bool fly, bool stun, float sinceHit, float time, float phase);
    // The pose of a model with no Animator.
    static Pose Unanimated(float time, float phase) { return Evaluate(true, false, -1, time, phase); }

    // The pose of an Animator this frame; time is scaled game time.
    Pose Update(engine::Animator& animator, float time);
    // Forgets Animators that are gone.
    void Prune();

private:
    struct State {
        engine::Handle animator;
        float hitAt = -1e9f;
        bool hit = false;  // "Hit" as last seen, so only its turning on starts a lunge
    };
    std::unordered_map<uint64_t, State> states_;
};

// A stable value in [0, 1) for an object, so each one beats in its own phase.
float PhaseOf(engine::Handle handle);

}  // namespace platform
