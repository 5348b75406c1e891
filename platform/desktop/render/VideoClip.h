// A promotion clip decoded for the window: the frames of an animated GIF with their display
// times, or, where a clip cannot be decoded as an animation, its first frame alone (a still,
// drawn with the clip's name).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct VideoClip {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;  // premultiplied RGBA, top row first
    std::vector<double> ends;                  // seconds at which each frame's display ends
    bool still = false;                        // only the first frame could be decoded

    // Null with the reason in error when nothing of the file decodes.
    static std::optional<VideoClip> Load(const std::string& path, std::string& error);
    // Decodes the bytes of a clip file.
    static std::optional<VideoClip> Decode(const std::string& bytes, std::string& error);
    // The frame shown t seconds after the start, looping or holding the last frame.
    size_t FrameAt(double t, bool loop) const;
    double duration() const { return ends.empty() ? 0 : ends.back(); }
};

}  // namespace platform
