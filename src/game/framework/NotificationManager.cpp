/*
 * Turns notification records into scheduled device notifications and keeps one manager reachable
 * through a static pointer. Inject builds the container over the service, and enabling asks for
 * permission, whichever of the two comes first. Scheduling goes from the static call through the
 * manager's container, which stamps the platform's id and the scheduled flag into the record;
 * cancelling later depends on both. The record is written to its file last, so the file holds what
 * the send left in it.
 */
#include "game/framework/NotificationManager.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/IO.h"
#include "platform/notifications/Notifications.h"

// The numbers repeat those of the enum, which skips 1, so Low is 2 and not 1.
TILVARO_ENUM(NotificationImportance, "NotificationImportance", {"None", 0}, {"Low", 2}, {"Default", 3}, {"High", 4});

TILVARO_DEFINE_RECORD(NotificationChannelData)
void NotificationChannelData::Describe(engine::TypeBuilder<NotificationChannelData>& t) {
    t.Field("name", &NotificationChannelData::name)
        .Field("ID", &NotificationChannelData::ID)
        .Field("description", &NotificationChannelData::description)
        .Field("importance", &NotificationChannelData::importance);
}

void NotificationChannelData::Register(platform::Notifications& notifications) const {
    // The importance is cast by number, so both enums must give the same number to the same level.
    notifications.RegisterChannel({ID, name, description, static_cast<platform::NotificationImportance>(importance)});
}

TILVARO_DEFINE_RECORD(NotificationData)
void NotificationData::Describe(engine::TypeBuilder<NotificationData>& t) {
    t.Field("title", &NotificationData::title)
        .Field("subtitle", &NotificationData::subtitle)
        .Field("text", &NotificationData::text)
        .Field("identifier", &NotificationData::identifier)
        .Field("intentAnalyticsEventName", &NotificationData::intentAnalyticsEventName)
        .Field("smallIconID", &NotificationData::smallIconID)
        .Field("largeIconID", &NotificationData::largeIconID)
        .Field("scheduled", &NotificationData::scheduled)
        .Field("delayInMinutes", &NotificationData::delayInMinutes)
        .Field("color", &NotificationData::color)
        .Field("ID", &NotificationData::ID)
        .Field("Channel", &NotificationData::Channel);
}

void DeviceNotificationContainer::SendNotification(NotificationData& data, int delayInMinutes) {
    // Registered before the permission check and on every send, so the channel exists by the time
    // Schedule names it by its ID.
    data.Channel.Register(notifications_);
    // Without permission this call just asks for it. The answer is ignored and the record stays as
    // it was, so the caller has to send again once permission is granted.
    if (!notifications_.HasPermission()) {
        engine::Log::Info("Requesting permission");
        notifications_.RequestPermission([](bool) {});
        return;
    }
    engine::Log::Info("Permission granted, sending notification");
    engine::Log::Info("generating notification \"{}\"", data.title);
    platform::Notification notification;
    notification.title = data.title;
    notification.text = data.text;
    notification.intentData = data.intentAnalyticsEventName;
    notification.smallIcon = data.smallIconID;
    notification.largeIcon = data.largeIconID;
    // Alpha 0, the record's default, means no colour was chosen and the notification keeps its
    // own.
    if (data.color.a > 0) notification.color = data.color;
    // Minutes become seconds in floating point: a delay of 90 gives 5400.0.
    notification.fireTime = engine::DateTime::Now().AddSeconds(delayInMinutes * 60.0);
    data.ID = notifications_.Schedule(data.Channel.ID, notification);
    data.scheduled = true;
    data.delayInMinutes = delayInMinutes;
    // Indexed by the platform's status number, so the order of these names must follow that enum.
    static constexpr const char* kStatus[] = {"Unavailable", "Unknown", "Scheduled", "Delivered"};
    engine::Log::Info("{}", kStatus[static_cast<int>(notifications_.Status(data.ID))]);
}

void DeviceNotificationContainer::CancelNotification(NotificationData& data) {
    // A record that is not scheduled has no live id to cancel, so a repeated cancel does nothing.
    if (!data.scheduled) return;
    notifications_.Cancel(data.ID);
    data.ID = 0;
    data.scheduled = false;
}

std::string DeviceNotificationContainer::GetIntentData() { return notifications_.IntentData(); }

void DeviceNotificationContainer::OnEnable() {
    if (notifications_.HasPermission()) return;
    engine::Log::Info("Requesting notification permission");
    notifications_.RequestPermission([](bool) {});
}

TILVARO_DEFINE_TYPE(NotificationManager)
void NotificationManager::Describe(engine::TypeBuilder<NotificationManager>& t) {
    t.Field("livesReady", &NotificationManager::livesReady)
        .Field("debugNotification", &NotificationManager::debugNotification);
}

void NotificationManager::Inject(Injection& in) {
    in(notifications);
    if (!notifications) return;
    // The container keeps a reference to the service, which must therefore outlive it.
    container = std::make_unique<DeviceNotificationContainer>(*notifications);
    // Injected after its enabling: the request it would have made then is made now.
    if (IsActiveAndEnabled()) container->OnEnable();
}

void NotificationManager::Awake() { Instance = this; }

void NotificationManager::OnEnable() {
    if (container) container->OnEnable();
}

void NotificationManager::OnDestroy() {
    // A newer manager may have taken the pointer in Awake; destroying an older one must not clear
    // it.
    if (Instance.Get() == this) Instance = nullptr;
}

void NotificationManager::ScheduleLivesReadyNotification(int delayInMinutes) {
    NotificationManager* manager = Instance.Get();
    if (!manager) return;
    engine::DateTime at = engine::DateTime::Now().AddSeconds(delayInMinutes * 60.0);
    engine::Log::Info("Scheduling lives ready notification for {:02}:{:02}", at.Hour(), at.Minute());
    if (manager->container) {
        // Cancel comes first because sending overwrites the ID, after which the earlier
        // notification could not be cancelled.
        if (manager->livesReady.scheduled) manager->container->CancelNotification(manager->livesReady);
        manager->container->SendNotification(manager->livesReady, delayInMinutes);
    }
    manager->StartRoutine(manager->ClearScheduledAfter(delayInMinutes));
    IO::Write(manager->livesReady, kLivesReadyFile);
}

engine::Routine NotificationManager::ClearScheduledAfter(int delayInMinutes) {
    co_await engine::Seconds(delayInMinutes * 60.0);
    livesReady.scheduled = false;
}
