// Input state of the current frame: the primary pointer (pixels, origin bottom-left, y up) and keys.
#pragma once

#include <array>

#include "engine/Math.h"

namespace engine {

enum class Key { W, A, S, D, Up, Down, Left, Right, Escape, Space, F1, F11, Count };

// What a front end reports before a frame: the pointer's state and position, held keys.
struct InputFrame {
    bool pointerHeld = false;
    Vector2 pointer{0, 0};
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
};

class Input {
public:
    static inline bool multiTouchEnabled = true;

    static bool GetMouseButtonDown(int button) { return button == 0 && down_; }
    static bool GetMouseButton(int button) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && up_; }
    static Vector3 mousePosition() { return {position_.x, position_.y, 0}; }
    static bool GetKey(Key k) { return keys_[Index(k)]; }
    static bool GetKeyDown(Key k) { return keys_[Index(k)] && !previousKeys_[Index(k)]; }
    static bool GetKeyUp(Key k) { return !keys_[Index(k)] && previousKeys_[Index(k)]; }

    // Turns the reported state into this frame's pressed/held/released edges.
    static void Apply(const InputFrame& f) {
        down_ = f.pointerHeld && !held_;
        up_ = !f.pointerHeld && held_;
        held_ = f.pointerHeld;
        position_ = f.pointer;
        previousKeys_ = keys_;
        keys_ = f.keys;
    }
    static void Reset() { Apply(InputFrame{}), Apply(InputFrame{}); }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static inline bool down_ = false, held_ = false, up_ = false;
    static inline Vector2 position_{0, 0};
    static inline std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, previousKeys_{};
};

}  // namespace engine
