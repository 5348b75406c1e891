// JSON views of objects and their reflected fields, for state dumps, scenario checks and tools.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"

namespace engine {

class Component;

// Every reflected field of a component; references as object paths (templates as "@Name").
nlohmann::json DumpFields(Component& component);
// Active flags, world and local position, Euler angles, scale and every component's fields.
nlohmann::json DumpObject(GameObject& object);
// One field as JSON, named "Type.field" (the first component of that type); null if absent.
nlohmann::json ReadField(GameObject& object, const std::string& typeDotField);

}  // namespace engine
