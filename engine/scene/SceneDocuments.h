// Content files read and parsed once, then shared read-only by every loader given the same set,
// worlds on other threads included: a document is never changed once parsed, so reading it from
// several threads at once is safe.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class SceneDocuments {
public:
    // The document of the file at path, parsed on the first call; throws SceneError with the
    // loader's message when the file cannot be read or parsed (a failure is not kept: the next
    // call tries again).
    std::shared_ptr<const nlohmann::json> Load(const std::string& path);

    // Reads and parses the file at path on its own, for a loader that shares nothing.
    static std::shared_ptr<const nlohmann::json> LoadUnshared(const std::string& path);

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> documents_;
};

}  // namespace engine
