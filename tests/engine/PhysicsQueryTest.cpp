// Ray casts and sphere overlap queries: nearest hit, layer masks, triggers, rays from inside.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Physics.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct PhysicsQuery : ::testing::Test {
    TestWorld w;

    template <class C>
    C& Place(const std::string& name, Vector3 at, int layer, Vector3 euler = {0, 0, 0},
             Vector3 scale = {1, 1, 1}) {
        GameObject& go = w.Create(name);
        go.layer = layer;
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalEulerAngles(euler);
        go.transform().SetLocalScale(scale);
        return go.AddComponent<C>();
    }
};

}  // namespace

TEST_F(PhysicsQuery, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    Place<BoxCollider>("Near", {0, 0, 3}, 9);
    Place<BoxCollider>("Far", {0, 0, 5}, 8);
    Place<SphereCollider>("Trigger", {0, 0, 7}, 10).SetIsTrigger(true);
    Place<BoxCollider>("Turned", {3, 0, 5}, 11, {0, 45, 0});
    Place<BoxCollider>("Big", {-3, 0, 5}, 11, {0, 0, 0}, {2, 2, 2});

    const float d = 0.7071068f;
    struct Case {
        const char* why;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        const char* hit;  // nullptr: no hit
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"nearest of all", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, ~0, "Near", 2.5f, {0, 0, -1}},
        {"mask skips the nearer", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1 << 8, "Far", 4.5f, {0, 0, -1}},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, 1 << 8, nullptr, 0, {}},
        {"length reaches exactly", {0, 0, 0}, {0, 0, 1}, 4.5f, 1 << 8, "Far", 4.5f, {0, 0, -1}},
        {"triggers are hit", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1 << 10, "Trigger", 6.5f, {0, 0, -1}},
        {"empty mask", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 0, nullptr, 0, {}},
        {"direction is normalised", {0, 0, 0}, {0, 0, 10}, Physics::kInfinity, ~0, "Near", 2.5f, {0, 0, -1}},
        {"a collider around the origin is not hit",
         {0, 0, 3},
         {0, 0, 1},
         Physics::kInfinity,
         ~0,
         "Far",
         1.5f,
         {0, 0, -1}},
        {"a sphere around the origin is not hit",
         {0, 0, 7},
         {0, 0, 1},
         Physics::kInfinity,
         ~0,
         nullptr,
         0,
         {}},
        {"backwards into a sphere",
         {0, 0, 10},
         {0, 0, -1},
         Physics::kInfinity,
         ~0,
         "Trigger",
         2.5f,
         {0, 0, 1}},
        {"sphere off centre",
         {0.3f, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         1 << 10,
         "Trigger",
         7 - 0.4f,
         {0.6f, 0, -0.8f}},
        {"turned box",
         {3.2f, 0, 0},
         {0, 0, 1},
         Physics::kInfinity,
         ~0,
         "Turned",
         5 - (0.5f / d - 0.2f),
         {d, 0, -d}},
        {"scaled box", {-3, 0, 0}, {0, 0, 1}, Physics::kInfinity, ~0, "Big", 4, {0, 0, -1}},
        {"no direction", {0, 0, 0}, {0, 0, 0}, Physics::kInfinity, ~0, nullptr, 0, {}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, Physics::kInfinity, ~0, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.hit != nullptr) << c.why;
        EXPECT_EQ(found, Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask)) << c.why;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.hit) << c.why;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.why;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f) << c.why;
        Vector3 point = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - point), 0, 1e-4f) << c.why;
    }
}

TEST_F(PhysicsQuery, QueriesSeeTheCurrentPlacementAndOnlyActiveEnabledColliders) {
    auto& near = Place<SphereCollider>("Near", {0, 0, 2}, 0);
    Place<SphereCollider>("Far", {0, 0, 6}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");

    near.transform().SetLocalPosition({0, 0, 8});  // moved since the last step
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Far");

    near.transform().SetLocalPosition({0, 0, 2});
    near.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    near.SetEnabled(true);
    w.world.Destroy(near.gameObject());  // gone at once, though the object lives to the frame's end
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    hit.gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsQuery, OverlapSphereListsTouchedCollidersOnTheMaskInJoiningOrder) {
    Place<BoxCollider>("Wall", {1.9f, 0, 0}, 3);                           // face at 1.4
    Place<SphereCollider>("Flower", {0, 0, -1.2f}, 4).SetIsTrigger(true);  // reaches to 0.7
    Place<SphereCollider>("Stone", {0, 0, 2.1f}, 3);                       // just out of reach
    Place<SphereCollider>("Hive", {0, 0, 0}, 5);

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f)),
              (std::vector<std::string>{"Wall", "Flower", "Hive"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.5f, (1 << 3) | (1 << 4))),
              (std::vector<std::string>{"Wall", "Flower"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.5f, 1 << 6).empty());
}

TEST_F(PhysicsQuery, AKeptWorldShapeFollowsAParentsMoveAndItsOwnDimensions) {
    GameObject& root = w.Create("Root");
    GameObject& mid = w.Create("Mid", &root.transform());
    GameObject& leaf = w.Create("Leaf", &mid.transform());
    auto& box = leaf.AddComponent<BoxCollider>();
    auto& ball = mid.AddComponent<SphereCollider>();
    struct Case {
        const char* why;
        std::function<void()> change;
        Vector3 boxCenter, boxHalf;
        float radius;
    };
    const Case cases[] = {
        {"as placed", [] {}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.5f},
        {"root moved",
         [&] {
             root.transform().SetLocalPosition({4, 0, 0});
         },
         {4, 0, 0},
         {0.5f, 0.5f, 0.5f},
         0.5f},
        {"mid scaled",
         [&] {
             mid.transform().SetLocalScale({2, 2, 2});
         },
         {4, 0, 0},
         {1, 1, 1},
         1},
        {"box centre",
         [&] {
             box.SetCenter({0, 1, 0});
         },
         {4, 2, 0},
         {1, 1, 1},
         1},
        {"box size",
         [&] {
             box.SetSize({2, 2, 2});
         },
         {4, 2, 0},
         {2, 2, 2},
         1},
        {"radius", [&] { ball.SetRadius(2); }, {4, 2, 0}, {2, 2, 2}, 4},
        {"leaf reparented to the root",
         [&] { leaf.transform().SetParent(&root.transform(), false); },
         {4, 1, 0},
         {1, 1, 1},
         4},
    };
    for (const Case& c : cases) {
        c.change();
        for (int twice = 0; twice < 2; ++twice) {  // the first read builds, the second is kept
            Shape b = box.WorldShape(), s = ball.WorldShape();
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(b.center[i], c.boxCenter[i], 1e-5) << c.why;
                EXPECT_NEAR(b.halfExtents[i], c.boxHalf[i], 1e-5) << c.why;
            }
            EXPECT_NEAR(s.radius(), c.radius, 1e-5) << c.why;
        }
    }
}
