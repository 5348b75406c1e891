// A small notice at the top of the window while the preference store cannot save: the player knows
// that progress made now may be lost.
#pragma once

#include "engine/Component.h"

namespace app {

class SaveNotice : public engine::Component {
public:
    static constexpr const char* kText = "progress not saved";

    // Builds the notice's canvas as a root object kept across scene switches; hidden until a write fails.
    static SaveNotice& Create(engine::World& world);

    void Update() override;

private:
    engine::Ref<engine::GameObject> notice_;
};

}  // namespace app
