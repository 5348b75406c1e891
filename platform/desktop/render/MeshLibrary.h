// The named models the renderer draws, built procedurally from primitives. Names are matched
// without regard to case, spaces, '_' or '-' ("Honey Jar" is "honeyjar").
//
// Primitives fill the unit cube centred on the origin: sphere, box (or cube), cylinder, cone
// (axis y, apex up), quad (a 1 x 1 square on y = 0 facing up), particle. Composed models face +z
// with y up; those that stand on the ground have their origin at ground level, those that fly
// (bee, wasp) at their centre:
//   bee (~1 long; slots: body, stripes and head, wings, eyes), wasp (same slots), flower (~0.75
//   high; petals, stem and leaves, centre), hive (~1.3 high skep; straw, entrance, base),
//   honeyjar (~0.55 high; honey, lid, label), tree (~2.8 high; leaves, trunk), log (1 long along
//   x; bark, cut ends), bear (~1.6 high, sitting; fur, muzzle and belly, eyes and nose), plot
//   (1 x 1 purchase tile; slab, border), wall (1 wide, 1.3 high, 0.4 deep; stone, battlements),
//   island (diameter 1, grass top at y = 0, cliff below; grass, cliff, sand), water (1 x 1 at
//   y = 0), coin (diameter 0.5, on edge facing z; face, rim), leaf (a lotus leaf, diameter 1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/render/MeshBuilder.h"

namespace platform {

class MeshLibrary {
public:
    // Every model, built once.
    static const std::vector<MeshData>& All();
    // Index of a model in All(), or -1 for an unknown name.
    static int Find(std::string_view name);
    static std::string Normalise(std::string_view name);
};

}  // namespace platform
