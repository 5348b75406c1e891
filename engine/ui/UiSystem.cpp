// Pointer routing.
#include "engine/ui/UiSystem.h"

namespace engine {

void UiSystem::RoutePointer() {}

}  // namespace engine
