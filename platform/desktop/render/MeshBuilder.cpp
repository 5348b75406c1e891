// Low-poly primitive generation with face normals.
#include "platform/desktop/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

namespace platform {

// Appends flat-shaded triangles to one mesh and finishes it with colours and bounds. Primitives
// define corners in a unit cube and map them through a matrix such as Place makes, which scales
// first, then rotates, then translates. Triangle derives the normal from the corners after
// placement, so uneven scaling needs no normal matrix. The current slot and part stay in force
// until changed and are stamped on each vertex. Build comes last, because it moves the mesh out of
// the builder.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale, glm::vec3 euler) {
    glm::mat4 m = glm::translate(glm::mat4(1), position);
    m *= glm::mat4_cast(engine::EulerToQuaternion(euler));
    return glm::scale(m, scale);
}

// Corners must run counter-clockwise seen from outside, since their order decides which way the
// normal points. A mirroring matrix reverses that order and would turn normals inward.
void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The length is twice the triangle's area. Degenerate triangles are dropped, which also avoids
    // dividing by zero.
    if (len < 1e-12f) return;
    n /= len;
    for (glm::vec3 p : {a, b, c}) mesh_.vertices.push_back({p, n, slot_, part_});
}

void MeshBuilder::Box(const glm::mat4& m) {
    auto P = [&](float x, float y, float z) { return glm::vec3(m * glm::vec4(x, y, z, 1)); };
    const float h = 0.5f;
    // Counter-clockwise from outside.
    Quad(P(-h, -h, h), P(h, -h, h), P(h, h, h), P(-h, h, h));      // +z
    Quad(P(h, -h, -h), P(-h, -h, -h), P(-h, h, -h), P(h, h, -h));  // -z
    Quad(P(h, -h, h), P(h, -h, -h), P(h, h, -h), P(h, h, h));      // +x
    Quad(P(-h, -h, -h), P(-h, -h, h), P(-h, h, h), P(-h, h, -h));  // -x
    Quad(P(-h, h, h), P(h, h, h), P(h, h, -h), P(-h, h, -h));      // +y
    Quad(P(-h, -h, -h), P(h, -h, -h), P(h, -h, h), P(-h, -h, h));  // -y
}

void MeshBuilder::Sphere(const glm::mat4& m, int subdivisions) {
    // The golden ratio places the twelve corners of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = glm::normalize(p);
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // A pass splits each face into four: 20 faces become 80, then 320.
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<int, int>, int> mid;
        auto Mid = [&](int a, int b) {
            // Sorting the pair makes both triangles on an edge find the same midpoint. The first
            // pass adds 30 points for 30 edges, giving 42 vertices.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]));
            return mid[key] = static_cast<int>(v.size()) - 1;
        };
        std::vector<std::array<int, 3>> next;
        for (auto [a, b, c] : f) {
            int ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
            next.push_back({a, ab, ca});
            next.push_back({b, bc, ab});
            next.push_back({c, ca, bc});
            next.push_back({ab, bc, ca});
        }
        f = std::move(next);
    }
    // The points lie at radius 1, so halving them fits the unit cube.
    auto P = [&](int i) { return glm::vec3(m * glm::vec4(v[static_cast<size_t>(i)] * 0.5f, 1)); };
    for (auto [a, b, c] : f) Triangle(P(a), P(b), P(c));
}

void MeshBuilder::Octahedron(const glm::mat4& m) {
    auto P = [&](float x, float y, float z) { return glm::vec3(m * glm::vec4(x, y, z, 1)); };
    const float h = 0.5f;
    glm::vec3 top = P(0, h, 0), bottom = P(0, -h, 0);
    glm::vec3 ring[4] = {P(0, 0, h), P(h, 0, 0), P(0, 0, -h), P(-h, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 a = ring[i], b = ring[(i + 1) % 4];
        Triangle(a, b, top);
        // Swapping a and b keeps the lower faces counter-clockwise from outside.
        Triangle(b, a, bottom);
    }
}

void MeshBuilder::Cylinder(const glm::mat4& m, int sides, float topScale, int capSlot, Caps caps) {
    bool bottomCap = caps == Caps::Both || caps == Caps::Bottom;
    bool topCap = caps == Caps::Both || caps == Caps::Top;
    auto P = [&](glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); };
    float sideSlot = slot_;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(sides);
        glm::vec3 b0{0.5f * std::sin(a0), -0.5f, 0.5f * std::cos(a0)};
        glm::vec3 b1{0.5f * std::sin(a1), -0.5f, 0.5f * std::cos(a1)};
        glm::vec3 t0{b0.x * topScale, 0.5f, b0.z * topScale};
        glm::vec3 t1{b1.x * topScale, 0.5f, b1.z * topScale};
        // Caps may have switched the slot on the previous turn, so the side colour is set again.
        slot_ = sideSlot;
        if (topScale > 0)
            Quad(P(b0), P(b1), P(t1), P(t0));
        else
            Triangle(P(b0), P(b1), P(t0));
        if (capSlot >= 0) slot_ = static_cast<float>(capSlot);
        if (bottomCap) Triangle(P({0, -0.5f, 0}), P(b1), P(b0));
        // A cone's top ring has shrunk to a point, so there is nothing to cap.
        if (topCap && topScale > 0) Triangle(P({0, 0.5f, 0}), P(t0), P(t1));
    }
    slot_ = sideSlot;
}

MeshData MeshBuilder::Build(std::vector<engine::Color> defaults) {
    int slots = 1;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : mesh_.vertices) {
        // Slots 0 and 2 alone still need three colours, as the slot is an index; missing ones are
        // padded with white.
        slots = std::max(slots, static_cast<int>(v.slot) + 1);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    while (static_cast<int>(defaults.size()) < slots) defaults.push_back({1, 1, 1, 1});
    mesh_.defaultColors = std::move(defaults);
    // Without this an empty mesh would keep the huge starting values as its bounds.
    if (mesh_.vertices.empty()) lo = hi = glm::vec3(0);
    mesh_.boundsMin = lo;
    mesh_.boundsMax = hi;
    mesh_.boundsCenter = (lo + hi) * 0.5f;
    mesh_.boundsRadius = 0;
    // The farthest vertex sets the radius, which is never larger than half the box diagonal.
    for (const MeshVertex& v : mesh_.vertices)
        mesh_.boundsRadius = std::max(mesh_.boundsRadius, glm::length(v.position - mesh_.boundsCenter));
    return std::move(mesh_);
}

}  // namespace platform
