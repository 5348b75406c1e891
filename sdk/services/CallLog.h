// The record of the calls a simulated outside SDK received, for tests and scenario checks. It
// keeps the most recent calls in full and a count of every call by name, so a long session (a
// banner that fails to load every frame, say) does not make it grow.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sdk::services {

struct SimCall {
    std::string name;
    std::vector<std::string> args;  // keys and secrets appear only as "<key>"
};

class CallLog {
public:
    static constexpr size_t kRecentCalls = 512;

    void Add(std::string name, std::vector<std::string> args = {}) {
        std::lock_guard lock(mutex_);
        ++counts_[name];
        if (recent_.size() == kRecentCalls) recent_.pop_front();
        recent_.push_back({std::move(name), std::move(args)});
    }
    // The most recent calls (at most kRecentCalls), oldest first.
    std::vector<SimCall> All() const {
        std::lock_guard lock(mutex_);
        return {recent_.begin(), recent_.end()};
    }
    // Every call of that name since the last Clear, including those no longer among the recent.
    int Count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : static_cast<int>(it->second);
    }
    // The names of the recent calls in order, e.g. {"LoadInterstitial", "ShowInterstitial"}.
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& c : recent_) out.push_back(c.name);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        recent_.clear();
        counts_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::deque<SimCall> recent_;
    std::map<std::string, long long> counts_;
};

}  // namespace sdk::services
