// Opens URLs with the system's handler through SDL_OpenURL. Callers go through
// engine::Application::OpenURL, which lets only http, https and store links through.
#pragma once

#include <functional>
#include <string>

#include "engine/Services.h"

namespace platform {

class SdlUrlOpener final : public engine::IUrlOpener {
public:
    // launch returns 0 on success, as SDL_OpenURL does; tests pass a recorder.
    using Launcher = std::function<int(const char*)>;
    SdlUrlOpener();
    explicit SdlUrlOpener(Launcher launch) : launch_(std::move(launch)) {}

    bool Open(const std::string& url) override;

private:
    Launcher launch_;
};

}  // namespace platform
