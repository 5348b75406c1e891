// Desktop input: window-to-runtime pointer mapping, keys as the virtual joystick, SDL event
// translation and the pause/focus notices of window events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/desktop/AppLifecycle.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/PointerMapping.h"
#include "platform/desktop/VirtualJoystick.h"
#include "support/TestWorld.h"

using engine::Key;
using engine::Vector2;
using platform::AppLifecycle;
using platform::PointerMapping;
using platform::VirtualJoystick;

namespace {

engine::InputFrame Keys(std::initializer_list<Key> held) {
    engine::InputFrame f;
    for (Key k : held) f.keys[static_cast<size_t>(k)] = true;
    return f;
}

// SDL-like events: a left-button press or release, or a key, at window position (x, y).
SDL_Event Mouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Finger(bool down, float nx, float ny) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = 3;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}
SDL_Event KeyEvent(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

}  // namespace

TEST(PointerMapping, FlipsTopLeftWindowCoordinatesToBottomLeftPixels) {
    struct Case {
        float x, y;
        int ww, wh, dw, dh;
        Vector2 expected;
    } cases[] = {
        {0, 0, 1280, 720, 1280, 720, {0, 719}},        // top-left pixel
        {1279, 719, 1280, 720, 1280, 720, {1279, 0}},  // bottom-right pixel
        {640, 360, 1280, 720, 1280, 720, {640, 359}},
        {320, 180, 640, 360, 1280, 720, {640, 359}},  // high-DPI: window units are 2 pixels
        {-5, 900, 1280, 720, 1280, 720, {0, 0}},      // outside the window: clamped to the edge
    };
    for (const Case& c : cases) {
        Vector2 p = PointerMapping::FromWindow(c.x, c.y, c.ww, c.wh, c.dw, c.dh);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
    Vector2 touch = PointerMapping::FromTouch(0.25f, 0.0f, 800, 600);
    EXPECT_FLOAT_EQ(touch.x, 200);
    EXPECT_FLOAT_EQ(touch.y, 599);
}

TEST(VirtualJoystick, DirectionKeysGiveUnitDirectionsWithYUp) {
    const float d = 0.70710678f;
    struct Case {
        std::initializer_list<Key> keys;
        Vector2 expected;
    } cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::Up}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::Down}, {0, -1}},
        {{Key::D}, {1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::A}, {-1, 0}},
        {{Key::Left}, {-1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::S, Key::Left}, {-d, -d}},
        {{Key::W, Key::S}, {0, 0}},
        {{Key::W, Key::Up}, {0, 1}},
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 v = VirtualJoystick::KeyDirection(Keys(c.keys));
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

TEST(VirtualJoystick, AHeldKeyPressesAtTheAnchorThenDragsTowardsItsDirection) {
    VirtualJoystick j;
    VirtualJoystick::Pointer mouse{false, {5, 5}};
    const int w = 1280, h = 720;
    Vector2 anchor{0.5f * w, 0.3f * h};
    float reach = 0.2f * h;

    auto first = j.Step(mouse, {1, 0}, true, w, h);
    EXPECT_TRUE(first.held);
    EXPECT_EQ(first.position, anchor);  // the joystick takes its origin here
    auto second = j.Step(mouse, {1, 0}, true, w, h);
    EXPECT_TRUE(second.held);
    EXPECT_NEAR(second.position.x, anchor.x + reach, 1e-3f);
    EXPECT_NEAR(second.position.y, anchor.y, 1e-3f);
    auto turned = j.Step(mouse, {0, -1}, true, w, h);  // another key: same press, new direction
    EXPECT_NEAR(turned.position.y, anchor.y - reach, 1e-3f);
    EXPECT_FALSE(j.Step(mouse, {0, 0}, false, w, h).held);

    // Through the runtime's input: one press edge, then the drag, then one release edge.
    testing_support::TestWorld world;
    VirtualJoystick k;
    std::vector<VirtualJoystick::Pointer> frames = {k.Step(mouse, {0, 1}, true, w, h),
                                                    k.Step(mouse, {0, 1}, true, w, h),
                                                    k.Step(mouse, {0, 0}, false, w, h)};
    std::vector<std::tuple<bool, bool, bool>> edges;
    for (auto& p : frames) {
        engine::InputFrame f;
        f.pointerHeld = p.held;
        f.pointer = p.position;
        engine::Input::Apply(f);
        edges.emplace_back(engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0),
                           engine::Input::GetMouseButtonUp(0));
    }
    EXPECT_EQ(edges[0], std::make_tuple(true, true, false));
    EXPECT_EQ(edges[1], std::make_tuple(false, true, false));
    EXPECT_EQ(edges[2], std::make_tuple(false, false, true));
}

TEST(VirtualJoystick, TheMouseWinsAndSwitchingSourcesPassesThroughAReleasedFrame) {
    VirtualJoystick j;
    const int w = 800, h = 600;
    VirtualJoystick::Pointer up{false, {10, 10}}, down{true, {100, 200}};
    EXPECT_TRUE(j.Step(up, {0, 1}, true, w, h).held);  // keys press
    auto released = j.Step(down, {0, 1}, true, w, h);  // mouse goes down while a key is held
    EXPECT_FALSE(released.held);
    auto mouse = j.Step(down, {0, 1}, true, w, h);
    EXPECT_TRUE(mouse.held);
    EXPECT_EQ(mouse.position, down.position);
    EXPECT_FALSE(j.Step(up, {0, 1}, true, w, h).held);  // mouse up with the key still held
    auto again = j.Step(up, {0, 1}, true, w, h);
    EXPECT_TRUE(again.held);
    EXPECT_EQ(again.position, Vector2(0.5f * w, 0.3f * h));  // a fresh press at the anchor
}

TEST(AppLifecycle, WindowEventsBecomeFocusAndPauseNoticesInPhoneOrder) {
    using E = AppLifecycle::Event;
    using N = AppLifecycle::Notice;
    using K = N::Kind;
    AppLifecycle a;
    EXPECT_EQ(a.On(E::Minimised), (std::vector<N>{{K::Focus, false}, {K::Pause, true}}));
    EXPECT_EQ(a.On(E::Minimised), std::vector<N>{});  // repeated: nothing new
    EXPECT_EQ(a.On(E::Restored), (std::vector<N>{{K::Pause, false}}));
    EXPECT_EQ(a.On(E::FocusGained), (std::vector<N>{{K::Focus, true}}));
    EXPECT_EQ(a.On(E::FocusLost), (std::vector<N>{{K::Focus, false}}));
    EXPECT_EQ(a.On(E::FocusGained), (std::vector<N>{{K::Focus, true}}));
    // A window manager that gives focus back without "restored" still unpauses first.
    a.On(E::Minimised);
    EXPECT_EQ(a.On(E::FocusGained), (std::vector<N>{{K::Pause, false}, {K::Focus, true}}));
}

TEST(AppLifecycle, AFullScreenAdPausesTheAppAsLosingFocusDoesUntilNothingElseHoldsItAway) {
    using E = AppLifecycle::Event;
    using N = AppLifecycle::Notice;
    using K = N::Kind;
    struct Step {
        E event;
        std::vector<N> notices;
        bool covered, minimised;
    };
    // Each list runs on a fresh lifecycle, one event after the other.
    const std::vector<std::vector<Step>> runs = {
        // Covered and uncovered in the window: as going away and coming back.
        {{E::Covered, {{K::Focus, false}, {K::Pause, true}}, true, false},
         {E::Uncovered, {{K::Pause, false}, {K::Focus, true}}, false, false}},
        // Minimised beneath the ad, restored while it still shows: still paused; the ad
        // closing then unpauses, and focus follows the window's.
        {{E::Covered, {{K::Focus, false}, {K::Pause, true}}, true, false},
         {E::Minimised, {}, true, true},
         {E::Restored, {}, true, false},
         {E::Uncovered, {{K::Pause, false}}, false, false},
         {E::FocusGained, {{K::Focus, true}}, false, false}},
        // The ad closes while the window is minimised: the app stays paused until restored.
        {{E::Minimised, {{K::Focus, false}, {K::Pause, true}}, false, true},
         {E::Covered, {}, true, true},
         {E::Uncovered, {}, false, true},
         {E::FocusGained, {{K::Pause, false}, {K::Focus, true}}, false, false}},
        // The window loses focus beneath the ad and gets it back before the ad closes.
        {{E::Covered, {{K::Focus, false}, {K::Pause, true}}, true, false},
         {E::FocusLost, {}, true, false},
         {E::FocusGained, {}, true, false},
         {E::Uncovered, {{K::Pause, false}, {K::Focus, true}}, false, false}},
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        AppLifecycle a;
        for (size_t i = 0; i < runs[r].size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(r) + ", event " + std::to_string(i));
            const Step& s = runs[r][i];
            EXPECT_EQ(a.On(s.event), s.notices);
            EXPECT_EQ(a.covered(), s.covered);
            EXPECT_EQ(a.minimised(), s.minimised);
        }
    }
}

TEST(DesktopInput, TranslatesSdlEventsIntoTheRuntimeFrame) {
    platform::DesktopInput input;
    const int w = 1280, h = 720;
    auto feed = [&](SDL_Event e) { input.Handle(e, w, h, w, h); };
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    feed(press);
    engine::InputFrame f = input.Frame(w, h);
    EXPECT_TRUE(f.pointerHeld);
    EXPECT_EQ(f.pointer, Vector2(10, 699));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 0;
    feed(motion);
    EXPECT_EQ(input.Frame(w, h).pointer, Vector2(30, 719));

    SDL_Event copy = press;  // SDL's mouse copy of a touch is ignored
    copy.type = SDL_MOUSEBUTTONUP;
    copy.button.which = SDL_TOUCH_MOUSEID;
    feed(copy);
    EXPECT_TRUE(input.Frame(w, h).pointerHeld);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    feed(release);
    EXPECT_FALSE(input.Frame(w, h).pointerHeld);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    feed(key);
    key.key.keysym.scancode = SDL_SCANCODE_A;
    feed(key);
    f = input.Frame(w, h);
    EXPECT_TRUE(f.keys[static_cast<size_t>(Key::A)]);
    EXPECT_TRUE(f.pointerHeld);  // the virtual joystick's press
    EXPECT_TRUE(input.TakeRequests().toggleFullscreen);
    EXPECT_FALSE(input.TakeRequests().toggleFullscreen);  // requests are one-shot

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed(focus);
    EXPECT_FALSE(input.Frame(w, h).keys[static_cast<size_t>(Key::A)]);  // keys let go while away
    auto requests = input.TakeRequests();
    ASSERT_EQ(requests.lifecycle.size(), 1u);
    EXPECT_EQ(requests.lifecycle[0], (AppLifecycle::Notice{AppLifecycle::Notice::Kind::Focus, false}));
}

// A window 800 x 600 with one button (x 100..300, y 100..200 from the bottom) fed through the
// desktop input: each frame is the events that came in since the last one.
struct QuickClicks : ::testing::Test {
    static constexpr int kW = 800, kH = 600;
    testing_support::TestWorld w;
    platform::DesktopInput input;
    int clicks = 0;

    void SetUp() override {
        engine::Screen::width = kW, engine::Screen::height = kH;
        engine::GameObject& canvas = w.Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& button = w.Create("Button", &canvas.transform());
        auto& rt = button.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({100, 100});
        rt.SetSizeDelta({200, 100});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
    }
    void TearDown() override { engine::Screen::width = 1280, engine::Screen::height = 720; }

    // One frame: feed the events, then step; returns what the game saw (down, held, up).
    std::tuple<bool, bool, bool> Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.Handle(e, kW, kH, kW, kH);
        w.world.input() = input.Frame(kW, kH);
        w.Frames(1);
        return {engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0),
                engine::Input::GetMouseButtonUp(0)};
    }
};

TEST_F(QuickClicks, APressAndReleaseInsideOneFrameAreAClick) {
    using Edges = std::tuple<bool, bool, bool>;
    // Window y grows down: y 450 is 149 pixels up from the bottom, inside the button.
    EXPECT_EQ(Frame({Mouse(true, 200, 450), Mouse(false, 200, 450)}), Edges(true, true, false));
    EXPECT_EQ(Frame({}), Edges(false, false, true));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Frame({}), Edges(false, false, false));

    // Two clicks in one frame: each press and release gets its own frame, in order.
    Frame({Mouse(true, 200, 450), Mouse(false, 200, 450), Mouse(true, 150, 420), Mouse(false, 150, 420)});
    Frame({});
    Frame({});
    EXPECT_EQ(Frame({}), Edges(false, false, true));
    EXPECT_EQ(clicks, 3);

    // A press on the button released outside it in the same frame is no click: the press is
    // reported where it happened and the release where that happened.
    Frame({Mouse(true, 200, 450), Mouse(false, 700, 50)});
    Frame({});
    EXPECT_EQ(clicks, 3);

    // A tap of a touch screen shorter than a frame.
    Frame({Finger(true, 0.25f, 0.75f), Finger(false, 0.25f, 0.75f)});
    Frame({});
    EXPECT_EQ(clicks, 4);
}

TEST_F(QuickClicks, AQuickClickWhileADirectionKeyIsHeldStillArrives) {
    Frame({KeyEvent(true, SDL_SCANCODE_W)});  // the virtual joystick presses
    Frame({});
    // The joystick lets its press go for one frame before the mouse takes over; the click
    // waits for it rather than being lost.
    Frame({Mouse(true, 200, 450), Mouse(false, 200, 450)});
    Frame({});
    Frame({});
    EXPECT_EQ(clicks, 1);
    Frame({KeyEvent(false, SDL_SCANCODE_W)});
}

// Keys fed through the desktop input as the game sees them: each frame is the events that came in
// since the last one; counts the frames that report Esc pressed and released.
struct QuickKeys : ::testing::Test {
    testing_support::TestWorld w;
    platform::DesktopInput input;
    int presses = 0, releases = 0;

    void Frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.Handle(e, 800, 600, 800, 600);
        w.world.input() = input.Frame(800, 600);
        w.Frames(1);
        presses += engine::Input::GetKeyDown(Key::Escape);
        releases += engine::Input::GetKeyUp(Key::Escape);
    }
    static SDL_Event Esc(bool down, bool repeat = false) {
        SDL_Event e = KeyEvent(down, SDL_SCANCODE_ESCAPE);
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(QuickKeys, EveryPressAndReleaseCountsHoweverShort) {
    // Twelve taps, each pressed and released between two frames.
    for (int i = 0; i < 12; ++i) {
        Frame({Esc(true), Esc(false)});
        Frame({});
    }
    EXPECT_EQ(presses, 12);
    EXPECT_EQ(releases, 12);

    // Two taps and a held press in one frame: each change gets a frame of its own, in order.
    Frame({Esc(true), Esc(false), Esc(true), Esc(false), Esc(true)});
    for (int i = 0; i < 5; ++i) Frame({});
    EXPECT_EQ(presses, 15);
    EXPECT_EQ(releases, 14);
    EXPECT_TRUE(engine::Input::GetKey(Key::Escape));
    // The key's own repeats while held are no new press.
    Frame({Esc(true, true), Esc(true, true)});
    Frame({Esc(false)});
    Frame({});
    EXPECT_EQ(presses, 15);
    EXPECT_EQ(releases, 15);

    // The front end's toggles count every press too: two taps of F1 in one frame open and close
    // the inspector, three leave it open.
    for (int taps : {1, 2, 3}) {
        for (int i = 0; i < taps; ++i) {
            input.Handle(KeyEvent(true, SDL_SCANCODE_F1), 800, 600, 800, 600);
            input.Handle(KeyEvent(false, SDL_SCANCODE_F1), 800, 600, 800, 600);
        }
        EXPECT_EQ(input.TakeRequests().toggleInspector, taps % 2 == 1) << taps << " taps";
    }
}

TEST_F(QuickKeys, LosingFocusReleasesAHeldKeyAfterItsPressIsReported) {
    // Pressed and the window left in the same frame: the press still counts, then the release.
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Frame({Esc(true), away});
    EXPECT_EQ(presses, 1);
    Frame({});
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(engine::Input::GetKey(Key::Escape));

    // While the inspector has the keyboard a press is its own; the release reaches nothing.
    input.SetKeyboardCaptured(true);
    Frame({Esc(true), Esc(false)});
    Frame({});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}
