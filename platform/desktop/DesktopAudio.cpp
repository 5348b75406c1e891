// SDL2_mixer sound effects with the dummy-driver fallback.
#include "platform/desktop/DesktopAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace platform {

namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library prints its own errors to stderr while SDL probes for a device; with no
// device that is a screenful. SDL reports the failure itself, and the fallback says it in one
// line, so ALSA's printing is turned off (when the library is present at all).
void QuietAlsa() {
    static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&Silent);
}

}  // namespace

DesktopAudio::DesktopAudio(std::string soundsDir, std::shared_ptr<engine::ILog> log, std::string driver)
    : soundsDir_(std::move(soundsDir)), log_(std::move(log)) {
    QuietAlsa();
    if (TryOpen(driver.empty() ? nullptr : driver.c_str())) return;
    std::string reason = SDL_GetError();
    if (TryOpen("dummy")) {
        Write(engine::LogLevel::Warning,
              "audio: no output device (" + reason + "); sounds play on the dummy driver");
        return;
    }
    Write(engine::LogLevel::Warning,
          "audio: no output device and no dummy driver (" + reason + "); sounds are off");
}

DesktopAudio::~DesktopAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DesktopAudio::TryOpen(const char* driver) {
    // An explicit driver overrides SDL_AUDIODRIVER from the environment; null leaves SDL's choice.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (ok && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", error.c_str());
        ok = false;
    }
    if (!ok) return false;
    Mix_AllocateChannels(16);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    open_ = true;
    return true;
}

void DesktopAudio::Write(engine::LogLevel level, const std::string& message) {
    if (log_) log_->Write(level, message);
}

Mix_Chunk* DesktopAudio::Load(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    if (missing_.count(clip)) return nullptr;
    namespace fs = std::filesystem;
    for (const char* ext : {"", ".wav", ".ogg"}) {
        fs::path p = fs::path(soundsDir_) / (clip + ext);
        std::error_code ec;
        if (clip.empty() || !fs::is_regular_file(p, ec)) continue;
        if (Mix_Chunk* chunk = Mix_LoadWAV(p.string().c_str())) return chunks_[clip] = chunk;
        Write(engine::LogLevel::Warning, "audio: cannot read " + p.string() + ": " + Mix_GetError());
        break;
    }
    missing_.insert(clip);
    Write(engine::LogLevel::Warning, "audio: no sound clip \"" + clip + "\" in " + soundsDir_);
    return nullptr;
}

void DesktopAudio::Play(const std::string& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int DesktopAudio::Playing() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace platform
