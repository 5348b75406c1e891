// One entry of the cross-promotion list: a game of the publisher with its video, weight and
// store links.
#pragma once

#include <string>

namespace sdk {

struct VideoAndUrl {
    std::string name;  // for log messages
    std::string videoClip;
    float weight = 1;  // relative chance of being drawn
    std::string iosUrl;
    std::string androidUrl;

    const std::string& url() const { return androidUrl; }
    // What follows the first "?id=" of the store link; empty when there is none.
    std::string bundleID() const {
        auto at = androidUrl.find("?id=");
        return at == std::string::npos ? std::string() : androidUrl.substr(at + 4);
    }
};

}  // namespace sdk
