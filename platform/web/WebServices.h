// The page's small services: links open in a new tab, a light impact is a short vibration where
// the device has one, and the run's log goes to the page's console by level.
#pragma once

#include <memory>
#include <string>

#include "engine/Services.h"

namespace platform {

class WebUrlOpener final : public engine::IUrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Also hands each pulse to the haptics it wraps (the recording one a scenario checks).
class WebHaptics final : public engine::IHaptics {
public:
    explicit WebHaptics(std::shared_ptr<engine::IHaptics> next) : next_(std::move(next)) {}
    void LightImpact() override;

private:
    std::shared_ptr<engine::IHaptics> next_;
};

// Writes each line to the console (console.info, warn or error by level) and on to the log it
// wraps, whose lines the scenario checks read.
class ConsoleLog final : public engine::ILog {
public:
    explicit ConsoleLog(std::shared_ptr<engine::ILog> next) : next_(std::move(next)) {}
    void Write(engine::LogLevel level, const std::string& message) override;

private:
    std::shared_ptr<engine::ILog> next_;
};

}  // namespace platform
