// Overlap and ray tests of spheres and oriented boxes.
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Point relative to the box centre, in the box's axes.
Vector3 ToBox(const Shape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

// Compares squared lengths, so no square root is needed. Radii 1 and 2 with centres 3 apart give 9
// <= 9, a touch.
bool SphereSphere(const Shape& a, const Shape& b) {
    Vector3 d = b.center - a.center;
    float r = a.radius() + b.radius();
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const Shape& sphere, const Shape& box) {
    Vector3 p = ToBox(box, sphere.center);
    // Clamping gives the box point nearest the sphere's centre, so this is the gap between them.
    // It is zero when the centre lies inside the box, which therefore counts as overlap.
    Vector3 outside = p - glm::clamp(p, -box.halfExtents, box.halfExtents);
    return glm::dot(outside, outside) <= sphere.radius() * sphere.radius();
}

// Separating axis test over the 15 candidate axes, in a's frame.
bool BoxBox(const Shape& a, const Shape& b) {
    // The padding only widens the projected radii, so rounding errs towards overlap.
    constexpr float kParallel = 1e-6f;  // keeps near-zero cross-product axes from separating
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    // In a's frame, t[i] is already the centre distance along a's axis i.
    Vector3 t = ToBox(a, b.center);
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    // Column j of r is b's axis j seen from a, so t is projected onto it here.
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(d) > ra + eb[j]) return false;
    }
    // Edge axes a[i] x b[j] are left unnormalised, since both sides of the comparison scale by the
    // same length. The product has no component along a[i], so only i1 and i2 appear.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

Shape Shape::Sphere(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.halfExtents = {std::abs(radius), 0, 0};
    Vector3 r(std::abs(radius));
    s.min = center - r;
    s.max = center + r;
    return s;
}

Shape Shape::Box(Vector3 center, const Vector3 (&axes)[3], Vector3 halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    for (int i = 0; i < 3; ++i) s.axes[i] = axes[i];
    s.halfExtents = glm::abs(halfExtents);
    // Sums each axis's absolute reach. A unit half-extent box turned 45 degrees about y reaches
    // about 1.414 in x and z, and 1 in y.
    Vector3 reach = glm::abs(axes[0]) * s.halfExtents.x + glm::abs(axes[1]) * s.halfExtents.y +
                    glm::abs(axes[2]) * s.halfExtents.z;
    s.min = center - reach;
    s.max = center + reach;
    return s;
}

bool Shape::Overlaps(const Shape& o) const {
    // Cheap rejection before the exact tests; it relies on min and max matching the shape, as both
    // factories set them.
    if (!BoundsOverlap(o)) return false;
    if (kind == Kind::Sphere) return o.kind == Kind::Sphere ? SphereSphere(*this, o) : SphereBox(*this, o);
    return o.kind == Kind::Sphere ? SphereBox(o, *this) : BoxBox(*this, o);
}

bool Shape::Contains(Vector3 p) const {
    if (kind == Kind::Sphere) {
        Vector3 d = p - center;
        return glm::dot(d, d) <= radius() * radius();
    }
    Vector3 l = ToBox(*this, p);
    return std::abs(l.x) <= halfExtents.x && std::abs(l.y) <= halfExtents.y && std::abs(l.z) <= halfExtents.z;
}

// The direction must be unit length, because the sphere's quadratic drops its leading coefficient.
// The outputs are written only on a hit.
bool Shape::Cast(Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) const {
    if (Contains(origin)) return false;
    if (kind == Kind::Sphere) {
        Vector3 m = origin - center;
        float b = glm::dot(m, dir);
        float c = glm::dot(m, m) - radius() * radius();
        if (b > 0) return false;  // outside and pointing away
        float disc = b * b - c;
        if (disc < 0) return false;
        // The smaller root is the entry point. From 5 units away, aimed at the centre of a unit
        // sphere, b = -5, c = 24 and disc = 1, so t = 4. Rounding near the surface could make it
        // negative, hence the clamp.
        float t = std::max(0.0f, -b - std::sqrt(disc));
        if (t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(origin + dir * t - center);
        return true;
    }
    // Slabs of the box in its own axes; the origin is outside, so the entry face is the last
    // slab entered.
    Vector3 p = ToBox(*this, origin);
    Vector3 q{glm::dot(dir, axes[0]), glm::dot(dir, axes[1]), glm::dot(dir, axes[2])};
    float tMin = 0, tMax = maxDistance;
    int face = -1;
    float faceSign = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab never crosses its faces, so it misses unless it starts
        // between them; this also avoids dividing by near zero.
        if (std::abs(q[i]) < 1e-12f) {
            if (std::abs(p[i]) > halfExtents[i]) return false;
            continue;
        }
        float t1 = (-halfExtents[i] - p[i]) / q[i];
        float t2 = (halfExtents[i] - p[i]) / q[i];
        float sign = -1;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // Strict comparison keeps the earlier axis's normal when two slabs are entered together at
        // an edge.
        if (t1 > tMin) {
            tMin = t1;
            face = i;
            faceSign = sign;
        }
        // tMax starts at maxDistance, so a box entered too far away fails here as well as one
        // whose slab intervals do not meet.
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    // Without an entered face, axes would be indexed with -1 below.
    if (face < 0) return false;
    distance = tMin;
    normal = axes[face] * faceSign;
    return true;
}

}  // namespace engine
