// A headless world for tests: recording services and fixed 1/60 s frames.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"

namespace testing_support {

class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestWorld() : world(services.Get()) {}
    // Runs whole frames until at least the given game seconds of frame time have passed.
    void Advance(float seconds);
    void Frames(int n);
    engine::GameObject& Create(const std::string& name, engine::Transform* parent = nullptr) {
        return world.CreateObject(name, parent);
    }

    platform::HeadlessServices services;
    engine::World world;
};

// An object under parent (a root when null) at a local position, shown or hidden.
engine::GameObject& Make(TestWorld& w, const std::string& name, engine::GameObject* parent,
                         engine::Vector3 at = {0, 0, 0}, bool active = true);
// An interface rectangle under parent.
engine::GameObject& Widget(TestWorld& w, const std::string& name, engine::GameObject& parent,
                           bool active = true);

}  // namespace testing_support
