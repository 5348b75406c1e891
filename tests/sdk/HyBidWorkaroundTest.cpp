// The interstitial skip-offset fix, its tolerance of a missing network, and the knobs that are
// in force when it runs.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SdkFixture.h"
#include "sdk/Ads/Hybid/HyBidWorkaround.h"
#include "sdk/services/MediatedNetworkSdk.h"
#include "support/TempPath.h"

using namespace sdk;
using namespace sdk_test;
using sdk::services::MediatedNetworkSdk;

namespace {

TEST(HyBidWorkaround, SetsBothSkipOffsetsAndSaysSo) {
    World w;
    HyBidWorkaround::SetOffset();
    EXPECT_EQ(MediatedNetworkSdk::Get().htmlSkipOffset(), 5);
    EXPECT_EQ(MediatedNetworkSdk::Get().videoSkipOffset(), 5);
    EXPECT_EQ(w.services.log->Lines(),
              (std::vector<std::pair<engine::LogLevel, std::string>>{
                  {engine::LogLevel::Info, "[FIX] Setting HyBid skip offset set to 5s"}}));
}

TEST(HyBidWorkaround, AMissingNetworkIsLoggedAndStartUpGoesOn) {
    World w;
    MediatedNetworkSdk::Get().SetKnobs({.present = false});
    HyBidWorkaround::SetOffset();
    // The offset stays at 0: with no network present there is nothing to set, and the failure ends
    // up as a log line instead of leaving SetOffset as an exception.
    EXPECT_EQ(MediatedNetworkSdk::Get().videoSkipOffset(), 0);
    EXPECT_EQ(w.Lines(), std::vector<std::string>{std::string("java.lang.ClassNotFoundException: ") +
                                                  MediatedNetworkSdk::kClassName});
}

TEST(HyBidWorkaround, CommandLineKnobsAreInForceBeforeTheFixLooksForTheNetwork) {
    const testing_support::TempPath file("sdk-no-network.json");
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // written out and closed before the runtime reads it.
    std::ofstream(file.path()) << R"({"mediatedNetwork": {"present": false}})";
    World w;
    // Set once, outside the loop: the path has to survive StartFresh, and the second pass works
    // only if the knobs are read from the file again.
    SdkRuntime::SetCommandLineKnobs(file.string());
    for (int start = 0; start < 2; ++start) {  // the second as a fresh process started the same way
        SCOPED_TRACE(start);
        SdkRuntime::StartFresh();
        w.ClearLog();
        // The knobs have to be applied before the skip-offset fix within this call. In the other
        // order the fix would find the network and set the offset to 5.
        EXPECT_TRUE(SdkRuntime::BeforeFirstScene());
        EXPECT_EQ(MediatedNetworkSdk::Get().videoSkipOffset(), 0);
        EXPECT_EQ(w.Lines(), std::vector<std::string>{std::string("java.lang.ClassNotFoundException: ") +
                                                      MediatedNetworkSdk::kClassName});
    }
    // A knobs file that cannot be found makes BeforeFirstScene return false, so the caller can
    // tell that the start failed.
    SdkRuntime::SetCommandLineKnobs(file.string() + ".missing");
    EXPECT_FALSE(SdkRuntime::BeforeFirstScene());
    SdkRuntime::SetCommandLineKnobs("");
}

}  // namespace
