// A headless world on the SDK test content (known ids and distinctive keys), whose SDK and
// simulations start fresh with it, and helpers to read the log and drive the SDK through its start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "platform/headless/HeadlessServices.h"
#include "sdk/Ads/Manager/AdsManager.h"
#include "sdk/Core/TideWell.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/SdkRuntime.h"
#include "sdk/services/MediationSdk.h"
#include "sdk/services/SimScheduler.h"

#ifndef HIVE_SDK_TEST_CONTENT
#define HIVE_SDK_TEST_CONTENT HIVE_CONTENT_DIR "/../tests/sdk/content"
#endif

namespace sdk_test {

constexpr float kFrame = 1.0f / 60.0f;
inline const std::string kInterId = "1111aaaa2222bbbb";
inline const std::string kRewardedId = "3333cccc4444dddd";
inline const std::string kBannerId = "5555eeee6666ffff";

struct World {
    explicit World(const std::string& content = HIVE_SDK_TEST_CONTENT)
        : services(content), world(services.Get()) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Whole frames until at least this many seconds have passed.
    void Advance(float seconds) {
        int n = static_cast<int>(seconds / kFrame + 0.9999f);
        Frames(n);
    }
    // Whole frames until the real clock has reached t.
    void AdvanceTo(float t) {
        while (engine::Time::realtimeSinceStartup < t) world.Step(kFrame);
    }
    // Frames until the condition holds; false when it does not within the limit.
    template <class F>
    bool RunUntil(F condition, float limitSeconds = 60) {
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame) && !condition(); ++i) world.Step(kFrame);
        return condition();
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto& [level, line] : services.log->Lines()) out.push_back(line);
        return out;
    }
    int Count(const std::string& line) const {
        auto lines = Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    // Index of the first line equal to it, or -1.
    int IndexOf(const std::string& line) const {
        auto lines = Lines();
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
    void ClearLog() { services.log->Clear(); }

    sdk::AdSettings& ads() { return *sdk::TidewellSettings::AdSettings(); }
    sdk::services::MediationSdk& max() { return sdk::services::MediationSdk::Get(); }

    // Starts the SDK through its start hook and runs until the ads manager has created every
    // format (OnInitialized raised); true when that happened.
    bool StartAndCreateFormats(float limitSeconds = 30) {
        bool done = false;
        sdk::AdsManager::OnInitialized.Add([&done] { done = true; });
        sdk::SdkRuntime::AfterFirstScene();
        return RunUntil([&] { return done; }, limitSeconds);
    }

    platform::HeadlessServices services;
    engine::World world;
};

inline std::string Info(const std::string& m) { return "[TIDEWELL][INFO] " + m; }
inline std::string Warn(const std::string& m) { return "[TIDEWELL][WARN] " + m; }
inline std::string Error(const std::string& m) { return "[TIDEWELL][ERROR] " + m; }
inline std::string Debug(const std::string& m) { return "[TIDEWELL][DEBUG] " + m; }

}  // namespace sdk_test
