// The time source: the device clock from creation and at each resume until an answer replaces it, a failed or
// malformed answer falls back to the device, and frame time moves it on.
#include "game/puzzle/level/ServerTime.h"

#include "FakeNetwork.h"
#include "engine/core/Time.h"
#include "platform/PlatformConfig.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ServerTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        WallClock::UseVirtual(start);
        container.BindInstance<platform::HttpClient>(&http);
        Entity* object = runtime.CreateEntity("ServerTime");
        clock = object->AddComponent<ServerTime>();
        container.InjectInto(*clock);
        ServerTime::OnDateReceived.Add(this, [this] { ++received; });
    }
    void TearDown() override { WallClock::UseSystem(); }
    void Frame(double seconds = 1 / 30.0) {
        WallClock::Advance(TimeSpan::FromSeconds(seconds));
        runtime.Frame(seconds);
    }
    static double SecondsBetween(const DateTime& a, const DateTime& b) { return (a - b).TotalSeconds(); }

    const DateTime start = DateTime::FromParts(2027, 3, 1, 10, 0, 0);
    Runtime runtime;
    DiContainer container;
    FakeHttp http;
    ServerTime* clock = nullptr;
    int received = 0;
};

TEST_F(ServerTimeTest, ItHoldsTheDeviceTimeFromCreationNeverYearOne) {
    EXPECT_EQ(clock->serverTime, start);
    EXPECT_FALSE(clock->dateReceived);
    // The game stores it at a pause before any answer: a date of today, not of year 1.
    runtime.SendPause(true);
    EXPECT_EQ(clock->serverTime.Year(), 2027);
    EXPECT_EQ(ServerTime::THIS.Get(), clock);
}

TEST_F(ServerTimeTest, AnswersReplaceItAndFailuresFallBackToTheDevice) {
    const std::string answer = R"({"abbreviation":"CET","datetime":"2027-03-01T12:30:00.000000+01:00","dst":false})";
    struct Case {
        const char* what;
        bool succeed;
        std::string body;
        DateTime expected;
    };
    const DateTime device = start + TimeSpan::FromSeconds(1 / 30.0);
    for (const Case& c : {Case{"answer", true, answer, DateTime::FromParts(2027, 3, 1, 11, 30, 0)},
                          Case{"no network", false, "", device}, Case{"not json", true, "<html>busy</html>", device},
                          Case{"no datetime", true, R"({"unixtime":1})", device}}) {
        WallClock::UseVirtual(start);
        received = 0;
        clock->dateReceived = false;
        clock->GetServerTime();
        ASSERT_EQ(http.pending.size(), 1u) << c.what;
        EXPECT_EQ(http.pending.front().url, platform::PlatformConfig().timeUrl);
        EXPECT_EQ(http.pending.front().timeout, 5.0);
        WallClock::Advance(TimeSpan::FromSeconds(1 / 30.0));
        if (c.succeed)
            http.Succeed(c.body);
        else
            http.Fail();
        EXPECT_NEAR(SecondsBetween(clock->serverTime, c.expected), 0, 1e-3) << c.what;
        EXPECT_EQ(received, 0) << c.what;  // told one frame later
        runtime.Frame(1 / 30.0);
        EXPECT_TRUE(clock->dateReceived) << c.what;
        EXPECT_EQ(received, 1) << c.what;
    }
}

// Frame time leaves out the time in the background, so an old answer advanced by frames would be stale at the next
// exit; a resume takes the device clock at once.
TEST_F(ServerTimeTest, AResumeTakesTheDeviceClockUntilTheNewAnswer) {
    clock->GetServerTime();
    http.Succeed(R"({"datetime":"2027-03-01T09:00:00+00:00"})");
    runtime.SendPause(true);
    WallClock::Advance(TimeSpan::FromHours(5));
    runtime.SendPause(false);
    EXPECT_NEAR(SecondsBetween(clock->serverTime, start + TimeSpan::FromHours(5)), 0, 1e-3);
    ASSERT_EQ(http.pending.size(), 1u);
    http.Succeed(R"({"datetime":"2027-03-01T14:00:10+00:00"})");
    EXPECT_EQ(clock->serverTime, DateTime::FromParts(2027, 3, 1, 14, 0, 10));
}

TEST_F(ServerTimeTest, FrameTimeMovesItAtTheGameSpeed) {
    Time::SetTimeScale(2);
    DateTime before = clock->serverTime;
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_NEAR(SecondsBetween(clock->serverTime, before), 20, 0.01);
}

}  // namespace
