// Graphic colour, tinted by a button whose target it is.
#include "engine/ui/Graphic.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/ui/Button.h"

namespace engine {

// Reflects the fields shared by drawn widgets and works out the colour to draw.
void Graphic::Reflect(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

// Searches from the graphic's own object upward; the nearest button targeting it supplies the
// tint, and buttons further up are not multiplied in.
Color Graphic::DrawColor() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Button* b : t->gameObject().GetComponents<Button>())
            if (b->TargetGraphic() == this) {
                Color k = b->Tint();
                return {color.r * k.r, color.g * k.g, color.b * k.b, color.a * k.a};
            }
    return color;
}

}  // namespace engine
