// Render-data components: animator parameters, particle timing, material slots, audio sources.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

// Checks that render and audio components keep the right state as time passes, objects are shown
// and hidden, and scenes are loaded. Each test builds its own TestWorld, adds components to
// objects in it, moves time on where needed with Frames or Advance, and reads the state back.
// Sound is observed through the played list of the world's audio service. The last test goes in by
// another route and sets the component fields from scene text.
TEST(RenderAnimator, TriggersFireOnceAndBoolsHoldUntilChanged) {
    TestWorld w;
    auto& anim = w.Create("Model").AddComponent<Animator>();
    EXPECT_FALSE(anim.GetBool("Fly"));
    anim.SetBool("Fly", true);
    anim.SetBool("Hit", false);
    EXPECT_TRUE(anim.GetBool("Fly"));
    EXPECT_FALSE(anim.GetBool("Hit"));
    anim.SetTrigger("Wave");
    anim.SetTrigger("Wave");  // a second set before it is read is still one trigger
    w.Frames(3);
    // Looking does not use the trigger up: it is still there after this call, so the first
    // ConsumeTrigger succeeds and the second finds nothing.
    EXPECT_TRUE(anim.IsTriggerSet("Wave"));
    EXPECT_TRUE(anim.ConsumeTrigger("Wave"));
    EXPECT_FALSE(anim.ConsumeTrigger("Wave"));
    anim.SetTrigger("Wave");
    anim.ResetTrigger("Wave");
    EXPECT_FALSE(anim.ConsumeTrigger("Wave"));
    EXPECT_TRUE(anim.GetBool("Fly"));
}

TEST(RenderParticles, ABurstStopsAfterItsDurationOfGameTimeUnlessLooping) {
    TestWorld w;
    auto& fx = w.Create("Fx").AddComponent<ParticleSystem>();
    fx.duration = 0.5f;
    EXPECT_FALSE(fx.isPlaying());
    fx.Play();
    w.Advance(0.45f);
    EXPECT_TRUE(fx.isPlaying());
    Time::timeScale = 0;  // paused game: the effect waits
    // At scale 0 this second adds no game time. Play time stays at 0.45 s, so the 0.1 s that
    // follows brings it to 0.55 s, past the 0.5 s duration.
    w.Advance(1);
    EXPECT_TRUE(fx.isPlaying());
    Time::timeScale = 1;
    w.Advance(0.1f);
    EXPECT_FALSE(fx.isPlaying());

    fx.loop = true;
    fx.Play();
    // 2.1 s is four full rounds of 0.5 s and about 0.1 s of a fifth, so elapsed() must wrap at
    // each round to stay below duration.
    w.Advance(2.1f);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_LT(fx.elapsed(), fx.duration);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    // Counts calls to Play, not rounds: the loop went round four times but adds one.
    EXPECT_EQ(fx.plays(), 2);
}

TEST(RenderParticles, PlayOnAwakePlaysEachTimeTheObjectIsShownAndHidingStops) {
    TestWorld w;
    GameObject& go = w.Create("Fx");
    // Hidden before the component is added, so playOnAwake and loop are in place by the time the
    // object is first shown.
    go.SetActive(false);
    auto& fx = go.AddComponent<ParticleSystem>();
    fx.playOnAwake = true;
    fx.loop = true;
    EXPECT_FALSE(fx.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(fx.isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(fx.isPlaying());
    go.SetActive(true);
    EXPECT_EQ(fx.plays(), 2);
}

TEST(RenderMeshRenderer, SceneColoursAndMaterialSlotsStayInStep) {
    TestWorld w;
    GameObject& piece = w.Create("Piece");
    auto& mr = piece.AddComponent<MeshRenderer>();
    mr.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    ASSERT_EQ(mr.materials().size(), 3u);
    EXPECT_EQ(mr.materials()[2].GetColor("_BaseColor"), (Color{0, 0, 1, 1}));

    mr.materials()[1].SetColor("_BaseColor", {1, 1, 0, 1});  // the game recolours a slot
    mr.materials()[1].SetColor("_EmissionColor", {0, 0, 0, 1});
    // The copy is made after the slot was recoloured through its material, so colors must have
    // picked that change up for the copy to be yellow and not the green given first.
    GameObject& copy = w.world.Instantiate(piece);
    auto& copied = *copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(copied.colors[1], (Color{1, 1, 0, 1})) << "copies carry the recoloured slot";
    EXPECT_EQ(copied.materials()[1].GetColor("_BaseColor"), (Color{1, 1, 0, 1}));

    mr.colors[0] = {0, 0, 0, 1};  // and a change to the reflected list reaches the slot
    EXPECT_EQ(mr.materials()[0].GetColor("_BaseColor"), (Color{0, 0, 0, 1}));
    // Bringing slot 0 up to date must not rebuild slot 1, whose emission colour has no entry in
    // colors to be restored from.
    EXPECT_EQ(mr.materials()[1].GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(mr.materials()[1].GetColor("_Missing"), Color{});

    auto& bare = w.Create("Bare").AddComponent<MeshRenderer>();
    // With no colours given, material() still has to supply a slot, and writing to it gives colors
    // its one entry.
    bare.material().SetColor("_BaseColor", {0.5f, 0.5f, 0.5f, 1});
    ASSERT_EQ(bare.materials().size(), 1u);
    EXPECT_EQ(bare.colors, (std::vector<Color>{{0.5f, 0.5f, 0.5f, 1}}));
}

TEST(RenderAudioSource, PlaysItsClipThroughTheAudioServiceUnlessMuted) {
    TestWorld w;
    auto& played = w.services.audio->played;
    GameObject& go = w.Create("Sound");
    go.SetActive(false);
    auto& src = go.AddComponent<AudioSource>();
    src.clip = "coin.wav";
    src.volume = 0.5f;
    src.Play();
    // The scale given here multiplies the source's volume: 0.5 * 0.5 = 0.25. The source's own clip
    // stays coin.wav.
    src.PlayOneShot("hit.wav", 0.5f);
    src.mute = true;
    src.Play();
    src.mute = false;
    src.playOnAwake = true;
    // Becoming active with playOnAwake set plays the clip, which makes the third entry; the muted
    // Play and the one with an empty clip add none.
    go.SetActive(true);
    src.clip.clear();
    src.Play();  // nothing to play
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "coin.wav");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_EQ(played[1].clip, "hit.wav");
    EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
    EXPECT_EQ(played[2].clip, "coin.wav");
}

TEST(RenderComponents, ScenesSetEveryRenderFieldByName) {
    TestWorld w;
    SceneLoader loader(w.world, HIVE_CONTENT_DIR);
    loader.LoadText(R"({"objects": [{"name": "Cam", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50,
                                      "backgroundColor": "#102030"}},
        {"type": "Animator", "fields": {"controller": "bee", "speed": 2}},
        {"type": "ParticleSystem", "fields": {"color": "#FF0000", "burst": 30, "duration": 2, "loop": true,
                                              "playOnAwake": true, "size": 0.3, "speed": 4}},
        {"type": "MeshRenderer", "fields": {"mesh": "hive", "colors": ["#FF0000", "#00FF00"]}},
        {"type": "AudioSource", "fields": {"clip": "pop.wav", "volume": 0.4, "mute": true, "playOnAwake": true}}]}]})",
                    "render.json");
    GameObject& go = *w.world.Find("Cam");
    auto& cam = *go.GetComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 50);
    EXPECT_NEAR(cam.backgroundColor.b, 0x30 / 255.0f, 1e-4);
    auto& anim = *go.GetComponent<Animator>();
    EXPECT_EQ(anim.controller, "bee");
    EXPECT_FLOAT_EQ(anim.speed, 2);
    auto& fx = *go.GetComponent<ParticleSystem>();
    EXPECT_EQ(fx.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(fx.burst, 30);
    EXPECT_FLOAT_EQ(fx.duration, 2);
    EXPECT_TRUE(fx.loop);
    EXPECT_TRUE(fx.isPlaying()) << "played on awake once the scene was built";
    EXPECT_FLOAT_EQ(fx.size, 0.3f);
    EXPECT_FLOAT_EQ(fx.speed, 4);
    auto& mr = *go.GetComponent<MeshRenderer>();
    EXPECT_EQ(mr.mesh, "hive");
    ASSERT_EQ(mr.materials().size(), 2u);
    EXPECT_EQ(mr.materials()[1].GetColor("_BaseColor"), (Color{0, 1, 0, 1}));
    auto& src = *go.GetComponent<AudioSource>();
    EXPECT_EQ(src.clip, "pop.wav");
    EXPECT_FLOAT_EQ(src.volume, 0.4f);
    EXPECT_TRUE(src.mute);
    EXPECT_TRUE(src.playOnAwake);
    // playOnAwake is on as well, so an empty list shows that mute was set before the source woke.
    EXPECT_TRUE(w.services.audio->played.empty()) << "muted";
}
