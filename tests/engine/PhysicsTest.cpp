// Physics steps: trigger enter/stay/exit, who hears the reports, fixed steps of scaled time,
// rigid-body motion and the overlap of spheres and boxes.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <variant>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Shared by the recorders of whatever world is running, including the extra worlds some tests
// make. While it is null, reports are dropped.
std::vector<std::string>* journal = nullptr;

// Writes "<frame> <self> <report> <other>" for every trigger report it hears.
struct Recorder : Component {
    // Runs after the enter line is written, so whatever it changes can affect only the reports
    // that follow that line.
    std::function<void(Collider&)> onEnter;
    void Note(const char* what, Collider& other) {
        if (journal)
            journal->push_back(std::to_string(Time::frameCount) + " " + gameObject().name + " " + what + " " +
                               other.gameObject().name);
    }
    void OnTriggerEnter(Collider& o) override {
        Note("enter", o);
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override { Note("stay", o); }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }
};

struct PhysicsStep : ::testing::Test {
    std::vector<std::string> lines;
    TestWorld w;
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }

    GameObject& Sphere(const std::string& name, Vector3 at, bool trigger, float radius = 0.5f) {
        GameObject& go = w.Create(name);
        go.transform().SetLocalPosition(at);
        auto& c = go.AddComponent<SphereCollider>();
        c.SetIsTrigger(trigger);
        c.SetRadius(radius);
        go.AddComponent<Recorder>();
        return go;
    }
    // One frame of exactly one fixed step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) w.world.Step(Time::fixedDeltaTime);
    }
};

}  // namespace

// The radii add up to 1. The bee is at -2.1 + 0.2 * n after n steps: -1.1 after 5, -0.9 after 6,
// 0.9 after 15 and 1.1 after 16. The odd 0.1 in its start keeps it clear of an exact touch at
// distance 1, where rounding would decide.
TEST_F(PhysicsStep, AMovingBodyEntersStaysAndExitsATriggerAndBothObjectsHearIt) {
    Sphere("Gate", {0, 0, 0}, true);
    GameObject& bee = Sphere("Bee", {-2.1f, 0, 0}, false);
    bee.AddComponent<Rigidbody>().velocity = {10, 0, 0};  // 0.2 per step: overlaps from x = -0.9 to 0.9
    Steps(20);

    std::vector<std::string> expected = {"6 Gate enter Bee", "6 Bee enter Gate"};
    // Nine stays, one for each step between the enter and the exit; the steps of the enter and the
    // exit have no stay of their own.
    for (int frame = 7; frame <= 15; ++frame) {
        expected.push_back(std::to_string(frame) + " Gate stay Bee");
        expected.push_back(std::to_string(frame) + " Bee stay Gate");
    }
    expected.push_back("16 Gate exit Bee");
    expected.push_back("16 Bee exit Gate");
    EXPECT_EQ(lines, expected);
}

TEST_F(PhysicsStep, DisabledComponentsStillHearReportsButADisabledColliderTakesNoPart) {
    GameObject& gate = Sphere("Gate", {0, 0, 0}, true);
    // Disables the listener, not the collider, and Gate's line is still expected below.
    gate.GetComponent<Recorder>()->SetEnabled(false);
    Sphere("Bee", {0.5f, 0, 0}, false);
    // Overlaps Gate just as Bee does on the other side, so only its disabled collider can keep it
    // out of the journal.
    GameObject& ghost = Sphere("Ghost", {-0.5f, 0, 0}, false);
    ghost.GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Gate enter Bee", "1 Bee enter Gate"}));
}

TEST_F(PhysicsStep, APairReportsWhenEitherColliderIsATrigger) {
    struct Case {
        bool aTrigger, bTrigger, reports;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, true},
                   Case{false, false, false}}) {
        TestWorld world;
        lines.clear();
        for (auto [name, trigger] : {std::pair{"A", c.aTrigger}, std::pair{"B", c.bTrigger}}) {
            GameObject& go = world.Create(name);
            go.AddComponent<SphereCollider>().SetIsTrigger(trigger);
            go.AddComponent<Recorder>();
        }
        world.world.Step(Time::fixedDeltaTime);
        EXPECT_EQ(lines.size(), c.reports ? 2u : 0u) << c.aTrigger << c.bTrigger;
    }
    // Two colliders of one object never pair.
    lines.clear();
    GameObject& both = Sphere("Both", {5, 0, 0}, true);
    both.AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PhysicsStep, LeavingByHidingDisablingOrDestroyingSendsNoExit) {
    enum class Leave { HideObject, HideParent, DisableCollider, DestroyObject, DestroyCollider };
    for (Leave how : {Leave::HideObject, Leave::HideParent, Leave::DisableCollider, Leave::DestroyObject,
                      Leave::DestroyCollider}) {
        TestWorld world;
        lines.clear();
        GameObject& gate = world.Create("Gate");
        gate.AddComponent<SphereCollider>().SetIsTrigger(true);
        gate.AddComponent<Recorder>();
        GameObject& parent = world.Create("Parent");
        GameObject& bee = world.Create("Bee", &parent.transform());
        auto& collider = bee.AddComponent<SphereCollider>();
        bee.AddComponent<Recorder>();
        world.Frames(3);
        ASSERT_FALSE(lines.empty());
        lines.clear();

        switch (how) {
            case Leave::HideObject:
                bee.SetActive(false);
                break;
            case Leave::HideParent:
                parent.SetActive(false);
                break;
            case Leave::DisableCollider:
                collider.SetEnabled(false);
                break;
            case Leave::DestroyObject:
                world.world.Destroy(bee);
                break;
            case Leave::DestroyCollider:
                world.world.Destroy(collider);
                break;
        }
        world.Frames(3);
        EXPECT_TRUE(lines.empty()) << static_cast<int>(how) << ": " << lines.front();

        // Coming back while still overlapping is a fresh entry.
        if (how == Leave::HideObject || how == Leave::DisableCollider) {
            if (how == Leave::HideObject) bee.SetActive(true);
            if (how == Leave::DisableCollider) collider.SetEnabled(true);
            world.world.Step(Time::fixedDeltaTime);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_NE(lines[0].find("Gate enter Bee"), std::string::npos);
        }
    }
}

TEST_F(PhysicsStep, ReportsOfOneStepAreFoundFirstAndSkipObjectsThatEarlierReportsRemoved) {
    enum class Act { Hide, Destroy, MoveAway };
    struct Case {
        Act act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Act::Hide, {"1 Gate enter Bee", "1 Bee enter Gate", "2 Gate stay Bee", "2 Bee stay Gate"}},
        {Act::Destroy, {"1 Gate enter Bee", "1 Bee enter Gate", "2 Gate stay Bee", "2 Bee stay Gate"}},
        // Moving does not undo a report already found; the pair exits at the next step.
        {Act::MoveAway,
         {"1 Gate enter Bee", "1 Bee enter Gate", "1 Gate enter Wasp", "1 Wasp enter Gate", "2 Gate stay Bee",
          "2 Bee stay Gate", "2 Gate exit Wasp", "2 Wasp exit Gate"}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        lines.clear();
        std::vector<GameObject*> made;
        for (const char* name : {"Gate", "Bee", "Wasp"}) {
            GameObject& go = world.Create(name);
            go.AddComponent<SphereCollider>().SetIsTrigger(made.empty());
            go.AddComponent<Recorder>();
            made.push_back(&go);
        }
        GameObject& wasp = *made[2];
        made[1]->GetComponent<Recorder>()->onEnter = [&](Collider&) {
            if (c.act == Act::Hide) wasp.SetActive(false);
            if (c.act == Act::Destroy) world.world.Destroy(wasp);
            if (c.act == Act::MoveAway) wasp.transform().SetLocalPosition({10, 0, 0});
        };
        world.world.Step(Time::fixedDeltaTime);
        world.world.Step(Time::fixedDeltaTime);
        EXPECT_EQ(lines, c.expected) << static_cast<int>(c.act);
    }
}

TEST_F(PhysicsStep, AnObjectThatGainsAListenerDuringAStepHearsItsLaterReportsOfThatStep) {
    GameObject& gate = Sphere("Gate", {0, 0, 0}, true);
    Sphere("Bee", {0, 0, 0}, false);
    // A later pair between two objects that nobody listens on yet.
    for (const char* name : {"Post", "Moth"}) {
        GameObject& go = w.Create(name);
        go.transform().SetLocalPosition({20, 0, 0});
        go.AddComponent<SphereCollider>().SetIsTrigger(std::string(name) == "Post");
    }
    GameObject& moth = *w.world.Find("Moth");
    gate.GetComponent<Recorder>()->onEnter = [&](Collider&) {
        if (!moth.GetComponent<Recorder>()) moth.AddComponent<Recorder>();
    };
    Steps(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 Gate enter Bee", "1 Bee enter Gate", "1 Moth enter Post",
                                               "2 Gate stay Bee", "2 Bee stay Gate", "2 Moth stay Post"}));
}

TEST_F(PhysicsStep, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale, frame;
        int frames, steps;
    };
    const Case cases[] = {
        {1, TestWorld::kFrame, 6, 5},
        {1, 0.1f, 1, 5},
        {1, 0.3f, 1, 15},
        {1, 0.5f, 1, 16},  // a stall counts as Time::maximumDeltaTime (1/3 s)
        {0, TestWorld::kFrame, 60, 0},
        {0.5f, TestWorld::kFrame, 12, 5},
        {2, TestWorld::kFrame, 3, 5},
        {1, 0.01f, 3, 1},
        // Whatever the scale, a frame owes at most 1/3 s: 16 steps, then 17 with the carried part.
        {1e30f, TestWorld::kFrame, 3, 50},
        {5, 0.1f, 1, 16},
        {std::numeric_limits<float>::infinity(), TestWorld::kFrame, 1, 16},
        {std::numeric_limits<float>::quiet_NaN(), TestWorld::kFrame, 3, 0},
    };
    for (const Case& c : cases) {
        TestWorld world;
        lines.clear();
        Time::timeScale = c.timeScale;
        GameObject& gate = world.Create("Gate");
        gate.AddComponent<SphereCollider>().SetIsTrigger(true);
        gate.AddComponent<Recorder>();
        GameObject& bee = world.Create("Bee");
        bee.AddComponent<SphereCollider>().SetRadius(100);  // overlaps throughout
        bee.AddComponent<Rigidbody>().velocity = {1, 0, 0};
        for (int i = 0; i < c.frames; ++i) world.world.Step(c.frame);
        EXPECT_NEAR(bee.transform().position().x, c.steps * Time::fixedDeltaTime, 1e-5f)
            << c.timeScale << " x " << c.frame;
        EXPECT_EQ(lines.size(), size_t(c.steps)) << c.timeScale << " x " << c.frame;
    }
}

TEST_F(PhysicsStep, CodeRunByAStepSeesTheFixedStepAsFrameTime) {
    Sphere("Gate", {0, 0, 0}, true);
    // A value no frame time can have, so the test also fails if the callback is never called.
    float seen = -1;
    Sphere("Bee", {0, 0, 0}, false).GetComponent<Recorder>()->onEnter = [&](Collider&) {
        seen = Time::deltaTime;
    };
    // Long enough for two fixed steps; the enter comes in the first.
    w.world.Step(0.05f);
    EXPECT_FLOAT_EQ(seen, Time::fixedDeltaTime);
    // After the step the frame's own length is back, so code outside physics does not see the
    // fixed step.
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
}

TEST_F(PhysicsStep, ARigidBodyMovesItsObjectByItsVelocityInWorldSpace) {
    struct Case {
        const char* name;
        bool parented, kinematic, disabled;
        Vector3 moved;
    };
    const Case cases[] = {
        {"root", false, false, false, {0, 0, 3}},
        {"under a turned, scaled parent", true, false, false, {0, 0, 3}},
        {"kinematic", false, true, false, {0, 0, 0}},
        {"disabled", false, false, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TestWorld world;
        GameObject& parent = world.Create("Parent");
        parent.transform().SetLocalPosition({10, 0, 0});
        parent.transform().SetLocalEulerAngles({0, 90, 0});
        parent.transform().SetLocalScale({2, 2, 2});
        GameObject& bee = world.Create("Bee", c.parented ? &parent.transform() : nullptr);
        Vector3 start = bee.transform().position();
        auto& body = bee.AddComponent<Rigidbody>();
        body.velocity = {0, 0, 3};
        body.isKinematic = c.kinematic;
        body.SetEnabled(!c.disabled);
        world.Advance(1.0f);
        Vector3 moved = bee.transform().position() - start;
        EXPECT_NEAR(glm::length(moved - c.moved), 0, 1e-4f) << c.name;
    }
}

// Shapes as the scene sets them: each case places a trigger and a solid collider and steps once.
TEST_F(PhysicsStep, SpheresAndBoxesOverlapByTheirWorldPlacement) {
    struct Body {
        bool box;
        Vector3 position;
        Vector3 euler{0, 0, 0};
        Vector3 scale{1, 1, 1};
        Vector3 size{1, 1, 1};  // box size; a sphere's radius is size.x / 2
        Vector3 center{0, 0, 0};
        Vector3 parentEuler{0, 0, 0};
    };
    struct Case {
        const char* name;
        Body a, b;
        bool overlap;
    };
    const float d = 0.7071068f;
    const Case cases[] = {
        {"spheres apart", {false, {0, 0, 0}}, {false, {1.1f, 0, 0}}, false},
        {"spheres overlapping", {false, {0, 0, 0}}, {false, {0.9f, 0, 0}}, true},
        {"sphere scaled by its largest axis", {false, {0, 0, 0}, {}, {1, 3, 1}}, {false, {1.9f, 0, 0}}, true},
        {"negative scale counts by size", {false, {0, 0, 0}, {}, {-2, 1, 1}}, {false, {1.4f, 0, 0}}, true},
        {"centre offset scales with the object",
         {false, {0, 0, 0}, {}, {2, 2, 2}, {1, 1, 1}, {1, 0, 0}},
         {false, {3.4f, 0, 0}},
         true},
        {"centre offset, just apart",
         {false, {0, 0, 0}, {}, {2, 2, 2}, {1, 1, 1}, {1, 0, 0}},
         {false, {3.6f, 0, 0}},
         false},
        {"sphere near a box face", {true, {0, 0, 0}}, {false, {0.9f, 0, 0}}, true},
        {"sphere beside a box corner", {true, {0, 0, 0}}, {false, {0.9f, 0, 0.9f}}, false},
        {"turned box reaches with its corner", {true, {0, 0, 0}, {0, 45, 0}}, {false, {1.15f, 0, 0}}, true},
        {"unturned box does not", {true, {0, 0, 0}}, {false, {1.15f, 0, 0}}, false},
        {"scaled box", {true, {0, 0, 0}, {}, {2, 1, 1}}, {false, {1.4f, 0, 0}}, true},
        {"boxes apart", {true, {0, 0, 0}}, {true, {1.1f, 0, 0}}, false},
        {"turned box corner inside a box", {true, {0, 0, 0}}, {true, {1.1f, 0, 0}, {0, 45, 0}}, true},
        {"turned boxes with overlapping bounds and a gap",
         {true, {0, 0, 0}, {0, 45, 0}},
         {true, {1.05f * d, 0, 1.05f * d}, {0, 45, 0}},
         false},
        {"turned boxes touching faces",
         {true, {0, 0, 0}, {0, 45, 0}},
         {true, {0.95f * d, 0, 0.95f * d}, {0, 45, 0}},
         true},
        // Only the cross product of the two edges separates these (turned 30 degrees so that
        // the bounds overlap too).
        {"edges passing by each other",
         {true, {0, 0, 0}, {0, 75, 0}},
         {true, {1.45f * 0.8660254f, 0, -1.45f * 0.5f}, {0, 30, 45}},
         false},
        {"edges crossing",
         {true, {0, 0, 0}, {0, 75, 0}},
         {true, {1.38f * 0.8660254f, 0, -1.38f * 0.5f}, {0, 30, 45}},
         true},
        {"long box under a turned parent, along its length",
         {true, {0, 0, 0}, {}, {1, 1, 1}, {3, 1, 1}, {}, {0, 90, 0}},
         {false, {0, 0, 1.8f}},
         true},
        {"long box under a turned parent, across it",
         {true, {0, 0, 0}, {}, {1, 1, 1}, {3, 1, 1}, {}, {0, 90, 0}},
         {false, {1.8f, 0, 0}},
         false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        lines.clear();
        int index = 0;
        for (const Body& body : {c.a, c.b}) {
            GameObject& parent = world.Create("Parent");
            parent.transform().SetLocalEulerAngles(body.parentEuler);
            GameObject& go = world.Create(index == 0 ? "A" : "B", &parent.transform());
            go.transform().SetPosition(body.position);
            go.transform().SetLocalEulerAngles(body.euler);
            go.transform().SetLocalScale(body.scale);
            Collider* collider;
            if (body.box) {
                auto& box = go.AddComponent<BoxCollider>();
                box.SetSize(body.size);
                collider = &box;
            } else {
                auto& sphere = go.AddComponent<SphereCollider>();
                sphere.SetRadius(body.size.x / 2);
                collider = &sphere;
            }
            collider->SetCenter(body.center);
            collider->SetIsTrigger(index++ == 0);
            go.AddComponent<Recorder>();
        }
        world.world.Step(Time::fixedDeltaTime);
        EXPECT_EQ(!lines.empty(), c.overlap) << c.name;
    }
}

TEST_F(PhysicsStep, CopiedAndSceneBuiltCollidersCarryTheirFields) {
    struct Names final : Fields {
        std::vector<std::string> names;
        void Visit(const char* name, FieldValue) override { names.emplace_back(name); }
        void VisitList(const char* name, ListAccess&) override { names.emplace_back(name); }
    };
    const std::pair<const char*, std::vector<std::string>> types[] = {
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"Rigidbody", {"velocity", "isKinematic"}},
    };
    for (const auto& [type, fields] : types) {
        auto made = ComponentTypes::Create(type);
        ASSERT_NE(made, nullptr) << type;
        Names names;
        made->Reflect(names);
        EXPECT_EQ(names.names, fields) << type;
    }

    // A copy of an inactive template joins physics with the template's shape once shown.
    GameObject& pot = w.Create("Pot");
    pot.SetActive(false);
    auto& trigger = pot.AddComponent<SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetRadius(2);
    Sphere("Bee", {2.3f, 0, 0}, false);
    GameObject& copy = w.world.Instantiate(pot);
    copy.name = "Copy";
    copy.AddComponent<Recorder>();
    Steps(1);
    EXPECT_TRUE(lines.empty());
    copy.SetActive(true);
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 Bee enter Copy", "2 Copy enter Bee"}));
}

TEST_F(PhysicsStep, FieldsWrittenThroughReflectionMoveTheCollider) {
    // Writes one float or bool field by name, as the scene loader and the inspector do.
    struct Writer final : Fields {
        std::string field;
        float value = 0;
        void Visit(const char* name, FieldValue v) override {
            if (field != name) return;
            if (auto* f = std::get_if<float*>(&v)) **f = value;
            if (auto* b = std::get_if<bool*>(&v)) **b = value != 0;
        }
        void VisitList(const char*, ListAccess&) override {}
    };
    Sphere("Gate", {0, 0, 0}, true);
    auto& bee = *Sphere("Bee", {2, 0, 0}, false).GetComponent<SphereCollider>();
    auto write = [&](const char* field, float value) {
        Writer writer;
        writer.field = field;
        writer.value = value;
        bee.Reflect(writer);
    };
    Steps(1);
    write("radius", 1.6f);  // reaches the gate
    Steps(1);
    write("radius", 1.6f);  // the same value: the pair stays
    Steps(1);
    write("isTrigger", 1);  // two triggers still pair
    Steps(1);
    write("radius", 0.5f);
    Steps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"2 Gate enter Bee", "2 Bee enter Gate", "3 Gate stay Bee",
                                               "3 Bee stay Gate", "4 Gate stay Bee", "4 Bee stay Gate",
                                               "5 Gate exit Bee", "5 Bee exit Gate"}));
}

TEST_F(PhysicsStep, ASetterChangesTheFieldStampOnlyForOtherBits) {
    auto& box = w.Create("Box").AddComponent<BoxCollider>();
    auto& ball = w.Create("Ball").AddComponent<SphereCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    box.SetCenter({0, nan, 0});
    struct Case {
        const char* what;
        Collider& collider;
        std::function<void()> set;
        bool changes;
    };
    const Case cases[] = {
        {"same trigger flag", box, [&] { box.SetIsTrigger(false); }, false},
        {"trigger flag", box, [&] { box.SetIsTrigger(true); }, true},
        {"same centre, NaN included", box,
         [&] {
             box.SetCenter({0, nan, 0});
         },
         false},
        {"centre", box,
         [&] {
             box.SetCenter({1, 0, 0});
         },
         true},
        {"centre to -0", box,
         [&] {
             box.SetCenter({1, -0.0f, 0});
         },
         true},
        {"same size", box,
         [&] {
             box.SetSize({1, 1, 1});
         },
         false},
        {"size", box,
         [&] {
             box.SetSize({1, 2, 1});
         },
         true},
        {"same radius", ball, [&] { ball.SetRadius(0.5f); }, false},
        {"radius", ball, [&] { ball.SetRadius(0.25f); }, true},
    };
    for (const Case& c : cases) {
        const uint64_t before = c.collider.fieldStamp();
        c.set();
        EXPECT_EQ(c.collider.fieldStamp() != before, c.changes) << c.what;
    }
}
