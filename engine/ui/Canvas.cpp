// Canvas scale and registration with the world's pointer routing.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Registers the canvas with its world's pointer routing from Awake to OnDestroy, and converts
// between screen pixels and canvas units. EffectiveScale gives the pixels per unit and size()
// divides the screen by it. Both read Screen on each call, so a resize shows up at once.
HIVE_COMPONENT(Canvas)

void Canvas::Reflect(Fields& f) {
    f("renderMode", renderMode_);
    f("sortingOrder", sortingOrder);
    f("scaleFactor", scaleFactor_);
    f("referenceResolution", referenceResolution_);
    f("screenMatchMode", screenMatchMode_);
    f("matchWidthOrHeight", matchWidthOrHeight_);
}

void Canvas::Awake() { gameObject().world().ui().Register(*this); }
void Canvas::OnDestroy() { gameObject().world().ui().Unregister(*this); }

float Canvas::EffectiveScale() const {
    float s = scaleFactor;
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && Screen::width > 0 && Screen::height > 0) {
        float w = static_cast<float>(Screen::width) / referenceResolution.x;
        float h = static_cast<float>(Screen::height) / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand:
                s *= std::min(w, h);
                break;
            case ScreenMatchMode::Shrink:
                s *= std::max(w, h);
                break;
            case ScreenMatchMode::MatchWidthOrHeight:
                // Blend in log space so a screen twice as wide and half as high gives 1 at 0.5.
                s *= std::exp2(std::log2(w) + (std::log2(h) - std::log2(w)) * matchWidthOrHeight);
                break;
        }
    }
    return s > 0 ? s : 1;
}

Vector2 Canvas::size() const {
    float s = EffectiveScale();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Keeps climbing after a hit, so the outermost canvas wins.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

}  // namespace engine
