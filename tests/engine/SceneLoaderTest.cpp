// Scene loader: building scenes and templates from JSON, and refusing bad files whole.
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct LoaderProbe : Component {
    int count = 0;
    float speed = 0;
    std::string label;
    bool on = false;
    Vector3 offset{0};
    Color tint;
    Ref<GameObject> target;
    Ref<GameObject> prefab;
    std::vector<Ref<Transform>> path;
    int targetCountAtAwake = -1;
    void Reflect(Fields& f) override {
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("on", on);
        f("offset", offset);
        f("tint", tint);
        f("target", target);
        f("prefab", prefab);
        f("path", path);
    }
    void Awake() override { targetCountAtAwake = target ? 1 : 0; }
};
HIVE_COMPONENT(LoaderProbe)

const std::string kContent = std::string(HIVE_FIXTURES_DIR) + "/content";

}  // namespace

TEST(SceneLoader, BuildsObjectsFieldsReferencesAndTemplates) {
    TestWorld w;
    SceneLoader loader(w.world, kContent);
    auto roots = loader.LoadScene("small");
    ASSERT_EQ(roots.size(), 1u);
    GameObject* hive = w.world.FindPath("World/Hive");
    ASSERT_NE(hive, nullptr);
    EXPECT_EQ(hive->tag, "Hive");
    EXPECT_EQ(hive->layer, 3);
    EXPECT_NEAR(hive->transform().localEulerAngles().y, 90, 1e-3);
    auto* p = hive->GetComponent<LoaderProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 4);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hive");
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    EXPECT_EQ(p->target.get(), w.world.FindPath("World/Pile"));
    EXPECT_EQ(p->targetCountAtAwake, 1) << "Awake must run after references are set";
    ASSERT_EQ(p->path.size(), 2u);
    EXPECT_EQ(&p->path[1]->gameObject(), hive);
    ASSERT_TRUE(p->prefab);
    EXPECT_FALSE(p->prefab->activeInHierarchy()) << "template prototypes stay inactive";
    EXPECT_FALSE(w.world.FindPath("World/Pile")->activeSelf());

    GameObject* jar = w.world.FindPath("World/Jar1");
    ASSERT_NE(jar, nullptr);
    auto* jp = jar->GetComponent<LoaderProbe>();
    EXPECT_EQ(jar->GetComponents<LoaderProbe>().size(), 1u) << "override merges into the template's component";
    EXPECT_EQ(jp->count, 9);
    EXPECT_EQ(jp->target.get(), &jar->transform().GetChild(0).gameObject()) << "template-relative reference";
    EXPECT_NEAR(jp->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(jar->transform().localPosition, Vector3(5, 0, 0));
    EXPECT_EQ(jar->transform().localScale, Vector3(0.5f));
    ASSERT_EQ(jar->transform().childCount(), 2);
    EXPECT_EQ(jar->transform().GetChild(1).gameObject().name, "Extra");

    GameObject& copy = w.world.Instantiate(*p->prefab);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.GetComponent<LoaderProbe>()->target.get(), &copy.transform().GetChild(0).gameObject());
}

TEST(SceneLoader, RefusesBadFilesWholeWithOneMessageNamingThePlace) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"syntax", "{\"objects\": [ {\"name\": \"A\",, } ]}", "bad.json: syntax error at line 1, column"},
        {"unknown component",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         R"(bad.json: object "A/B", component "Nope": unknown component type)"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"cuont": 1}}]}]})",
         R"(bad.json: object "A", component "LoaderProbe", field "cuont": unknown field)"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"count": "ten"}}]}]})",
         R"(bad.json: object "A", component "LoaderProbe", field "count": expected an integer, got a string "ten")"},
        {"wrong type in list",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"path": ["A", 3]}}]}]})",
         R"(bad.json: object "A", component "LoaderProbe", field "path[1]": expected a reference path)"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"target": "A/Gone"}}]}]})",
         R"(bad.json: object "A", component "LoaderProbe", field "target": no object at "A/Gone")"},
        {"missing template",
         R"({"objects": [{"name": "A", "template": "Missing"}]})",
         R"(bad.json: object "A": template "Missing" could not be loaded)"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         R"(bad.json: object "A": unknown key "colour")"},
    };
    for (const Case& c : cases) {
        TestWorld w;
        SceneLoader loader(w.world, kContent);
        w.world.CreateObject("Existing");
        try {
            loader.LoadText(c.text, "bad.json");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
        w.world.Flush();
        ASSERT_EQ(w.world.roots().size(), 1u) << c.what << ": something was left half-loaded";
        EXPECT_EQ(w.world.roots()[0]->name, "Existing");
    }
}
