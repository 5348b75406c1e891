// One ad unit of the simulated audio-ad SDK: its logo's place on screen (by anchor or linked to
// an interface rectangle), availability, show and close, and the impression event. Made by
// AudioAdSdk::CreateAdUnit.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/Object.h"
#include "sdk/shared/Event.h"

namespace engine {
class Component;
class RectTransform;
}  // namespace engine

namespace sdk::services {

class AudioAdSdk;

// The audio-ad SDK's ad unit types.
enum class AudioAdUnitType { AudioLogoAd, AudioBannerAd };
std::string AudioAdUnitTypeName(AudioAdUnitType type);

struct AudioAdImpression {
    std::string placementId;
    AudioAdUnitType adUnitType = AudioAdUnitType::AudioLogoAd;
    double revenue = 0;  // per thousand impressions, in US dollars
};

class AudioAdUnit : public std::enable_shared_from_this<AudioAdUnit> {
public:
    AudioAdUnit(AudioAdSdk& sdk, AudioAdUnitType type, uint64_t id);

    void SetLogo(int32_t anchor, int32_t xOffset, int32_t yOffset, int32_t size);
    bool IsAdAvailable() const;
    void ShowAd();
    void CloseAd();
    // position: the SDK's screen position code; canvas: the canvas component above the rectangle.
    void LinkLogoToRectTransform(int32_t position, engine::RectTransform* rectTransform,
                                 engine::Component* canvas, bool flexibleSize);
    void Dispose();
    Event<AudioAdImpression> OnImpression;

    // --- Simulation state, for tests and the window ---
    struct Logo {
        int32_t anchor = 0, xOffset = 0, yOffset = 0, size = 0;
        bool linked = false;
        int32_t linkedPosition = 0;
        engine::Handle linkedRect;  // the linked rectangle's object, in the world that linked it
        bool flexibleSize = false;
    };
    Logo logo() const;
    AudioAdUnitType type() const { return type_; }
    bool playing() const;
    float secondsLeft() const;
    bool disposed() const;

private:
    friend class AudioAdSdk;
    void Load();

    AudioAdSdk& sdk_;
    const AudioAdUnitType type_;
    const uint64_t id_;
    mutable std::mutex mutex_;
    Logo logo_;
    bool available_ = false, loading_ = false, playing_ = false, disposed_ = false;
    double endsAt_ = 0;
    uint64_t generation_ = 0;  // bumped when a load or spot is superseded
};

}  // namespace sdk::services
