// Root of a tree of interface rectangles: drawn over the screen, or placed in the world.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas : public Component {
public:
    // Reflected as its number: 0 ScreenSpaceOverlay, 1 WorldSpace.
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    // How an overlay canvas with a reference resolution scales with the screen, reflected as its
    // number: 0 blends the width and height ratios by matchWidthOrHeight; 1 Expand takes the
    // smaller ratio, so the canvas is never smaller than the reference in either direction (a
    // square reference then scales with the screen's shorter side); 2 Shrink takes the larger.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    // What the layout reads is read here and written through the setters, so that the layouts
    // below are rebuilt only after a change (a setter given the bits already held changes nothing).
    const RenderMode& renderMode = renderMode_;
    // Canvas units to pixels on an overlay canvas; multiplies the reference-resolution scale.
    const float& scaleFactor = scaleFactor_;
    // When both are above zero, an overlay canvas scales with the screen: a screen of this size
    // gives scale 1; matchWidthOrHeight blends the width ratio (0) and the height ratio (1).
    const Vector2& referenceResolution = referenceResolution_;
    const ScreenMatchMode& screenMatchMode = screenMatchMode_;
    const float& matchWidthOrHeight = matchWidthOrHeight_;
    void SetRenderMode(RenderMode m) { Set(renderMode_, m); }
    void SetScaleFactor(float s) { Set(scaleFactor_, s); }
    void SetReferenceResolution(Vector2 r) { Set(referenceResolution_, r); }
    void SetScreenMatchMode(ScreenMatchMode m) { Set(screenMatchMode_, m); }
    void SetMatchWidthOrHeight(float m) { Set(matchWidthOrHeight_, m); }
    // Canvases with a higher order draw later, so they are on top and take the pointer first.
    int sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    bool isOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    // Pixels per canvas unit of an overlay canvas (screen size, reference resolution, scale factor).
    float EffectiveScale() const;
    // Size of an overlay canvas in canvas units: the screen divided by the effective scale.
    Vector2 size() const;
    // The outermost canvas at or above this one; a canvas nested in another acts as a plain
    // rectangle of it and draws with it.
    const Canvas& rootCanvas() const;
    bool isRootCanvas() const { return &rootCanvas() == this; }

private:
    template <class T>
    void Set(T& field, T value) {
        if (AssignBits(field, value)) transform().MarkChanged();
    }

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{0, 0};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.5f;
};

}  // namespace engine
