// The return reminder: at every start, one local notification 12 hours ahead on "channel_id",
// replacing those of earlier runs and clearing any already shown.
#pragma once

#include "engine/Component.h"
#include "engine/Services.h"

namespace game {

class NotificationController : public engine::Component {
public:
    static constexpr double kDelaySeconds = 12 * 3600;
    static constexpr const char* kChannel = "channel_id";
    static constexpr const char* kLargeIcon = "icon_0";  // the app's icon, a packaged sprite

    void Start() override;

    // The reminder due kDelaySeconds after now (Unix seconds).
    static engine::Notification Reminder(double now);
    static engine::NotificationChannel Channel();
};

}  // namespace game
