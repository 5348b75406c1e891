// Playback clock of the video player.
#include "engine/ui/VideoPlayer.h"

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

// Keeps a playback clock and passes plays and stops to the world's video service when there is
// one.
void VideoPlayer::Reflect(Fields& f) {
    f("clip", clip);
    f("isLooping", isLooping);
}

void VideoPlayer::Update() {
    if (playing_) time_ += Time::unscaledDeltaTime;
}

void VideoPlayer::Play() {
    playing_ = true;
    // Playing again while already playing restarts from zero.
    time_ = 0;
    if (auto& video = gameObject().world().services().video) video->Play(clip);
}

void VideoPlayer::Stop() {
    // A repeated stop does not reach the service; time_ keeps its last value.
    if (!playing_) return;
    playing_ = false;
    if (auto& video = gameObject().world().services().video) video->Stop();
}

HIVE_COMPONENT(VideoPlayer)

}  // namespace engine
