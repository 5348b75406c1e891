// Parsed content files shared between loaders.
#include "engine/scene/SceneDocuments.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneError.h"

namespace engine {

std::shared_ptr<const nlohmann::json> SceneDocuments::LoadUnshared(const std::string& path) {
    std::string error;
    std::optional<nlohmann::json> doc;
    {
        // The text goes as soon as it is parsed: a scene's text is megabytes.
        std::optional<std::string> text = JsonDocument::ReadFile(path, error);
        if (!text) throw SceneError(error);
        doc = JsonDocument::Parse(*text, path, error);
    }
    if (!doc) throw SceneError(error);
    return std::make_shared<const nlohmann::json>(*std::move(doc));
}

std::shared_ptr<const nlohmann::json> SceneDocuments::Load(const std::string& path) {
    // One lock over the parse too: loaders that ask for the same file at once wait for its one
    // parse rather than each making a copy.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = documents_.find(path);
    if (it != documents_.end()) return it->second;
    std::shared_ptr<const nlohmann::json> doc = LoadUnshared(path);
    documents_.emplace(path, doc);
    return doc;
}

}  // namespace engine
