// The showcase island, built from the runtime's components.
#include "bench/showcase/Showcase.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "bench/showcase/ShowcaseCounter.h"
#include "bench/showcase/ShowcaseFlight.h"
#include "bench/showcase/ShowcasePlayer.h"
#include "bench/showcase/ShowcasePulse.h"
#include "engine/ComponentTypes.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/behaviours/Spin.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace showcase {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

GameObject& Model(engine::World& w, const std::string& name, const std::string& mesh, Vector3 position,
                  Vector3 scale = {1, 1, 1}, float yaw = 0, Transform* parent = nullptr) {
    GameObject& go = w.CreateObject(name, parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(scale);
    go.transform().SetLocalEulerAngles({0, yaw, 0});
    go.AddComponent<engine::MeshRenderer>().mesh = mesh;
    return go;
}

void Colors(GameObject& go, std::vector<Color> colors) {
    go.GetComponent<engine::MeshRenderer>()->colors = colors;
}

engine::RectTransform& Rect(GameObject& go, Vector2 anchor, Vector2 position, Vector2 size,
                            Vector2 pivot = {0.5f, 0.5f}) {
    auto& r = go.AddComponent<engine::RectTransform>();
    r.SetAnchorMin(anchor);
    r.SetAnchorMax(anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    r.SetPivot(pivot);
    return r;
}

engine::Image& Picture(engine::World& w, Transform& parent, const std::string& name,
                       const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color = {}) {
    GameObject& go = w.CreateObject(name, &parent);
    Rect(go, anchor, position, size);
    auto& image = go.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

engine::Text& Label(engine::World& w, Transform& parent, const std::string& name, const std::string& text,
                    Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    GameObject& go = w.CreateObject(name, &parent);
    Rect(go, anchor, position, size);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.outline = true;
    t.outlineColor = {0.1f, 0.08f, 0.12f, 0.85f};
    t.outlineWidth = 2.5f;
    return t;
}

GameObject& Bee(engine::World& w, const std::string& name, const std::string& mesh, Vector3 center,
                Vector2 radius, float speed, float start, float scale) {
    GameObject& go = Model(w, name, mesh, center, {scale, scale, scale});
    go.AddComponent<engine::Animator>();
    auto& flight = go.AddComponent<ShowcaseFlight>();
    flight.center = center;
    flight.radius = radius;
    flight.degreesPerSecond = speed;
    flight.startDegrees = start;
    return go;
}

void World3D(engine::World& w) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> jitter(-0.35f, 0.35f), turn(0, 360), unit(0, 1);

    GameObject& camera = w.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetLocalPosition({0, 14, -11});
    camera.transform().SetLocalEulerAngles({46, 0, 0});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 55;
    cam.backgroundColor = {0.62f, 0.82f, 0.96f, 1};

    Model(w, "Water", "water", {0, -0.45f, 0}, {900, 1, 900});
    Model(w, "Island", "island", {0, 0, 0}, {50, 5, 50});
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * 40.0f + 10, r = 28.5f + 2.5f * unit(random);
        float s = 1.6f + unit(random);
        Model(w, "Lotus" + std::to_string(i), "leaf",
              {r * std::sin(a * engine::Deg2Rad), -0.43f, r * std::cos(a * engine::Deg2Rad)}, {s, 1, s},
              turn(random));
    }

    // Three hives at the back, each with its honey pile in front.
    for (int h = 0; h < 3; ++h) {
        float x = static_cast<float>(h - 1) * 8.5f;
        GameObject& hive = Model(w, "Hive" + std::to_string(h), "hive", {x, 0, 11}, {2.2f, 2.2f, 2.2f}, 180);
        if (h == 0) {
            hive.AddComponent<ShowcasePulse>().interval = 1.5f;
            GameObject& sparkle = w.CreateObject("Sparkle", &hive.transform());
            sparkle.transform().SetLocalPosition({0, 1.4f, 0});
            auto& p = sparkle.AddComponent<engine::ParticleSystem>();
            p.color = {1, 0.8f, 0.2f, 1};
            p.burst = 16;
            p.duration = 1.2f;
            p.size = 0.12f;
            p.speed = 4;
        }
        Model(w, "Stand" + std::to_string(h), "plot", {x, 0, 7.2f}, {3, 1, 2.2f});
        int n = 0;
        for (int layer = 0; layer < 3 - (h == 2 ? 1 : 0); ++layer)
            for (int i = 0; i < 4 - layer; ++i)
                for (int j = 0; j < 2; ++j)
                    Model(w, "Jar" + std::to_string(h) + "_" + std::to_string(n++), "honeyjar",
                          {x - 1.05f + 0.7f * static_cast<float>(i) + 0.35f * static_cast<float>(layer),
                           0.12f + 0.52f * static_cast<float>(layer), 6.9f + 0.62f * static_cast<float>(j)},
                          {1.1f, 1.1f, 1.1f}, turn(random));
    }

    // Flower patches of 5 x 5, each its own colour.
    struct Patch {
        Vector3 at;
        Color petals;
    };
    const Patch patches[] = {{{-11, 0, 1}, {0.98f, 0.45f, 0.68f, 1}},
                             {{11, 0, 1}, {0.62f, 0.48f, 0.95f, 1}},
                             {{-6, 0, -7}, {1.0f, 0.95f, 0.9f, 1}},
                             {{6, 0, -7}, {1.0f, 0.55f, 0.25f, 1}}};
    int flower = 0;
    for (const Patch& p : patches)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                float s = 1.3f + 0.3f * unit(random);
                GameObject& f = Model(w, "Flower" + std::to_string(flower++), "flower",
                                      p.at + Vector3(static_cast<float>(i - 2) * 1.1f + jitter(random), 0,
                                                     static_cast<float>(j - 2) * 1.1f + jitter(random)),
                                      {s, s, s}, turn(random));
                Colors(f, {p.petals});
            }

    // Trees round the rim, a log pile, the bear trader.
    const float treeAngles[] = {-100, -75, -50, 55, 80, 105, 130, 160, -160, -130};
    for (size_t i = 0; i < std::size(treeAngles); ++i) {
        float a = treeAngles[i] * engine::Deg2Rad, r = 19.5f + 2 * unit(random),
              s = 1.7f + 0.6f * unit(random);
        Model(w, "Tree" + std::to_string(i), "tree", {r * std::sin(a), 0, r * std::cos(a)}, {s, s, s},
              turn(random));
    }
    for (int i = 0; i < 6; ++i) {
        int row = i < 3 ? 0 : i < 5 ? 1 : 2;
        float x = 13.5f + 0.38f * static_cast<float>(i - (row == 0 ? 1 : row == 1 ? 3.5f : 5)) * 2;
        Model(w, "Log" + std::to_string(i), "log", {x + 0.5f, 0.32f * static_cast<float>(row), 10.5f},
              {1.5f, 1.5f, 1.5f}, 90);
    }
    Model(w, "Bear", "bear", {13.8f, 0, 6.2f}, {1.8f, 1.8f, 1.8f}, -135);

    // Purchase plots with price labels lying on them.
    struct Plot {
        Vector3 at;
        int price;
        float paid;
    };
    const Plot plots[] = {{{-4.5f, 0, -1.5f}, 25, 0.6f}, {{4.5f, 0, -1.5f}, 120, 0.15f}};
    for (int i = 0; i < 2; ++i) {
        GameObject& plot = Model(w, "Plot" + std::to_string(i), "plot", plots[i].at, {3.2f, 1, 3.2f});
        GameObject& canvasObject = w.CreateObject("Price", &plot.transform());
        canvasObject.transform().SetLocalPosition({0, 0.13f, 0});
        canvasObject.transform().SetLocalScale(
            {0.028f / 3.2f, 0.028f / 3.2f, 0.028f});  // undo the plot's scale
        canvasObject.transform().SetLocalEulerAngles({90, 0, 0});
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
        Rect(canvasObject, {0.5f, 0.5f}, {0, 0}, {100, 100});
        Transform& c = canvasObject.transform();
        Picture(w, c, "Ring", "ring", {0.5f, 0.5f}, {0, 0}, {96, 96}, {1, 1, 1, 0.35f});
        auto& fill = Picture(w, c, "Fill", "ring", {0.5f, 0.5f}, {0, 0}, {96, 96}, {0.35f, 0.85f, 0.35f, 1});
        fill.fillMethod = engine::Image::FillMethod::Radial360;
        fill.fillOrigin = 2;
        fill.fillAmount = plots[i].paid;
        Picture(w, c, "Coin", "coin", {0.5f, 0.5f}, {0, 16}, {34, 34});
        Label(w, c, "Price", std::to_string(plots[i].price), {0.5f, 0.5f}, {0, -16}, {90, 34}, 26);
    }

    // The gate to the next world.
    for (int i = 0; i < 4; ++i) {
        float x = (i < 2 ? -1.0f : 1.0f) * (3.5f + 3.0f * static_cast<float>(i % 2));
        Model(w, "Wall" + std::to_string(i), "wall", {x, 0, 18.5f}, {3, 1.6f, 1.2f});
    }

    // The player's bee, worker bees and two wasps; one wasp is stunned on and off.
    GameObject& player = Model(w, "Player", "bee", {0, 1.6f, 1.5f}, {1.3f, 1.3f, 1.3f});
    player.AddComponent<engine::Animator>();
    player.AddComponent<ShowcasePlayer>().cameraRig = &w.Find("Main Camera")->transform();
    for (int i = 0; i < 6; ++i) {
        Vector3 c = i % 2 ? Vector3(6, 2.2f, 4) : Vector3(-6, 2.2f, 4);
        Bee(w, "Worker" + std::to_string(i), "bee", c, {4.5f + static_cast<float>(i % 3), 5.5f},
            i % 2 ? -38.f : 32.f, static_cast<float>(i) * 70, 0.8f);
    }
    GameObject& wasp = Bee(w, "Wasp0", "wasp", {9, 2.6f, 12}, {2.5f, 1.5f}, 70, 0, 1.1f);
    auto& pulse = wasp.AddComponent<ShowcasePulse>();
    pulse.interval = 1.1f;
    pulse.hit = true;
    GameObject& stunned = Model(w, "Wasp1", "wasp", {13, 1.2f, 8}, {1.1f, 1.1f, 1.1f}, -90);
    stunned.AddComponent<engine::Animator>().SetBool("Fly", true);
    auto& stun = stunned.AddComponent<ShowcasePulse>();
    stun.interval = 2.5f;
    stun.stun = true;
    for (int i = 0; i < 3; ++i) {
        GameObject& coin =
            Model(w, "Coin" + std::to_string(i), "coin", {-8.5f + 0.9f * static_cast<float>(i), 3.0f, 7},
                  {1.2f, 1.2f, 1.2f}, static_cast<float>(i) * 40);
        coin.AddComponent<engine::Spin>().degreesPerSecond = {0, 120, 0};
    }
}

void Interface(engine::World& w) {
    GameObject& canvasObject = w.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution({1280, 720});
    Transform& root = canvasObject.transform();
    const Color panel{0.12f, 0.1f, 0.16f, 0.55f};

    // Resource counters, top left.
    const char* counters[][3] = {{"Coins", "coin", "1250"}, {"Wood", "wood", "12"}, {"Leaves", "leaf", "3"}};
    for (int i = 0; i < 3; ++i) {
        float y = -24 - 62 * static_cast<float>(i);
        float width = i == 0 ? 210.0f : 150.0f;
        GameObject& box = w.CreateObject(counters[i][0], &root);
        Rect(box, {0, 1}, {20 + width / 2, y - 26}, {width, 52});
        auto& bg = box.AddComponent<engine::Image>();
        bg.sprite = "rounded";
        bg.color = panel;
        Picture(w, box.transform(), "Icon", counters[i][1], {0, 0.5f}, {28, 0}, {46, 46});
        auto& text = Label(w, box.transform(), "Amount", counters[i][2], {0, 0.5f}, {(width + 52) / 2, 0},
                           {width - 64, 46}, i == 0 ? 34.0f : 28.0f, engine::TextAnchor::MiddleLeft);
        if (i == 0) {
            auto& count = text.gameObject().AddComponent<ShowcaseCounter>();
            count.start = 1250;
            count.fillPeriod = 0;
        }
    }

    // World progress, top centre.
    GameObject& progress = w.CreateObject("Progress", &root);
    Rect(progress, {0.5f, 1}, {0, -40}, {300, 30});
    progress.AddComponent<engine::Image>().sprite = "bar";
    progress.GetComponent<engine::Image>()->color = panel;
    auto& bar =
        Picture(w, progress.transform(), "Fill", "bar", {0.5f, 0.5f}, {0, 0}, {292, 22}, {1, 0.78f, 0.2f, 1});
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.fillAmount = 0.62f;
    Label(w, progress.transform(), "Title", "World 1", {0.5f, 0.5f}, {0, -34}, {300, 34}, 24);

    // Settings, top right; the ad-break meter below it.
    GameObject& settings = w.CreateObject("Settings", &root);
    Rect(settings, {1, 1}, {-52, -52}, {68, 68});
    auto& settingsBg = settings.AddComponent<engine::Image>();
    settingsBg.sprite = "circle";
    settingsBg.color = panel;
    settings.AddComponent<engine::Button>();
    Picture(w, settings.transform(), "Gear", "gear", {0.5f, 0.5f}, {0, 0}, {44, 44});
    GameObject& meter = w.CreateObject("AdMeter", &root);
    Rect(meter, {1, 1}, {-52, -140}, {72, 72});
    auto& meterBg = meter.AddComponent<engine::Image>();
    meterBg.sprite = "circle";
    meterBg.color = panel;
    auto& meterFill =
        Picture(w, meter.transform(), "Fill", "ring", {0.5f, 0.5f}, {0, 0}, {70, 70}, {1, 0.8f, 0.2f, 1});
    meterFill.fillMethod = engine::Image::FillMethod::Radial360;
    meterFill.fillOrigin = 2;
    meterFill.fillAmount = 0.3f;
    Picture(w, meter.transform(), "Icon", "video", {0.5f, 0.5f}, {0, 0}, {38, 38});
    auto& sweep = meter.AddComponent<ShowcaseCounter>();
    sweep.fillPeriod = 8;

    // The boost button, bottom centre.
    GameObject& boost = w.CreateObject("Boost", &root);
    Rect(boost, {0.5f, 0}, {0, 64}, {240, 84});
    auto& boostBg = boost.AddComponent<engine::Image>();
    boostBg.sprite = "button";
    boostBg.color = {1, 0.62f, 0.15f, 1};
    boost.AddComponent<engine::Button>();
    Picture(w, boost.transform(), "Bolt", "bolt", {0, 0.5f}, {46, 4}, {52, 52});
    Label(w, boost.transform(), "Label", "Speed x2", {0.5f, 0.5f}, {26, 4}, {170, 50}, 32);

    // The floating joystick, shown where a press starts steering.
    GameObject& stick = w.CreateObject("Joystick", &root);
    Rect(stick, {0, 0}, {180, 170}, {170, 170});
    auto& ring = stick.AddComponent<engine::Image>();
    ring.sprite = "ring";
    ring.color = {1, 1, 1, 0.45f};
    ring.raycastTarget = false;
    auto& knob =
        Picture(w, stick.transform(), "Knob", "circle", {0.5f, 0.5f}, {0, 0}, {74, 74}, {1, 1, 1, 0.7f});
    knob.raycastTarget = false;
    stick.SetActive(false);
    if (GameObject* player = w.Find("Player")) {
        auto* steer = player->GetComponent<ShowcasePlayer>();
        steer->ring = &stick;
        steer->knob = &knob.gameObject();
    }
}

}  // namespace

void BuildShowcase(engine::World& world) {
    World3D(world);
    Interface(world);
}

}  // namespace showcase
