// Links, vibration and the console.
#include "platform/web/WebServices.h"

#include <emscripten.h>

namespace platform {

bool WebUrlOpener::Open(const std::string& url) {
    return EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; }, url.c_str()) !=
           0;
}

void WebHaptics::LightImpact() {
    if (next_) next_->LightImpact();
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(10);
    });
}

void ConsoleLog::Write(engine::LogLevel level, const std::string& message) {
    const int kind = level == engine::LogLevel::Error ? 2 : level == engine::LogLevel::Warning ? 1 : 0;
    EM_ASM(
        {
            var line = UTF8ToString($1);
            if ($0 == 2)
                console.error(line);
            else if ($0 == 1)
                console.warn(line);
            else
                console.info(line);
        },
        kind, message.c_str());
    if (next_) next_->Write(level, message);
}

}  // namespace platform
