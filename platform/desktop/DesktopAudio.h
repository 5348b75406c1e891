// Sound effects through SDL2_mixer. When no output device opens, the audio falls back to SDL's
// dummy driver (with one log line), so the game runs the same with or without sound.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Services.h"

struct Mix_Chunk;

namespace platform {

class DesktopAudio final : public engine::IAudio {
public:
    // soundsDir holds the clips; driver names an SDL audio driver to try first ("" lets SDL
    // choose). log receives the fallback and missing-clip lines.
    DesktopAudio(std::string soundsDir, std::shared_ptr<engine::ILog> log, std::string driver = "");
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // Plays a clip: the file <soundsDir>/<clip>, or <clip>.wav / <clip>.ogg. An unknown clip is
    // logged once and otherwise ignored.
    void Play(const std::string& clip, float volume) override;

    bool open() const { return open_; }
    // The SDL audio driver in use ("dummy" after a fallback), or "" when audio is off.
    const std::string& driver() const { return driver_; }
    // Channels currently playing.
    int Playing() const;

private:
    Mix_Chunk* Load(const std::string& clip);
    bool TryOpen(const char* driver);
    void Write(engine::LogLevel level, const std::string& message);

    std::string soundsDir_;
    std::shared_ptr<engine::ILog> log_;
    std::string driver_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> missing_;
};

}  // namespace platform
