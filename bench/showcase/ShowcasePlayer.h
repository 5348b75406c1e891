// The showcase's player bee, steered by the pointer as a floating joystick.
#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace showcase {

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
    engine::Ref<engine::GameObject> ring, knob;   // the joystick's base and knob on the overlay

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    bool steering_ = false;
    engine::Vector2 origin_{0, 0};
};

}  // namespace showcase
