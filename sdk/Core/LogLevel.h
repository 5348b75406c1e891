// The SDK logger's threshold levels and their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sdk {

enum class LogLevel : int32_t { None = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

// "None", "Error", "Warning", "Info", "Debug"; the number for any other value.
std::string LogLevelName(LogLevel level);
// Reads a level from its name or its number text; nothing for anything else.
std::optional<LogLevel> ParseLogLevel(const std::string& text);

}  // namespace sdk
