// System URL opening.
#include "platform/desktop/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/Application.h"

namespace platform {

SdlUrlOpener::SdlUrlOpener() : launch_([](const char* url) { return SDL_OpenURL(url); }) {}

bool SdlUrlOpener::Open(const std::string& url) {
    // Checked again here: the opener hands the string to a shell helper (xdg-open), so it
    // must never see anything the runtime would refuse, whoever calls it.
    if (!engine::Application::IsAllowedUrl(url)) return false;
    return launch_(url.c_str()) == 0;
}

}  // namespace platform
