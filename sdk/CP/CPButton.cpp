// Filtering, weighted drawing, playback and the store link of the cross-promotion button.
#include "sdk/CP/CPButton.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "sdk/Core/TidewellLogger.h"

namespace sdk {

// Turns a named list into a playing video and a matching store link. Awake loads and filters the
// list and has to come first, since ShuffleVideo does nothing without one. ShuffleVideo draws an
// index, and LinkToStore opens the link at that same index, so a press leads to the game on show.
// The list object is shared through the cache of CPVideoList, so entries removed here are gone for
// later users too.
void CPButton::Reflect(engine::Fields& f) {
    f("_vp", _vp);
    f("videoList", videoList);
}

void CPButton::Awake() {
    _videoList = CPVideoList::Load(videoList.empty() ? kDefaultList : videoList);
    if (!_vp) _vp = gameObject().GetComponent<engine::VideoPlayer>();
    if (_videoList) {
        auto& list = _videoList->list;
        // Runs from the back because erasing at i shifts just the entries behind it, which have
        // already been checked; three entries are visited as 2, 1, 0.
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].bundleID() == engine::Application::identifier) {
                TidewellLogger::Warn("Removing " + list[i].name + " because it is targeting this game");
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (list[i].androidUrl.empty() || list[i].videoClip.empty()) {
                TidewellLogger::Warn("Removing " + list[i].name +
                                     " because it does not contain store url or video");
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // Heavier first, compared by the ceiling of the difference, so weights less than one
        // apart keep their order. A stable sort: that comparison is no strict order.
        std::stable_sort(list.begin(), list.end(), [](const VideoAndUrl& a, const VideoAndUrl& b) {
            // Weight 3 against 1.5 gives ceil(-1.5) = -1, so 3 goes first; 2 against 1.5 gives -0,
            // which is not below zero, so the two tie.
            return std::ceil(b.weight - a.weight) < 0;
        });
    }
    if (!_videoList || _videoList->list.empty()) {
        TidewellLogger::Error("No CP video and url found!");
        // Dropped before the destroy call so that ShuffleVideo and LinkToStore return early if
        // they still get called.
        _videoList.reset();
        gameObject().world().Destroy(gameObject());
        return;
    }
    engine::Ref<CPButton> self = this;
    if (auto* button = gameObject().GetComponentInChildren<engine::Button>(true))
        button->AddListener([self] {
            if (CPButton* cp = self.get()) cp->LinkToStore();
        });
}

void CPButton::OnEnable() { ShuffleVideo(); }

void CPButton::OnDisable() {
    if (_vp) _vp->Stop();
}

void CPButton::OnApplicationFocus(bool hasFocus) {
    if (hasFocus)
        ShuffleVideo();
    else if (_vp)
        _vp->Stop();
}

void CPButton::ShuffleVideo() {
    if (!_videoList || _videoList->list.empty()) return;
    const auto& list = _videoList->list;
    float total = 0;
    for (const VideoAndUrl& v : list) total += v.weight;
    float r = engine::Random::Range(0.0f, total);
    // Walks the weights, taking off each one passed. With weights 3, 2, 1 and r = 4, the first
    // leaves 1, which is below 2, so index 1 is drawn. When no entry matches, as with all weights
    // zero, the earlier index stays.
    for (size_t i = 0; i < list.size(); ++i) {
        if (r < list[i].weight) {
            _mediaIndex = static_cast<int32_t>(i);
            break;
        }
        r -= list[i].weight;
    }
    if (_mediaIndex < 0 || static_cast<size_t>(_mediaIndex) >= list.size()) return;
    // Checked after the draw, so a button without a player still has an index for its store link.
    if (!_vp) return;
    _vp->clip = list[static_cast<size_t>(_mediaIndex)].videoClip;
    _vp->Play();
}

void CPButton::LinkToStore() {
    if (!_videoList || static_cast<size_t>(_mediaIndex) >= _videoList->list.size()) return;
    engine::Application::OpenURL(_videoList->list[static_cast<size_t>(_mediaIndex)].androidUrl);
}

HIVE_COMPONENT(CPButton)

}  // namespace sdk
