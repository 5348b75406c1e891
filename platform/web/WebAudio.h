// Sound in the browser through Emscripten's OpenAL (Web Audio underneath). Browsers let a page
// start sound only inside a press, touch or key, so nothing plays until Start is called from one;
// sounds asked for before that are dropped, as a muted phone would drop them. A clip is the file
// content/sounds/<clip>, or <clip>.wav: 8- or 16-bit PCM WAV, decoded on first use. Every sound
// asked for also goes on to the audio service it wraps (the recording one a scenario checks).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Services.h"

namespace platform {

class WebAudio final : public engine::IAudio {
public:
    WebAudio(std::string soundsDir, std::shared_ptr<engine::ILog> log, std::shared_ptr<engine::IAudio> next);
    ~WebAudio() override;

    void Play(const std::string& clip, float volume) override;
    // Opens the output; call inside a user gesture. True once sound runs.
    bool Start();
    // "locked" before the first gesture, then the audio context's state ("running", "suspended").
    std::string State() const;
    int played() const { return played_; }

private:
    unsigned Buffer(const std::string& clip);

    std::string dir_;
    std::shared_ptr<engine::ILog> log_;
    std::shared_ptr<engine::IAudio> forward_;  // also told of every sound
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<unsigned> sources_;
    std::map<std::string, unsigned> buffers_;
    std::set<std::string> unknown_;
    size_t next_ = 0;
    int played_ = 0;
};

}  // namespace platform
