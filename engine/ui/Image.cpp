// Image fields and the shape of a filled image.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

HIVE_COMPONENT(Image)

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("sprite", sprite);
    f("fillAmount", fillAmount);
    f("fillMethod", fillMethod);
    f("fillClockwise", fillClockwise);
    f("fillOrigin", fillOrigin);
}

namespace {

// A point of the square [-1, 1]² on its boundary in the direction of an angle in degrees.
Vector2 SquareEdge(float degrees) {
    Vector2 d(std::cos(degrees * Deg2Rad), std::sin(degrees * Deg2Rad));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

std::vector<Vector2> Image::FillPolygon(const Rect& r) const {
    auto corners = [](Vector2 lo, Vector2 hi) {
        return std::vector<Vector2>{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    };
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::None || a >= 1) return corners(r.min(), r.max());
    if (a <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float w = r.width * a;
            return fillOrigin == 1 ? corners({r.xMax() - w, r.yMin()}, r.max())
                                   : corners(r.min(), {r.xMin() + w, r.yMax()});
        }
        case FillMethod::Vertical: {
            float h = r.height * a;
            return fillOrigin == 1 ? corners({r.xMin(), r.yMax() - h}, r.max())
                                   : corners(r.min(), {r.xMax(), r.yMin() + h});
        }
        default:
            break;
    }
    // Radial: a pie slice of the rectangle measured in its own normalised square, so a quarter
    // fill always reaches a corner-to-corner quadrant whatever the aspect.
    static constexpr float kOrigin[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kOrigin[std::clamp(fillOrigin, 0, 3)];
    float sweep = a * 360;
    float lo = fillClockwise ? start - sweep : start;  // counter-clockwise from lo to hi
    float hi = lo + sweep;
    std::vector<Vector2> square{{0, 0}, SquareEdge(lo)};
    constexpr float eps = 1e-3f;
    for (float c = 45 + 90 * std::ceil((lo - 45) / 90); c < hi - eps; c += 90)
        if (c > lo + eps) square.push_back(SquareEdge(c));
    square.push_back(SquareEdge(hi));
    std::vector<Vector2> out;
    out.reserve(square.size());
    for (Vector2 q : square) out.push_back(r.center() + q * (r.size() * 0.5f));
    return out;
}

}  // namespace engine
