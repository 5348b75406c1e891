// Availability, spots and logo placement of a simulated audio-ad unit.
#include "sdk/services/AudioAdUnit.h"

#include "engine/ui/RectTransform.h"
#include "sdk/services/AudioAdSdk.h"

namespace sdk::services {

// Moves each ad unit through loading, available and playing with timers on SimScheduler. Load
// makes a spot available after a delay, ShowAd uses it up, and both the end of a spot and CloseAd
// start the next Load. The state flags are guarded by mutex_, and generation_ lets a timer notice
// that a newer step has replaced its own. Dispose ends the cycle for good, since Load returns at
// once on a disposed unit.
std::string AudioAdUnitTypeName(AudioAdUnitType type) {
    return type == AudioAdUnitType::AudioLogoAd ? "AudioLogoAd" : "AudioBannerAd";
}

AudioAdUnit::AudioAdUnit(AudioAdSdk& sdk, AudioAdUnitType type, uint64_t id)
    : sdk_(sdk), type_(type), id_(id) {}

void AudioAdUnit::SetLogo(int32_t anchor, int32_t xOffset, int32_t yOffset, int32_t size) {
    sdk_.calls().Add("SetLogo", {std::to_string(anchor), std::to_string(xOffset), std::to_string(yOffset),
                                 std::to_string(size)});
    std::lock_guard lock(mutex_);
    logo_.anchor = anchor;
    logo_.xOffset = xOffset;
    logo_.yOffset = yOffset;
    logo_.size = size;
}

bool AudioAdUnit::IsAdAvailable() const {
    sdk_.calls().Add("IsAdAvailable");
    const bool spots = sdk_.knobs().adsAvailable;
    std::lock_guard lock(mutex_);
    // Turning adsAvailable off hides a loaded spot without discarding it, so turning it on again
    // offers the same spot.
    return spots && available_ && !playing_ && !disposed_;
}

void AudioAdUnit::Load() {
    uint64_t generation;
    float latency;
    {
        std::lock_guard lock(mutex_);
        if (disposed_ || loading_ || available_ || playing_) return;
        loading_ = true;
        generation = ++generation_;
        latency = sdk_.knobs().loadLatency;
    }
    // A pending timer holds only a weak reference and does not keep the unit alive. A shared_ptr
    // must already own the unit here, so the constructor could not call Load.
    std::weak_ptr<AudioAdUnit> weak = weak_from_this();
    SimScheduler::Instance().After(latency, [weak, generation] {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard lock(self->mutex_);
        if (self->generation_ != generation || self->disposed_) return;
        self->loading_ = false;
        self->available_ = true;
    });
}

void AudioAdUnit::ShowAd() {
    sdk_.calls().Add("ShowAd");
    // One copy of the knobs serves the whole spot, so a later SetKnobs changes neither its length
    // nor its reported revenue.
    AudioAdKnobs k = sdk_.knobs();
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        if (!k.adsAvailable || !available_ || playing_ || disposed_) return;
        available_ = false;
        playing_ = true;
        generation = ++generation_;
        endsAt_ = SimScheduler::Instance().Now() + k.adDuration;
    }
    AudioAdSdk* sdk = &sdk_;
    std::weak_ptr<AudioAdUnit> weak = weak_from_this();
    AudioAdImpression impression{"sim-audio-placement", type_, k.revenue};
    // The impression is counted when the spot starts playing.
    SimScheduler::Instance().After(0, [weak, impression, sdk] {
        if (auto self = weak.lock())
            sdk->Deliver([weak, impression] {
                // The unit is looked up again because it may be gone by the time the delivered
                // callback runs.
                if (auto s = weak.lock()) s->OnImpression.Invoke(impression);
            });
    });
    SimScheduler::Instance().After(k.adDuration, [weak, generation] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            // Closing a spot early leaves its timer pending. If generation 2 is closed, the close
            // takes 3, the reload 4 and the next show 5, so the old timer finds 5 instead of 2 and
            // leaves the new spot playing.
            if (self->generation_ != generation) return;
            self->playing_ = false;
        }
        self->Load();
    });
}

void AudioAdUnit::CloseAd() {
    sdk_.calls().Add("CloseAd");
    {
        std::lock_guard lock(mutex_);
        if (!playing_) return;
        playing_ = false;
        ++generation_;
    }
    // Load locks mutex_ itself and std::mutex is not recursive, so the lock above must be released
    // first.
    Load();
}

void AudioAdUnit::LinkLogoToRectTransform(int32_t position, engine::RectTransform* rectTransform,
                                          engine::Component* canvas, bool flexibleSize) {
    sdk_.calls().Add("LinkLogoToRectTransform",
                     {std::to_string(position), rectTransform ? "rect" : "none", canvas ? "canvas" : "none",
                      flexibleSize ? "flexible" : "fixed"});
    std::lock_guard lock(mutex_);
    // A null rectangle unlinks the logo and clears the stored handle.
    logo_.linked = rectTransform != nullptr;
    logo_.linkedPosition = position;
    logo_.linkedRect = rectTransform ? rectTransform->handle() : engine::Handle{};
    logo_.flexibleSize = flexibleSize;
}

void AudioAdUnit::Dispose() {
    sdk_.calls().Add("Dispose");
    {
        std::lock_guard lock(mutex_);
        disposed_ = true;
        playing_ = available_ = loading_ = false;
        ++generation_;
    }
    sdk_.Forget(id_);
}

AudioAdUnit::Logo AudioAdUnit::logo() const {
    std::lock_guard lock(mutex_);
    return logo_;
}

bool AudioAdUnit::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

float AudioAdUnit::secondsLeft() const {
    std::lock_guard lock(mutex_);
    return playing_ ? static_cast<float>(endsAt_ - SimScheduler::Instance().Now()) : 0.0f;
}

bool AudioAdUnit::disposed() const {
    std::lock_guard lock(mutex_);
    return disposed_;
}

}  // namespace sdk::services
