// An asynchronous step of the simulated store-review service: a done flag that any thread may
// read, the step's error code and, for the request step, its result.
#pragma once

#include <atomic>
#include <optional>
#include <string>

namespace sdk::services {

// The store-review API's error codes.
enum class ReviewErrorCode {
    NoError,
    PlayStoreNotFound,
    InvalidRequest,
    ErrorRequestingFlow,
    ErrorLaunchingFlow
};
std::string ReviewErrorCodeName(ReviewErrorCode code);
std::optional<ReviewErrorCode> ParseReviewErrorCode(const std::string& text);

// What a successful request step gives to the launch step.
struct ReviewInfo {
    uint64_t id = 0;
};

template <class Result>
class ReviewOperation {
public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Read once IsDone() is true.
    ReviewErrorCode Error() const { return error_; }
    const Result& GetResult() const { return result_; }

    // The service finishing the step (main thread).
    void Finish(ReviewErrorCode error, Result result) {
        error_ = error;
        result_ = std::move(result);
        done_.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done_{false};
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    Result result_{};
};

// The launch step has no result.
struct NoResult {};

}  // namespace sdk::services
