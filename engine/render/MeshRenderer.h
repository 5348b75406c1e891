// Draws a named mesh with its material slots; disabling the component hides it.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::string mesh;  // a mesh name the renderer knows (built-in shapes or content files)
    // The "_BaseColor" of each material slot, as the scene sets it; one slot per entry.
    std::vector<Color> colors;

    void Reflect(Fields& f) override;

    // The material slots, one per entry of `colors`. A change to `colors` and a change to a
    // slot's "_BaseColor" both show in the other the next time either is read here.
    std::vector<Material>& materials();
    // The first slot, made when there is none.
    Material& material();

private:
    void Sync();
    std::vector<Material> materials_;
    std::vector<Color> synced_;  // base colours as of the last sync
};

}  // namespace engine
