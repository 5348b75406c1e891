// The splash screen's logo layout with and without the game maker's logo, and its hand-over.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/HeadlessServices.h"
#include "sdk/Core/TidewellSettings.h"
#include "sdk/SplashScreen/SplashScreen.h"

namespace {

// Loads the splash scene from the game's content into a world on headless services, then checks
// where the logos stand and which scene is asked for at the end. The maker's logo name goes into
// the shared settings before the scene loads, because the layout tests read the result without
// stepping a frame. The hand-over test drives the timeline with fixed steps and reads the requests
// recorded by the headless scene service.
struct SplashWorld {
    explicit SplashWorld(const std::string& companyLogo) : world(services.Get()) {
        sdk::TidewellSettings::Instance()->companyLogo = companyLogo;
        engine::SceneLoader(world, HIVE_CONTENT_DIR).LoadScene("splash");
        splash = world.Find("Splash")->GetComponent<sdk::SplashScreen>();
    }
    // Must stay above world: members are built in this order and destroyed in reverse, so the
    // services exist for as long as the world that was built on them.
    platform::HeadlessServices services;
    engine::World world;
    sdk::SplashScreen* splash = nullptr;
};

TEST(SplashScreen, WithoutAMakersLogoThePublishersStandsAloneMovedDownByHalfItsHeight) {
    struct Case {
        const char* companyLogo;
        bool cross, maker;
    };
    for (const Case& c : {Case{"", false, false}, Case{"bee", true, true}}) {
        SCOPED_TRACE(c.companyLogo);
        // The designed place of the publisher's logo, as the scene file has it.
        engine::Vector2 designed;
        {
            // With a maker's logo the publisher's keeps its place, so this world supplies the
            // reference. It ends with the block, before the world under test is made.
            SplashWorld plain("bee");
            designed = plain.splash->_pinegroveLogoImage->gameObject()
                           .GetComponent<engine::RectTransform>()
                           ->anchoredPosition;
        }
        SplashWorld w(c.companyLogo);
        ASSERT_NE(w.splash, nullptr);
        auto* logo = w.splash->_pinegroveLogoImage.get();
        auto* rect = logo->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_TRUE(logo->isActiveAndEnabled());
        EXPECT_EQ(w.splash->_crossImage->enabled(), c.cross);
        EXPECT_EQ(w.splash->_companyLogoImage->enabled(), c.maker);
        if (c.maker) {
            EXPECT_EQ(w.splash->_companyLogoImage->sprite, "bee");
            EXPECT_EQ(rect->anchoredPosition, designed);
        } else {
            // For a logo 100 units high this is (0, -50).
            EXPECT_EQ(rect->anchoredPosition, engine::Vector2(0, -0.5f * rect->rect().height));
            // Keeps the check above from passing merely because the scene already had the logo
            // there.
            EXPECT_NE(rect->anchoredPosition, designed);
        }
    }
}

TEST(SplashScreen, HandsOverToTheGameSceneOfTheSettingsWhenItsTimelineEnds) {
    SplashWorld w("bee");
    // 60 steps of 1/60 make one second; the 120 below bring the total to three.
    for (int i = 0; i < 60; ++i) w.world.Step(1.0f / 60);
    EXPECT_TRUE(w.services.scenes->requested.empty());  // still showing
    for (int i = 0; i < 120; ++i) w.world.Step(1.0f / 60);
    // Stepping goes on to the full three seconds, so a request repeated after the timeline's end
    // would show here as a second entry.
    ASSERT_EQ(w.services.scenes->requested.size(), 1u);
    EXPECT_EQ(w.services.scenes->requested[0], sdk::TidewellSettings::Instance()->gameSceneName);
    EXPECT_EQ(w.services.scenes->requested[0], "game");
}

}  // namespace
