// Text forms the SDK's messages use: floats and booleans as the messages show them, and
// identifiers replaced by a mark that tells only whether they are set.
#pragma once

#include <string>

namespace sdk {

struct Format {
    // Shortest text that reads back as the same float, e.g. "19.983334", "30", "-0.5".
    static std::string Float(float value);
    // "True" or "False".
    static std::string Bool(bool value);
    // "<not set>" for an empty identifier, "<set>" otherwise: identifiers and keys are never logged.
    static std::string Redacted(const std::string& identifier);
};

}  // namespace sdk
