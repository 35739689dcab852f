/*
 * Exercises the services that work beside the save file: the analytics log, local notifications,
 * and the device's files and id. Analytics is built directly on its own folder with a small size
 * limit and a switchable fault, while the other tests go through the fixture's platform.
 * Notifications are driven by a virtual clock that the test moves by hand, with frames run in
 * between so that the service can act on the new time.
 */
#include "PlatformFixture.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/notifications/Notifications.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace platform::test {
namespace {

namespace fs = std::filesystem;

// parse throws on a blank or cut-off line, so reading the file back also proves that each line is
// complete JSON. A missing file gives an empty list.
std::vector<nlohmann::json> Lines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsTest, EventsAreJsonLinesInABoundedPairOfFiles) {
    std::string folder = FreshFolder("analytics");
    // Changed further down while analytics is in use, so analytics must see this very object and
    // not a copy. Declared first, it also outlives it.
    FaultPlan faults;
    JsonLinesAnalytics analytics(folder, faults, 2000);
    std::vector<nlohmann::json> observed;
    analytics.SetObserver([&](const engine::Json& event) { observed.push_back(event); });

    analytics.LogEvent(Analytics::kLevelEndEvent,
                       {{"level_number", int64_t{12}}, {"result", std::string("win")}, {"seconds", 41.5}});
    auto first = Lines(fs::path(folder) / JsonLinesAnalytics::kFileName);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["name"], "level_end");
    EXPECT_EQ(first[0]["parameters"], nlohmann::json({{"level_number", 12}, {"result", "win"}, {"seconds", 41.5}}));
    // Checked apart from the comparison above, since nlohmann::json treats 12 and 12.0 as equal.
    EXPECT_TRUE(first[0]["parameters"]["level_number"].is_number_integer());
    ASSERT_EQ(observed.size(), 1u);

    analytics.SetCollectionEnabled(false);
    analytics.LogEvent("dropped");
    analytics.SetCollectionEnabled(true);
    faults.analytics.fail = true;
    analytics.LogEvent("refused");
    faults.analytics.fail = false;
    // The two names in each line take 21 characters, so 200 events come to over 4200 bytes, more
    // than both files may hold together. Older events have to be dropped.
    for (int i = 0; i < 200; ++i) analytics.LogEvent("load_time", {{"milliseconds", int64_t{i}}});

    auto current = fs::path(folder) / JsonLinesAnalytics::kFileName;
    auto old = fs::path(folder) / JsonLinesAnalytics::kOldFileName;
    EXPECT_LE(fs::file_size(current), 2000u);
    // file_size throws for a missing file, so this also shows that the log did roll over.
    EXPECT_LE(fs::file_size(old), 2000u);
    auto latest = Lines(current);
    ASSERT_FALSE(latest.empty());
    EXPECT_EQ(latest.back()["parameters"]["milliseconds"], 199) << "the newest event is kept";
    // The first event and the 200 of the loop.
    EXPECT_EQ(observed.size(), 201u) << "neither the dropped nor the refused event was collected";
    fs::remove_all(folder);
}

class NotificationsTest : public PlatformTest {};

TEST_F(NotificationsTest, ScheduledNotificationsAreDeliveredWhenTheirTimeComes) {
    // Fixes the time at 10:00:00, which puts the fire time below at 10:10:00.
    engine::WallClock::UseVirtual(engine::DateTime::FromParts(2027, 3, 1, 10, 0, 0));
    Notifications& notifications = platform.LocalNotifications();
    Notification livesReady{"Lives are full", "Come back and play", "lives_ready"};
    livesReady.fireTime = engine::DateTime::UtcNow().AddSeconds(600);
    EXPECT_EQ(notifications.Schedule("lives", livesReady), 0) << "an unknown channel sends nothing";

    notifications.RegisterChannel({"lives", "Lives", "When lives are full", NotificationImportance::Default});
    int first = notifications.Schedule("lives", livesReady);
    // The same content scheduled twice gets two ids, so cancelling one must leave the other in
    // place.
    int second = notifications.Schedule("lives", livesReady);
    ASSERT_GT(first, 0);
    notifications.Cancel(second);
    Frames(2);
    EXPECT_EQ(notifications.Status(first), NotificationStatus::Scheduled);
    EXPECT_EQ(notifications.Status(second), NotificationStatus::Unknown);
    // Jumps over the ten minutes without waiting; the frame that follows lets the service notice
    // the new time.
    engine::WallClock::Advance(engine::TimeSpan::FromSeconds(600));
    Frames(1);
    EXPECT_EQ(notifications.Status(first), NotificationStatus::Delivered);

    bool granted = false;
    notifications.RequestPermission([&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted) << "the answer comes on a later frame";
    Frames(1);
    EXPECT_TRUE(granted);
    EXPECT_TRUE(notifications.HasPermission());
    // The clock is set through static calls and shared by the whole program, so later tests would
    // otherwise run on this one's time.
    engine::WallClock::UseSystem();
}

TEST_F(NotificationsTest, DataFilesAreReplacedWholeAndTheDeviceIdStays) {
    Device& device = platform.ThisDevice();
    ASSERT_TRUE(device.WriteFile("livesReady.ntf", "{\"title\": \"Lives are full\"}"));
    // Shorter than the first text, so a write that did not replace the whole file would leave a
    // tail behind.
    ASSERT_TRUE(device.WriteFile("livesReady.ntf", "{}"));
    EXPECT_EQ(device.ReadFile("livesReady.ntf"), "{}");
    device.DeleteFile("livesReady.ntf");
    EXPECT_FALSE(device.ReadFile("livesReady.ntf"));
    // No file under the temporary name may remain after the writes.
    EXPECT_FALSE(fs::exists(fs::path(folder) / "livesReady.ntf.new"));

    std::string id = device.UniqueId();
    std::string copied;
    device.setClipboard = [&](const std::string& text) { copied = text; };
    device.SetClipboard(id);
    EXPECT_EQ(copied, id);
    Relaunch();
    EXPECT_EQ(platform.ThisDevice().UniqueId(), id);
    std::string other = FreshFolder("device");
    // The id belongs to the folder, not to the machine: the same process gets another one for
    // another folder.
    EXPECT_NE(Device(other).UniqueId(), id) << "each device makes its own";
    fs::remove_all(other);
}

}  // namespace
}  // namespace platform::test
