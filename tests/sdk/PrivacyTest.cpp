// The consent values read from the device preferences: the GDPR flag stored as the text "1" or
// "0", and the neutral reading for other values stored with the wrong type.
#include "SdkFixture.h"
#include "sdk/Privacy/Privacy.h"

using namespace sdk;
using namespace sdk_test;

namespace {

// Checks how consent values are read from the device preferences. The tests write to the store
// directly and read back through Privacy without starting the SDK, so a changed value must show at
// the next reading. A value of the wrong type gives a usable result and a warning in the log,
// while correct or absent values log nothing.
TEST(Privacy, ReadsTheStoredValuesAfreshOnEveryAccess) {
    World w;
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
    EXPECT_EQ(Privacy::TCString(), "");
    w.services.devicePrefs->SetInt("IABTCF_gdprApplies", 1);
    w.services.devicePrefs->SetString("IABTCF_TCString", "CONSENT");
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 1);
    EXPECT_EQ(Privacy::TCString(), "CONSENT");
    EXPECT_TRUE(Privacy::HAS_ATT_CONSENT);
    EXPECT_EQ(Privacy::CCPA_STRING.value(), "");
    EXPECT_TRUE(w.Lines().empty());
}

TEST(Privacy, TheGdprFlagStoredAsTheTextOneOrZeroReadsAsThatNumberWithAWarning) {
    World w;
    // Only the exact text "1" reads as 1. The text " 1" gives 0, so spaces are not trimmed, and
    // "true" is not understood as a yes.
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {"true", 0}, {" 1", 0}, {"", 0}};
    for (auto [text, value] : cases) {
        SCOPED_TRACE(text);
        // All cases share one World; clearing the log lets the check below demand exactly one
        // warning per reading.
        w.ClearLog();
        w.services.devicePrefs->SetString("IABTCF_gdprApplies", text);
        EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), value);
        EXPECT_EQ(w.Lines(), std::vector<std::string>{
                                 Warn("IABTCF_gdprApplies is stored as text, not as a number; reading " +
                                      std::to_string(value))});
    }
}

TEST(Privacy, AValueStoredWithTheWrongTypeReadsNeutralWithAWarning) {
    World w;
    w.services.devicePrefs->SetString("IABTCF_gdprApplies", "yes");
    w.services.devicePrefs->SetInt("IABTCF_TCString", 7);
    EXPECT_EQ(Privacy::IS_GDPR_APPLICABLE(), 0);
    EXPECT_EQ(Privacy::TCString(), "");
    // One warning per value, in the order of the two readings above.
    EXPECT_EQ(w.Lines(),
              (std::vector<std::string>{
                  Warn("IABTCF_gdprApplies is stored as text, not as a number; reading 0"),
                  Warn("IABTCF_TCString is stored as a number, not as text; reading it as empty")}));
}

}  // namespace
