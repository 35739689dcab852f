// The connectivity monitor: offline only when the probe fails and the network is gone, one report per transition,
// and the next probe 4 s after each answer.
#include "game/framework/InternetController.h"

#include "FakeNetwork.h"
#include "game/framework/ApplicationService.h"
#include "platform/PlatformConfig.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::NetworkReachability;

namespace {

// The fixture runs the monitor on a real runtime, with a fake HTTP client answering its probes and
// a fake reachability naming the network state. SetUp binds the fakes before the monitor, so the
// monitor's first probe is already pending when a test begins. Probe answers that request under a
// chosen network state and runs frames until the next one is out, so calls can follow each other
// directly. Both events write to the shared list heard, which tests compare as a whole to check
// the order and number of reports.
class InternetControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = runtime.CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container.BindInstance<IApplicationService>(app);
        container.BindInstance<platform::HttpClient>(&http);
        container.BindInstance<platform::Reachability>(&network);
        monitor = static_cast<InternetController*>(container.BindSingleton<IInternetController, InternetController>());
        // The handler notes what IsOnline answers during the call: the going-offline event comes
        // while the monitor still says online, the change event after the state has switched.
        monitor->GoesOffline().Add(
            this, [this] { heard.push_back(monitor->IsOnline() ? "offline(still online)" : "offline"); });
        monitor->ChangeStatus().Add(this,
                                    [this] { heard.push_back(monitor->IsOnline() ? "online" : "changed offline"); });
    }
    // Answers the probe in flight, then lets the 4 s pause pass.
    void Probe(bool succeeds, bool reachable) {
        // Exactly one request may be in flight, otherwise the answer below could go to the wrong
        // probe.
        ASSERT_EQ(http.pending.size(), 1u);
        // The network state is set before the answer because the monitor judges a failure together
        // with reachability.
        network.status =
            reachable ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
        if (succeeds)
            http.Succeed();
        else
            http.Fail();
        Frames(4.05);
    }
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) runtime.Frame(1 / 30.0);
    }

    Runtime runtime;
    ApplicationService* app = nullptr;
    FakeHttp http;
    FakeReachability network;
    DiContainer container;
    InternetController* monitor = nullptr;
    std::vector<std::string> heard;
};

TEST_F(InternetControllerTest, TheFirstProbeGoesOutAtOnceWithATwoSecondTimeout) {
    ASSERT_EQ(http.sent, 1);
    EXPECT_EQ(http.pending.front().url, platform::PlatformConfig().probeUrl);
    EXPECT_EQ(http.pending.front().timeout, 2.0);
    Frames(3);
    EXPECT_TRUE(monitor->IsOnline());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(http.sent, 1);  // no new probe before the answer

    http.Fail();
    Frames(3.9);
    EXPECT_EQ(http.sent, 1);
    Frames(0.2);
    EXPECT_EQ(http.sent, 2);
}

TEST_F(InternetControllerTest, OfflineNeedsAFailedProbeAndNoNetworkAndIsToldOncePerTransition) {
    Probe(false, true);  // a failure on a reachable network is online
    EXPECT_TRUE(heard.empty());
    for (int i = 0; i < 3; ++i) Probe(false, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"offline(still online)", "changed offline"}));
    EXPECT_FALSE(monitor->IsOnline());
    Probe(false, true);
    // A successful probe means online even when the network is said to be gone. The monitor is
    // already online here, so nothing new is heard.
    Probe(true, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"offline(still online)", "changed offline", "online"}));
    EXPECT_TRUE(monitor->IsOnline());
}

TEST_F(InternetControllerTest, AMonitorOfItsOwnReportsOnlyToItsHolder) {
    // Resolving the concrete class gives a separate instance from the one bound to the interface,
    // with its own state, events and probe.
    auto* own = container.Resolve<InternetController>();
    ASSERT_NE(own, monitor);
    int ownChanges = 0;
    own->ChangeStatus().Add(this, [&] { ++ownChanges; });
    EXPECT_EQ(http.pending.size(), 2u);
    network.status = NetworkReachability::NotReachable;
    http.Fail();  // the bound monitor's probe
    Frames(0.1);
    EXPECT_EQ(ownChanges, 0);
    EXPECT_FALSE(monitor->IsOnline());
    EXPECT_TRUE(own->IsOnline());
}

}  // namespace
