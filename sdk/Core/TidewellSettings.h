// The SDK settings asset: one packaged resource file read by every SDK module, found by type
// and path and kept for the process once loaded.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "sdk/Ads/AdSettings.h"
#include "sdk/Core/LogLevel.h"

namespace sdk {

class TidewellSettings {
public:
    // Resource type (folder under content/) and the path searched first.
    static constexpr const char* kResourceType = "sdk";
    static constexpr const char* kResourcePath = "TidewellSettings";
    // A resource file is a settings asset when its "$type" is this.
    static constexpr const char* kAssetType = "TidewellSettings";

    bool initializeOnLaunch = true;
    float initializationDelay = 2;
    // Atomic: the logger reads it from any thread while the game may change it.
    std::atomic<LogLevel> logLevel{LogLevel::Warning};
    bool isTestMode = false;
    sdk::AdSettings adSettings;
    std::string gameId;         // not read at run time
    std::string companyLogo;    // sprite of the game maker's logo for the splash screen
    std::string gameSceneName;  // scene the splash screen loads

    TidewellSettings() = default;
    TidewellSettings(const TidewellSettings&) = delete;
    TidewellSettings& operator=(const TidewellSettings&) = delete;

    // The loaded asset, loading it on first use; null when not exactly one asset exists (the
    // error is reported once, through the engine log, not the SDK logger).
    static TidewellSettings* Instance();
    // Instance()->adSettings, or null when no asset is loaded.
    static sdk::AdSettings* AdSettings();
    // The asset's level; Warning (the default) when no asset can be loaded.
    static LogLevel GetLogLevel();
    static void SetLogLevel(LogLevel level);

    // Reads one asset from its JSON text; fields with wrong types or values are reported and keep
    // their defaults. Nothing when the text is not a JSON object of the settings type.
    static std::unique_ptr<TidewellSettings> Parse(const std::string& text, const std::string& source);
};

}  // namespace sdk
