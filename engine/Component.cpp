// Component enable state and routine ownership.
#include "engine/Component.h"

#include "engine/Application.h"
#include "engine/Routines.h"
#include "engine/World.h"

namespace engine {

// Records a component's enable state and hands its routines to the world. The flag changes at
// once, but callbacks wait for an awoken component on an active object; GameObject's activation
// handles the rest through the same enabledCalled_ flag.
Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (owner_) owner_->world().Relist(*this);
    if (!owner_ || owner_->world().lifecycleSuspended() || !awoken_ || !owner_->activeInHierarchy()) return;
    World::Scope scope(owner_->world());
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::SetUpdateAsleep(bool asleep) {
    if (asleep == updateAsleep_) return;
    updateAsleep_ = asleep;
    if (owner_) owner_->world().Relist(*this);
}

void Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
        Log::Warning("Routine not started: \"" + (owner_ ? owner_->name : std::string("?")) +
                     "\" is inactive or being destroyed");
        return;
    }
    World::Scope scope(owner_->world());
    owner_->world().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (owner_) owner_->world().routines().StopAll(*this);
}

}  // namespace engine
