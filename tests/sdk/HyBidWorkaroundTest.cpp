// The interstitial skip-offset fix and its tolerance of a missing network.
#include "SdkFixture.h"
#include "sdk/Ads/Hybid/HyBidWorkaround.h"
#include "sdk/services/MediatedNetworkSdk.h"

using namespace sdk;
using namespace sdk_test;
using sdk::services::MediatedNetworkSdk;

namespace {

TEST(HyBidWorkaround, SetsBothSkipOffsetsAndSaysSo) {
    World w;
    HyBidWorkaround::SetOffset();
    EXPECT_EQ(MediatedNetworkSdk::Get().htmlSkipOffset(), 5);
    EXPECT_EQ(MediatedNetworkSdk::Get().videoSkipOffset(), 5);
    EXPECT_EQ(w.services.log->lines,
              (std::vector<std::pair<engine::LogLevel, std::string>>{
                  {engine::LogLevel::Info, "[FIX] Setting HyBid skip offset set to 5s"}}));
}

TEST(HyBidWorkaround, AMissingNetworkIsLoggedAndStartUpGoesOn) {
    World w;
    MediatedNetworkSdk::Get().SetKnobs({.present = false});
    HyBidWorkaround::SetOffset();
    EXPECT_EQ(MediatedNetworkSdk::Get().videoSkipOffset(), 0);
    EXPECT_EQ(w.Lines(), std::vector<std::string>{std::string("java.lang.ClassNotFoundException: ") +
                                                  MediatedNetworkSdk::kClassName});
}

}  // namespace
