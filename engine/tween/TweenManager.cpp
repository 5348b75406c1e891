// Tween storage, stepping, completion and killing.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Moves values of a world's objects from start to end over time and calls back when they arrive.
// The creating methods fill a Record, which Add files in live_, or in incoming_ during a step.
// Step advances each clock, has Begin take the start value once, then calls Apply for a value on
// the way or Finish for the last one. Finishing and killing both go through Retire, which marks
// the record and frees its slot; Merge then compacts live_ and takes in incoming_. A store's
// records and calls share one index and must change together.
constexpr double kEpsilon = 1e-6;  // absorbs float drift of summed frame times

float CheckedDuration(float d) {
    if (std::isfinite(d) && d >= 0) return d;
    Log::Warning("Tween duration " + std::to_string(d) + " is not a finite non-negative number; using 0");
    return 0;
}

// One rise of the height and back per jump: out quad up, the mirror image down, which is
// the parabola 4p(1 - p) over each jump's share p of the time.
float Arc(float height, int count, float t) {
    // With count 3, t = 0.5 gives p = 1.5, cut to 0.5: the middle of the second jump, where the
    // result is the full height. A whole p is cut to 0, which is a landing.
    float p = t * static_cast<float>(count);
    p -= std::floor(p);
    return height * 4 * p * (1 - p);
}

Transform& TransformOf(void* subject) { return *static_cast<Transform*>(subject); }
Image& ImageOf(void* subject) { return *static_cast<Image*>(subject); }

}  // namespace

Tween TweenManager::Add(Record r, std::function<void(float)> setter) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    // Tweens created while stepping wait for the next step, and the array being walked never grows.
    Store& s = stepping_ ? incoming_ : live_;
    r.inverseDuration = r.duration > 0 ? 1 / r.duration : 0;
    r.slot = slot;
    slots_[slot].index = static_cast<uint32_t>(s.records.size());
    slots_[slot].incoming = stepping_;
    s.records.push_back(r);
    s.calls.push_back({std::move(setter), {}});
    ++active_;
    return Tween({registry_.world(), slot, slots_[slot].generation});
}

// target decides whether the tween lives on and what Kill, Pause and Play match; subject is a bare
// pointer to what is written. Subject may be used only after target was found in the Registry,
// since nothing else tells whether it still exists.
TweenManager::Record TweenManager::MakeRecord(TweenProperty property, const Object& target, void* subject,
                                              Vector3 to, float duration) {
    Record r;
    r.property = property;
    r.to = to;
    r.duration = CheckedDuration(duration);
    r.target = target.handle();
    r.subject = subject;
    return r;
}

// property must be one of the plain transform values, because Begin, Apply and Finish choose the
// cast of subject by it.
Tween TweenManager::Animate(Transform& transform, TweenProperty property, Vector3 to, float duration) {
    return Add(MakeRecord(property, transform.gameObject(), &transform, to, duration), {});
}

Tween TweenManager::Jump(Transform& transform, bool local, Vector3 to, float height, int count,
                         float duration) {
    // The count is stored in 16 bits, so 0xffff is the largest that fits.
    if (count < 1 || count > 0xffff) {
        Log::Warning("Tween jump count " + std::to_string(count) + " is out of range; using 1");
        count = 1;
    }
    Record r = MakeRecord(local ? TweenProperty::LocalJump : TweenProperty::Jump, transform.gameObject(),
                          &transform, to, duration);
    r.height = std::isfinite(height) ? height : 0;
    r.count = static_cast<uint16_t>(count);
    return Add(r, {});
}

// The image itself is the target here, not its game object, so Kill, Pause and Play have to be
// given the image.
Tween TweenManager::Fade(Image& image, float alpha, float duration) {
    return Add(MakeRecord(TweenProperty::Alpha, image, &image, Vector3(alpha, 0, 0), duration), {});
}

Tween TweenManager::Fill(Image& image, float fill, float duration) {
    return Add(MakeRecord(TweenProperty::Fill, image, &image, Vector3(fill, 0, 0), duration), {});
}

Tween TweenManager::Size(RectTransform& rect, Vector2 size, float duration) {
    return Add(MakeRecord(TweenProperty::Size, rect, &rect, Vector3(size, 0), duration), {});
}

Tween TweenManager::Float(const Object& target, float from, float to, float duration,
                          std::function<void(float)> setter) {
    Record r = MakeRecord(TweenProperty::Float, target, nullptr, Vector3(to, 0, 0), duration);
    // The start is known now, so Begin leaves it alone and only works out the change.
    r.from = Vector3(from, 0, 0);
    return Add(r, std::move(setter));
}

TweenManager::Location TweenManager::Find(Handle tween) {
    if (!(tween.world == registry_.world()) || tween.slot >= slots_.size()) return {};
    const Slot& slot = slots_[tween.slot];
    if (slot.generation != tween.generation) return {};
    return {slot.incoming ? &incoming_ : &live_, slot.index};
}

// Runs once, when the delay is over, so whatever moved the subject during the delay counts towards
// the start value.
void TweenManager::Begin(Record& r) {
    r.flags |= kStarted;
    switch (r.property) {
        case TweenProperty::Position:
        case TweenProperty::Jump:
            r.from = TransformOf(r.subject).position();
            break;
        case TweenProperty::LocalPosition:
        case TweenProperty::LocalJump:
            r.from = TransformOf(r.subject).localPosition;
            break;
        case TweenProperty::LocalRotation:
            r.from = TransformOf(r.subject).localEulerAngles();
            // From 350 to 10 degrees the change is 20, not -340. Returning here keeps the plain
            // difference below from overwriting it.
            r.change = Vector3(DeltaAngle(r.from.x, r.to.x), DeltaAngle(r.from.y, r.to.y),
                               DeltaAngle(r.from.z, r.to.z));
            return;
        case TweenProperty::LocalScale:
            r.from = TransformOf(r.subject).localScale;
            break;
        case TweenProperty::Alpha:
            r.from = Vector3(ImageOf(r.subject).color.a, 0, 0);
            break;
        case TweenProperty::Fill:
            r.from = Vector3(ImageOf(r.subject).fillAmount, 0, 0);
            break;
        case TweenProperty::Size:
            r.from = Vector3(static_cast<RectTransform*>(r.subject)->sizeDelta, 0);
            break;
        case TweenProperty::Float:
            break;  // from was given
    }
    r.change = r.to - r.from;
}

inline void TweenManager::Apply(Store& s, size_t i, float t) {
    Record& r = s.records[i];
    float e = Evaluate(r.ease, t);
    Vector3 v = r.from + r.change * e;
    switch (r.property) {
        case TweenProperty::Position:
            TransformOf(r.subject).SetPosition(v);
            break;
        case TweenProperty::LocalPosition:
            TransformOf(r.subject).SetLocalPosition(v);
            break;
        case TweenProperty::LocalRotation:
            TransformOf(r.subject).SetLocalEulerAngles(v);
            break;
        case TweenProperty::LocalScale:
            TransformOf(r.subject).SetLocalScale(v);
            break;
        case TweenProperty::Jump:
        case TweenProperty::LocalJump: {
            Vector3 p = r.from + r.change * t;  // x and z move linearly
            p.y = v.y + Arc(r.height, r.count, t);
            if (r.property == TweenProperty::Jump)
                TransformOf(r.subject).SetPosition(p);
            else
                TransformOf(r.subject).SetLocalPosition(p);
            break;
        }
        case TweenProperty::Alpha:
            ImageOf(r.subject).color.a = v.x;
            break;
        case TweenProperty::Fill:
            ImageOf(r.subject).fillAmount = v.x;
            break;
        case TweenProperty::Size:
            static_cast<RectTransform*>(r.subject)->SetSizeDelta(Vector2(v));
            break;
        case TweenProperty::Float:
            // live_ never grows during a step, so the setter may create tweens while it runs.
            if (s.calls[i].setter) s.calls[i].setter(v.x);
            break;
    }
}

void TweenManager::Finish(Store& s, size_t i) {
    Record& r = s.records[i];
    if (!registry_.Find(r.target)) {
        Retire(s, i);
        return;
    }
    switch (r.property) {
        case TweenProperty::Position:
        case TweenProperty::Jump:
            TransformOf(r.subject).SetPosition(r.to);
            break;
        case TweenProperty::LocalPosition:
        case TweenProperty::LocalJump:
            TransformOf(r.subject).SetLocalPosition(r.to);
            break;
        case TweenProperty::LocalRotation:
            TransformOf(r.subject).SetLocalEulerAngles(r.to);
            break;
        case TweenProperty::LocalScale:
            TransformOf(r.subject).SetLocalScale(r.to);
            break;
        case TweenProperty::Alpha:
            ImageOf(r.subject).color.a = r.to.x;
            break;
        case TweenProperty::Fill:
            ImageOf(r.subject).fillAmount = r.to.x;
            break;
        case TweenProperty::Size:
            static_cast<RectTransform*>(r.subject)->SetSizeDelta(Vector2(r.to));
            break;
        case TweenProperty::Float:
            // Taken out first: this store may grow while the setter runs (outside a step).
            if (auto setter = std::move(s.calls[i].setter)) {
                float to = r.to.x;
                setter(to);
                if (s.records[i].flags & kDead) return;  // the setter killed its own tween
            }
            break;
    }
    Retire(s, i);
    auto completion = std::move(s.calls[i].completion);
    s.calls[i].completion = nullptr;
    if (completion) completion();
}

// Call once per record. The callbacks stay in place until Merge, so a setter that kills its own
// tween with a plain Kill is not destroyed while it runs.
void TweenManager::Retire(Store& s, size_t i) {
    Record& r = s.records[i];
    r.flags |= kDead;
    Slot& slot = slots_[r.slot];
    // Generation 0 is skipped when the counter wraps, so a handle with generation 0 matches no
    // slot.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    // The slot can be reused at once while the dead record still names it, so code walking the
    // records must skip dead ones before it touches their slots.
    freeSlots_.push_back(r.slot);
    --active_;
    // Merge uses this count to decide whether live_ needs compacting; incoming_ is emptied there
    // anyway.
    if (&s == &live_) ++dead_;
}

int TweenManager::Kill(const Object& target, bool complete) {
    Handle h = target.handle();
    int killed = 0;
    if (!complete) {
        for (Store* s : {&live_, &incoming_})
            for (size_t i = 0; i < s->records.size(); ++i)
                if (!(s->records[i].flags & kDead) && s->records[i].target == h) {
                    Retire(*s, i);
                    ++killed;
                }
        return killed;
    }
    // Completions may create or kill tweens, so the matches are taken first and found again.
    std::vector<Handle> matched;
    for (Store* s : {&live_, &incoming_})
        for (const Record& r : s->records)
            if (!(r.flags & kDead) && r.target == h)
                matched.push_back({registry_.world(), r.slot, slots_[r.slot].generation});
    for (Handle tween : matched)
        if (Location at = Find(tween)) {
            Finish(*at.store, at.index);
            ++killed;
        }
    return killed;
}

void TweenManager::Pause(const Object& target) {
    Handle h = target.handle();
    for (Store* s : {&live_, &incoming_})
        for (Record& r : s->records)
            if (!(r.flags & kDead) && r.target == h) r.flags |= kPaused;
}

void TweenManager::Play(const Object& target) {
    Handle h = target.handle();
    for (Store* s : {&live_, &incoming_})
        for (Record& r : s->records)
            if (!(r.flags & kDead) && r.target == h) r.flags &= static_cast<uint8_t>(~kPaused);
}

void TweenManager::Step(float scaledDt, float realDt) {
    if (stepping_) {
        Log::Error("TweenManager::Step was called from inside a tween callback; ignored");
        return;
    }
    stepping_ = true;
    const size_t n = live_.records.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = live_.records[i];
        if (r.flags & kDead) continue;
        if (!registry_.Find(r.target)) {
            Retire(live_, i);  // the target is gone: no value, no completion
            continue;
        }
        if (r.flags & kPaused) continue;
        float dt = (r.flags & kRealTime) ? realDt : scaledDt;
        if (!(dt > 0)) continue;  // frozen time neither starts nor advances a tween
        r.clock += dt;
        if (!(r.flags & kStarted)) {
            if (r.clock < -kEpsilon) continue;
            Begin(r);
        }
        if (r.clock >= r.duration - kEpsilon)
            Finish(live_, i);
        else
            Apply(live_, i, std::max(static_cast<float>(r.clock), 0.0f) * r.inverseDuration);
    }
    Merge();
    stepping_ = false;
}

void TweenManager::Merge() {
    // Survivors slide down in order: of A, dead B and C, A stays at 0, C moves to 1 and its slot
    // is pointed there.
    if (dead_ > 0) {
        size_t w = 0;
        for (size_t i = 0; i < live_.records.size(); ++i) {
            if (live_.records[i].flags & kDead) continue;
            // Moving a std::function onto itself could leave it empty.
            if (w != i) {
                live_.records[w] = live_.records[i];
                live_.calls[w] = std::move(live_.calls[i]);
            }
            slots_[live_.records[w].slot].index = static_cast<uint32_t>(w);
            ++w;
        }
        live_.records.resize(w);
        live_.calls.resize(w);
        dead_ = 0;
    }
    for (size_t i = 0; i < incoming_.records.size(); ++i) {
        // Created and killed within one step; its slot may already belong to another tween, so it
        // is left alone.
        if (incoming_.records[i].flags & kDead) continue;
        Slot& slot = slots_[incoming_.records[i].slot];
        // The current size is the index the record gets from the push below.
        slot.index = static_cast<uint32_t>(live_.records.size());
        slot.incoming = false;
        live_.records.push_back(incoming_.records[i]);
        live_.calls.push_back(std::move(incoming_.calls[i]));
    }
    incoming_.records.clear();
    incoming_.calls.clear();
}

}  // namespace engine
