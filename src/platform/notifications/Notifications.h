#pragma once
// Local notifications: channels, scheduling and cancelling, the intent data the app was opened with, and the
// permission to post. A desktop has no notification service of its own, so the stand-in keeps the schedule for
// the run, logs a notification when its time comes and grants the permission when asked. The platform owns it.
#include "engine/core/Color.h"
#include "engine/core/DateTime.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string intentData;
    std::string smallIcon;  // empty keeps the default icon
    std::string largeIcon;
    std::optional<engine::Color> color;
    engine::DateTime fireTime;  // local or universal
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The notification's id, or 0 when its channel is not registered.
    virtual int Schedule(const std::string& channelId, const Notification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual NotificationStatus Status(int id) const = 0;
    // What the notification that opened the app carried; empty when none did.
    virtual std::string IntentData() const = 0;
    virtual bool HasPermission() const = 0;
    // Answers on a later frame.
    virtual void RequestPermission(std::function<void(bool granted)> answer) = 0;
};

class Completions;

class DesktopNotifications final : public Notifications {
public:
    explicit DesktopNotifications(Completions& completions) : completions_(completions) {}

    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(const std::string& channelId, const Notification& notification) override;
    void Cancel(int id) override;
    NotificationStatus Status(int id) const override;
    std::string IntentData() const override { return {}; }
    bool HasPermission() const override { return true; }
    void RequestPermission(std::function<void(bool granted)> answer) override;

    // The platform phase: delivers the notifications whose time has come.
    void Step();

private:
    struct Entry {
        Notification notification;
        bool delivered = false;
    };
    Completions& completions_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Entry> scheduled_;
    int nextId_ = 1;
};

}  // namespace platform
