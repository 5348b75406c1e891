// The renderer's CPU side: model geometry, culling, animator motion, particles, text layout and
// the sprite atlas. The GPU side is checked by the screenshot test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "engine/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "platform/desktop/render/AnimatorMotion.h"
#include "platform/desktop/render/Font.h"
#include "platform/desktop/render/Frustum.h"
#include "platform/desktop/render/MeshLibrary.h"
#include "platform/desktop/render/ParticleField.h"
#include "platform/desktop/render/SpriteAtlas.h"
#include "platform/desktop/render/TextLayout.h"
#include "support/TestWorld.h"

using platform::MeshLibrary;

namespace {

// Signed volume by the divergence theorem: positive when every closed part faces outwards.
float SignedVolume(const platform::MeshData& m) {
    // Each three vertices form one triangle, and a·(b×c)/6 is the signed volume of the tetrahedron
    // it spans with the origin: (1,0,0), (0,1,0), (0,0,1) gives 1/6, and swapping two corners
    // gives -1/6. The model need not surround the origin, because on a closed surface the surplus
    // volumes cancel. An empty mesh gives 0.
    float v = 0;
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3)
        v += glm::dot(m.vertices[i].position,
                      glm::cross(m.vertices[i + 1].position, m.vertices[i + 2].position)) /
             6;
    return v;
}

// Looks a model up by name and fails the test if it is unknown. A function that returns a value
// cannot use ASSERT, so a failed lookup (-1) is recorded and then raised to index 0, which keeps
// the returned reference valid while the test runs on.
const platform::MeshData& Mesh(const char* name) {
    int i = MeshLibrary::Find(name);
    EXPECT_GE(i, 0) << name;
    return MeshLibrary::All()[static_cast<size_t>(std::max(i, 0))];
}

}  // namespace

TEST(MeshLibrary, EveryModelIsBuiltFacingOutwardsAndFoundByLooseNames) {
    const char* models[] = {"sphere", "box",    "cylinder", "cone",     "particle", "bee",
                            "wasp",   "flower", "hive",     "honeyjar", "tree",     "log",
                            "bear",   "plot",   "wall",     "island",   "coin",     "leaf"};
    for (const char* name : models) {
        const platform::MeshData& m = Mesh(name);
        // Must come before the checks below: an empty mesh would pass the multiple-of-three test
        // and the slot loop without proving anything.
        ASSERT_FALSE(m.vertices.empty()) << name;
        EXPECT_EQ(m.vertices.size() % 3, 0u) << name;
        EXPECT_GT(SignedVolume(m), 0.0f) << name << " has faces wound inwards";
        EXPECT_GT(m.boundsRadius, 0.0f) << name;
        // A slot is used as an index into the default colours, so it has to be below their count.
        // ASSERT stops at the first bad vertex instead of reporting thousands.
        for (const auto& v : m.vertices)
            ASSERT_LT(static_cast<size_t>(v.slot), m.defaultColors.size()) << name;
    }
    // The primitives fill the unit cube: each holds a little less than its smooth solid.
    const std::pair<const char*, float> solids[] = {
        {"box", 1.0f}, {"cylinder", 3.14159f / 4}, {"sphere", 3.14159f / 6}, {"cone", 3.14159f / 12}};
    // A faceted solid inscribed in a round one loses some volume but never gains any. The sphere,
    // for example, must lie above 0.85 × 0.5236 = 0.445 and at most at 0.5236. The 1e-4 covers
    // rounding, which the box needs because it reaches its full volume of 1.
    for (auto [name, volume] : solids) {
        EXPECT_LE(SignedVolume(Mesh(name)), volume + 1e-4f) << name;
        EXPECT_GT(SignedVolume(Mesh(name)), volume * 0.85f) << name;
    }

    // These compare indices, and two unknown names would also be equal at -1. The loop above has
    // already required every right-hand name to exist, so equality here means a real match.
    EXPECT_EQ(MeshLibrary::Find("Honey Jar"), MeshLibrary::Find("honeyjar"));
    EXPECT_EQ(MeshLibrary::Find("plot_tile"), MeshLibrary::Find("plot"));
    EXPECT_EQ(MeshLibrary::Find("Island-Ground"), MeshLibrary::Find("island"));
    EXPECT_EQ(MeshLibrary::Find("CUBE"), MeshLibrary::Find("box"));
    EXPECT_EQ(MeshLibrary::Find("spaceship"), -1);

    // Wings: the bee's part 1 is the wing at +x, part 2 its mirror.
    const platform::MeshData& bee = Mesh("bee");
    EXPECT_TRUE(bee.flies);
    // Collecting the part numbers keeps the side checks from passing on a bee without wings: the
    // set must end up as exactly 0, 1 and 2.
    std::set<int> parts;
    for (const auto& v : bee.vertices) {
        parts.insert(static_cast<int>(v.part));
        if (v.part == 1) {
            EXPECT_GT(v.position.x, 0);
        } else if (v.part == 2) {
            EXPECT_LT(v.position.x, 0);
        }
    }
    EXPECT_EQ(parts, (std::set<int>{0, 1, 2}));
}

TEST(Frustum, KeepsSpheresThatReachTheViewAndDropsTheRest) {
    // The camera sits at the origin and looks along -z, with the near plane at 0.3 and the far
    // plane at 100. At depth 10 the view reaches about 10.3 to each side, and a centre at x = 40
    // is about 20.7 from the side plane, so radius 1 misses and radius 30 reaches in.
    glm::mat4 vp = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
                   glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    platform::Frustum f(vp);
    struct Case {
        glm::vec3 center;
        float radius;
        bool visible;
    } cases[] = {
        {{0, 0, -10}, 1, true},      {{0, 0, 10}, 1, false},       // in front, behind
        {{0, 0, -150}, 1, false},    {{0, 0, -100.5f}, 1, true},   // past the far plane, touching it
        {{40, 0, -10}, 1, false},    {{40, 0, -10}, 30, true},     // off to the side, big enough to reach
        {{0, 0, -0.3f}, 0.2f, true}, {{0, 0, 0.5f}, 0.3f, false},  // across the near plane, just behind it
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Intersects(c.center, c.radius), c.visible) << c.center.x << " " << c.center.z;
}

TEST(AnimatorMotion, FlyBeatsTheWingsHitLungesOnceAndStunWobbles) {
    testing_support::TestWorld tw;
    auto& a = tw.Create("Bee").AddComponent<engine::Animator>();
    platform::AnimatorMotion motion;
    auto range = [&](auto pose) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 60; ++i) {
            auto p = pose(i / 60.0f);
            lo = std::min(lo, p.wingAngle), hi = std::max(hi, p.wingAngle);
        }
        return hi - lo;
    };
    EXPECT_LT(range([&](float t) { return motion.Update(a, t); }), 1e-6f);  // at rest: wings still
    a.SetBool("Fly", true);
    EXPECT_GT(range([&](float t) { return motion.Update(a, t); }), 0.8f);

    // The lunge, as the game strikes: "Hit" turns on for 0.3 s. Forward half way through, back
    // home after it; one lunge however long the bool stays on, and another when it turns on again.
    const float lunge = platform::AnimatorMotion::kLungeSeconds;
    const float reach = platform::AnimatorMotion::kLungeDistance;
    a.SetBool("Hit", true);
    motion.Update(a, 10.0f);
    EXPECT_NEAR(motion.Update(a, 10.0f + lunge / 2).local[3].z, reach, 1e-3f);
    EXPECT_NEAR(motion.Update(a, 10.0f + lunge + 0.01f).local[3].z, 0, 1e-6f);
    EXPECT_NEAR(motion.Update(a, 11.0f).local[3].z, 0, 1e-6f) << "still on: no second lunge";
    a.SetBool("Hit", false);
    motion.Update(a, 11.1f);
    a.SetBool("Hit", true);
    motion.Update(a, 11.2f);
    EXPECT_NEAR(motion.Update(a, 11.2f + lunge / 2).local[3].z, reach, 1e-3f);

    // Stunned: the body rolls from side to side.
    a.SetBool("Stun", true);
    float lo = 1, hi = -1;
    for (int i = 0; i < 30; ++i) {
        float roll = motion.Update(a, 20 + i / 30.0f).local[0].y;  // sine of the roll
        lo = std::min(lo, roll), hi = std::max(hi, roll);
    }
    EXPECT_LT(lo, -0.2f);
    EXPECT_GT(hi, 0.2f);
}

TEST(ParticleField, EachPlayBurstsOnceLoopsKeepEmittingAndParticlesExpire) {
    testing_support::TestWorld tw;
    auto& go = tw.Create("Effect");
    go.transform().SetLocalPosition({1, 2, 3});
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    ps.burst = 12;
    ps.duration = 0.5f;
    platform::ParticleField field;
    auto frame = [&](float dt) {
        tw.Frames(1);
        field.Emit(ps, dt);
        field.Advance(dt);
    };
    const float dt = 1.0f / 60;
    frame(dt);
    EXPECT_TRUE(field.particles().empty());  // not played yet
    ps.Play();
    frame(dt);
    ASSERT_EQ(field.particles().size(), 12u);
    EXPECT_NEAR(glm::distance(field.particles()[0].position, glm::vec3(1, 2, 3)), 0.1f, 0.1f);
    frame(dt);
    EXPECT_EQ(field.particles().size(), 12u);  // one burst per play
    ps.Play();
    frame(dt);
    EXPECT_EQ(field.particles().size(), 24u);
    for (int i = 0; i < 40; ++i) frame(dt);
    EXPECT_TRUE(field.particles().empty());  // all past their life (at most the duration)

    frame(0);  // a paused game: nothing moves, nothing ages
    ps.loop = true;
    ps.Play();
    frame(dt);
    auto before = field.particles();
    frame(0);
    ASSERT_EQ(field.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(field.particles()[i].position, before[i].position);

    // A loop of 12 per half second whose particles live at most half a second: about ten alive.
    for (int i = 0; i < 60; ++i) frame(dt);
    EXPECT_GE(field.particles().size(), 7u);
    EXPECT_LE(field.particles().size(), 14u);
    for (const auto& p : field.particles()) EXPECT_LE(p.age, ps.duration);
}

// The font is loaded once for the whole suite and shared by its tests through a static pointer.
// That pointer takes ownership from the loader's smart pointer, so the suite's teardown has to
// delete it.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        font_ = platform::Font::Load(std::string(HIVE_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf", error)
                    .release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete font_; }
    // The corners start inverted so that the first quad replaces both. With no quads the box stays
    // inverted and has 0 rows.
    struct Box {
        glm::vec2 lo{1e9f}, hi{-1e9f};
        size_t rows = 0;  // groups of glyph centres more than half a line apart
    };
    // Joins the quads into one box and counts text rows. fontSize only affects the row count, so
    // callers that read just the edges can leave it at 20 even for text of another size.
    static Box Bounds(const std::vector<platform::GlyphQuad>& quads, float fontSize = 20) {
        Box b;
        std::vector<float> centres;
        for (const auto& q : quads) {
            b.lo = glm::min(b.lo, q.min), b.hi = glm::max(b.hi, q.max);
            centres.push_back((q.min.y + q.max.y) / 2);
        }
        // Sorting puts the glyphs of one row next to each other, so a large gap marks a new row.
        // At size 20, centres 5, 7 and 30 have gaps of 2 and 23, and only the second exceeds 10:
        // two rows.
        std::sort(centres.begin(), centres.end());
        for (size_t i = 0; i < centres.size(); ++i)
            if (i == 0 || centres[i] - centres[i - 1] > fontSize * 0.5f) ++b.rows;
        return b;
    }
    static platform::Font* font_;
};
platform::Font* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, AlignsInsideTheRectangle) {
    const engine::Rect r{-100, -30, 200, 60};
    // Glyph quads carry the distance field's padding, so edges are compared with that slack.
    const float pad = platform::Font::kPadding * 36 / platform::Font::kBasePixels + 4;
    // The last argument is the alignment as a fraction of the rectangle: x runs from 0 at the left
    // to 1 at the right, y from 0 at the bottom to 1 at the top. This rectangle is centred on the
    // origin, so centred text should be too.
    Box centre = Bounds(platform::TextLayout::Layout(*font_, "Honey", 36, r, {0.5f, 0.5f}));
    EXPECT_NEAR((centre.lo.x + centre.hi.x) / 2, 0, 3);
    EXPECT_NEAR((centre.lo.y + centre.hi.y) / 2, 0, 8);
    Box left = Bounds(platform::TextLayout::Layout(*font_, "Honey", 36, r, {0, 1}));
    EXPECT_NEAR(left.lo.x, r.xMin(), pad);
    EXPECT_NEAR(left.hi.y, r.yMax(), pad);
    Box right = Bounds(platform::TextLayout::Layout(*font_, "Honey", 36, r, {1, 0}));
    EXPECT_NEAR(right.hi.x, r.xMax(), pad);
    EXPECT_NEAR(right.lo.y, r.yMin(), pad + 4);
    // Twice the size, twice the width.
    Box small = Bounds(platform::TextLayout::Layout(*font_, "Honey", 18, {0, 0, 0, 0}, {0, 0}));
    Box big = Bounds(platform::TextLayout::Layout(*font_, "Honey", 36, {0, 0, 0, 0}, {0, 0}));
    EXPECT_NEAR((big.hi.x - big.lo.x), 2 * (small.hi.x - small.lo.x), 3);
}

TEST_F(TextLayoutTest, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    EXPECT_TRUE(platform::TextLayout::Layout(*font_, "", 20, {0, 0, 100, 100}, {0, 1}).empty());
    // The rectangle is wide enough for both words, so only the newline can cause the second row.
    // The same words with a space stay on one row.
    EXPECT_EQ(Bounds(platform::TextLayout::Layout(*font_, "one\ntwo", 20, {0, 0, 300, 100}, {0, 1})).rows,
              2u);
    EXPECT_EQ(Bounds(platform::TextLayout::Layout(*font_, "one two", 20, {0, 0, 300, 100}, {0, 1})).rows, 1u);
    const engine::Rect narrow{0, 0, 90, 300};
    auto wrapped = platform::TextLayout::Layout(*font_, "one two three four five", 20, narrow, {0, 1});
    Box b = Bounds(wrapped);
    EXPECT_GE(b.rows, 3u);
    EXPECT_LE(b.hi.x, narrow.xMax() + platform::Font::kPadding);  // within the width but for padding
    // 3 + 3 + 5 + 4 + 4 = 19 letters, so no space produces a quad.
    EXPECT_EQ(wrapped.size(), 19u);  // every letter drawn, the spaces at the breaks dropped
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    using V = std::vector<uint32_t>;
    EXPECT_EQ(platform::TextLayout::Decode("Ab"), (V{'A', 'b'}));
    // The lead byte gives 3 and the continuation byte 0x29: 3 × 64 + 0x29 = 0xE9.
    EXPECT_EQ(platform::TextLayout::Decode("\xC3\xA9"), (V{0xE9}));              // é
    EXPECT_EQ(platform::TextLayout::Decode("\xE2\x82\xAC!"), (V{0x20AC, '!'}));  // €!
    EXPECT_EQ(platform::TextLayout::Decode("\xF0\x9F\x90\x9D"), (V{0x1F41D}));   // bee
    EXPECT_EQ(platform::TextLayout::Decode("\xC3"), (V{0xFFFD}));                // cut short
    // The byte that breaks the sequence is not swallowed: decoding resumes at it, so only the
    // damaged character is lost.
    EXPECT_EQ(platform::TextLayout::Decode("\xC3x"), (V{0xFFFD, 'x'}));          // bad continuation
    EXPECT_EQ(platform::TextLayout::Decode("\xFFz"), (V{0xFFFD, 'z'}));
}

TEST(SpriteAtlas, LoadsTheContentSpritesPremultipliedWithTheirBorders) {
    std::string warnings;
    auto atlas = platform::SpriteAtlas::Load(std::string(HIVE_CONTENT_DIR) + "/sprites", warnings);
    EXPECT_TRUE(warnings.empty()) << warnings;
    for (const char* name :
         {"circle", "ring", "rounded", "panel",  "button", "bar",   "coin", "honey", "wood", "leaf",
          "bee",    "lock", "arrow",   "finger", "gear",   "close", "play", "star",  "bolt", "video"})
        EXPECT_NE(atlas->Find(name), nullptr) << name;
    // A folder prefix and a file extension make no difference: both spellings return the same
    // sprite pointer.
    EXPECT_EQ(atlas->Find("sprites/coin.png"), atlas->Find("coin"));
    EXPECT_EQ(atlas->Find("no-such-sprite"), nullptr);
    const auto* panel = atlas->Find("panel");
    EXPECT_TRUE(panel->sliced());
    EXPECT_EQ(panel->border, glm::vec4(32));
    EXPECT_EQ(panel->pixelsPerUnit, 2);
    EXPECT_FALSE(atlas->Find("coin")->sliced());
    // Premultiplied colour can never exceed its alpha. Half-transparent white is stored as 128,
    // 128, 128, 128, whereas plain 255, 255, 255, 128 would fail here.
    const auto& px = atlas->pixels();
    for (size_t i = 0; i < px.size(); i += 4)
        ASSERT_TRUE(px[i] <= px[i + 3] && px[i + 1] <= px[i + 3] && px[i + 2] <= px[i + 3])
            << "pixel " << i / 4;

    // A missing folder still yields an atlas object, without names but with its white area, so
    // drawing that needs no sprite has something to sample.
    auto empty = platform::SpriteAtlas::Load("/no/such/folder", warnings);
    EXPECT_TRUE(empty->Names().empty());
    EXPECT_GT(empty->white().uvMin.x, 0);
}
