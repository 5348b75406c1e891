// The SDK's secret keys (mediation SDK key, attribution API key and secret), read from a keys
// settings file outside the source code and never logged or shown.
#pragma once

#include <string>

namespace sdk {

class Keys {
public:
    // The keys file: the resource "sdk/keys.json", or the file named by this environment
    // variable when it is set (a build's real keys live outside the repository).
    static constexpr const char* kResourcePath = "keys.json";
    static constexpr const char* kFileVariable = "TIDEWELL_KEYS_FILE";

    // Each is empty when the file or the entry is missing (reported once, without values).
    static std::string TIDEWELL_MAX_KEY();
    static std::string TIDEWELL_SINGULAR_API_KEY();
    static std::string TIDEWELL_SINGULAR_SECRET_KEY();

    // Reads the keys from JSON text; every problem is reported by key name, never by value.
    static void LoadFromText(const std::string& text, const std::string& source);
};

}  // namespace sdk
