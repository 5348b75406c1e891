// Facades over the current world's services: log, preference store, haptics, URLs, scenes.
#pragma once

#include <memory>
#include <string>

#include "engine/Services.h"

namespace engine {

struct Log {
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
};

struct PlayerPrefs {
    static int GetInt(const std::string& key, int defaultValue);
    static int GetInt(const std::string& key) { return GetInt(key, 0); }
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    // Writes are durable when SetInt returns; kept for callers that ask for a flush.
    static void Save() {}

    // While one lives, the writes of the current world's store are kept together: they are stored
    // as one when the outermost batch ends, so a crash keeps all of them or none.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        std::shared_ptr<IPreferenceStore> store_;
    };
};

struct Haptics {
    static void LightImpact();
};

struct Application {
    // The identifier the app is published under (its store pages end in "?id=" and it).
    static constexpr const char* identifier = "com.pinegrove.hiveisland";
    // Opens http, https and store (market:, itms-apps:) links; anything else is refused with
    // a log line and false.
    static bool OpenURL(const std::string& url);
    static bool IsAllowedUrl(const std::string& url);
    static void LoadScene(const std::string& name);
};

}  // namespace engine
