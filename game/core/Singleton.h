// The per-world instance of a component kind: the first one awake claims it, and only that one
// clears it when it goes, so a second copy never replaces or unsets the first.
#pragma once

#include "engine/WorldLocal.h"

namespace game {

template <typename T, typename Self>
void RegisterInstance(engine::WorldLocal<T*>& instance, Self* self) {
    if (!instance.value()) instance = static_cast<T*>(self);
}

template <typename T, typename Self>
void UnregisterInstance(engine::WorldLocal<T*>& instance, Self* self) {
    if (instance.value() == static_cast<T*>(self)) instance = nullptr;
}

}  // namespace game
