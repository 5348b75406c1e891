// The simulated ad-mediation SDK: its SDK key and start-up with the initialised event, and
// interstitial, rewarded and banner units with load, ready, show, hide, destroy, local extra
// parameters and their events, plus the mediation debugger. Every call is recorded.
#pragma once

#include <any>
#include <map>
#include <mutex>
#include <random>
#include <string>

#include "sdk/services/CallLog.h"
#include "sdk/services/MediationKnobs.h"
#include "sdk/services/MediationTypes.h"
#include "sdk/shared/Event.h"

namespace sdk::services {

class MediationSdk {
public:
    // Local extra parameter keys under which the header-bidding result is passed on.
    static constexpr const char* kHeaderBiddingResponseKey = "header_bidding_response";
    static constexpr const char* kHeaderBiddingErrorKey = "header_bidding_error";
    // A banner's size in density-independent units: the 728 x 90 leaderboard on a wide screen
    // (wider than tall, with room for it: desktop windows, tablets on their side), else the
    // 320 x 50 phone banner.
    struct BannerSize {
        int width, height;
    };
    static BannerSize StandardBannerSize(float screenWidthDp, float screenHeightDp);

    static MediationSdk& Get();

    // Start-up.
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    bool IsInitialized() const;
    Event<SdkConfiguration> OnSdkInitializedEvent;

    // Interstitial.
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void LoadInterstitial(const std::string& adUnitId);
    void ShowInterstitial(const std::string& adUnitId);
    void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                            std::any value);
    Event<std::string, AdInfo> OnInterstitialLoadedEvent;
    Event<std::string, ErrorInfo> OnInterstitialLoadFailedEvent;
    Event<std::string, ErrorInfo, AdInfo> OnInterstitialAdFailedToDisplayEvent;
    Event<std::string, AdInfo> OnInterstitialHiddenEvent;
    Event<std::string, AdInfo> OnInterstitialAdRevenuePaidEvent;

    // Rewarded.
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void LoadRewardedAd(const std::string& adUnitId);
    void ShowRewardedAd(const std::string& adUnitId);
    void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                          std::any value);
    Event<std::string, AdInfo> OnRewardedAdLoadedEvent;
    Event<std::string, ErrorInfo> OnRewardedAdLoadFailedEvent;
    Event<std::string, ErrorInfo, AdInfo> OnRewardedAdFailedToDisplayEvent;
    Event<std::string, AdInfo> OnRewardedAdDisplayedEvent;
    Event<std::string, AdInfo> OnRewardedAdHiddenEvent;
    Event<std::string, Reward, AdInfo> OnRewardedAdReceivedRewardEvent;
    Event<std::string, AdInfo> OnRewardedAdRevenuePaidEvent;

    // Banner.
    void CreateBanner(const std::string& adUnitId, int32_t position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key, std::any value);
    Event<std::string, ErrorInfo> OnBannerAdLoadFailedEvent;
    Event<std::string, AdInfo> OnBannerAdRevenuePaidEvent;

    void ShowMediationDebugger();

    // --- Simulation controls and state, for tests, scenarios and the window ---
    MediationKnobs knobs() const;
    void SetKnobs(const MediationKnobs& knobs);
    CallLog& calls() { return calls_; }
    // The key given to SetSdkKey (kept for checks; the call log shows "<key>").
    std::string sdkKey() const;
    // The extra parameters set on a unit, by key.
    std::map<std::string, std::any> LocalExtraParameters(const std::string& adUnitId) const;

    // The full-screen advertisement on screen, if any: the window draws it with its countdown
    // and close button.
    struct FullscreenView {
        bool showing = false;
        std::string format;  // "INTER" or "REWARDED"
        std::string adUnitId;
        float secondsLeft = 0;
        bool closeAvailable = false;
    };
    FullscreenView Fullscreen() const;
    // The banner strip: shown at its position, of the standard size, with content once loaded.
    struct BannerView {
        bool created = false;
        bool visible = false;
        bool loaded = false;
        int32_t position = 7;
    };
    BannerView Banner(const std::string& adUnitId) const;
    bool debuggerShown() const;
    // Reward-received notifications sent so far (each copy of a doubled reward counts).
    int rewardsReported() const;
    // The player pressed the close button of the full-screen advertisement.
    void UserClose();

private:
    enum class State { Idle, Loading, Ready, Showing };
    struct Unit {
        std::string format;
        State state = State::Idle;
        uint64_t generation = 0;  // bumped when a load, showing or banner is superseded
        std::map<std::string, std::any> extras;
        // Banner only.
        bool created = false, visible = false, loaded = false;
        int32_t position = 7;
        // Showing only.
        double shownAt = 0, endsAt = 0;
    };
    Unit& UnitFor(const std::string& adUnitId, const char* format);
    AdInfo InfoFor(const std::string& adUnitId, const std::string& format) const;
    void Load(const std::string& adUnitId, const char* format);
    void Show(const std::string& adUnitId, const char* format);
    void FinishShowing(const std::string& adUnitId, uint64_t generation, bool rewarded);
    void LoadBanner(const std::string& adUnitId, uint64_t generation);
    bool Roll(double chance);
    void Deliver(std::function<void()> callback);

    mutable std::mutex mutex_;
    MediationKnobs knobs_;
    std::mt19937 random_{1};
    std::map<std::string, Unit> units_;
    std::string sdkKey_;
    bool initialized_ = false;
    bool debuggerShown_ = false;
    std::string showingUnit_;  // the unit whose full-screen ad is on screen
    int rewardsReported_ = 0;
    CallLog calls_;
};

}  // namespace sdk::services
