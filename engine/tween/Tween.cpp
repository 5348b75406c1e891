// Operations on one tween through its handle.
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenManager* Tween::Manager() const {
    World* world = World::Of(handle_.world);
    return world ? &world->tweens() : nullptr;
}

bool Tween::IsActive() const {
    TweenManager* m = Manager();
    return m && m->Find(handle_);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = Manager())
        if (auto at = m->Find(handle_)) at.record().ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is a negative clock: 0.5 seconds is stored as -0.5 and Step counts it up to 0.
    // Once started, the clock holds elapsed time and must not be overwritten.
    if (TweenManager* m = Manager())
        if (auto at = m->Find(handle_); at && !(at.record().flags & TweenManager::kStarted))
            at.record().clock = std::isfinite(seconds) && seconds > 0 ? -static_cast<double>(seconds) : 0.0;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenManager* m = Manager())
        if (auto at = m->Find(handle_)) {
            auto& flags = at.record().flags;
            flags = realTime ? (flags | TweenManager::kRealTime) : (flags & ~TweenManager::kRealTime);
        }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> completion) {
    if (TweenManager* m = Manager())
        if (auto at = m->Find(handle_)) at.store->calls[at.index].completion = std::move(completion);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager* m = Manager();
    if (!m) return;
    auto at = m->Find(handle_);
    if (!at) return;
    // Finish writes the end value even if the tween has not started yet; Retire writes nothing and
    // runs no callback.
    if (complete)
        m->Finish(*at.store, at.index);
    else
        m->Retire(*at.store, at.index);
}

void Tween::Pause() {
    if (TweenManager* m = Manager())
        if (auto at = m->Find(handle_)) at.record().flags |= TweenManager::kPaused;
}

void Tween::Play() {
    if (TweenManager* m = Manager())
        if (auto at = m->Find(handle_)) at.record().flags &= ~TweenManager::kPaused;
}

}  // namespace engine
