// Object model: lifecycle order, activation, references, hierarchy and copying.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/render/Screen.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string>* lifecycle = nullptr;

struct Probe : Component {
    std::string label = "p";
    int value = 0;
    Ref<GameObject> other;
    std::vector<Ref<Transform>> list;
    void Reflect(Fields& f) override {
        f("label", label);
        f("value", value);
        f("other", other);
        f("list", list);
    }
    void Note(const char* what) {
        if (lifecycle) lifecycle->push_back(label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
HIVE_COMPONENT(Probe)

struct Journal : ::testing::Test {
    std::vector<std::string> lines;
    void SetUp() override { lifecycle = &lines; }
    void TearDown() override { lifecycle = nullptr; }
};

}  // namespace

TEST_F(Journal, LifecycleRunsAwakeEnableThenStartOnceBeforeTheFirstUpdate) {
    TestWorld w;
    auto& p = w.Create("A").AddComponent<Probe>();
    // AddComponent has already run both callbacks by the time it returns, so the label set below
    // comes too late for them.
    EXPECT_EQ(lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));  // at once, on an active object
    p.label = "a";
    lines.clear();
    w.Frames(2);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Journal, AwakeOfAnInactiveObjectWaitsUntilItIsShown) {
    TestWorld w;
    auto& go = w.Create("A");
    go.SetActive(false);
    // On a hidden object nothing runs yet, which leaves time to set the label before Awake uses
    // it.
    go.AddComponent<Probe>().label = "a";
    w.Frames(1);
    EXPECT_TRUE(lines.empty());
    go.SetActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(Journal, HidingAParentDisablesChildrenAndDestroyIsDeferred) {
    TestWorld w;
    auto& parent = w.Create("P");
    auto& child = w.Create("C", &parent.transform());
    child.AddComponent<Probe>().label = "c";
    w.Frames(1);
    lines.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    w.Frames(1);
    parent.SetActive(true);
    // Awake and Start do not run a second time, and the frame spent hidden adds no Update.
    EXPECT_EQ(lines, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    lines.clear();
    Ref<GameObject> ref = child;
    w.world.Destroy(child);
    EXPECT_TRUE(ref);
    w.Frames(1);
    EXPECT_FALSE(ref);
    // Destroy only marks the object. It still gets the frame's Update and LateUpdate, and is taken
    // apart after them, which is when the reference turns null.
    EXPECT_EQ(lines, (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(Journal, DisabledComponentGetsNoUpdate) {
    TestWorld w;
    auto& p = w.Create("A").AddComponent<Probe>();
    p.label = "a";
    w.Frames(1);
    lines.clear();
    p.SetEnabled(false);
    w.Frames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.OnDisable"}));
}

TEST(Transform, ReparentingKeepsWorldPlacementAndSiblingOrder) {
    TestWorld w;
    auto& a = w.Create("A");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    auto& b = w.Create("B");
    b.transform().SetLocalPosition({10, 0, 5});
    b.transform().SetParent(&a.transform(), true);
    Vector3 p = b.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(b.transform().localPosition.x, -5, 1e-4);  // +z of the parent's frame points at world +x

    auto& c = w.Create("C", &a.transform());
    auto& d = w.Create("D", &a.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(d.transform().GetSiblingIndex(), 2);
    d.transform().SetSiblingIndex(0);
    EXPECT_EQ(a.transform().GetChild(0).gameObject().name, "D");
    EXPECT_EQ(a.transform().GetChild(2).gameObject().name, "C");
    c.transform().SetParent(nullptr);
    EXPECT_EQ(a.transform().childCount(), 2);
    EXPECT_EQ(w.world.roots().back(), &c);
    EXPECT_EQ(w.world.FindPath("A/D"), &d);
    for (GameObject* o : {&b, &d, &c})  // under a parent, and a root
        for (int i = -1; i <= 3; ++i)
            EXPECT_EQ(o->transform().IsSiblingAt(i), o->transform().GetSiblingIndex() == i)
                << o->name << " " << i;
}

// The world matrix rebuilt from scratch up the chain, as a kept one must read.
glm::mat4 Rebuilt(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
                  glm::scale(glm::mat4(1), t.localScale);
    return t.parent() ? Rebuilt(*t.parent()) * m : m;
}

Quaternion RebuiltRotation(const Transform& t) {
    return t.parent() ? RebuiltRotation(*t.parent()) * t.localRotation : t.localRotation;
}

TEST(Transform, KeptWorldMatrixFollowsEveryChangeUpTheChainAndReparenting) {
    TestWorld w;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(
            &w.Create("T" + std::to_string(i), i ? &objects[(i - 1) / 2]->transform() : nullptr));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3, 3);
    struct Seen {
        uint64_t stamp = 0;
        glm::mat4 matrix{0};
    };
    std::vector<Seen> seen(objects.size());
    for (int step = 0; step < 2000; ++step) {
        Transform& t = objects[rng() % objects.size()]->transform();
        switch (rng() % 7) {
            case 0:
                t.SetLocalPosition({u(rng), u(rng), u(rng)});
                break;
            case 1:
                t.SetLocalEulerAngles({u(rng) * 60, u(rng) * 60, u(rng) * 60});
                break;
            case 2:
                t.SetLocalScale({u(rng), 1, u(rng)});
                break;
            case 3:
                t.SetParent(&objects[rng() % objects.size()]->transform(), rng() % 2 == 0);
                break;
            case 4:
                t.SetParent(nullptr, false);
                break;
            case 5:
                t.Translate({u(rng), 0, u(rng)}, Space::World);
                break;
            case 6:
                t.Rotate({0, u(rng) * 30, 0});
                break;
        }
        // Only some are read after each change, so changes also meet matrices not rebuilt since
        // the last one; a kept stamp promises the matrix read with it last time.
        for (size_t i = 0; i < objects.size(); ++i) {
            if (rng() % 3 != 0 && step % 50 != 49) continue;
            const Transform& k = objects[i]->transform();
            // World position and rotation are kept apart from the matrix: read one, the other or
            // all, so that each may be kept where the others are not.
            const unsigned read = rng() % 3;
            if (read != 1) {
                Vector3 kept = k.position(),
                        expected = k.parent() ? Vector3(Rebuilt(*k.parent()) * glm::vec4(k.localPosition, 1))
                                              : k.localPosition;
                ASSERT_EQ(std::memcmp(&kept, &expected, sizeof kept), 0) << "step " << step << " " << i;
            }
            if (read != 2) {
                Quaternion kept = k.rotation(), expected = RebuiltRotation(k);
                ASSERT_EQ(std::memcmp(&kept, &expected, sizeof kept), 0) << "step " << step << " " << i;
                // The inverse is kept beside the matrix and must follow it the same way.
                const Vector3 probe{1.5f, -2, 0.25f};
                Vector3 back = k.InverseTransformPoint(probe),
                        wanted = Vector3(glm::inverse(Rebuilt(k)) * glm::vec4(probe, 1));
                ASSERT_EQ(std::memcmp(&back, &wanted, sizeof back), 0) << "step " << step << " " << i;
            }
            if (read == 0) continue;
            uint64_t stamp = k.worldStamp();
            glm::mat4 kept = k.localToWorldMatrix(), expected = Rebuilt(k);
            ASSERT_EQ(std::memcmp(&kept, &expected, sizeof kept), 0) << "step " << step << " " << i;
            if (stamp == seen[i].stamp) {
                ASSERT_EQ(std::memcmp(&kept, &seen[i].matrix, sizeof kept), 0) << "step " << step << " " << i;
            }
            seen[i] = {stamp, kept};
        }
    }
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 270, 5}, {80, 0, 190}, {10, 180, 0}};
    for (Vector3 e : cases) {
        Vector3 back = QuaternionToEuler(EulerToQuaternion(e));
        Quaternion a = EulerToQuaternion(e), b = EulerToQuaternion(back);
        // Different angles can describe one rotation, so the rotations are compared and not the
        // numbers. A quaternion and its negative also turn alike, hence the absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360);
    }
    // A yaw of 90 turns +z toward +x.
    Vector3 f = EulerToQuaternion({0, 90, 0}) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
}

TEST(Instantiate, CopiesTreeFieldsAndRemapsInnerReferences) {
    TestWorld w;
    auto& tpl = w.Create("Tpl");
    auto& inner = w.Create("Inner", &tpl.transform());
    auto& outside = w.Create("Outside");
    auto& p = tpl.AddComponent<Probe>();
    p.value = 7;
    p.other = inner;
    // One reference points outside the copied tree and one inside it, because the copy has to
    // treat them differently.
    p.list = {Ref<Transform>(outside.transform()), Ref<Transform>(inner.transform())};
    auto& clone = w.world.Instantiate(tpl, &outside.transform());
    auto* q = clone.GetComponent<Probe>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->value, 7);
    // A reference into the template must lead to the matching object in the clone, while the one
    // to Outside, checked below, stays as it was.
    EXPECT_EQ(q->other.get(), &clone.transform().GetChild(0).gameObject());
    ASSERT_EQ(q->list.size(), 2u);
    EXPECT_EQ(q->list[0].get(), &outside.transform());
    EXPECT_EQ(q->list[1].get(), &clone.transform().GetChild(0));
    EXPECT_EQ(clone.transform().parent(), &outside.transform());
}

TEST_F(Journal, DestroyingAChildAndItsParentInOneFrameRunsEachCallbackOnce) {
    TestWorld w;
    auto& parent = w.Create("P");
    parent.AddComponent<Probe>().label = "p";
    auto& child = w.Create("C", &parent.transform());
    child.AddComponent<Probe>().label = "c";
    w.Create("Other");
    lines.clear();
    w.world.Destroy(child);
    w.world.Destroy(parent);
    // Flush carries out the destruction without running a frame, so no Start or Update gets into
    // the journal.
    w.world.Flush();
    // The child is destroyed along with its parent although it was also marked by itself. The
    // parent comes first, and every OnDisable runs before the first OnDestroy.
    EXPECT_EQ(lines, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    ASSERT_EQ(w.world.roots().size(), 1u);
    EXPECT_EQ(w.world.roots()[0]->name, "Other");
}

TEST(Worlds, TheCurrentWorldIsNeverOneThatWasDestroyedWhateverTheOrder) {
    // Held by pointers so that they can be destroyed in either order, which plain locals would not
    // allow.
    auto first = std::make_unique<TestWorld>();
    auto second = std::make_unique<TestWorld>();
    EXPECT_EQ(&World::Current(), &second->world);
    Screen::width = 64;  // the second world's screen
    // Destroyed out of the order of creation: the survivor is current, with its own values.
    first.reset();
    EXPECT_EQ(&World::Current(), &second->world);
    EXPECT_EQ(Screen::width, 64);
    GameObject& kept = second->Create("Kept");
    EXPECT_EQ(World::Current().FindPath("Kept"), &kept);
    second.reset();
    EXPECT_FALSE(World::HasCurrent());
    // A new world starts from the declared values, not from what the last one left.
    TestWorld third;
    // The width of 64 was set in a world that is gone, so this one must show the default.
    EXPECT_EQ(Screen::width, 1280);
}

namespace {
struct Pokeable {
    virtual ~Pokeable() = default;
    virtual int Poke() = 0;
};
struct Plain : Component {};
struct Shown : Component {
    int id = 0;
};
struct ShownPokeable : Shown, Pokeable {  // the interface sits at an offset from the component
    int Poke() override { return id * 10; }
};
}  // namespace

TEST(GetComponent, FindsTheFirstInOrderThatIsATypeOrDerivesFromItThroughInterfacesAndBases) {
    TestWorld w;
    GameObject& a = w.Create("A");
    GameObject& b = w.Create("B");
    a.AddComponent<Plain>();
    a.AddComponent<Shown>().id = 1;
    a.AddComponent<ShownPokeable>().id = 2;
    a.AddComponent<ShownPokeable>().id = 3;
    b.AddComponent<ShownPokeable>().id = 4;
    b.AddComponent<Shown>().id = 5;
    for (int twice = 0; twice < 2; ++twice) {  // the second round reads kept answers
        EXPECT_EQ(a.GetComponent<Shown>()->id, 1);
        EXPECT_EQ(b.GetComponent<Shown>()->id, 4);
        ASSERT_NE(a.GetComponent<Pokeable>(), nullptr);
        EXPECT_EQ(a.GetComponent<Pokeable>()->Poke(), 20);
        EXPECT_EQ(b.GetComponent<Pokeable>()->Poke(), 40);
        EXPECT_EQ(a.GetComponent<Plain>(), dynamic_cast<Plain*>(a.components()[0].get()));
        EXPECT_EQ(b.GetComponent<Plain>(), nullptr);
        std::vector<int> pokes;
        for (Pokeable* p : a.GetComponents<Pokeable>()) pokes.push_back(p->Poke());
        EXPECT_EQ(pokes, (std::vector<int>{20, 30}));
        EXPECT_EQ(a.GetComponents<Shown>().size(), 3u);
        EXPECT_EQ(b.GetComponent<ShownPokeable>(), dynamic_cast<ShownPokeable*>(b.GetComponent<Pokeable>()));
    }
}
