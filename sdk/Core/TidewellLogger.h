// The SDK's log: tagged, levelled lines written through the engine log, filtered by the
// settings' log level, which is read afresh on every call.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "engine/Services.h"
#include "sdk/Core/LogLevel.h"

namespace sdk {

class TidewellLogger {
public:
    static constexpr const char* TIDEWELL_TAG = "[TIDEWELL]";
    static constexpr const char* ERROR_TAG = "[ERROR]";
    static constexpr const char* WARN_TAG = "[WARN]";
    static constexpr const char* INFO_TAG = "[INFO]";
    static constexpr const char* DEBUG_TAG = "[DEBUG]";

    static void Error(const std::string& message);
    static void Error(const char* message) { Error(std::string(message)); }
    // Any object with a text form (operator<<), written as "{0}{1} {2}" of the two tags and it.
    template <class T>
    static void Error(const T& object) {
        std::ostringstream text;
        text << object;
        ErrorObject(text.str());
    }
    static void Warn(const std::string& message);
    static void Info(const std::string& message);
    // The run's log and the level its settings let through now, taken on the main thread for a
    // worker thread, which then logs through it and never touches the run's state itself.
    struct Sink {
        std::shared_ptr<engine::ILog> log;
        LogLevel level = LogLevel::None;
    };
    static Sink CurrentSink();
    static void Info(const Sink& sink, const std::string& message);
    static void Debug(const std::string& message);

private:
    static void ErrorObject(const std::string& text);
};

}  // namespace sdk
