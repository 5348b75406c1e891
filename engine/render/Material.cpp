// Material colour lookup.
#include "engine/render/Material.h"

namespace engine {

Color Material::GetColor(const std::string& name) const {
    auto it = colors.find(name);
    return it == colors.end() ? Color{} : it->second;
}

}  // namespace engine
