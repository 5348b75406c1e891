// Names of the logger levels.
#include "sdk/Core/LogLevel.h"

namespace sdk {

// Converts levels to text and back, with ParseLogLevel built on LogLevelName so the names exist in
// one place.
std::string LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::None:
            return "None";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Info:
            return "Info";
        case LogLevel::Debug:
            return "Debug";
    }
    // Reached by a number cast to the enum from outside its range: 7 gives "7".
    return std::to_string(static_cast<int32_t>(level));
}

// Matches exactly: "Warning" and "2" both give Warning, "warning" and "02" nothing. The bound 4
// has to follow the last level.
std::optional<LogLevel> ParseLogLevel(const std::string& text) {
    for (int i = 0; i <= 4; ++i)
        if (text == LogLevelName(static_cast<LogLevel>(i)) || text == std::to_string(i))
            return static_cast<LogLevel>(i);
    return std::nullopt;
}

}  // namespace sdk
