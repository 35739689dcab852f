/*
 * Keeps channels and scheduled notifications in memory and logs each one when its time comes.
 * Schedule files an entry under a new id, Step marks it delivered once due, and Status reads that
 * mark.
 */
#include "engine/core/Log.h"
#include "platform/Completions.h"
#include "platform/notifications/Notifications.h"

namespace platform {

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) { channels_[channel.id] = channel; }

int DesktopNotifications::Schedule(const std::string& channelId, const Notification& notification) {
    if (!channels_.count(channelId)) {
        engine::Log::Warning("Notification \"{}\" is on the unknown channel {}", notification.title, channelId);
        return 0;
    }
    // Ids start at 1 and are not reused, which leaves 0 free to mean failure.
    int id = nextId_++;
    scheduled_[id] = Entry{notification, false};
    return id;
}

void DesktopNotifications::Cancel(int id) { scheduled_.erase(id); }

NotificationStatus DesktopNotifications::Status(int id) const {
    auto found = scheduled_.find(id);
    if (found == scheduled_.end()) return NotificationStatus::Unknown;
    return found->second.delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

void DesktopNotifications::RequestPermission(std::function<void(bool granted)> answer) {
    // Posted and not called directly, so the caller's code does not run inside its own request.
    completions_.Post([answer = std::move(answer)] {
        if (answer) answer(true);
    });
}

void DesktopNotifications::Step() {
    if (scheduled_.empty()) return;
    engine::DateTime now = engine::DateTime::UtcNow();
    for (auto& [id, entry] : scheduled_) {
        // A delivered entry stays in the map so that Status can still report it; the flag keeps it
        // from being logged again. After Cancel the id is Unknown.
        if (entry.delivered || entry.notification.fireTime > now) continue;
        entry.delivered = true;
        engine::Log::Info("Notification: {}: {}", entry.notification.title, entry.notification.text);
    }
}

}  // namespace platform
