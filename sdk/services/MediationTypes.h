// Values the simulated ad-mediation SDK passes to its callbacks: advertisement information,
// errors with their codes, rewards and the start-up configuration.
#pragma once

#include <optional>
#include <string>

namespace sdk::services {

enum class MediationErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
};
std::string MediationErrorCodeName(MediationErrorCode code);
// A code from its name or number; nothing for anything else.
std::optional<MediationErrorCode> ParseMediationErrorCode(const std::string& text);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED" or "BANNER"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    double revenue = 0;  // in US dollars
    // Text form for logs, without the ad unit identifier.
    std::string ToString() const;
};

struct ErrorInfo {
    MediationErrorCode code = MediationErrorCode::Unspecified;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode;
};

}  // namespace sdk::services
