// A material slot of a renderer: named colour properties such as "_BaseColor".
#pragma once

#include <map>
#include <string>

#include "engine/Math.h"

namespace engine {

struct Material {
    std::map<std::string, Color> colors;

    void SetColor(const std::string& name, Color c) { colors[name] = c; }
    // Opaque white for a property never set.
    Color GetColor(const std::string& name) const;
    bool HasColor(const std::string& name) const { return colors.count(name) > 0; }
};

}  // namespace engine
