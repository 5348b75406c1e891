// Level filtering and prefixes of the SDK log.
#include "sdk/Core/TidewellLogger.h"

#include "engine/Application.h"
#include "engine/World.h"
#include "sdk/Core/TidewellSettings.h"

namespace sdk {

namespace {

// Filters SDK messages by level and passes the rest to the engine log behind the SDK tag and a
// level tag. Error, Warn, Info and Debug first ask Enabled, which compares enum values, a higher
// setting letting more through, and then give the finished line to Write, which picks the engine
// channel. InfoAt instead compares a level its caller already holds, so it does not touch the
// settings and suits worker threads.
bool Enabled(LogLevel needed) {
    return static_cast<int32_t>(TidewellSettings::GetLogLevel()) >= static_cast<int32_t>(needed);
}

// SDK lines may come from several threads; the world's log writes each one whole.
void Write(engine::LogLevel channel, const std::string& line) {
    switch (channel) {
        case engine::LogLevel::Error:
            engine::Log::Error(line);
            break;
        case engine::LogLevel::Warning:
            engine::Log::Warning(line);
            break;
        case engine::LogLevel::Info:
            engine::Log::Info(line);
            break;
    }
}
}  // namespace

void TidewellLogger::Error(const std::string& message) {
    if (Enabled(LogLevel::Error))
        Write(engine::LogLevel::Error, std::string(TIDEWELL_TAG) + ERROR_TAG + " " + message);
}

void TidewellLogger::ErrorObject(const std::string& text) {
    if (Enabled(LogLevel::Error))
        Write(engine::LogLevel::Error, std::string(TIDEWELL_TAG) + ERROR_TAG + " " + text);
}

void TidewellLogger::Warn(const std::string& message) {
    if (Enabled(LogLevel::Warning))
        Write(engine::LogLevel::Warning, std::string(TIDEWELL_TAG) + WARN_TAG + " " + message);
}

void TidewellLogger::Info(const std::string& message) {
    if (Enabled(LogLevel::Info))
        Write(engine::LogLevel::Info, std::string(TIDEWELL_TAG) + INFO_TAG + " " + message);
}

TidewellLogger::Sink TidewellLogger::CurrentSink() {
    return {engine::World::Current().services().log, TidewellSettings::GetLogLevel()};
}

void TidewellLogger::Info(const Sink& sink, const std::string& message) {
    if (sink.log && static_cast<int32_t>(sink.level) >= static_cast<int32_t>(LogLevel::Info))
        sink.log->Write(engine::LogLevel::Info, std::string(TIDEWELL_TAG) + INFO_TAG + " " + message);
}

void TidewellLogger::Debug(const std::string& message) {
    // Write has no debug channel, so these lines share the engine's Info channel and only the tag
    // tells them apart.
    if (Enabled(LogLevel::Debug))
        Write(engine::LogLevel::Info, std::string(TIDEWELL_TAG) + DEBUG_TAG + " " + message);
}

}  // namespace sdk
