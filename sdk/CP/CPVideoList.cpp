// Loading and parsing the cross-promotion list.
#include "sdk/CP/CPVideoList.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/World.h"
#include "sdk/Core/SdkState.h"
#include "sdk/shared/JsonReader.h"

namespace sdk {

namespace {
// The assets loaded in this run, by name; a name that is no list stays null.
SdkLocal<std::map<std::string, std::shared_ptr<CPVideoList>>> loaded;
// Gives JsonReader a plain function to report through, and serves this file's own messages as
// well.
void Report(const std::string& m) { engine::Log::Error(m); }
}  // namespace

// Later calls for a name get the same object, not a copy, so a caller that edits the list edits it
// for the other holders.
std::shared_ptr<CPVideoList> CPVideoList::Load(const std::string& name) {
    auto& cache = loaded.value();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<CPVideoList> list;
    if (engine::World::HasCurrent())
        if (auto& resources = engine::World::Current().services().resources)
            if (auto text = resources->Load("sdk", name + ".json"))
                list = Parse(*text, "sdk/" + name + ".json");
    // A null result is stored too, so a missing or invalid asset is not looked up again until
    // Provide replaces it.
    cache[name] = list;
    return list;
}

// Overwrites the cache entry; whoever already holds the earlier list keeps it alive through its
// own pointer.
void CPVideoList::Provide(const std::string& name, std::shared_ptr<CPVideoList> list) {
    loaded.value()[name] = std::move(list);
}

std::shared_ptr<CPVideoList> CPVideoList::Parse(const std::string& text, const std::string& source) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return nullptr;
    if (auto type = j.find("$type"); type != j.end() && !type->is_string()) {
        Report(source + ": field \"$type\" must be text; the list is refused");
        return nullptr;
    }
    if (j.value("$type", "") != kAssetType) return nullptr;
    JsonReader root(j, source, Report);
    auto out = std::make_shared<CPVideoList>();
    if (const nlohmann::json* entries = root.Raw("list"); entries && entries->is_array()) {
        for (size_t i = 0; i < entries->size(); ++i) {
            const nlohmann::json& e = (*entries)[i];
            if (!e.is_object()) {
                Report(source + ": list[" + std::to_string(i) + "] is not an object");
                continue;
            }
            JsonReader r(e, source + ": list[" + std::to_string(i) + "]", Report);
            VideoAndUrl v;
            r.String("name", v.name);
            r.String("videoClip", v.videoClip);
            r.Float("weight", v.weight, 0);
            r.String("iosUrl", v.iosUrl);
            r.String("androidUrl", v.androidUrl);
            r.ReportUnknown();
            out->list.push_back(std::move(v));
        }
    }
    root.ReportUnknown({"$type", "$comment"});
    return out;
}

}  // namespace sdk
