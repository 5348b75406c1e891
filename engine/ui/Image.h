// An interface image: sprite, colour with alpha, and a fill amount (linear or radial).
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

// Reflected as its number: 0 None, 1 Horizontal, 2 Vertical, 3 Radial360.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    using FillMethod = engine::FillMethod;

    std::string sprite;  // a sprite name; empty draws a plain rectangle of the colour
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    bool fillClockwise = true;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;

    void Reflect(Fields& f) override;

    // The visible part of a rectangle after filling, as a polygon whose every point sees its
    // first point, so a triangle fan from point 0 draws it; counter-clockwise; empty when
    // nothing shows. Without a fill method it is the rectangle's four corners.
    std::vector<Vector2> FillPolygon(const Rect& r) const;
};

}  // namespace engine
