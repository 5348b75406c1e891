// Reading JSON content files whole, refusing what would not fit before anything is built from
// them: a directory, a pipe or device, a file past 64 MB, a syntax error, a number outside the
// double range, nesting deeper than any real content reaches.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class JsonDocument {
public:
    // Arrays and objects nested deeper than this are refused (the loaders recurse over them).
    static constexpr int kMaxDepth = 256;

    // The largest file read: content, scenarios and knobs are far smaller.
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    // The bytes of a regular file of at most kMaxBytes; otherwise nothing, and error says why
    // (naming path).
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
    // The document of text; otherwise nothing, and error names file, line, column and, for a
    // value that does not fit, where it sits (e.g. objects[2].position[0]).
    static std::optional<nlohmann::json> Parse(const std::string& text, const std::string& file,
                                               std::string& error);
    // ReadFile, then Parse.
    static std::optional<nlohmann::json> Load(const std::string& path, std::string& error);

    // Whether a value is an integer that an int holds, or a number that a float holds.
    static bool FitsInt(const nlohmann::json& j);
    static bool FitsFloat(const nlohmann::json& j);
    // A value for a message: its JSON text, shortened when long.
    static std::string Quote(const nlohmann::json& j);
};

}  // namespace engine
