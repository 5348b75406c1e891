// Timed bid answers of the simulated header-bidding SDK.
#include "sdk/services/HeaderBiddingSdk.h"

#include "sdk/services/SimulationState.h"

namespace sdk::services {

// Answers each bid request with one simulated result after a delay. VideoAdRequest and
// BannerAdRequest build a request, the caller sets its callbacks, and LoadAd hands it to Send on
// the shared SDK object. Send settles the outcome from the knobs under mutex_, then schedules the
// answer for the chosen callback thread. The knobs and the random generator share that mutex, so
// requests may come from several threads.
void HeaderBiddingKnobs::Read(JsonReader& r) {
    r.Double("fillRate", fillRate, 0, 1);
    r.Float("latency", latency, 0);
    r.Int("failureCode", failureCode);
    r.String("failureMessage", failureMessage);
    r.Double("price", price, 0);
    r.Named<CallbackThreadKind>("callbackThread", callbackThread, ParseCallbackThreadKind);
    r.Int("seed", seed);
    r.ReportUnknown();
}

HeaderBiddingSdk& HeaderBiddingSdk::Get() {
    static SimulationLocal<HeaderBiddingSdk> sdk;
    return sdk.value();
}

void HeaderBiddingSdk::Initialize(const std::string& appId) {
    calls_.Add("Initialize", {"<key>"});
    std::lock_guard lock(mutex_);
    initialized_ = true;
    appId_ = appId;
}

void HeaderBiddingSdk::SetMediationNetwork(const std::string& network) {
    calls_.Add("SetMediationNetwork", {network});
}

void HeaderBiddingSdk::SetUseGeoLocation(bool use) {
    calls_.Add("SetUseGeoLocation", {use ? "true" : "false"});
}

HeaderBiddingSdk::AdRequest HeaderBiddingSdk::VideoAdRequest(int width, int height,
                                                             const std::string& slotId) {
    return AdRequest("Video", width, height, slotId);
}

HeaderBiddingSdk::AdRequest HeaderBiddingSdk::BannerAdRequest(int width, int height,
                                                              const std::string& slotId) {
    return AdRequest("Banner", width, height, slotId);
}

void HeaderBiddingSdk::AdRequest::LoadAd() { HeaderBiddingSdk::Get().Send(*this); }

void HeaderBiddingSdk::Send(const AdRequest& request) {
    calls_.Add("LoadAd",
               {request.kind_, std::to_string(request.width_) + "x" + std::to_string(request.height_),
                request.slotId_});
    bool success;
    float latency;
    CallbackThreadKind thread;
    BidResponse response{request.slotId_, request.width_, request.height_, 0};
    BidError error;
    {
        std::lock_guard lock(mutex_);
        // A fill rate of 1 or more succeeds and one of 0 or less fails without drawing a number,
        // so only rates in between advance the random sequence. At 0.25, a draw of 0.2 gets a bid
        // and a draw of 0.6 gets the error.
        success = knobs_.fillRate >= 1 || (knobs_.fillRate > 0 && std::uniform_real_distribution<double>(
                                                                      0, 1)(random_) < knobs_.fillRate);
        latency = knobs_.latency;
        thread = knobs_.callbackThread;
        response.price = knobs_.price;
        error = {knobs_.failureCode, knobs_.failureMessage};
    }
    // The callbacks are copied because the request may be destroyed before the latency has passed.
    // Changing them after LoadAd does not affect this answer.
    auto onSuccess = request.onSuccess;
    auto onFailure = request.onFailure;
    SimScheduler::Instance().After(latency, [=] {
        SimScheduler::Instance().Deliver(thread, [=] {
            // Either callback may be left unset; calling an empty std::function would throw
            // std::bad_function_call.
            if (success && onSuccess) onSuccess(response);
            if (!success && onFailure) onFailure(error);
        });
    });
}

bool HeaderBiddingSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::string HeaderBiddingSdk::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

HeaderBiddingKnobs HeaderBiddingSdk::knobs() const {
    std::lock_guard lock(mutex_);
    return knobs_;
}

void HeaderBiddingSdk::SetKnobs(const HeaderBiddingKnobs& knobs) {
    std::lock_guard lock(mutex_);
    knobs_ = knobs;
    // Setting the knobs restarts the random sequence even when the seed is unchanged, so the same
    // seed and requests give the same outcomes again.
    random_.seed(static_cast<uint32_t>(knobs.seed));
}

}  // namespace sdk::services
