// The user's privacy state for the advertising SDKs: the stored TCF consent values, read afresh
// from the device preferences on every access, plus the tracking-consent flag and the US
// privacy string.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/Core/SdkState.h"

namespace sdk {

class Privacy {
public:
    static constexpr const char* kGdprAppliesKey = "IABTCF_gdprApplies";
    static constexpr const char* kTcStringKey = "IABTCF_TCString";

    static inline SdkLocal<std::string> CCPA_STRING;
    static inline SdkLocal<bool> HAS_ATT_CONSENT{true};

    // The stored "IABTCF_gdprApplies" (1 applies, 0 not or nothing stored). A value stored as
    // text reads, with a warning, as 1 when it is "1" and as 0 otherwise.
    static int32_t IS_GDPR_APPLICABLE();
    // The stored "IABTCF_TCString", or empty. A value stored as a number reads as empty with a
    // warning.
    static std::string TCString();
    // Nothing to open on this platform.
    static void OpenAppSettings() {}
};

}  // namespace sdk
