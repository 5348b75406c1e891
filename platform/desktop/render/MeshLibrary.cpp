// The procedural models: primitives composed into bees, flowers, hives and the island.
#include "platform/desktop/render/MeshLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>

namespace platform {

namespace {

using engine::Color;
using glm::vec3;

// Composes named models from simple solids and finds them by a forgiving name. A model function
// selects a slot, adds pieces and gives Build a colour list whose order is the slot numbering.
// Build does not work out flags such as flies and ground, so they are set on the finished mesh.
// All builds the list once, and Find returns an index into it.
constexpr Color kYellow{1.0f, 0.78f, 0.12f, 1}, kBlack{0.12f, 0.1f, 0.08f, 1}, kWing{0.86f, 0.94f, 1.0f, 1},
    kWhite{1, 1, 1, 1};

// The tests are independent, so a name that matches none of them yields an empty mesh.
MeshData Primitive(const std::string& name) {
    MeshBuilder b(name);
    if (name == "sphere") b.Sphere(glm::mat4(1), 1);
    if (name == "box") b.Box(glm::mat4(1));
    if (name == "cylinder") b.Cylinder(glm::mat4(1), 12);
    if (name == "cone") b.Cone(glm::mat4(1), 12);
    // No subdivision: 20 triangles instead of the sphere's 80.
    if (name == "particle") b.Sphere(glm::mat4(1), 0);
    // Lies in the plane y = 0 and faces up.
    if (name == "quad") b.Quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return b.Build({kWhite});
}

// Two wings hinged above the body; part 1 at +x, part 2 mirrored.
void Wings(MeshBuilder& b, vec3 hinge, vec3 size, float sweep) {
    // Wings take slot 2, so a caller must put the wing colour third in its list.
    b.Slot(2);
    for (int side : {1, -1}) {
        float s = static_cast<float>(side);
        b.Part(side > 0 ? 1 : 2);
        // The centre lies 0.45 of the wing's length out from the hinge: for the bee, 0.08 + 0.5 *
        // 0.45 = 0.305. Multiplying by s mirrors it.
        vec3 c{hinge.x * s + size.x * 0.45f * s, hinge.y + 0.02f, hinge.z - 0.05f};
        b.Sphere(Place(c, size, {0, sweep * s, 12 * s}), 0);
    }
    // The part stays in force, so without this reset pieces added later would move with the right
    // wing.
    b.Part(0);
    b.data().wingHinge = hinge;
}

// The bee faces +z, with the head and eyes in front and the sting behind. Slots are 0 body, 1
// stripes and head, 2 wings and 3 eyes.
MeshData Bee() {
    MeshBuilder b("bee");
    b.Slot(0).Sphere(Place({0, 0, -0.06f}, {0.62f, 0.58f, 0.8f}), 1);
    b.Slot(1);
    // The 90 degree pitch lays the tube's y axis along the body, so 0.13 is the stripe's width and
    // the other two scales are its diameters.
    b.Tube(Place({0, 0, -0.04f}, {0.68f, 0.13f, 0.64f}, {90, 0, 0}), 10);  // stripes: ends inside the body
    b.Tube(Place({0, 0, -0.26f}, {0.58f, 0.12f, 0.54f}, {90, 0, 0}), 10);
    // Pitching by -90 points the tip backwards. The open base lies at z = -0.42, inside the body,
    // which ends at -0.46.
    b.Cone(Place({0, 0, -0.5f}, {0.12f, 0.16f, 0.12f}, {-90, 0, 0}), 6, MeshBuilder::Caps::None);
    b.Sphere(Place({0, 0.04f, 0.38f}, {0.44f, 0.42f, 0.4f}), 1);
    // The sign of s mirrors both position and roll, so the feelers spread outwards. Their lower
    // ends are sunk in the head and need no cap.
    for (float s : {1.0f, -1.0f})
        b.Cylinder(Place({0.08f * s, 0.3f, 0.5f}, {0.035f, 0.24f, 0.035f}, {35, 0, -20 * s}), 4, 1, -1,
                   MeshBuilder::Caps::Top);
    b.Slot(3);
    for (float s : {1.0f, -1.0f}) b.Sphere(Place({0.12f * s, 0.1f, 0.54f}, {0.13f, 0.15f, 0.08f}), 0);
    Wings(b, {0.08f, 0.26f, 0}, {0.5f, 0.04f, 0.32f}, 18);
    MeshData m = b.Build({kYellow, kBlack, kWing, kWhite});
    m.flies = true;
    return m;
}

MeshData Wasp() {
    MeshBuilder b("wasp");
    const Color orange{0.98f, 0.55f, 0.08f, 1}, eye{0.75f, 0.1f, 0.08f, 1};
    b.Slot(0).Sphere(Place({0, -0.04f, -0.3f}, {0.42f, 0.4f, 0.62f}, {-12, 0, 0}), 1);
    b.Slot(1);
    // The abdomen is pitched by -12 degrees, and its attachments follow: stripes at 90 - 12 = 78
    // and the sting at -90 - 12 = -102. Change these angles together.
    b.Tube(Place({0, -0.02f, -0.22f}, {0.46f, 0.1f, 0.43f}, {78, 0, 0}), 8);
    b.Tube(Place({0, -0.07f, -0.42f}, {0.38f, 0.09f, 0.35f}, {78, 0, 0}), 8);
    b.Cone(Place({0, -0.13f, -0.66f}, {0.1f, 0.2f, 0.1f}, {-102, 0, 0}), 5, MeshBuilder::Caps::None);
    b.Sphere(Place({0, 0.02f, 0.1f}, {0.3f, 0.28f, 0.3f}), 1);            // thorax
    // Slot 0 is selected again for the head, which shares the abdomen's colour; the loop below
    // switches back to 1.
    b.Slot(0).Sphere(Place({0, 0.05f, 0.36f}, {0.34f, 0.32f, 0.3f}), 1);  // head
    for (float s : {1.0f, -1.0f})
        b.Slot(1).Cylinder(Place({0.07f * s, 0.28f, 0.44f}, {0.03f, 0.26f, 0.03f}, {40, 0, -25 * s}), 4, 1,
                           -1, MeshBuilder::Caps::Top);
    b.Slot(3);
    for (float s : {1.0f, -1.0f}) b.Sphere(Place({0.11f * s, 0.1f, 0.46f}, {0.13f, 0.16f, 0.09f}), 0);
    Wings(b, {0.06f, 0.16f, 0.08f}, {0.55f, 0.03f, 0.22f}, 30);
    MeshData m = b.Build({orange, kBlack, kWing, eye});
    m.flies = true;
    return m;
}

// One flower costs 92 triangles: 8 for the stem, 64 for eight octahedra (two leaves, six petals)
// and 20 for the centre.
MeshData Flower() {
    // Kept lean: patches hold hundreds of these, and a software rasteriser pays per triangle.
    MeshBuilder b("flower");
    const Color petal{0.98f, 0.45f, 0.68f, 1}, stem{0.3f, 0.62f, 0.22f, 1}, centre{1.0f, 0.86f, 0.2f, 1};
    b.Slot(1).Tube(Place({0, 0.3f, 0}, {0.07f, 0.6f, 0.07f}), 4);
    b.Octahedron(Place({0.1f, 0.18f, 0}, {0.24f, 0.05f, 0.11f}, {0, 0, 25}));
    b.Octahedron(Place({-0.09f, 0.32f, 0.02f}, {0.22f, 0.05f, 0.1f}, {0, 30, -25}));
    b.Slot(0);
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 60.0f;
        // The sine and cosine need radians, while Place takes the same angle in degrees. Using it
        // as yaw turns each petal's long axis outwards, and the -12 pitch lifts its tip. For i = 1
        // the petal sits at about x = 0.147, z = 0.085.
        float r = a * engine::Deg2Rad;
        b.Octahedron(
            Place({0.17f * std::sin(r), 0.64f, 0.17f * std::cos(r)}, {0.17f, 0.07f, 0.28f}, {-12, a, 0}));
    }
    b.Slot(2).Sphere(Place({0, 0.67f, 0}, {0.2f, 0.11f, 0.2f}), 0);
    return b.Build({petal, stem, centre});
}

MeshData Hive() {
    MeshBuilder b("hive");
    const Color straw{0.95f, 0.7f, 0.28f, 1}, hole{0.22f, 0.12f, 0.05f, 1}, wood{0.55f, 0.36f, 0.2f, 1};
    b.Slot(2).Cylinder(Place({0, 0.06f, 0}, {1.35f, 0.12f, 1.35f}), 10);
    // A straw skep: rings that shrink upwards, each a little wider at its foot than the last
    // ring's top, which draws the ridges.
    const float rings[][3] = {{0.12f, 0.62f, 0.6f},
                              {0.36f, 0.62f, 0.56f},
                              {0.6f, 0.58f, 0.5f},
                              {0.82f, 0.52f, 0.4f},
                              {1.02f, 0.42f, 0.26f}};
    b.Slot(0);
    // A row holds foot height, foot radius and top radius. The unit radius is 0.5, so radii are
    // doubled for the scale. The first ring runs from y = 0.12 to 0.36 and narrows to 0.6, where
    // the second starts at 0.62.
    for (auto& r : rings)
        b.Cylinder(Place({0, r[0] + 0.12f, 0}, {2 * r[1], 0.24f, 2 * r[1]}), 12, r[2] / r[1]);
    // Its base radius of 0.26 equals the last ring's top radius, and the tip at 1.31 rises above
    // that ring's top at 1.26.
    b.Cone(Place({0, 1.24f, 0}, {0.52f, 0.14f, 0.52f}), 12);
    // Pitched by 90 degrees, the disc faces forward as an opening 0.32 wide and 0.22 high.
    b.Slot(1).Cylinder(Place({0, 0.3f, 0.58f}, {0.32f, 0.08f, 0.22f}, {90, 0, 0}), 10);
    b.Slot(2).Box(Place({0, 0.17f, 0.68f}, {0.36f, 0.04f, 0.14f}));
    return b.Build({straw, hole, wood});
}

MeshData HoneyJar() {
    MeshBuilder b("honeyjar");
    const Color honey{1.0f, 0.66f, 0.08f, 1}, lid{0.82f, 0.28f, 0.18f, 1}, label{1.0f, 0.95f, 0.82f, 1};
    // Ends hidden by the next piece stay open: the body stops at 0.4 where the shoulder begins,
    // and the lid covers the shoulder's top.
    b.Slot(0).Cylinder(Place({0, 0.2f, 0}, {0.38f, 0.4f, 0.38f}), 8, 1, -1, MeshBuilder::Caps::Bottom);
    b.Cylinder(Place({0, 0.43f, 0}, {0.38f, 0.06f, 0.38f}), 8, 0.72f, -1, MeshBuilder::Caps::None);
    b.Slot(1).Cylinder(Place({0, 0.5f, 0}, {0.3f, 0.09f, 0.3f}), 8, 1, -1, MeshBuilder::Caps::Top);
    // Slightly wider than the jar (0.395 against 0.38), so the label does not fight with the wall
    // for depth. The equal side count keeps their faces parallel.
    b.Slot(2).Tube(Place({0, 0.2f, 0}, {0.395f, 0.15f, 0.395f}), 8);
    return b.Build({honey, lid, label});
}

MeshData Tree() {
    MeshBuilder b("tree");
    const Color leaves{0.3f, 0.66f, 0.27f, 1}, trunk{0.5f, 0.33f, 0.18f, 1};
    // The trunk ends at y = 1.3, inside the lowest crown ball, which starts at 1.025.
    b.Slot(1).Cylinder(Place({0, 0.65f, 0}, {0.32f, 1.3f, 0.32f}), 7, 0.65f);
    b.Slot(0);
    b.Sphere(Place({0, 1.65f, 0}, {1.5f, 1.25f, 1.5f}), 1);
    b.Sphere(Place({0.32f, 2.2f, 0.12f}, {1.0f, 0.9f, 1.0f}), 1);
    b.Sphere(Place({-0.34f, 2.05f, -0.22f}, {0.9f, 0.8f, 0.9f}), 1);
    return b.Build({leaves, trunk});
}

MeshData Log() {
    MeshBuilder b("log");
    const Color bark{0.5f, 0.32f, 0.17f, 1}, cut{0.9f, 0.74f, 0.48f, 1};
    // The 90 degree roll lays the axis along x, and a centre height equal to the radius rests the
    // log on y = 0. The last argument paints the cut ends from slot 1.
    b.Slot(0).Cylinder(Place({0, 0.18f, 0}, {0.36f, 1.0f, 0.36f}, {0, 0, 90}), 7, 1, 1);
    return b.Build({bark, cut});
}

MeshData Bear() {
    MeshBuilder b("bear");
    const Color fur{0.48f, 0.3f, 0.16f, 1}, light{0.85f, 0.66f, 0.45f, 1}, dark{0.1f, 0.07f, 0.05f, 1};
    b.Slot(0);
    b.Sphere(Place({0, 0.55f, 0}, {1.0f, 1.1f, 0.85f}), 1);
    b.Sphere(Place({0, 1.25f, 0.06f}, {0.72f, 0.64f, 0.62f}), 1);
    // Ears, arms and feet are made in mirrored pairs; only x and the arm's roll change sign.
    for (float s : {1.0f, -1.0f}) {
        b.Sphere(Place({0.26f * s, 1.53f, 0.02f}, {0.22f, 0.22f, 0.12f}), 0);
        b.Sphere(Place({0.44f * s, 0.68f, 0.2f}, {0.26f, 0.56f, 0.26f}, {35, 0, 25 * s}), 1);
        b.Sphere(Place({0.26f * s, 0.12f, 0.32f}, {0.32f, 0.24f, 0.42f}), 1);
    }
    b.Slot(1);
    // The belly reaches z = 0.46 against the body's 0.425, so the light patch shows in front.
    b.Sphere(Place({0, 0.5f, 0.24f}, {0.66f, 0.74f, 0.44f}), 1);
    b.Sphere(Place({0, 1.17f, 0.35f}, {0.32f, 0.24f, 0.26f}), 1);
    b.Slot(2);
    b.Sphere(Place({0, 1.23f, 0.48f}, {0.12f, 0.08f, 0.08f}), 0);
    for (float s : {1.0f, -1.0f}) b.Sphere(Place({0.14f * s, 1.36f, 0.33f}, {0.08f, 0.09f, 0.05f}), 0);
    return b.Build({fur, light, dark});
}

MeshData Plot() {
    MeshBuilder b("plot");
    const Color slab{0.97f, 0.86f, 0.56f, 1}, border{1, 1, 1, 1};
    b.Slot(0).Box(Place({0, 0.04f, 0}, {1, 0.08f, 1}));
    b.Slot(1);
    // The bars along z are 0.8 long, so they fit between the two full-width bars, whose inner
    // edges lie at 0.4, without overlapping at the corners.
    for (float s : {1.0f, -1.0f}) {
        b.Box(Place({0, 0.1f, 0.45f * s}, {1, 0.04f, 0.1f}));
        b.Box(Place({0.45f * s, 0.1f, 0}, {0.1f, 0.04f, 0.8f}));
    }
    MeshData m = b.Build({slab, border});
    m.ground = true;
    return m;
}

MeshData Wall() {
    MeshBuilder b("wall");
    const Color stone{0.72f, 0.7f, 0.64f, 1}, cap{0.56f, 0.53f, 0.49f, 1};
    b.Slot(0).Box(Place({0, 0.55f, 0}, {1, 1.1f, 0.4f}));
    b.Slot(1);
    // The blocks stand on the wall's top at y = 1.1 and leave a gap from x = -0.15 to 0.15.
    for (float x : {-0.3f, 0.3f}) b.Box(Place({x, 1.2f, 0}, {0.3f, 0.2f, 0.46f}));
    return b.Build({stone, cap});
}

MeshData Island() {
    MeshBuilder b("island");
    const Color grass{0.45f, 0.68f, 0.32f, 1}, cliff{0.62f, 0.46f, 0.3f, 1}, sand{0.95f, 0.87f, 0.62f, 1};
    b.Slot(0).Cylinder(Place({0, -0.015f, 0}, {1, 0.03f, 1}), 20);
    // The layers share their edges: the sand narrows from 1.05 to 1 where it meets the grass at y
    // = -0.03, and the cliff widens from 0.8 to 1.05 where it meets the sand at -0.09. Keep the
    // scales, heights and side counts in step, or gaps appear.
    b.Slot(2).Cylinder(Place({0, -0.06f, 0}, {1.05f, 0.06f, 1.05f}), 20, 1.0f / 1.05f);
    b.Slot(1).Cylinder(Place({0, -0.29f, 0}, {0.8f, 0.4f, 0.8f}), 20, 1.05f / 0.8f);
    MeshData m = b.Build({grass, cliff, sand});
    m.ground = m.round = true;
    return m;
}

MeshData Water() {
    MeshBuilder b("water");
    // A grid rather than one quad, so culling and depth precision behave on a large sea.
    const int n = 8;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Cells are 0.125 wide, a value floats hold exactly, so neighbours meet without
            // cracks; i = 7 ends at 0.5.
            float x0 = -0.5f + static_cast<float>(i) / n, x1 = x0 + 1.0f / n;
            float z0 = -0.5f + static_cast<float>(j) / n, z1 = z0 + 1.0f / n;
            b.Quad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0});
        }
    MeshData m = b.Build({{0.28f, 0.62f, 0.86f, 1}});
    m.ground = true;
    return m;
}

MeshData Coin() {
    MeshBuilder b("coin");
    // The rim uses slot 1 and the faces slot 0, and the pitch turns the faces towards +z and -z.
    b.Slot(1).Cylinder(Place({0, 0, 0}, {0.5f, 0.08f, 0.5f}, {90, 0, 0}), 12, 1, 0);
    return b.Build({{1.0f, 0.84f, 0.2f, 1}, {0.92f, 0.64f, 0.1f, 1}});
}

MeshData Leaf() {
    MeshBuilder b("leaf");
    b.Slot(0).Cylinder(Place({0, 0.02f, 0}, {1, 0.04f, 1}), 12);
    // The rib rests on the leaf's top at y = 0.04 and runs from the centre to the edge.
    b.Slot(1).Box(Place({0, 0.045f, 0.25f}, {0.04f, 0.01f, 0.5f}));
    MeshData m = b.Build({{0.32f, 0.7f, 0.36f, 1}, {0.55f, 0.85f, 0.45f, 1}});
    m.ground = m.round = true;
    return m;
}

// Keys must already be lower case without separators, because the lookup happens after that
// clean-up. It is a single step, so a value must be a model's own name and not another alias.
const std::map<std::string, std::string>& Aliases() {
    static const std::map<std::string, std::string> a = {
        {"cube", "box"},   {"jar", "honeyjar"},        {"honey", "honeyjar"}, {"plottile", "plot"},
        {"tile", "plot"},  {"islandground", "island"}, {"ground", "island"},  {"lotusleaf", "leaf"},
        {"lotus", "leaf"}, {"plane", "quad"}};
    return a;
}

}  // namespace

// "Lotus_Leaf" becomes "lotusleaf" and then "leaf"; a name without an alias is returned in its
// reduced form.
std::string MeshLibrary::Normalise(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != ' ' && c != '_' && c != '-')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = Aliases().find(out);
    return it == Aliases().end() ? out : it->second;
}

const std::vector<MeshData>& MeshLibrary::All() {
    // A function-local static is built on the first call and lives until the program ends, so
    // references to it stay valid. The order below fixes the indices Find returns.
    static const std::vector<MeshData> all = [] {
        std::vector<MeshData> v;
        for (const char* p : {"sphere", "box", "cylinder", "cone", "quad", "particle"})
            v.push_back(Primitive(p));
        for (auto make :
             {Bee, Wasp, Flower, Hive, HoneyJar, Tree, Log, Bear, Plot, Wall, Island, Water, Coin, Leaf})
            v.push_back(make());
        return v;
    }();
    return all;
}

// Returns -1 when no model has the reduced name, so check the result before using it as an index.
int MeshLibrary::Find(std::string_view name) {
    std::string key = Normalise(name);
    const auto& all = All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == key) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
