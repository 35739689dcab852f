// The file store and the lives-ready notification: failures are warnings and a null, a rescheduled notification
// cancels the first, and the record is written beside the saves.
#include "game/framework/IO.h"
#include "game/framework/NotificationManager.h"

#include "engine/core/Log.h"
#include "platform/notifications/Notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the file store in a temporary folder, and the notification manager against a device that
// only records. FakeNotifications turns channel, send, cancel and permission calls into strings in
// one list, so a test can compare the calls together with their order. Its ids start at 1 and rise
// with each send, which ties a cancel to the send it takes back. The manager is driven through a
// static call, so an instance must exist and have the device injected beforehand.
class FakeNotifications : public platform::Notifications {
public:
    void RegisterChannel(const platform::NotificationChannel& channel) override {
        calls.push_back("channel " + channel.id);
    }
    int Schedule(const std::string& channelId, const platform::Notification& n) override {
        calls.push_back("send " + n.title + (n.color ? " coloured" : "") +
                        (n.smallIcon.empty() ? " default-icon" : ""));
        return ++lastId;
    }
    void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    platform::NotificationStatus Status(int) const override { return platform::NotificationStatus::Scheduled; }
    std::string IntentData() const override { return {}; }
    bool HasPermission() const override { return granted; }
    // The callback is never called, so the request stays unanswered.
    void RequestPermission(std::function<void(bool)>) override { calls.push_back("ask"); }
    std::vector<std::string> calls;
    int lastId = 0;
    bool granted = true;
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearErrors();
        // The closing slash matters, because file names are appended to the folder as plain text.
        // The folder itself is not made here.
        folder = (fs::temp_directory_path() / ("io-" + std::to_string(std::random_device()()))).string() + "/";
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string folder;
};

TEST_F(NotificationsTest, TheFileStoreWritesReadsAndFailsQuietly) {
    int fallbacks = 0;
    auto missing = IO::Read<NotificationChannelData>("none.json", folder, [&] { ++fallbacks; });
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(fallbacks, 1);

    NotificationChannelData channel;
    channel.ID = "lives";
    channel.importance = NotificationImportance::High;
    IO::Write(channel, "channel.json", folder + "deeper/");  // the folder is made
    auto back = IO::Read<NotificationChannelData>("channel.json", folder + "deeper/", [&] { ++fallbacks; });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ID, "lives");
    EXPECT_EQ(back->importance, NotificationImportance::High);
    // Still 1: a read that succeeds leaves the fallback alone.
    EXPECT_EQ(fallbacks, 1);

    // This can be opened only because the write to deeper/ above has also made the parent folder.
    std::ofstream(folder + "bad.json") << "{not json";
    EXPECT_EQ(IO::Read<NotificationChannelData>("bad.json", folder), nullptr);
    IO::Delete("bad.json", folder);
    // The second delete finds no file and must pass without an error too.
    IO::Delete("bad.json", folder);
    EXPECT_FALSE(fs::exists(folder + "bad.json"));
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(NotificationsTest, SchedulingTwiceCancelsTheFirstAndWritesTheRecord) {
    Runtime runtime;
    FakeNotifications device;
    DiContainer container;
    container.BindInstance<platform::Notifications>(&device);
    auto* manager = runtime.CreateEntity("NotificationManager")->AddComponent<NotificationManager>();
    // The component was added by the runtime and not made by the container, so its dependencies
    // are filled in by hand before the first scheduling.
    container.InjectInto(*manager);
    manager->livesReady.title = "Lives are full";
    manager->livesReady.Channel.ID = "lives";
    manager->livesReady.color = Color{1, 0, 0, 0};  // alpha 0: no colour

    NotificationManager::ScheduleLivesReadyNotification(30);
    NotificationManager::ScheduleLivesReadyNotification(30);
    // The first call registers the channel and gets id 1. The second cancels 1 before it sends
    // again and gets id 2, the ID checked below.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"channel lives", "send Lives are full default-icon", "cancel 1",
                                                      "channel lives", "send Lives are full default-icon"}));
    EXPECT_TRUE(manager->livesReady.scheduled);
    EXPECT_EQ(manager->livesReady.ID, 2);

    // Without the permission it asks, and sends nothing.
    device.granted = false;
    device.calls.clear();
    // The debug notification's channel has no ID, hence the bare "channel " entry. The channel is
    // registered before the permission is looked at.
    manager->container->SendNotification(manager->debugNotification, 1);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"channel ", "ask"}));
    std::string file = IO::PersistentDataPath() + NotificationManager::kLivesReadyFile;
    auto written = IO::Read<NotificationData>(NotificationManager::kLivesReadyFile);
    ASSERT_NE(written, nullptr);
    // The refused debug notification has not overwritten the record.
    EXPECT_EQ(written->title, "Lives are full");
    EXPECT_TRUE(written->scheduled);
    // The record lies outside the test's temporary folder, so TearDown would leave it behind.
    fs::remove(file);
}

}  // namespace
