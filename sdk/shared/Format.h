// Text forms the SDK's messages use: floats and booleans as the messages show them.
#pragma once

#include <string>

namespace sdk {

struct Format {
    // Shortest text that reads back as the same float, e.g. "19.983334", "30", "-0.5".
    static std::string Float(float value);
    // "True" or "False".
    static std::string Bool(bool value);
};

}  // namespace sdk
