// The settings asset search, its checked fields, the keys file, and the header-bidding tests.
#include <filesystem>
#include <fstream>

#include "SdkFixture.h"
#include "sdk/Core/Keys.h"
#include "sdk/Core/TidewellLogger.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/shared/JsonReader.h"
#include "support/TempPath.h"

using namespace sdk;
using sdk_test::World;

namespace {

// Checks how settings and keys are found, parsed and reported. Search tests write a small asset
// tree with Content and point a World at it, while field tests hand JSON text straight to Parse or
// to a JsonReader. A refused setting keeps its default and adds one report, so the tests look at
// the value and at the report. Where reports go to the log, a World must exist first, because its
// log is what the tests read back.
const std::string kNotFound =
    "Found 0 or multiple TidewellSettingss in Resources folder. There should only be one.";

// A content folder of its own with the given files under content/sdk.
struct Content {
    // Makes the sdk folder at once, so a test that writes no files still has an empty folder to
    // search.
    explicit Content(const std::string& name) : root(testing_support::TempPath::Folder("sdk-" + name)) {
        std::filesystem::create_directories(root / "sdk");
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = root / "sdk" / path;
        // The path may name subfolders, as in TidewellSettings/S0.json. Creating folders that
        // already exist is no error, so a second file in the same folder works.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes here, so the file is complete before a World reads it.
        std::ofstream(file) << text;
    }
    testing_support::TempPath root;
};
// The smallest asset that parses: it has the type mark and no fields, so everything read from it
// is a default.
const char* kAsset = R"({"$type": "TidewellSettings"})";

TEST(TidewellSettings, FindsTheAssetUnderItsPathAndKeepsIt) {
    World w;
    TidewellSettings* s = TidewellSettings::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->logLevel, LogLevel::Debug);
    EXPECT_EQ(s->adSettings.AOS_IS_AdUnitID, sdk_test::kInterId);
    // The same pointer again shows that the first result is kept rather than parsed anew.
    EXPECT_EQ(TidewellSettings::Instance(), s);
    // An empty log proves the asset was found at its own path, since the wider search announces
    // itself with a line.
    EXPECT_TRUE(w.Lines().empty());
}

TEST(TidewellSettings, SearchesEveryPathWhenNoneIsUnderItsOwn) {
    Content c("fallback");
    c.Write("elsewhere/Mine.json", kAsset);
    // A second JSON file without the type mark. If the wide search counted it as settings there
    // would be two candidates, and the result would be null.
    c.Write("keys.json", "{}");
    World w(c.root.string());
    EXPECT_NE(TidewellSettings::Instance(), nullptr);
    EXPECT_EQ(w.Lines(), std::vector<std::string>{"NOT found, search all"});
}

TEST(TidewellSettings, NoneOrTwoAssetsIsAnErrorAndNoSettings) {
    for (int assets : {0, 2}) {
        Content c("count" + std::to_string(assets));
        for (int i = 0; i < assets; ++i) c.Write("TidewellSettings/S" + std::to_string(i) + ".json", kAsset);
        World w(c.root.string());
        EXPECT_EQ(TidewellSettings::Instance(), nullptr);
        EXPECT_EQ(TidewellSettings::AdSettings(), nullptr);
        EXPECT_EQ(w.Count(kNotFound), 1) << assets << " assets";
        EXPECT_EQ(w.services.log->Lines().back().first, engine::LogLevel::Error);
    }
}

TEST(TidewellSettings, ANewAssetHasTheDocumentedDefaults) {
    auto s = TidewellSettings::Parse(kAsset, "x");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->initializeOnLaunch);
    EXPECT_EQ(s->initializationDelay, 2);
    EXPECT_EQ(s->logLevel, LogLevel::Warning);
    const AdSettings& a = s->adSettings;
    EXPECT_TRUE(a.initializeOnLoad && a.showBannerOnLoad && a.resetTimerOnRewarded &&
                a.showPlayOnAfterInterstitial && a.initializeAdvertyOnAwake);
    EXPECT_EQ(a.adInitializationOrder, AdInitializationOrder::Banner_Inter_Reward);
    EXPECT_EQ(a.adInitializationDelay, 2);
    EXPECT_EQ(a.interstitialInterval, 30);
    EXPECT_EQ(a.bannerPosition, 7);
    EXPECT_EQ(a.playOnInterstitialCount, 2);
    EXPECT_EQ(a.playOnPosition.playOnLogoOffset.y, 150);
    EXPECT_EQ(a.playOnPosition.playOnLogoSize, 64);
    // No ad unit ids and no header-bidding keys are set by default, so no format counts as present
    // until an asset names one.
    EXPECT_FALSE(a.hasInterstitial() || a.hasRewarded() || a.hasBanner() || a.HasAPSKey());
}

TEST(TidewellSettings, BadFieldsAreReportedByNameAndKeepTheirDefaults) {
    World w;
    auto s = TidewellSettings::Parse(
        R"({"$type": "TidewellSettings", "initializationDelay": -1, "logLevel": "Loud",
        "adSettings": {"adInitializationOrder": 511, "bannerPosition": "low", "interstitalInterval": 5}})",
        "sdk/x.json");
    ASSERT_TRUE(s);
    // From here each refused value is seen to leave its own default: -1 gives 2, "Loud" gives
    // Warning, 511 gives Banner_Inter_Reward and "low" gives 7. One bad field does not stop the
    // others from being read.
    EXPECT_EQ(s->initializationDelay, 2);
    EXPECT_EQ(s->logLevel, LogLevel::Warning);
    EXPECT_EQ(s->adSettings.adInitializationOrder, AdInitializationOrder::Banner_Inter_Reward);
    EXPECT_EQ(s->adSettings.bannerPosition, 7);
    auto lines = w.Lines();
    // Four bad values and one misspelt name make five lines. The count also rules out a second
    // report for the same field.
    ASSERT_EQ(lines.size(), 5u);
    // Looks for each name in all the lines, so the order of the reports is left open.
    for (const char* field : {"\"initializationDelay\"", "\"logLevel\"", "\"adInitializationOrder\"",
                              "\"bannerPosition\"", "unknown field \"interstitalInterval\""})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](auto& l) {
            return l.find(field) != std::string::npos;
        })) << field;
}

TEST(JsonReader, RangeErrorsGiveTheBoundsAsAPersonWouldWriteThem) {
    struct Case {
        const char* json;
        std::function<void(JsonReader&)> read;
        std::string why;
    };
    // These stand in for the defaults. The cases share them through reference captures, so a
    // single wrong write in any case shows in the checks after the loop.
    float f = 2;
    double d = 0.5;
    int32_t i = 7;
    // The bounds given decide the wording: a lower one alone gives "at least", both give
    // "between", and lowest() as the lower bound counts as none. 1e39 fits a double but exceeds
    // the largest float, about 3.4e38, and 3000000000 exceeds the 32-bit maximum of 2147483647.
    const Case cases[] = {
        {R"({"v": -1})", [&](JsonReader& r) { r.Float("v", f, 0); }, "must be at least 0"},
        {R"({"v": 1e39})", [&](JsonReader& r) { r.Float("v", f); }, "must be a finite number"},
        {R"({"v": 9})", [&](JsonReader& r) { r.Float("v", f, std::numeric_limits<float>::lowest(), 2.5f); },
         "must be at most 2.5"},
        {R"({"v": 1.5})", [&](JsonReader& r) { r.Double("v", d, 0, 1); }, "must be between 0 and 1"},
        {R"({"v": -0.25})", [&](JsonReader& r) { r.Double("v", d, 0.125); }, "must be at least 0.125"},
        {R"({"v": 9})", [&](JsonReader& r) { r.Int("v", i, 0, 8); }, "must be between 0 and 8"},
        {R"({"v": -3})", [&](JsonReader& r) { r.Int("v", i, 0); }, "must be at least 0"},
        {R"({"v": 3000000000})", [&](JsonReader& r) { r.Int("v", i); }, "must be a 32-bit whole number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> reports;
        nlohmann::json j = nlohmann::json::parse(c.json);
        JsonReader r(j, "x.json", [&](const std::string& m) { reports.push_back(m); });
        c.read(r);
        // Comparing the whole list demands exactly one report for each case, with the file name,
        // the field and the reason.
        EXPECT_EQ(reports, std::vector<std::string>{"x.json: field \"v\" " + c.why + "; the default is kept"})
            << c.json;
    }
    EXPECT_EQ(f, 2);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(i, 7);
}

TEST(TidewellSettings, NamedAndNumberedEnumValuesBothRead) {
    auto s = TidewellSettings::Parse(
        R"({"$type": "TidewellSettings", "logLevel": 3, "adSettings": {"adInitializationOrder": "Reward_Inter_Banner"}})",
        "x");
    // The number 3 reads as Info, while the order below is given by its name; both forms end in
    // the same enum types.
    EXPECT_EQ(s->logLevel, LogLevel::Info);
    EXPECT_EQ(s->adSettings.adInitializationOrder, AdInitializationOrder::Reward_Inter_Banner);
}

TEST(AdSettings, HeaderBiddingNeedsTheAppIdAndTheFormatsSlot) {
    AdSettings a;
    a.AOS_APS_IS_SlotID = "is";
    a.AOS_APS_BN_SlotID = "bn";
    EXPECT_FALSE(a.HasAPSKey(AdType::Interstitial));  // no app id
    a.AOS_APS_AppID = "app";
    // Without a format the question is about the app id alone, so the missing rewarded slot does
    // not matter here.
    EXPECT_TRUE(a.HasAPSKey());
    EXPECT_TRUE(a.HasAPSKey(AdType::Interstitial));
    EXPECT_TRUE(a.HasAPSKey(AdType::Banner));
    EXPECT_FALSE(a.HasAPSKey(AdType::Rewarded));
    // All has no slot of its own and is answered with false, even though the app id and two of the
    // three slots are set.
    EXPECT_FALSE(a.HasAPSKey(AdType::All));
}

TEST(Keys, ReadFromTheKeysFileAndProblemsNameTheKeyButNeverItsValue) {
    World w;
    EXPECT_EQ(Keys::TIDEWELL_SINGULAR_API_KEY(), "TESTSINGULARAPIKEY");
    EXPECT_EQ(Keys::TIDEWELL_SINGULAR_SECRET_KEY(), "deadbeefcafef00d0123456789abcdef");
    EXPECT_EQ(Keys::TIDEWELL_MAX_KEY().size(), 86u);
    EXPECT_TRUE(w.Lines().empty());

    // Loads over the keys read above, with one problem of each kind: a text of the wrong form, a
    // number where text is needed, and a secret key left out.
    Keys::LoadFromText(R"({"TIDEWELL_MAX_KEY": "short-secret-value", "TIDEWELL_SINGULAR_API_KEY": 5})",
                       "test keys");
    // A key of the wrong form is reported but still used as given, whereas the number in the next
    // check leaves its key empty.
    EXPECT_EQ(Keys::TIDEWELL_MAX_KEY(), "short-secret-value");
    EXPECT_EQ(Keys::TIDEWELL_SINGULAR_API_KEY(), "");
    auto lines = w.Lines();
    ASSERT_EQ(lines.size(), 3u);  // wrong form, not text, missing
    for (auto& l : lines) EXPECT_EQ(l.find("short-secret-value"), std::string::npos) << l;
    EXPECT_NE(lines[0].find("TIDEWELL_MAX_KEY"), std::string::npos);
}

}  // namespace
