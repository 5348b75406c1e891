// Input state of the current frame: the primary pointer (pixels, origin bottom-left, y up) and keys.
#pragma once

#include <array>

#include "engine/Math.h"
#include "engine/WorldLocal.h"

namespace engine {

enum class Key { W, A, S, D, Up, Down, Left, Right, Escape, Space, F1, F11, Count };

// What a front end reports before a frame: the pointer's state and position, held keys.
struct InputFrame {
    bool pointerHeld = false;
    Vector2 pointer{0, 0};
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
};

// The edges Input reads, made from the frames reported so far.
struct InputState {
    bool down = false, held = false, up = false;
    Vector2 position{0, 0};
    std::array<bool, static_cast<size_t>(Key::Count)> keys{}, previousKeys{};
};

// The current world's input, as the game reads it.
class Input {
public:
    static inline WorldLocal<bool> multiTouchEnabled{true};

    static bool GetMouseButtonDown(int button) { return button == 0 && state_->down; }
    static bool GetMouseButton(int button) { return button == 0 && state_->held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && state_->up; }
    static Vector3 mousePosition() {
        const Vector2 p = state_->position;
        return {p.x, p.y, 0};
    }
    static bool GetKey(Key k) { return state_->keys[Index(k)]; }
    static bool GetKeyDown(Key k) {
        const InputState& s = state_;
        return s.keys[Index(k)] && !s.previousKeys[Index(k)];
    }
    static bool GetKeyUp(Key k) {
        const InputState& s = state_;
        return !s.keys[Index(k)] && s.previousKeys[Index(k)];
    }

    // Turns the reported state into this frame's pressed/held/released edges, in one world's
    // input; returns that input.
    static const InputState& Apply(WorldLocals& world, const InputFrame& f) {
        InputState& s = state_.in(world);
        s.down = f.pointerHeld && !s.held;
        s.up = !f.pointerHeld && s.held;
        s.held = f.pointerHeld;
        s.position = f.pointer;
        s.previousKeys = s.keys;
        s.keys = f.keys;
        return s;
    }
    // The same in the current world's input.
    static void Apply(const InputFrame& f) { Apply(CurrentWorldLocals(), f); }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static inline WorldLocal<InputState> state_;
};

}  // namespace engine
