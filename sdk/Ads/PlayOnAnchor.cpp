// Linking the audio-ad logo to the anchor's rectangle.
#include "sdk/Ads/PlayOnAnchor.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/MainThreadDispatcher.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/services/AudioAdSdk.h"

namespace sdk {

void PlayOnAnchor::Reflect(engine::Fields& f) { f("_anchor", _anchor); }

void PlayOnAnchor::Awake() {
    _rt = gameObject().GetComponent<engine::RectTransform>();
    engine::Transform* parent = transform().parent();
    _canvas = parent ? parent->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (!_canvas) TidewellLogger::Error("PlayOnAnchor must be a descendant of Canvas!");
}

void PlayOnAnchor::Start() {
    if (AdsManager::LinkLogoToRectTransform(_anchor, _rt.get(), _canvas.get())) {
        gameObject().world().Destroy(*this);
        return;
    }
    auto& finished = services::AudioAdSdk::Get().OnInitializationFinished;
    finished.Remove(initialized_);
    engine::Ref<PlayOnAnchor> self = this;
    // The audio ad makes its ad unit in its own handler of the same event, which may have been
    // added after this one: link once every handler's main-thread work has run (a second hop
    // through the dispatcher lands behind all of it).
    initialized_ = finished.Add([self, main = MainThreadDispatcher::Main()] {
        main.Post([self, main] {
            main.Post([self] {
                if (PlayOnAnchor* anchor = self.get()) anchor->LinkLogoToRectTransform();
            });
        });
    });
}

void PlayOnAnchor::LinkLogoToRectTransform() {
    services::AudioAdSdk::Get().OnInitializationFinished.Remove(initialized_);
    AdsManager::LinkLogoToRectTransform(_anchor, _rt.get(), _canvas.get());
    gameObject().world().Destroy(*this);
}

void PlayOnAnchor::OnDisable() { services::AudioAdSdk::Get().OnInitializationFinished.Remove(initialized_); }

HIVE_COMPONENT(PlayOnAnchor)

}  // namespace sdk
