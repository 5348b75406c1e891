// The in-game advertising start-up.
#include "game/monetised/AdvertScripts.h"

#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/core/PublisherSdk.h"

namespace game {

void AdvertScripts::Start() {
    // The main camera is the first object tagged "MainCamera".
    auto cameras = engine::World::Current().FindWithTag("MainCamera");
    PublisherSdk::InitializeAdverty(cameras.empty() ? nullptr : cameras.front());
}

HIVE_COMPONENT(AdvertScripts)

}  // namespace game
