// The audio-ad format as the ads manager sees it: PlayOn, or a stand-in given to
// AdsManager::SetPlayOnFactory.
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
