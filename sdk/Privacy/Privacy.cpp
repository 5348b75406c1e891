// Reading the TCF consent values from the device preferences.
#include "sdk/Privacy/Privacy.h"

#include "engine/World.h"
#include "sdk/Core/TidewellLogger.h"

namespace sdk {

namespace {
// Reads the stored consent values, asking for the preferences anew on each call and keeping no
// copy, so a change by a consent tool shows at the next read. Both readers check the kind of the
// stored value before fetching it, because the same key may hold a number or a text. With no
// current world, no preferences or no stored value, they return 0 or an empty string without a
// warning.
engine::IDevicePreferences* Preferences() {
    if (!engine::World::HasCurrent()) return nullptr;
    return engine::World::Current().services().devicePrefs.get();
}
}  // namespace

int32_t Privacy::IS_GDPR_APPLICABLE() {
    engine::IDevicePreferences* prefs = Preferences();
    if (!prefs) return 0;
    switch (prefs->KindOf(kGdprAppliesKey)) {
        case engine::IDevicePreferences::Kind::Int:
            // Passed on as stored, without limiting it to 0 or 1.
            return prefs->GetInt(kGdprAppliesKey);
        case engine::IDevicePreferences::Kind::String: {
            // Some consent tools store the flag as the text "1" or "0": read those as the numbers.
            std::string text = prefs->GetString(kGdprAppliesKey);
            // Only the exact text "1" counts as applies: "1" gives 1, while "0", "true" and "01"
            // give 0.
            int32_t value = text == "1" ? 1 : 0;
            TidewellLogger::Warn(std::string(kGdprAppliesKey) +
                                 " is stored as text, not as a number; reading " + std::to_string(value));
            return value;
        }
        case engine::IDevicePreferences::Kind::Missing:
            return 0;
    }
    return 0;
}

std::string Privacy::TCString() {
    engine::IDevicePreferences* prefs = Preferences();
    if (!prefs) return "";
    switch (prefs->KindOf(kTcStringKey)) {
        case engine::IDevicePreferences::Kind::String:
            return prefs->GetString(kTcStringKey);
        case engine::IDevicePreferences::Kind::Int:
            // The number is not turned into text, since digits would not be a consent string.
            TidewellLogger::Warn(std::string(kTcStringKey) +
                                 " is stored as a number, not as text; reading it as empty");
            return "";
        case engine::IDevicePreferences::Kind::Missing:
            return "";
    }
    return "";
}

}  // namespace sdk
