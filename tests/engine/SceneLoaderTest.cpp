// Scene loader: building scenes and templates from JSON, and refusing bad files whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Feeds scene files and scene text to SceneLoader and checks both what gets built and how bad
// input is turned down. LoaderProbe offers reflected fields of several kinds and notes in Awake
// whether its reference was already set. The good path loads a fixture scene and looks up its
// objects, references and template copies. The bad paths expect a SceneError with a telling
// message, and the table of bad files loads each one beside an existing object, to show that a
// refused load leaves the world as it was.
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
    // Stays -1 until Awake runs, so a missing Awake can be told from one that ran before target
    // was set, which gives 0.
    int targetCountAtAwake = -1;
    // The names given here are the keys a scene may use under "fields"; one that is not listed,
    // such as "cuont" below, is refused. targetCountAtAwake is not listed, so a scene cannot set
    // it.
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
    // Inactive objects can still be found by path and referred to: target above resolved to this
    // same Pile.
    EXPECT_FALSE(w.world.FindPath("World/Pile")->activeSelf());

    GameObject* jar = w.world.FindPath("World/Jar1");
    ASSERT_NE(jar, nullptr);
    auto* jp = jar->GetComponent<LoaderProbe>();
    EXPECT_EQ(jar->GetComponents<LoaderProbe>().size(), 1u)
        << "override merges into the template's component";
    EXPECT_EQ(jp->count, 9);
    // The reference is relative to the template, so it has to land on this jar's own child and not
    // on the prototype's.
    EXPECT_EQ(jp->target.get(), &jar->transform().GetChild(0).gameObject()) << "template-relative reference";
    EXPECT_NEAR(jp->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(jar->transform().localPosition, Vector3(5, 0, 0));
    EXPECT_EQ(jar->transform().localScale, Vector3(0.5f));
    ASSERT_EQ(jar->transform().childCount(), 2);
    EXPECT_EQ(jar->transform().GetChild(1).gameObject().name, "Extra");

    GameObject& copy = w.world.Instantiate(*p->prefab);
    // The prototype is inactive, yet a copy of it starts active, and its target is moved over to
    // the copy's own child.
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.GetComponent<LoaderProbe>()->target.get(), &copy.transform().GetChild(0).gameObject());
}

TEST(SceneLoader, RefusesBadFilesWholeWithOneMessageNamingThePlace) {
    struct Case {
        const char* what;
        const char* text;
        // Matched as a part of the message, so an entry may leave out the start or the end of it.
        const char* expected;
    };
    // Some numbers are ones that a plain narrowing would turn into valid values: 4294967297 is
    // 2^32 + 1 and would wrap to 1 in 32 bits, and 4294967299 would wrap to layer 3. 1e39 fits a
    // double but not a float, whose limit is about 3.4e38, and 1e400 is beyond a double too. List
    // positions in messages count from 0, so path[1] is the second entry, while line and column
    // count from 1.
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
        {"missing template", R"({"objects": [{"name": "A", "template": "Missing"}]})",
         R"(bad.json: object "A": template "Missing" could not be loaded)"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         R"(bad.json: object "A": unknown key "colour")"},
        // Content that parses but does not fit what it is read into.
        {"number beyond a double", "{\"objects\": [{\"name\": \"A\",\n \"position\": [0, 1e400, 0]}]}",
         "bad.json: line 2, column 18, at objects[0].position[1]: the number 1e400 is outside the range of a "
         "double"},
        {"number beyond a float",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"speed": 1e39}}]}]})",
         R"(bad.json: object "A", component "LoaderProbe", field "speed": expected a number within the float range)"},
        {"vector beyond a float", R"({"objects": [{"name": "A", "scale": [1, -1e300, 1]}]})",
         R"(bad.json: object "A": "scale" must be [x, y, z] (numbers within the float range), got [1,-1e+300,1])"},
        {"integer beyond an int",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"count": 4294967297}}]}]})",
         R"(field "count": expected an integer from -2147483648 to 2147483647, got an integer 4294967297)"},
        {"layer beyond an int", R"({"objects": [{"name": "A", "layer": 4294967299}]})",
         R"(bad.json: object "A": "layer" must be an integer from 0 to 31)"},
        {"colour beyond a float",
         R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "fields": {"tint": [1, 1, 1e40]}}]}]})",
         R"(field "tint": expected a colour [r, g, b] or [r, g, b, a])"},
    };
    for (const Case& c : cases) {
        TestWorld w;
        SceneLoader loader(w.world, kContent);
        w.world.CreateObject("Existing");
        // A load that succeeds reaches ADD_FAILURE, and an exception of another type passes the
        // catch and fails the test as well.
        try {
            loader.LoadText(c.text, "bad.json");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.what << ": " << e.what();
        }
        // Lets queued destruction finish first, so that the count below sees what really stays in
        // the world.
        w.world.Flush();
        ASSERT_EQ(w.world.roots().size(), 1u) << c.what << ": something was left half-loaded";
        EXPECT_EQ(w.world.roots()[0]->name, "Existing");
    }
}

TEST(SceneLoader, RefusesNestingDeeperThanTheLimitButTakesItsEdge) {
    // Objects nested as children: each level of the tree is two levels of JSON (object, array).
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "N", "children": [)";
            close += "]}";
        }
        // Each "]}" closes one object opened by the loop, so the brackets balance. One level gives
        // {"objects": [{"name": "N", "children": []}]}, which is four levels of JSON: the
        // innermost empty list counts too.
        return R"({"objects": [)" + open + close + "]}";
    };
    TestWorld w;
    SceneLoader loader(w.world, kContent);
    // 2 levels for the document and its list, then 2 per object: 127 objects fill 256 levels.
    EXPECT_NO_THROW(loader.LoadText(nested(127), "edge.json"));
    // 128 objects make 2 + 2 * 128 = 258 levels, the smallest step past the limit, and 100000 make
    // 200002, where a reader that recursed without a limit could run out of stack.
    for (int levels : {128, 100000}) {
        try {
            loader.LoadText(nested(levels), "deep.json");
            ADD_FAILURE() << levels << " levels loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find("deep.json: line 1, column "), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("nested deeper than 256 levels"), std::string::npos)
                << e.what();
        }
    }
}

// Brackets inside strings are no nesting, whatever the escapes before them; the depth is
// reported even where the text also has a syntax error.
TEST(SceneLoader, CountsNestingOutsideStringsOnly) {
    // 300 is past the limit of 256, so these brackets are refused as nesting wherever they are
    // counted.
    const std::string deep(300, '[');
    struct Case {
        std::string text;
        bool tooDeep;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"objects": [], "x": "\")" + deep + R"("} oops)", false},  // escaped quote: still a string
             {R"({"objects": [], "x": "\\", "y": )" + deep, true},          // escaped backslash: string ends
             {R"({"objects": [], "x": ")" + deep + R"("})", false},         // well formed: an unknown key
         }) {
        SCOPED_TRACE(c.text.substr(0, 40));
        TestWorld w;
        try {
            SceneLoader(w.world, kContent).LoadText(c.text, "s.json");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            // Compares the two answers, so a false case also fails when nesting is blamed for what
            // is a syntax error or an unknown key.
            EXPECT_EQ(std::string(e.what()).find("nested deeper") != std::string::npos, c.tooDeep)
                << e.what();
        }
    }
}

TEST(SceneLoader, RefusesADirectoryAsASceneFile) {
    TestWorld w;
    // The process id keeps test runs going on at the same time out of each other's directories.
    auto dir = std::filesystem::temp_directory_path() / ("hive-dir-scene-" + std::to_string(::getpid()));
    // Makes folder.json itself a directory, at the place where LoadScene("folder") looks for its
    // file.
    std::filesystem::create_directories(dir / "scenes" / "folder.json");
    SceneLoader loader(w.world, dir.string());
    try {
        loader.LoadScene("folder");
        ADD_FAILURE() << "a directory loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("folder.json: is a directory, not a file"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}
