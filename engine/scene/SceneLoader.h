// Builds scenes and templates from the JSON files under content/, all or nothing.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/scene/SceneDocuments.h"
#include "engine/scene/SceneError.h"

namespace engine {

class SceneLoader {
public:
    // With documents, files are parsed once in that set and shared with the other loaders given
    // it; without, each load parses its file and lets the document go once the objects are built.
    SceneLoader(World& world, std::string contentDir, std::shared_ptr<SceneDocuments> documents = nullptr);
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
    std::shared_ptr<const nlohmann::json> Document(const std::string& path);
    std::vector<GameObject*> LoadDocument(const nlohmann::json& doc, const std::string& file);
    World& world_;
    std::string contentDir_;
    std::shared_ptr<SceneDocuments> documents_;
    Handle templateHolder_;
    std::map<std::string, Handle> templates_;
    std::vector<std::string> loadingTemplates_;
};

}  // namespace engine
