// The audio-ad format as the ads manager sees it; the audio-ad module provides the object
// through AdsManager::SetPlayOnFactory.
#pragma once

#include "sdk/Ads/AdTypes/AdTypeBase.h"
#include "sdk/Ads/PlayOnPosition.h"

namespace engine {
class Component;
class RectTransform;
}  // namespace engine

namespace sdk {

class PlayOnBase : public AdTypeBase {
public:
    virtual void Initialize() = 0;
    virtual void Hide() = 0;
    // canvas: the canvas component above the rectangle.
    virtual bool LinkLogoToRectTransform(PlayOnLogoAnchor position, engine::RectTransform* rectTransform,
                                         engine::Component* canvas) = 0;
};

}  // namespace sdk
