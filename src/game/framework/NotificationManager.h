#pragma once
// Local notifications: the records an editor writes (channels, notifications), the sender over the device's
// notification service, and the manager component made from its template at start-up. Only the permission request
// at enabling happens in a normal run; the lives-ready notification can be scheduled, and is then also written as
// "livesReady.ntf" in the data folder.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/framework/DiContainer.h"

#include <memory>
#include <string>

namespace platform {
class Notifications;
}

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannelData {
    TILVARO_RECORD(NotificationChannelData)
public:
    std::string name;
    std::string ID;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    // Registers the channel; every other option keeps the platform's default.
    void Register(platform::Notifications& notifications) const;
};

struct NotificationData {
    TILVARO_RECORD(NotificationData)
public:
    std::string title;
    std::string subtitle;
    std::string text;
    std::string identifier;
    std::string intentAnalyticsEventName;
    std::string smallIconID;
    std::string largeIconID;
    bool scheduled = false;
    int delayInMinutes = 0;
    engine::Color color{0, 0, 0, 0};
    int ID = 0;  // the platform's id once sent
    NotificationChannelData Channel;
};

// Sends and cancels notification records through a notification service.
class NotificationContainer {
public:
    virtual ~NotificationContainer() = default;
    virtual void SendNotification(NotificationData& data, int delayInMinutes) = 0;
    virtual void CancelNotification(NotificationData& data) = 0;
    virtual std::string GetIntentData() = 0;
    // When it comes into use: asks for the permission to post unless it is granted.
    virtual void OnEnable() = 0;
};

class DeviceNotificationContainer : public NotificationContainer {
public:
    explicit DeviceNotificationContainer(platform::Notifications& notifications) : notifications_(notifications) {}
    void SendNotification(NotificationData& data, int delayInMinutes) override;
    void CancelNotification(NotificationData& data) override;
    std::string GetIntentData() override;
    void OnEnable() override;

private:
    platform::Notifications& notifications_;
};

class NotificationManager : public engine::Component {
    TILVARO_TYPE(NotificationManager, engine::Component)

public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* kLivesReadyFile = "livesReady.ntf";
    // The last manager made.
    static inline engine::Static<NotificationManager*> Instance;

    NotificationData livesReady;
    NotificationData debugNotification;
    // Over the injected notification service; none without one, and nothing is sent.
    std::unique_ptr<NotificationContainer> container;
    platform::Notifications* notifications = nullptr;
    void Inject(Injection& in);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    static NotificationData* LivesReady() { return Instance.Get() ? &Instance->livesReady : nullptr; }
    // Cancels a scheduled one first, sends, clears the flag after the delay, and writes the record's file.
    static void ScheduleLivesReadyNotification(int delayInMinutes);

private:
    engine::Routine ClearScheduledAfter(int delayInMinutes);
};
