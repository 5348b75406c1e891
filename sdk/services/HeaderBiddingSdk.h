// The simulated header-bidding SDK: start with an application id, and banner and video bid
// requests per slot that answer with a bid or an error. Every call is recorded.
#pragma once

#include <functional>
#include <mutex>
#include <random>
#include <string>

#include "sdk/services/CallLog.h"
#include "sdk/services/SimScheduler.h"
#include "sdk/shared/JsonReader.h"

namespace sdk::services {

struct HeaderBiddingKnobs {
    double fillRate = 1.0;  // chance that a request gets a bid
    float latency = 0.3f;   // real seconds until the answer
    int32_t failureCode = 204;
    std::string failureMessage = "No bid";
    double price = 0.02;
    CallbackThreadKind callbackThread = CallbackThreadKind::Main;
    int32_t seed = 1;
    void Read(JsonReader& r);
};

struct BidResponse {
    std::string slotId;
    int width = 0, height = 0;
    double price = 0;
};

struct BidError {
    int32_t code = 0;
    std::string message;
};

class HeaderBiddingSdk {
public:
    // One bid request; set the callbacks, then LoadAd sends it.
    class AdRequest {
    public:
        std::function<void(const BidResponse&)> onSuccess;
        std::function<void(const BidError&)> onFailure;
        void LoadAd();

    private:
        friend class HeaderBiddingSdk;
        AdRequest(std::string kind, int w, int h, std::string slot)
            : kind_(std::move(kind)), width_(w), height_(h), slotId_(std::move(slot)) {}
        std::string kind_;
        int width_, height_;
        std::string slotId_;
    };

    static HeaderBiddingSdk& Get();

    void Initialize(const std::string& appId);
    void SetMediationNetwork(const std::string& network);
    void SetUseGeoLocation(bool use);
    AdRequest VideoAdRequest(int width, int height, const std::string& slotId);
    AdRequest BannerAdRequest(int width, int height, const std::string& slotId);

    bool IsInitialized() const;
    std::string appId() const;
    HeaderBiddingKnobs knobs() const;
    void SetKnobs(const HeaderBiddingKnobs& knobs);
    CallLog& calls() { return calls_; }

private:
    void Send(const AdRequest& request);

    mutable std::mutex mutex_;
    HeaderBiddingKnobs knobs_;
    std::mt19937 random_{1};
    bool initialized_ = false;
    std::string appId_;
    CallLog calls_;
};

}  // namespace sdk::services
