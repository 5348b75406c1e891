// Canvas scale and registration with the world's pointer routing.
#include "engine/ui/Canvas.h"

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
    f("renderMode", renderMode);
    f("sortingOrder", sortingOrder);
    f("scaleFactor", scaleFactor);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::Awake() { gameObject().world().ui().Register(*this); }
void Canvas::OnDestroy() { gameObject().world().ui().Unregister(*this); }

float Canvas::EffectiveScale() const {
    float s = scaleFactor;
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && Screen::width > 0 && Screen::height > 0) {
        // Blend in log space so a screen twice as wide and half as high gives 1 at 0.5.
        float w = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
        float h = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
        // A 1920x1080 screen with reference 960x1080 gives w = 1 and h = 0; at match 0.5 the
        // factor is 2^0.5, about 1.41.
        s *= std::exp2(w + (h - w) * matchWidthOrHeight);
    }
    // size() divides by this, so zero or negative scales fall back to 1.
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
