// Worlds on threads of their own building from one set of parsed content files: each gets the
// scene an unshared load builds, and the files are parsed once for all of them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/SceneDocuments.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StateDump.h"
#include "support/TempPath.h"
#include "support/TestWorld.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Objects with fields, a reference, templates (one referenced, one instantiated and overridden).
const char* kScene = R"({"objects": [
  {"name": "Isle", "children": [
    {"name": "Mill", "position": [1, 2, 3], "components": [
      {"type": "Spin", "fields": {"degreesPerSecond": [0, 45, 0]}},
      {"type": "MeshRenderer", "fields": {"mesh": "windmill"}}]},
    {"name": "Post1", "template": "Post", "position": [4, 0, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
    {"name": "Post2", "template": "Post", "rotation": [0, 30, 0]}]}]})";
const char* kPost = R"({"name": "Post", "scale": 0.5,
  "components": [{"type": "BoxCollider", "fields": {"size": [1, 3, 1]}}],
  "children": [{"name": "Top", "position": [0, 1.5, 0], "components": [{"type": "Spin"}]}]})";

void Dump(engine::Transform& t, const std::string& parent, std::string& out) {
    const std::string path = parent + "/" + t.gameObject().name;
    out += path + " " + engine::DumpObject(t.gameObject()).dump() + "\n";
    for (engine::Transform& child : t.children()) Dump(child, path, out);
}

// What a world holds a few frames after loading the scene: every object with its fields.
std::string Loaded(const std::string& content, std::shared_ptr<engine::SceneDocuments> documents) {
    testing_support::TestWorld w;
    engine::SceneLoader loader(w.world, content, std::move(documents));
    loader.LoadScene("isle");
    w.Frames(3);
    std::string out;
    for (engine::GameObject* root : w.world.roots()) Dump(root->transform(), "", out);
    return out;
}

TEST(SharedScene, WorldsOnThreadsBuildFromOneParseWhatAnUnsharedLoadBuilds) {
    auto content = testing_support::TempPath::Folder("shared-scene");
    Write(content / "scenes" / "isle.json", kScene);
    Write(content / "templates" / "Post.json", kPost);
    const std::string alone = Loaded(content.string(), nullptr);
    ASSERT_NE(alone.find("/Isle/Post2/Top "), std::string::npos) << alone;

    constexpr int kWorlds = 6;
    auto documents = std::make_shared<engine::SceneDocuments>();
    std::vector<std::string> built(kWorlds);
    std::vector<std::thread> threads;
    for (int k = 0; k < kWorlds; ++k)
        threads.emplace_back([&, k] { built[static_cast<size_t>(k)] = Loaded(content.string(), documents); });
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < kWorlds; ++k) EXPECT_EQ(built[static_cast<size_t>(k)], alone) << "world " << k;

    // The set parsed the files once: changed files reach unshared loads only.
    Write(content / "templates" / "Post.json", R"({"name": "Post"})");
    EXPECT_EQ(Loaded(content.string(), documents), alone);
    EXPECT_NE(Loaded(content.string(), nullptr), alone);
}

}  // namespace
