// A start-up fix: sets the skip offset of one mediated network's HTML and video interstitials.
#pragma once

namespace sdk {

class HyBidWorkaround {
public:
    static constexpr int INTERSTITIAL_SKIP_OFFSET = 5;  // seconds

    // Runs once after the code has loaded, before the first scene. Never throws.
    static void SetOffset();
};

}  // namespace sdk
