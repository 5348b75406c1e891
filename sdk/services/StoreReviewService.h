// The simulated store-review service: request a review flow, then launch it with the review
// information the request gave; each step finishes after its duration with the error code the
// knobs say. Every call is recorded.
#pragma once

#include <memory>
#include <mutex>

#include "sdk/services/CallLog.h"
#include "sdk/services/ReviewOperation.h"
#include "sdk/shared/JsonReader.h"

namespace sdk::services {

struct StoreReviewKnobs {
    float requestDuration = 0.5f;  // real seconds until the request step is done
    float launchDuration = 1.0f;   // real seconds the rating dialog takes
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    void Read(JsonReader& r);
};

class StoreReviewService {
public:
    static StoreReviewService& Get();

    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow();
    std::shared_ptr<ReviewOperation<NoResult>> LaunchReviewFlow(const ReviewInfo& info);

    StoreReviewKnobs knobs() const;
    void SetKnobs(const StoreReviewKnobs& knobs);
    CallLog& calls() { return calls_; }
    // Rating dialogs launched with a valid review information.
    int dialogsShown() const;

private:
    mutable std::mutex mutex_;
    StoreReviewKnobs knobs_;
    uint64_t nextInfo_ = 1;
    int dialogsShown_ = 0;
    CallLog calls_;
};

}  // namespace sdk::services
