// The audio-ad logo's anchor with the audio-ad SDK calling back on the main thread and on a
// thread of its own: made before the audio ad exists, it links the logo once the SDK has started.
#include "../SdkFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Ads/AdTypes/PlayOn.h"
#include "sdk/Ads/PlayOnAnchor.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/SimulatedServices.h"

using namespace sdk;
using namespace sdk_test;

namespace {

services::AudioAdSdk& Audio() { return services::AudioAdSdk::Get(); }

struct AudioWorld : World {
    AudioWorld() { ads().AOS_PlayOnApiKey = "TEST-PLAYON-KEY"; }
    bool StartAudio() {
        return StartAndCreateFormats() && RunUntil([] { return Audio().IsInitialized(); }) &&
               RunUntil([] { return playOn()->adUnit() != nullptr; }, 5);
    }
    static PlayOn* playOn() { return static_cast<PlayOn*>(AdsManager::playOn()); }
};

// An anchor on a canvas, made when the scene loads: long before the audio ad exists.
engine::GameObject& MakeAnchor(engine::World& world) {
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& anchor = world.CreateObject("Logo", &canvas.transform());
    anchor.AddComponent<engine::RectTransform>();
    anchor.AddComponent<PlayOnAnchor>();
    return anchor;
}

TEST(PlayOnAnchor, AnAnchorMadeBeforeTheAudioAdLinksTheLogoOnceTheSdkHasStartedThenGoes) {
    for (const char* thread : {"main", "background"}) {
        SCOPED_TRACE(thread);
        AudioWorld w;
        ASSERT_TRUE(services::SimulatedServices::ApplyJson(
            std::string(R"({"audioAds": {"callbackThread": ")") + thread + R"("}})", "test"));
        engine::GameObject& anchor = MakeAnchor(w.world);
        w.Frames(1);
        ASSERT_NE(anchor.GetComponent<PlayOnAnchor>(), nullptr);  // nothing to link to yet
        ASSERT_TRUE(w.StartAudio());
        auto logo = w.playOn()->adUnit()->logo();
        EXPECT_TRUE(logo.linked);
        EXPECT_EQ(logo.linkedRect, anchor.GetComponent<engine::RectTransform>()->handle());
        EXPECT_EQ(logo.linkedPosition, static_cast<int32_t>(PlayOnLogoAnchor::Centered));
        EXPECT_EQ(anchor.GetComponent<PlayOnAnchor>(), nullptr);
        EXPECT_FALSE(w.Has(Error("PlayOn is not initialized!")));
    }
}

}  // namespace
