// The player that dismisses what freezes the game: it taps only a control a player could tap
// (shown, of some size, not covered), through the pointer's normal routing, once per showing;
// on the game scene it keeps game time passing through the hint card and the ad breaks.
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay/FreezeDismisser.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/SdkRuntime.h"
#include "support/TestWorld.h"

using engine::GameObject;
using testing_support::TestWorld;

namespace {

// Screen 1000 x 500: a card button in the middle of the overlay canvas "HUD", a cover drawn
// above it (hidden), and beside them a holder "Menu" of a button and a plain image.
struct Dismisser : ::testing::Test {
    TestWorld w;
    int cardClicks = 0, menuClicks = 0;
    GameObject *card = nullptr, *cover = nullptr;

    void SetUp() override {
        engine::Screen::width = 1000, engine::Screen::height = 500;
        GameObject& hud = w.Create("HUD");
        hud.AddComponent<engine::Canvas>();
        card = &Add("Card", hud, {500, 250}, {200, 100});
        card->AddComponent<engine::Button>().AddListener([this] { ++cardClicks; });
        cover = &Add("Cover", hud, {500, 250}, {1000, 500});
        cover->SetActive(false);
        GameObject& menu = Add("Menu", hud, {100, 100}, {150, 150});
        Add("Ok", menu, {0, 0}, {50, 50}).AddComponent<engine::Button>().AddListener([this] {
            ++menuClicks;
        });
        Add("Picture", menu, {100, 100}, {50, 50});
    }
    void TearDown() override { engine::Screen::width = 1280, engine::Screen::height = 720; }

    GameObject& Add(const std::string& name, GameObject& parent, engine::Vector2 centre,
                    engine::Vector2 size) {
        GameObject& go = w.Create(name, &parent.transform());
        auto& rt = go.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        go.AddComponent<engine::Image>();
        return go;
    }
    // Frames as a front end runs them with the dismisser playing: its input, then the frame.
    void Play(app::FreezeDismisser& player, int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame();
            w.Frames(1);
        }
    }
};

}  // namespace

TEST_F(Dismisser, TapsAControlOnlyWhenAPlayerCouldAndOncePerShowing) {
    app::FreezeDismisser player(w.world, {"HUD/Card", "HUD/Nowhere"});
    card->SetActive(false);
    Play(player, 10);
    EXPECT_EQ(cardClicks, 0) << "a hidden card";

    card->SetActive(true);
    cover->SetActive(true);
    Play(player, 10);
    EXPECT_EQ(cardClicks, 0) << "a card under another widget";

    cover->SetActive(false);
    card->transform().SetLocalScale({0, 0, 0});
    Play(player, 10);
    EXPECT_EQ(cardClicks, 0) << "a card still growing from nothing";
    EXPECT_EQ(player.presses(), 0) << "no tap at all until then";

    card->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    Play(player, 2);
    EXPECT_EQ(cardClicks, 1) << "pressed on one frame, released on the next: the button clicks";
    EXPECT_FALSE(w.world.input().pointerHeld);

    card->transform().SetLocalScale({1, 1, 1});
    Play(player, 30);
    EXPECT_EQ(cardClicks, 1) << "a card left up after its tap is not tapped again";

    card->SetActive(false);
    Play(player, 1);
    card->SetActive(true);
    w.world.input().pointer = {900, 50};  // a finger held down elsewhere, as a bot steering
    w.world.input().pointerHeld = true;
    w.Frames(1);
    EXPECT_TRUE(player.BeforeFrame()) << "it lifts the finger first";
    EXPECT_FALSE(w.world.input().pointerHeld);
    w.Frames(1);
    Play(player, 2);
    EXPECT_EQ(cardClicks, 2) << "shown again: tapped again";
    EXPECT_EQ(player.presses(), 2);
    EXPECT_FALSE(player.BeforeFrame()) << "nothing to tap: the pointer is free";
}

TEST_F(Dismisser, AStarNamesEveryButtonAmongAHoldersChildren) {
    app::FreezeDismisser player(w.world, {"HUD/Menu/*"});
    card->SetActive(false);
    Play(player, 10);
    EXPECT_EQ(menuClicks, 1);
    EXPECT_EQ(player.presses(), 1) << "the plain image is no control";
}

// The game scene from a fresh store: the flower card at once, the ad breaks at 61 s and 122 s.
TEST(DismisserOnTheIsland, GameTimePassesThroughTheHintCardAndEveryAdBreak) {
    TestWorld w;
    sdk::SdkRuntime::BeforeFirstScene();
    engine::SceneLoader(w.world, HIVE_CONTENT_DIR).LoadScene("game");
    sdk::SdkRuntime::AfterFirstScene();
    app::FreezeDismisser player(w.world);
    constexpr float kSeconds = 130;
    int frames = 0, frozen = 0;
    while (engine::Time::time < kSeconds && frames < 2 * kSeconds / TestWorld::kFrame) {
        player.BeforeFrame();
        w.Frames(1);
        ++frames;
        frozen += engine::Time::deltaTime == 0.0f;
    }
    EXPECT_GE(engine::Time::time, kSeconds);
    EXPECT_LE(frozen, 10) << "each freeze lasts the frames of one tap";
    EXPECT_EQ(player.presses(), 3);
    EXPECT_FALSE(w.world.FindPath("HUD/Tutorial")->activeInHierarchy());
    EXPECT_FALSE(w.world.FindPath("HUD/AdBreak")->activeInHierarchy());
    int interstitials = 0;
    for (auto& [level, line] : w.services.log->Lines())
        interstitials += line.find("[TIDEWELL][INFO] Show Interstitial") != std::string::npos;
    EXPECT_EQ(interstitials, 2) << "each break closed with Continue asks for an interstitial";
}
