// The return reminder.
#include "game/world/NotificationController.h"

#include <chrono>
#include <ctime>

#include "engine/Application.h"
#include "engine/ComponentTypes.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

namespace {

// Replaces the player's return reminder at start: one Unix timestamp fixes the due time, a first
// scheduling shows whether the service accepts the notification, and only then are all pending
// ones dropped and the same one scheduled again.
double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string LocalDateTime() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

}  // namespace

engine::NotificationChannel NotificationController::Channel() {
    return {kChannel, "Default Channel", "Generic notifications", engine::NotificationImportance::High};
}

engine::Notification NotificationController::Reminder(double now) {
    return {kChannel, "Hey\U0001F44B", "Your honey is waiting for you!\U0001F36F", now + kDelaySeconds,
            kLargeIcon};
}

void NotificationController::Start() {
    engine::Log::Info(LocalDateTime());
    engine::INotifications* service = gameObject().world().services().notifications.get();
    // Without a notification service nothing is cleared or scheduled.
    if (!service) return;
    service->CancelAllDisplayed();
    service->RegisterChannel(Channel());
    engine::Notification reminder = Reminder(Now());
    // This first attempt is a probe: unless it reports Scheduled, CancelAll is not reached and
    // earlier reminders stay pending.
    int id = service->Schedule(reminder);
    if (service->Status(id) == engine::NotificationStatus::Scheduled) {
        // Also drops the reminders of earlier runs: one stays pending.
        service->CancelAll();
        service->CancelAllDisplayed();
        // Needed because CancelAll removed the probe too.
        service->Schedule(reminder);
    }
}

HIVE_COMPONENT(NotificationController)

}  // namespace game
