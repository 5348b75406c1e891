// An interface text label: string, font size, alignment, colour and an optional outline.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Reflected as its number: 0 UpperLeft ... 8 LowerRight, row by row.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    using TextAnchor = engine::TextAnchor;
    std::string text;
    std::string font;  // a font file under content/fonts; empty for the default font
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 2;  // pixels at scale 1

    void Reflect(Fields& f) override;

    // Horizontal and vertical placement of the alignment: 0 left/bottom, 0.5 centre, 1 right/top.
    Vector2 AlignmentPivot() const;
};

}  // namespace engine
