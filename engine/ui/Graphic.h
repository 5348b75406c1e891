// Base of the drawn widgets: colour with alpha and whether it catches the pointer.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color;
    // Graphics that catch the pointer make their rectangle a target of pointer routing.
    bool raycastTarget = true;

    void Reflect(Fields& f) override;

    // The colour to draw: `color` times the tint of a button that targets this graphic.
    Color DrawColor() const;
};

}  // namespace engine
