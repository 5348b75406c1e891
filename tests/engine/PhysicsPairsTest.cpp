// Random worlds stepped many times while objects move, turn, grow, appear, hide and die and
// colliders change their fields: the pairs the reports describe always match a brute-force
// search over every collider.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/Physics.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

using Pairs = std::set<std::pair<int, int>>;  // (hearer, other), both directions

// live carries over from step to step and is changed by enters and exits, while heard is emptied
// before a step. Faults are kept as text because the callbacks run inside the step and the test
// looks at them afterwards.
struct PairLog {
    Pairs live, heard;
    std::vector<std::string> faults;
};
// The callbacks use this without a null check, so it must point at the current seed's log before a
// step runs.
PairLog* pairLog = nullptr;

// Turns reports into (own id, other id) entries. Both objects of a pair carry a Tracker, so one
// touching pair gives two entries, such as (3, 7) and (7, 3).
struct Tracker : Component {
    int id = 0;
    static int IdOf(Collider& c) { return c.gameObject().GetComponent<Tracker>()->id; }
    void Fault(const char* what, int other) {
        pairLog->faults.push_back(std::string(what) + " " + std::to_string(id) + "/" + std::to_string(other));
    }
    void OnTriggerEnter(Collider& o) override {
        int other = IdOf(o);
        // A failed insert means the pair was already live: a second enter with no exit between.
        if (!pairLog->live.insert({id, other}).second) Fault("enter while paired", other);
        pairLog->heard.insert({id, other});
    }
    void OnTriggerStay(Collider& o) override {
        int other = IdOf(o);
        if (!pairLog->live.count({id, other})) Fault("stay while not paired", other);
        // Enter and stay both write to heard and exit does not, so after a step it holds the pairs
        // reported as touching in that step.
        pairLog->heard.insert({id, other});
    }
    void OnTriggerExit(Collider& o) override {
        int other = IdOf(o);
        if (!pairLog->live.erase({id, other})) Fault("exit while not paired", other);
    }
};

// Colliders whose shape the oracle can build afresh from the transform chain, past every kept value.
struct OpenSphere : SphereCollider {
    Shape Fresh() const { return BuildWorldShape(); }
};
struct OpenBox : BoxCollider {
    Shape Fresh() const { return BuildWorldShape(); }
};

struct Body {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    bool alive = true;
    bool still = false;  // left alone for the first half of the run, then moved like the rest
    bool taking() const { return alive && object->activeInHierarchy() && collider->enabled(); }
    Shape Fresh() const {
        if (auto* s = dynamic_cast<OpenSphere*>(collider)) return s->Fresh();
        return static_cast<OpenBox*>(collider)->Fresh();
    }
};

}  // namespace

TEST(PhysicsPairs, ReportsMatchABruteForceSearchAsTheWorldChanges) {
    for (unsigned seed : {1u, 2u, 3u}) {
        TestWorld w;
        PairLog log;
        pairLog = &log;
        std::mt19937 random(seed);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        auto chance = [&](float p) { return uniform(0, 1) < p; };

        // Groups that move as a whole, so children change place with their own fields unchanged;
        // the odd ones sit in the group before, so a move reaches colliders two levels down.
        std::vector<GameObject*> groups;
        for (int g = 0; g < 4; ++g) {
            groups.push_back(&w.Create("Group", g % 2 ? &groups.back()->transform() : nullptr));
            groups.back()->transform().SetLocalPosition({uniform(-5, 5), 0, uniform(-5, 5)});
        }
        std::vector<Body> bodies;
        auto make = [&] {
            Body b;
            int id = static_cast<int>(bodies.size());
            Transform* parent = chance(0.4f) ? &groups[random() % groups.size()]->transform() : nullptr;
            b.object = &w.Create("B" + std::to_string(id), parent);
            b.object->transform().SetLocalPosition({uniform(-15, 15), uniform(-1, 1), uniform(-15, 15)});
            b.object->transform().SetLocalEulerAngles(
                {0, uniform(0, 360), chance(0.2f) ? uniform(0, 90) : 0});
            if (chance(0.5f)) {
                auto& s = b.object->AddComponent<OpenSphere>();
                s.SetRadius(chance(0.03f) ? uniform(10, 25) : uniform(0.2f, 2.5f));  // a few huge ones
                b.collider = &s;
            } else {
                auto& box = b.object->AddComponent<OpenBox>();
                box.SetSize(chance(0.03f) ? Vector3(uniform(20, 50), 1, uniform(1, 3))
                                          : Vector3(uniform(0.3f, 4), uniform(0.3f, 2), uniform(0.3f, 4)));
                b.collider = &box;
            }
            b.collider->SetIsTrigger(chance(0.6f));
            b.collider->SetCenter(chance(0.2f) ? Vector3(uniform(-1, 1), 0, uniform(-1, 1)) : Vector3(0));
            b.object->AddComponent<Tracker>().id = id;
            if (chance(0.2f)) b.object->AddComponent<Rigidbody>().velocity = {uniform(-5, 5), 0, 0};
            b.still = !parent && !b.object->GetComponent<Rigidbody>() && chance(0.3f);
            bodies.push_back(b);
        };
        for (int i = 0; i < 150; ++i) make();

        auto dropPairsOf = [&](int id) {
            for (auto it = log.live.begin(); it != log.live.end();)
                it = (it->first == id || it->second == id) ? log.live.erase(it) : std::next(it);
        };
        for (int step = 0; step < 300; ++step) {
            const bool upheaval = step % 100 == 50;  // most things move at once: the grid is rebuilt
            for (int id = 0; id < static_cast<int>(bodies.size()); ++id) {
                Body& b = bodies[id];
                if (!b.alive || (b.still && step < 150)) continue;
                Transform& t = b.object->transform();
                if (auto* body = b.object->GetComponent<Rigidbody>(); body && std::abs(t.position().x) > 15)
                    body->velocity.x =
                        t.position().x > 0 ? -std::abs(body->velocity.x) : std::abs(body->velocity.x);
                if (upheaval || chance(0.05f))
                    t.SetLocalPosition(t.localPosition + Vector3(uniform(-1, 1), 0, uniform(-1, 1)));
                if (chance(0.005f)) t.SetLocalPosition({uniform(-15, 15), 0, uniform(-15, 15)});
                if (chance(0.01f)) t.Rotate({0, uniform(0, 90), 0});
                if (chance(0.005f)) t.SetLocalScale(Vector3(uniform(0.5f, 2)));
                if (chance(0.005f)) b.collider->SetIsTrigger(!b.collider->isTrigger);
                // The collider's own fields change too, some to the bits they hold already.
                if (chance(0.01f))
                    b.collider->SetCenter(chance(0.3f) ? b.collider->center : Vector3(uniform(-1, 1), 0, 0));
                if (chance(0.01f)) {
                    if (auto* s = dynamic_cast<SphereCollider*>(b.collider))
                        s->SetRadius(chance(0.3f) ? s->radius : uniform(0.2f, 2.5f));
                    else
                        static_cast<BoxCollider*>(b.collider)
                            ->SetSize(Vector3(uniform(0.3f, 4), uniform(0.3f, 2), uniform(0.3f, 4)));
                }
                // Moved under a group or back to the root, keeping or dropping its world place.
                if (chance(0.005f))
                    t.SetParent(chance(0.5f) ? &groups[random() % groups.size()]->transform() : nullptr,
                                chance(0.5f));
                // Hidden or disabled now and then, and back soon after.
                if (chance(b.object->activeSelf() ? 0.01f : 0.1f)) {
                    if (b.taking()) dropPairsOf(id);  // leaving drops its pairs without an exit
                    b.object->SetActive(!b.object->activeSelf());
                }
                if (chance(b.collider->enabled() ? 0.01f : 0.1f)) {
                    if (b.taking()) dropPairsOf(id);
                    b.collider->SetEnabled(!b.collider->enabled());
                }
                if (chance(0.002f)) {
                    dropPairsOf(id);
                    w.world.Destroy(*b.object);
                    b.alive = false;
                }
            }
            if (chance(0.1f)) {
                Transform& g = groups[random() % groups.size()]->transform();
                g.SetLocalPosition(g.localPosition + Vector3(chance(0.5f) ? 0.7f : -0.7f, 0, 0));
            }
            if (chance(0.05f)) make();

            log.heard.clear();
            w.world.Step(Time::fixedDeltaTime);

            Pairs expected;
            std::vector<Shape> shapes;
            for (Body& b : bodies) shapes.push_back(b.taking() ? b.Fresh() : Shape{});
            for (int a = 0; a < static_cast<int>(bodies.size()); ++a)
                for (int b = a + 1; b < static_cast<int>(bodies.size()); ++b) {
                    Body &x = bodies[a], &y = bodies[b];
                    if (!x.taking() || !y.taking() || (!x.collider->isTrigger && !y.collider->isTrigger))
                        continue;
                    if (!shapes[a].Overlaps(shapes[b])) continue;
                    expected.insert({a, b});
                    expected.insert({b, a});
                }
            ASSERT_TRUE(log.faults.empty())
                << "seed " << seed << " step " << step << ": " << log.faults.front();
            ASSERT_EQ(log.live, expected) << "seed " << seed << " step " << step;
            ASSERT_EQ(log.heard, expected) << "seed " << seed << " step " << step;
            ASSERT_EQ(w.world.physics().pairCount() * 2, expected.size())
                << "seed " << seed << " step " << step;
        }
        pairLog = nullptr;
    }
}
