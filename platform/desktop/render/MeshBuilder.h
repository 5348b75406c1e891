// Builds flat-shaded low-poly geometry on the CPU: primitives placed by a matrix, each face
// tagged with a material slot (which colour of the renderer paints it) and a part (what the
// vertex shader animates: 0 still, 1 left wing, 2 right wing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float slot;  // material slot, 0..3
    float part;  // animated part, see above
};

// Geometry of one named model, with what the renderer needs to draw and cull it.
struct MeshData {
    std::string name;
    std::vector<MeshVertex> vertices;          // triangles, three vertices each
    std::vector<engine::Color> defaultColors;  // one per slot, used where the renderer gives none
    glm::vec3 wingHinge{0, 0, 0};              // hinge of the left wing (x > 0); the right one is mirrored
    glm::vec3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;
    glm::vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    bool flies = false;   // gets a blob shadow and hovers
    bool ground = false;  // a surface shadows land on (the top of its bounds)
    bool round = false;   // a ground whose outline is the ellipse inside its bounds
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    // Following primitives use this slot and part.
    MeshBuilder& Slot(int slot) {
        slot_ = static_cast<float>(slot);
        return *this;
    }
    MeshBuilder& Part(int part) {
        part_ = static_cast<float>(part);
        return *this;
    }

    // Unit primitives filling the cube [-0.5, 0.5]^3, placed by m.
    void Box(const glm::mat4& m);
    void Sphere(const glm::mat4& m, int subdivisions = 1);  // an icosphere
    // Which ends of a cylinder get a cap; hidden ends (inside another part) are left open.
    enum class Caps { Both, Top, Bottom, None };
    // Axis along y; a frustum of top radius topScale * 0.5 (1: cylinder, 0: cone). The caps
    // take capSlot when it is not negative, else the current slot.
    void Cylinder(const glm::mat4& m, int sides, float topScale = 1, int capSlot = -1,
                  Caps caps = Caps::Both);
    void Tube(const glm::mat4& m, int sides, float topScale = 1) {
        Cylinder(m, sides, topScale, -1, Caps::None);
    }
    void Cone(const glm::mat4& m, int sides, Caps caps = Caps::Both) { Cylinder(m, sides, 0, -1, caps); }
    // Eight faces with corners on the axes at +-0.5: the cheapest rounded-looking solid.
    void Octahedron(const glm::mat4& m);
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) { Triangle(a, b, c), Triangle(a, c, d); }

    // Finishes: bounds, and default colours padded to the slots used.
    MeshData Build(std::vector<engine::Color> defaultColors);
    MeshData& data() { return mesh_; }

private:
    MeshData mesh_;
    float slot_ = 0, part_ = 0;
};

// Placement helpers: translate, rotate (Euler degrees, z then x then y), scale.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale = {1, 1, 1}, glm::vec3 eulerDegrees = {0, 0, 0});

}  // namespace platform
