// A button that plays a short video of another of the publisher's games and opens its store
// page when pressed. The video is drawn at random, weighted per entry, whenever the button shows
// and whenever the app regains focus; entries for this game or without a link or video are
// dropped from the list first.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/VideoPlayer.h"
#include "sdk/CP/CPVideoList.h"

namespace sdk {

class CPButton : public engine::Component {
public:
    static constexpr const char* kDefaultList = "VideoList";

    engine::Ref<engine::VideoPlayer> _vp;
    std::string videoList;  // the list asset's name; empty: kDefaultList
    int32_t _mediaIndex = 0;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

    // The list in use after filtering and sorting (null when none was found).
    const std::shared_ptr<CPVideoList>& list() const { return _videoList; }
    void ShuffleVideo();
    void LinkToStore();

private:
    std::shared_ptr<CPVideoList> _videoList;
};

}  // namespace sdk
