// The analytics start-up component.
#include "game/ui/GA_Initializer.h"

#include "engine/ComponentTypes.h"
#include "game/core/AnalyticsService.h"

namespace game {

void GA_Initializer::Start() { AnalyticsService::Initialize(); }

HIVE_COMPONENT(GA_Initializer)

}  // namespace game
