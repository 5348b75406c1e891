// Names of mediation error codes and the text form of advertisement information.
#include "sdk/services/MediationTypes.h"

#include <utility>

#include "sdk/shared/Format.h"

namespace sdk::services {

namespace {
// Translates error codes to and from text through one table searched in order, and formats ad
// information for logs. Both directions read the same table, so a new code needs a single entry
// here to be printed by name and parsed.
constexpr std::pair<MediationErrorCode, const char*> kCodes[] = {
    {MediationErrorCode::Unspecified, "Unspecified"},
    {MediationErrorCode::NoFill, "NoFill"},
    {MediationErrorCode::AdLoadFailed, "AdLoadFailed"},
    {MediationErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {MediationErrorCode::NetworkError, "NetworkError"},
    {MediationErrorCode::NetworkTimeout, "NetworkTimeout"},
    {MediationErrorCode::NoNetwork, "NoNetwork"},
    {MediationErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {MediationErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
};
}  // namespace

std::string MediationErrorCodeName(MediationErrorCode code) {
    for (auto [c, name] : kCodes)
        if (c == code) return name;
    // A code outside the table is printed as its number, which ParseMediationErrorCode will not
    // accept back.
    return std::to_string(static_cast<int>(code));
}

std::optional<MediationErrorCode> ParseMediationErrorCode(const std::string& text) {
    for (auto [c, name] : kCodes)
        if (text == name || text == std::to_string(static_cast<int>(c))) return c;
    return std::nullopt;
}

std::string AdInfo::ToString() const {
    // Revenue is narrowed to float for printing only; the field keeps its double precision.
    return "[AdInfo adFormat: " + adFormat + ", networkName: " + networkName +
           ", networkPlacement: " + networkPlacement + ", placement: " + placement +
           ", revenue: " + sdk::Format::Float(static_cast<float>(revenue)) + "]";
}

}  // namespace sdk::services
