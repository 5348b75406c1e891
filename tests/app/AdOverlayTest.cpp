// The window's advertisement overlay follows the simulated mediation SDK and closes through it.
#include <gtest/gtest.h>

#include "app/AdOverlay.h"
#include "engine/ui/RectTransform.h"
#include "sdk/services/MediationSdk.h"
#include "support/TestWorld.h"

using sdk::services::MediationSdk;
using testing_support::TestWorld;

TEST(AdOverlay, ShowsTheFullScreenAdWithItsCountdownAndClosesOnTheButton) {
    TestWorld w;
    auto& overlay = app::AdOverlay::Create(w.world);
    auto& mediation = MediationSdk::Get();
    auto knobs = mediation.knobs();
    knobs.initLatency = 0;
    knobs.loadLatency = 0;
    knobs.userControlled = true;
    knobs.adDuration = 2;
    mediation.SetKnobs(knobs);
    mediation.SetSdkKey("test-key");
    mediation.InitializeSdk();
    w.Frames(2);
    mediation.LoadInterstitial("unit");
    w.Frames(2);
    ASSERT_TRUE(mediation.IsInterstitialReady("unit"));
    engine::GameObject* full = overlay.transform().Find("Fullscreen")
                                   ? &overlay.transform().Find("Fullscreen")->gameObject()
                                   : nullptr;
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->activeSelf());
    mediation.ShowInterstitial("unit");
    w.Frames(1);
    EXPECT_TRUE(full->activeSelf());
    w.Advance(2.5f);
    ASSERT_TRUE(mediation.Fullscreen().showing) << "a user-controlled ad waits for its close button";
    ASSERT_TRUE(mediation.Fullscreen().closeAvailable);
    engine::Transform* close = overlay.transform().Find("Fullscreen/Close");
    ASSERT_NE(close, nullptr);
    w.Frames(1);
    ASSERT_TRUE(close->gameObject().activeInHierarchy());
    w.world.input().pointer =
        close->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
    w.world.input().pointerHeld = true;
    w.Frames(1);
    w.world.input().pointerHeld = false;
    w.Frames(2);
    EXPECT_FALSE(mediation.Fullscreen().showing);
    EXPECT_FALSE(full->activeSelf());
}
