// The six planes of a view-projection matrix, for culling bounding spheres.
#pragma once

#include <array>

#include "engine/Math.h"

namespace platform {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane.
    bool Intersects(glm::vec3 center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;  // normal towards the inside, xyz unit length
};

}  // namespace platform
