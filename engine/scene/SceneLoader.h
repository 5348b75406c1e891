// Builds scenes and templates from the JSON files under content/, all or nothing.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/scene/SceneError.h"

namespace engine {

class SceneLoader {
public:
    SceneLoader(World& world, std::string contentDir);
    ~SceneLoader();

    // Loads content/scenes/<name>.json into the world. On any error nothing of the file stays
    // in the world and a SceneError names the file, object path, component and field.
    std::vector<GameObject*> LoadScene(const std::string& name);
    std::vector<GameObject*> LoadFile(const std::string& path);
    // Builds a scene from JSON text; file names the source in messages.
    std::vector<GameObject*> LoadText(const std::string& text, const std::string& file);
    // The prototype of content/templates/<name>.json: an object kept inactive, for Instantiate.
    GameObject& Template(const std::string& name);

    const std::string& contentDir() const { return contentDir_; }

private:
    struct Build;
    World& world_;
    std::string contentDir_;
    Handle templateHolder_;
    std::map<std::string, Handle> templates_;
    std::vector<std::string> loadingTemplates_;
};

}  // namespace engine
