// The record of every call a simulated outside SDK received, for tests and scenario checks.
#pragma once

#include <algorithm>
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
    void Add(std::string name, std::vector<std::string> args = {}) {
        std::lock_guard lock(mutex_);
        calls_.push_back({std::move(name), std::move(args)});
    }
    std::vector<SimCall> All() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int Count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(
            std::count_if(calls_.begin(), calls_.end(), [&](auto& c) { return c.name == name; }));
    }
    // The names of the calls in order, e.g. {"LoadInterstitial", "ShowInterstitial"}.
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& c : calls_) out.push_back(c.name);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<SimCall> calls_;
};

}  // namespace sdk::services
