// WAV clips on OpenAL sources.
#include "platform/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr size_t kSources = 16;

struct Pcm {
    ALenum format = 0;
    int rate = 0;
    std::vector<char> data;
};

uint32_t Le32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t Le16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// A RIFF WAV file of 8- or 16-bit integer PCM, mono or stereo; nothing else.
bool DecodeWav(const std::string& bytes, Pcm& out) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    int channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const char* chunk = bytes.data() + at;
        const size_t size = Le32(chunk + 4);
        const size_t body = at + 8;
        if (body + size > bytes.size()) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(chunk + 8) != 1) return false;  // integer PCM only
            channels = Le16(chunk + 10);
            out.rate = static_cast<int>(Le32(chunk + 12));
            bits = Le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out.data.assign(chunk + 8, chunk + 8 + size);
        }
        at = body + size + (size & 1);
    }
    if (channels == 1) out.format = bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
    if (channels == 2) out.format = bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
    return out.format != 0 && out.rate > 0 && !out.data.empty();
}

}  // namespace

WebAudio::WebAudio(std::string soundsDir, std::shared_ptr<engine::ILog> log,
                   std::shared_ptr<engine::IAudio> next)
    : dir_(std::move(soundsDir)), log_(std::move(log)), forward_(std::move(next)) {}

WebAudio::~WebAudio() {
    if (!context_) return;
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [name, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudio::Start() {
    if (!context_) {
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (!context) {
            if (device) alcCloseDevice(device);
            if (log_)
                log_->Write(engine::LogLevel::Warning, "audio: no output device; the game plays silent");
            return true;  // no use asking again
        }
        alcMakeContextCurrent(context);
        device_ = device;
        context_ = context;
        sources_.resize(kSources);
        alGenSources(static_cast<ALsizei>(kSources), sources_.data());
    }
    return State() == "running";
}

std::string WebAudio::State() const {
    if (!context_) return "locked";
    int state = EM_ASM_INT({
        var ctx = AL.currentCtx;
        var s = ctx && ctx.audioCtx ? ctx.audioCtx.state : "closed";
        return s == "running" ? 1 : s == "suspended" ? 2 : 0;
    });
    return state == 1 ? "running" : state == 2 ? "suspended" : "closed";
}

unsigned WebAudio::Buffer(const std::string& clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    unsigned buffer = 0;
    for (const std::string& name : {clip, clip + ".wav"}) {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        if (!in) continue;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Pcm pcm;
        if (!DecodeWav(bytes, pcm)) {
            if (log_) log_->Write(engine::LogLevel::Warning, "audio: \"" + name + "\" is not a PCM WAV file");
            break;
        }
        alGenBuffers(1, &buffer);
        alBufferData(buffer, pcm.format, pcm.data.data(), static_cast<ALsizei>(pcm.data.size()), pcm.rate);
        break;
    }
    if (!buffer && unknown_.insert(clip).second && log_)
        log_->Write(engine::LogLevel::Warning, "audio: no sound clip \"" + clip + "\"");
    buffers_.emplace(clip, buffer);
    return buffer;
}

void WebAudio::Play(const std::string& clip, float volume) {
    if (forward_) forward_->Play(clip, volume);
    if (!context_ || sources_.empty()) return;
    unsigned buffer = Buffer(clip);
    if (!buffer) return;
    // The next source that is not playing, or else the oldest.
    ALuint source = sources_[next_];
    for (size_t i = 0; i < sources_.size(); ++i) {
        ALint state = 0;
        alGetSourcei(sources_[(next_ + i) % sources_.size()], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            source = sources_[(next_ + i) % sources_.size()];
            next_ = (next_ + i + 1) % sources_.size();
            break;
        }
    }
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, volume);
    alSourcePlay(source);
    ++played_;
}

}  // namespace platform
