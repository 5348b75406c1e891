// Timed steps and error codes of the simulated store-review service.
#include "sdk/services/StoreReviewService.h"

#include "sdk/services/SimScheduler.h"
#include "sdk/services/SimulationState.h"

namespace sdk::services {

namespace {
// Plays the two review steps on the scheduler. Each step records the call, copies the knobs and
// returns an unfinished operation, which a delayed callback finishes. The id made by a request is
// what the launch checks, so the caller has to carry it from one to the other. The table here maps
// error codes to text and back.
const std::pair<ReviewErrorCode, const char*> kNames[] = {
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
};
}  // namespace

std::string ReviewErrorCodeName(ReviewErrorCode code) {
    for (auto& [c, name] : kNames)
        if (c == code) return name;
    // Reached by a value outside the table; ParseReviewErrorCode does not accept this text back.
    return "Unknown";
}

std::optional<ReviewErrorCode> ParseReviewErrorCode(const std::string& text) {
    for (auto& [c, name] : kNames)
        if (text == name) return c;
    return std::nullopt;
}

void StoreReviewKnobs::Read(JsonReader& r) {
    r.Float("requestDuration", requestDuration, 0);
    r.Float("launchDuration", launchDuration, 0);
    r.Named<ReviewErrorCode>("requestError", requestError, ParseReviewErrorCode);
    r.Named<ReviewErrorCode>("launchError", launchError, ParseReviewErrorCode);
    r.ReportUnknown();
}

StoreReviewService& StoreReviewService::Get() {
    static SimulationLocal<StoreReviewService> service;
    return service.value();
}

std::shared_ptr<ReviewOperation<ReviewInfo>> StoreReviewService::RequestReviewFlow() {
    calls_.Add("RequestReviewFlow");
    auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
    StoreReviewKnobs k;
    ReviewInfo info;
    {
        std::lock_guard lock(mutex_);
        k = knobs_;
        // Ids start at 1 because LaunchReviewFlow takes 0 as no information. A failing request
        // uses one up too: if the first fails, the next gets 2.
        info.id = nextInfo_++;
    }
    // The callback shares ownership of op, so the operation lives until it finishes even if the
    // caller drops it.
    SimScheduler::Instance().After(k.requestDuration, [op, k, info] {
        op->Finish(k.requestError, k.requestError == ReviewErrorCode::NoError ? info : ReviewInfo{});
    });
    return op;
}

std::shared_ptr<ReviewOperation<NoResult>> StoreReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    calls_.Add("LaunchReviewFlow", {std::to_string(info.id)});
    auto op = std::make_shared<ReviewOperation<NoResult>>();
    StoreReviewKnobs k = knobs();
    // A launch without the information of a successful request is refused.
    ReviewErrorCode error = info.id == 0 ? ReviewErrorCode::InvalidRequest : k.launchError;
    // The error was settled at the call, so knobs changed during the wait do not alter it.
    SimScheduler::Instance().After(k.launchDuration, [this, op, error] {
        if (error == ReviewErrorCode::NoError) {
            // Counted before Finish, and unlocked again by then, so whoever reacts to the result
            // can read the new dialogsShown.
            std::lock_guard lock(mutex_);
            ++dialogsShown_;
        }
        op->Finish(error, {});
    });
    return op;
}

StoreReviewKnobs StoreReviewService::knobs() const {
    std::lock_guard lock(mutex_);
    return knobs_;
}

void StoreReviewService::SetKnobs(const StoreReviewKnobs& knobs) {
    std::lock_guard lock(mutex_);
    knobs_ = knobs;
}

int StoreReviewService::dialogsShown() const {
    std::lock_guard lock(mutex_);
    return dialogsShown_;
}

}  // namespace sdk::services
