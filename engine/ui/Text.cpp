// Text label fields.
#include "engine/ui/Text.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"

namespace engine {

// Reflects the label's fields after the Graphic ones and turns its alignment into a pivot.
HIVE_COMPONENT(Text)

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("outline", outline);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
}

Vector2 Text::AlignmentPivot() const {
    int i = static_cast<int>(alignment);
    // Numbers outside the enum count as MiddleCenter.
    if (i < 0 || i > 8) i = 4;
    // MiddleRight is 5: column 2 gives 1, row 1 gives 0.5.
    return {0.5f * static_cast<float>(i % 3), 1 - 0.5f * static_cast<float>(i / 3)};
}

}  // namespace engine
