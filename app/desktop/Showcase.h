// The built-in showcase: a small island with hives, flowers, bees and an interface, built in
// code, shown when the requested scene has no file yet and drawn by the render benchmark.
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {
class World;
}

namespace app {

// Flies its object round an ellipse, facing along the path, with the Animator's "Fly" set.
class ShowcaseFlight : public engine::Component {
public:
    engine::Vector3 center{0, 1.5f, 0};
    engine::Vector2 radius{3, 3};
    float degreesPerSecond = 40;
    float startDegrees = 0;

    void Reflect(engine::Fields& f) override;
    void Update() override;
};

// The player's bee of the showcase, steered by the primary pointer as a floating joystick:
// a press away from the interface sets the joystick's centre, the drag sets direction and
// speed (full speed at `joystickRadius` of the smaller screen side); the camera follows. Mouse
// drags and the desktop's direction keys both steer it, as they will the game's player.
class ShowcasePlayer : public engine::Component {
public:
    float speed = 7;
    float joystickRadius = 0.1f;  // fraction of the smaller screen side
    float islandRadius = 21;
    engine::Ref<engine::Transform> cameraRig;
    engine::Vector3 cameraOffset{0, 14, -12.5f};  // from the player's ground point
    engine::Ref<engine::GameObject> ring, knob;  // the joystick's base and knob on the overlay

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    bool steering_ = false;
    engine::Vector2 origin_{0, 0};
};

// Every `interval` seconds: plays the object's ParticleSystem, sets the Animator trigger "Hit"
// and flips its "Stun", as the game's effects will.
class ShowcasePulse : public engine::Component {
public:
    float interval = 2;
    bool hit = false;
    bool stun = false;

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    float clock_ = 0;
};

// Counts a Text up and sweeps an Image's fill, so the interface shows live values.
class ShowcaseCounter : public engine::Component {
public:
    int start = 1250;
    float perSecond = 7;
    float fillPeriod = 6;  // seconds for a fill to go round once; 0 leaves fills alone

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    float clock_ = 0;
};

// Builds the showcase into the world: island, hives with honey piles, flower patches, trees and
// logs, the bear, plots with price labels, a gate wall, bees and wasps, water with lotus leaves,
// the camera at the gameplay view and an overlay with counters, buttons and meters.
void BuildShowcase(engine::World& world);

}  // namespace app
