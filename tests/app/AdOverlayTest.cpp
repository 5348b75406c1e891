// The window's advertisement overlay follows the simulated mediation SDK and closes through it;
// its banner has a standard size, covers no control of the game's interface and, like the audio
// ad's logo, draws under a full-screen ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulatedAds.h"
#include "app/AdOverlay.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "sdk/SdkFixture.h"
#include "sdk/services/AudioAdSdk.h"
#include "sdk/services/MediationSdk.h"
#include "support/TestWorld.h"

using sdk::services::MediationSdk;
using testing_support::TestWorld;

TEST(AdOverlay, ShowsTheFullScreenAdWithItsCountdownAndClosesOnTheButton) {
    TestWorld w;
    auto& overlay = app::AdOverlay::Create(w.world);
    ASSERT_TRUE(app_test::ReadyInterstitial(w, "unit"));
    auto& mediation = MediationSdk::Get();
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

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: with one from
// x 0 to 10 and the other from 10 to 20, 10 < 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

}  // namespace

TEST(AdOverlay, TheBannerHasAStandardSizeAndCoversNoControlOfTheGame) {
    TestWorld w;
    engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
    auto& overlay = app::AdOverlay::Create(w.world);
    engine::GameObject* hud = w.world.FindPath("HUD");
    engine::Transform* banner = overlay.transform().Find("Banner");
    ASSERT_TRUE(hud && banner);
    const engine::Canvas& interface = *hud->GetComponent<engine::Canvas>();
    // Every button of the interface, shown now or later (closed panels, the upgrade button
    // before it is bought), with everything drawn inside it. The joystick's touch area lies
    // under the whole screen and is no control.
    std::vector<engine::GameObject*> controls;
    for (engine::Button* b : hud->GetComponentsInChildren<engine::Button>(true))
        controls.push_back(&b->gameObject());
    // Guards the loop below: with an empty or short list of controls the overlap checks would pass
    // without proving anything.
    ASSERT_GT(controls.size(), 10u);
    ASSERT_NE(w.world.FindPath("HUD/UpgradeButton")->GetComponent<engine::Button>(), nullptr);

    // Each row gives a screen size in pixels and the banner expected on it. The wide form is
    // expected even at 700 x 680, the narrow one at 600 x 600, so these two rows hold the switch
    // between the forms from both sides.
    struct Case {
        int width, height;
        float bannerWidth, bannerHeight;  // interface units
    } cases[] = {
        {1280, 720, 728, 90},  {800, 600, 728, 90},  {1920, 1080, 728, 90}, {1024, 768, 728, 90},
        {600, 600, 320, 50},   {640, 360, 728, 90},  {700, 680, 728, 90},  // a near-square window
        {2340, 1080, 728, 90},                                             // a phone on its side
        {1080, 2340, 320, 50}, {720, 1280, 320, 50}, {480, 800, 320, 50},  // phones upright
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::width = c.width, engine::Screen::height = c.height;
        // The new size needs a frame to reach the layout; the scale and rectangles are read only
        // after it.
        w.Frames(1);
        float scale = interface.EffectiveScale();
        engine::Rect b = banner->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        // Interface units times the canvas scale give pixels: at a scale of 0.5, a banner of 728 x
        // 90 would measure 364 x 45.
        EXPECT_NEAR(b.width, c.bannerWidth * scale, 0.01f);
        EXPECT_NEAR(b.height, c.bannerHeight * scale, 0.01f);
        EXPECT_NEAR(b.center().x, c.width / 2.0f, 0.01f);
        // Screen y counts up from the bottom, so a lowest edge of 0 puts the banner on the bottom
        // edge.
        EXPECT_NEAR(b.yMin(), 0, 0.01f);
        // Less than a quarter of the screen's area; at 640 x 360 that limit is 57600 square
        // pixels.
        EXPECT_LT(b.width * b.height, 0.25f * c.width * c.height);
        for (engine::GameObject* control : controls) {
            // Every rectangle inside the button is tested, since a label or icon may reach beyond
            // the button's own edges.
            for (auto* part : control->GetComponentsInChildren<engine::RectTransform>(true)) {
                engine::Rect r = part->ScreenRect();
                EXPECT_FALSE(Overlap(r, b)) << part->gameObject().path() << " at " << Describe(r)
                                            << " is under the banner at " << Describe(b);
            }
        }
    }
}

TEST(AdOverlay, TheBannerAndTheAudioAdsLogoDrawUnderTheFullScreenAd) {
    TestWorld w;
    auto& overlay = app::AdOverlay::Create(w.world);
    std::vector<std::string> parts = {"Banner", "AudioLogo", "Fullscreen"};
    for (const std::string& part : parts) overlay.transform().Find(part)->gameObject().SetActive(true);
    std::vector<std::string> drawn;  // the overlay's own children, in the order they draw
    w.world.ui().Traverse(*overlay.gameObject().GetComponent<engine::Canvas>(), [&](const engine::UiNode& n) {
        if (n.object->transform().parent() == &overlay.transform()) drawn.push_back(n.object->name);
    });
    EXPECT_EQ(drawn, parts);
}

TEST(AdOverlay, ShowsTheAudioAdsLogoWhileASpotPlaysAtItsAnchorOrOnItsLinkedRectangle) {
    using sdk::services::AudioAdSdk;
    TestWorld w;
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    auto& overlay = app::AdOverlay::Create(w.world);
    auto& audio = app_test::StartedAudioAds(w, 5);
    auto unit = audio.CreateAdUnit(sdk::services::AudioAdUnitType::AudioLogoAd);
    unit->SetLogo(0, 0, 150, 64);  // top left, 150 down
    w.Frames(2);
    engine::GameObject& logo = overlay.transform().Find("AudioLogo")->gameObject();
    EXPECT_FALSE(logo.activeSelf());
    ASSERT_TRUE(unit->IsAdAvailable());
    unit->ShowAd();
    w.Frames(1);
    ASSERT_TRUE(logo.activeSelf());
    auto* rect = logo.GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(64, 64));
    EXPECT_EQ(rect->anchoredPosition, engine::Vector2(32, 720 - 150 - 32));
    // Linked to a rectangle: drawn on it.
    auto& canvas = w.world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& target = w.world.CreateObject("Target", &canvas.transform());
    auto& targetRect = target.AddComponent<engine::RectTransform>();
    targetRect.SetAnchoredPosition({300, -100});
    unit->LinkLogoToRectTransform(4, &targetRect, canvas.GetComponent<engine::Canvas>(), true);
    w.Frames(1);
    engine::Vector2 at = rect->ScreenRect().center(), expected = targetRect.ScreenRect().center();
    EXPECT_NEAR(at.x, expected.x, 0.5f);
    EXPECT_NEAR(at.y, expected.y, 0.5f);
    unit->CloseAd();
    w.Frames(1);
    EXPECT_FALSE(logo.activeSelf());
}

TEST(AdOverlay, TheBannerAndTheAudioAdsLogoWaitBeneathAFullScreenAd) {
    using sdk::services::AudioAdSdk;
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        sdk_test::World w;  // the SDK started: its banner shows
        engine::Screen::width = 1280, engine::Screen::height = 720;
        auto& mediation = w.max();
        auto knobs = mediation.knobs();
        knobs.userControlled = true;
        mediation.SetKnobs(knobs);
        ASSERT_TRUE(w.StartAndCreateFormats());
        const std::string unit = rewarded ? sdk_test::kRewardedId : sdk_test::kInterId;
        ASSERT_TRUE(w.RunUntil([&] { return mediation.IsInterstitialReady(unit); }));
        auto& overlay = app::AdOverlay::Create(w.world);
        auto& audio = app_test::StartedAudioAds(w, 60);
        auto spot = audio.CreateAdUnit(sdk::services::AudioAdUnitType::AudioLogoAd);
        w.Frames(2);
        ASSERT_TRUE(spot->IsAdAvailable());
        spot->ShowAd();
        w.Frames(1);
        engine::GameObject& banner = overlay.transform().Find("Banner")->gameObject();
        engine::GameObject& logo = overlay.transform().Find("AudioLogo")->gameObject();
        engine::GameObject& full = overlay.transform().Find("Fullscreen")->gameObject();
        ASSERT_TRUE(banner.activeSelf() && logo.activeSelf());

        rewarded ? mediation.ShowRewardedAd(unit) : mediation.ShowInterstitial(unit);
        w.Frames(1);
        ASSERT_TRUE(full.activeSelf());
        EXPECT_FALSE(banner.activeSelf());
        EXPECT_FALSE(logo.activeSelf());
        w.Advance(6);  // past the interstitial's skip offset
        mediation.UserClose();
        w.Frames(1);
        EXPECT_FALSE(full.activeSelf());
        EXPECT_TRUE(banner.activeSelf());
        EXPECT_TRUE(logo.activeSelf());
    }
}
