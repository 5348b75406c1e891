// Clip decoding with stb_image: every frame of a GIF, else the first frame of any image.
#include "platform/desktop/render/VideoClip.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
// Turns a clip's bytes into premultiplied frames with cumulative end times, then finds the frame
// for a given time. Load reads the whole file into memory and hands it to Decode, which tries an
// animation before a still. FrameAt relies on what Decode leaves behind: one end time per frame,
// in ascending order.
std::vector<uint8_t> Premultiplied(const stbi_uc* rgba, int width, int height) {
    std::vector<uint8_t> out(rgba, rgba + static_cast<size_t>(width) * height * 4);
    // Integer division rounds down: a channel of 200 at alpha 128 becomes 25600 / 255 = 100. Alpha
    // itself stays as it was.
    for (size_t i = 0; i < out.size(); i += 4)
        for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(out[i + c] * out[i + 3] / 255);
    return out;
}
}  // namespace

std::optional<VideoClip> VideoClip::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return Decode(s.str(), error);
}

std::optional<VideoClip> VideoClip::Decode(const std::string& bytes, std::string& error) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    VideoClip clip;
    int* delays = nullptr;
    int w = 0, h = 0, count = 0, comp = 0;
    // The final 4 forces RGBA output, which the frame size below relies on. A GIF of one frame
    // fails the count test and is decoded again as a still.
    if (stbi_uc* all = stbi_load_gif_from_memory(data, size, &delays, &w, &h, &count, &comp, 4);
        all && count > 1) {
        clip.width = w;
        clip.height = h;
        double t = 0;
        const size_t frameBytes = static_cast<size_t>(w) * h * 4;
        for (int i = 0; i < count; ++i) {
            clip.frames.push_back(Premultiplied(all + frameBytes * i, w, h));
            // Players show a frame without a delay for a tenth of a second.
            t += (delays && delays[i] > 0 ? delays[i] : 100) / 1000.0;
            // Ends accumulate: delays of 50 and 0 ms give 0.05 and 0.15.
            clip.ends.push_back(t);
        }
        stbi_image_free(all);
        std::free(delays);
        return clip;
    } else {
        if (all) stbi_image_free(all);
        if (delays) std::free(delays);
    }
    stbi_uc* first = stbi_load_from_memory(data, size, &w, &h, &comp, 4);
    if (!first) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return std::nullopt;
    }
    clip.width = w;
    clip.height = h;
    clip.frames.push_back(Premultiplied(first, w, h));
    // A zero end makes duration() zero, so FrameAt returns frame 0 for a still.
    clip.ends.push_back(0);
    clip.still = true;
    stbi_image_free(first);
    return clip;
}

size_t VideoClip::FrameAt(double t, bool loop) const {
    if (frames.size() <= 1 || duration() <= 0) return 0;
    // fmod keeps the sign of its argument, so negative times are raised to zero first.
    if (loop)
        t = std::fmod(std::max(t, 0.0), duration());
    else if (t >= duration())
        return frames.size() - 1;
    // The first end strictly after t marks the frame, so with ends 0.1 and 0.3, t = 0.1 already
    // shows frame 1.
    auto it = std::upper_bound(ends.begin(), ends.end(), t);
    return std::min(static_cast<size_t>(it - ends.begin()), frames.size() - 1);
}

}  // namespace platform
