// Mesh renderer slots kept in step with the reflected base colours.
#include "engine/render/MeshRenderer.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

HIVE_COMPONENT(MeshRenderer)

namespace {
const std::string kBaseColor = "_BaseColor";
}

void MeshRenderer::Reflect(Fields& f) {
    Sync();  // readers of `colors` (copies, the state dump) see colours set on the slots
    f("mesh", mesh);
    f("colors", colors);
}

std::vector<Material>& MeshRenderer::materials() {
    Sync();
    return materials_;
}

Material& MeshRenderer::material() {
    if (colors.empty()) colors.push_back(Color{});
    Sync();
    return materials_.front();
}

void MeshRenderer::Sync() {
    // Whichever side changed since the last sync wins; `colors` when both did.
    materials_.resize(colors.size());
    synced_.resize(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) {
        Material& m = materials_[i];
        if (!m.HasColor(kBaseColor) || colors[i] != synced_[i])
            m.SetColor(kBaseColor, colors[i]);
        else
            colors[i] = m.GetColor(kBaseColor);
        synced_[i] = colors[i];
    }
}

}  // namespace engine
