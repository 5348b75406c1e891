// An interface rectangle the audio-ad logo is linked to: links it before its first frame, or as
// soon as the audio-ad SDK has started, then removes itself.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Ads/PlayOnPosition.h"
#include "sdk/shared/Event.h"

namespace sdk {

class PlayOnAnchor : public engine::Component {
public:
    PlayOnLogoAnchor _anchor = PlayOnLogoAnchor::Centered;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    engine::RectTransform* rectTransform() const { return _rt.get(); }
    engine::Canvas* canvas() const { return _canvas.get(); }

private:
    void LinkLogoToRectTransform();

    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Canvas> _canvas;
    EventToken initialized_;
};

}  // namespace sdk
