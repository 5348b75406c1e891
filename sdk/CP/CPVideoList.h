// The cross-promotion list asset: the games to promote, in order. A packaged resource (JSON of
// type "sdk" whose "$type" is "CPVideoList"), loaded once per run and shared, so changes made to
// it last for the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/CP/VideoAndUrl.h"

namespace sdk {

class CPVideoList {
public:
    static constexpr const char* kAssetType = "CPVideoList";

    std::vector<VideoAndUrl> list;

    size_t count() const { return list.size(); }
    VideoAndUrl& operator[](size_t i) { return list[i]; }

    // The packaged asset named name ("VideoList": content/sdk/VideoList.json), loaded on first
    // use in this run; null when there is none or it is no list (reported).
    static std::shared_ptr<CPVideoList> Load(const std::string& name);
    // Makes list the asset of that name for the rest of the run (tests, tools).
    static void Provide(const std::string& name, std::shared_ptr<CPVideoList> list);
    // Reads a list from JSON text; bad entries are reported and skipped.
    static std::shared_ptr<CPVideoList> Parse(const std::string& text, const std::string& source);
};

}  // namespace sdk
