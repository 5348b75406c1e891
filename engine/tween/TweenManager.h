// The store of every running tween of a world, stepped once per frame after the routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Image;
class RectTransform;
class Transform;

enum class TweenProperty : uint8_t {
    Position,
    LocalPosition,
    LocalRotation,  // Euler angles, each by its shortest way round
    LocalScale,
    Jump,  // world position
    LocalJump,
    Alpha,  // Image::color.a
    Fill,   // Image::fillAmount
    Size,   // RectTransform::sizeDelta
    Float,  // a value reached through a setter
};

// Tweens live in one contiguous array in creation order, reached from handles through a slot
// table with generations. Killed tweens are only marked; the array is compacted at the end of
// a step, and tweens created during a step wait in a second array until then, so callbacks may
// create and kill tweens freely while the step walks the first.
class TweenManager {
public:
    // The tweens of the world registry belongs to, whose objects' ends end them.
    explicit TweenManager(Registry& registry) : registry_(registry) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Position, LocalPosition, LocalRotation and LocalScale of a transform, targeted at its object.
    Tween Animate(Transform& transform, TweenProperty property, Vector3 to, float duration);
    // count jumps of the given height on the way to `to`, in world or local space.
    Tween Jump(Transform& transform, bool local, Vector3 to, float height, int count, float duration);
    Tween Fade(Image& image, float alpha, float duration);
    Tween Fill(Image& image, float fill, float duration);
    Tween Size(RectTransform& rect, Vector2 size, float duration);
    Tween Float(const Object& target, float from, float to, float duration,
                std::function<void(float)> setter);

    // Ends every tween of target; with complete each jumps to its end and runs its completion.
    // Returns how many there were.
    int Kill(const Object& target, bool complete = false);
    void Pause(const Object& target);
    void Play(const Object& target);

    // Advances scaled tweens by scaledDt and real-time tweens by realDt; runs completions.
    void Step(float scaledDt, float realDt);
    // Tweens created and not yet completed or killed.
    size_t activeCount() const { return active_; }

private:
    friend class Tween;
    enum Flags : uint8_t { kStarted = 1, kPaused = 2, kRealTime = 4, kDead = 8 };

    struct Record {
        Vector3 from{0}, change{0}, to{0};  // from is read when the tween starts
        double clock = 0;                   // seconds since the start, negative while the delay runs
        float duration = 0, inverseDuration = 0, height = 0;
        Handle target;            // the object whose end ends the tween
        void* subject = nullptr;  // the Transform, Image or RectTransform written
        uint32_t slot = 0;
        uint16_t count = 1;
        TweenProperty property = TweenProperty::Float;
        Ease ease = Ease::OutQuad;
        uint8_t flags = 0;
    };
    struct Calls {
        std::function<void(float)> setter;
        std::function<void()> completion;
    };
    struct Store {
        std::vector<Record> records;
        std::vector<Calls> calls;  // parallel to records
    };
    struct Slot {
        uint32_t index = 0;
        uint32_t generation = 1;
        bool incoming = false;  // index is into incoming_
    };
    struct Location {
        Store* store = nullptr;
        size_t index = 0;
        explicit operator bool() const { return store != nullptr; }
        Record& record() const { return store->records[index]; }
    };

    // The fields every kind sets: what is written, whose end ends it, where it goes, how long.
    static Record MakeRecord(TweenProperty property, const Object& target, void* subject, Vector3 to,
                             float duration);
    Tween Add(Record record, std::function<void(float)> setter);
    Location Find(Handle tween);
    void Begin(Record& r);
    void Apply(Store& s, size_t i, float t);
    // Sets the end value, retires the tween, then runs its completion (silently retires a
    // tween whose target is gone).
    void Finish(Store& s, size_t i);
    void Retire(Store& s, size_t i);
    void Merge();

    Registry& registry_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    Store live_;
    Store incoming_;
    size_t active_ = 0;
    size_t dead_ = 0;  // retired records still in live_
    bool stepping_ = false;
};

}  // namespace engine
