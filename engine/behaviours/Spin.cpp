// Steady rotation in scaled time.
#include "engine/behaviours/Spin.h"

#include "engine/ComponentTypes.h"
#include "engine/Time.h"

namespace engine {

HIVE_COMPONENT(Spin)

void Spin::Update() { transform().Rotate(degreesPerSecond * Time::deltaTime.value()); }

}  // namespace engine
