// A preference store that calls a function after each commit of the store it wraps: after a
// write outside any batch, and when the outermost batch ends. The browser build copies its store
// file to the page's lasting storage this way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Services.h"

namespace platform {

class AfterCommitStore final : public engine::IPreferenceStore {
public:
    AfterCommitStore(std::shared_ptr<engine::IPreferenceStore> store, std::function<void()> afterCommit)
        : store_(std::move(store)), afterCommit_(std::move(afterCommit)) {}

    using engine::IPreferenceStore::GetInt;
    int GetInt(const std::string& key, int defaultValue) override {
        return store_->GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override {
        store_->SetInt(key, value);
        if (depth_ == 0) afterCommit_();
    }
    bool HasKey(const std::string& key) override { return store_->HasKey(key); }
    std::vector<std::pair<std::string, int>> All() override { return store_->All(); }
    void BeginBatch() override {
        ++depth_;
        store_->BeginBatch();
    }
    void EndBatch() override {
        store_->EndBatch();
        if (depth_ > 0 && --depth_ == 0) afterCommit_();
    }
    std::vector<std::string> Unsaved() override { return store_->Unsaved(); }
    bool Flush() override {
        bool flushed = store_->Flush();
        afterCommit_();
        return flushed;
    }

    engine::IPreferenceStore& wrapped() { return *store_; }

private:
    std::shared_ptr<engine::IPreferenceStore> store_;
    std::function<void()> afterCommit_;
    int depth_ = 0;
};

}  // namespace platform
