// The developer inspector (F1), on Dear ImGui: the object tree with active flags, the selected
// object's transform and every component's reflected fields (editable), the time scale, frame
// time and renderer figures, and the light settings.
#pragma once

#include <array>
#include <memory>

#include "engine/Object.h"

union SDL_Event;
struct SDL_Window;
struct ImGuiContext;

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace platform {

struct LightSettings;
struct SceneStats;

class Inspector {
public:
    Inspector(SDL_Window* window, void* glContext);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Passes an event to the inspector's widgets (while visible).
    void ProcessEvent(const SDL_Event& event);
    // The inspector has the pointer: the game should not see presses.
    bool WantsPointer() const;
    // The inspector has the keyboard (a text field is being edited).
    bool WantsKeyboard() const;
    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }

    // Builds and draws the inspector over the frame; frameSeconds is the last frame's time.
    void Draw(engine::World& world, float frameSeconds, const SceneStats& stats, int drawCalls,
              LightSettings& light);

private:
    void DrawTree(engine::GameObject& object);
    void DrawSelected(engine::World& world);

    ImGuiContext* context_ = nullptr;
    bool visible_ = false;
    engine::Handle selected_;
    std::array<float, 120> frameTimes_{};
    size_t frameIndex_ = 0;
};

}  // namespace platform
