// Forwards the app's pause and resume to the audio-ad SDK; lives on that SDK's dispatcher object.
#pragma once

#include "engine/Component.h"

namespace sdk {

class ApplicationLifecycleTracker : public engine::Component {
public:
    void OnApplicationPause(bool pauseStatus) override;
};

}  // namespace sdk
