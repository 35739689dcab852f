// The application service: application messages become events, and routines of plain services run on its object.
#include "game/framework/ApplicationService.h"

#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Never ends by itself, so the count shows how long it was kept running. It counts before it
// waits: the total is one for the start plus one for each frame that resumed it. The counter must
// outlive the routine.
Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame{};
    }
}

TEST(ApplicationServiceTest, PauseFocusAndQuitAreRepublishedInOrder) {
    Runtime runtime;
    auto* service = runtime.CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
    std::vector<std::string> heard;
    service->PauseTriggered().Add(service, [&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    service->OnFocusTriggered().Add(service, [&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
    service->OnQuitTriggered().Add(service, [&] { heard.push_back("quit"); });
    runtime.SendPause(true);
    runtime.SendFocus(false);
    runtime.SendPause(false);
    runtime.SendFocus(true);
    runtime.SendQuit();
    // Pause and focus messages alternate, so handlers called in groups or late would give a
    // different list.
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "blur", "resume", "focus", "quit"}));
    EXPECT_TRUE(service->CheckInternetConnection());
}

TEST(ApplicationServiceTest, RoutinesRunUntilStoppedByHandleAndAnEmptyHandleIsIgnored) {
    Runtime runtime;
    auto* service = runtime.CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
    int frames = 0, other = 0;
    RoutineHandle handle = service->StartSimpleCoroutine(CountFrames(&frames));
    service->StartSimpleCoroutine(CountFrames(&other));
    EXPECT_EQ(frames, 1);  // ran to its first wait inside the call
    runtime.Frame(1 / 30.0);
    // Had the empty handle stopped anything, other would stay at 2. As it is, both counters go
    // from 1 to 2 in the first frame, then frames stays at 2 while other reaches 3.
    service->StopSpecificCoroutine(RoutineHandle());
    service->StopSpecificCoroutine(handle);
    runtime.Frame(1 / 30.0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(other, 3);
    EXPECT_FALSE(handle.Running());
}

// However the object ends, the destroy handlers still see the routines they run; the routines stop right after.
TEST(ApplicationServiceTest, DestroyIsToldWhileItsRoutinesStillRun) {
    // Destroyed during a later frame, destroyed at once, or destroyed along with the whole
    // runtime.
    enum class End { Deferred, Immediate, Teardown };
    for (End end : {End::Deferred, End::Immediate, End::Teardown}) {
        int frames = 0, destroyCalls = 0;
        bool runningWhenTold = false;
        // Declared outside the inner block, like the counters, because the handler writes to them
        // while the runtime is being destroyed and the handle is queried after that.
        RoutineHandle handle;
        {
            Runtime runtime;
            Entity* object = runtime.CreateEntity("ApplicationService");
            auto* service = object->AddComponent<ApplicationService>();
            handle = service->StartSimpleCoroutine(CountFrames(&frames));
            service->DestroyTriggered().Add(service, [&] {
                ++destroyCalls;
                // Has to be sampled inside the handler: by the time the test regains control the
                // routine has already stopped.
                runningWhenTold = handle.Running();
            });
            runtime.SendPause(true);  // nothing to do with the end
            if (end == End::Deferred) runtime.Destroy(object);
            if (end == End::Immediate) runtime.DestroyImmediate(object);
            if (end != End::Teardown) {
                // The deferred destruction needs this frame to take place. The teardown case skips
                // it, since there the object must still be alive when the block closes.
                runtime.Frame(1 / 30.0);
                EXPECT_FALSE(handle.Running()) << static_cast<int>(end);
            }
        }
        // For the first two ends the runtime is destroyed as well afterwards, so a count of one
        // also shows that its end does not tell the handlers again.
        EXPECT_EQ(destroyCalls, 1) << static_cast<int>(end);
        EXPECT_TRUE(runningWhenTold) << static_cast<int>(end);
        EXPECT_FALSE(handle.Running());
    }
}

TEST(ApplicationServiceTest, DeactivationIsNotADestruction) {
    int destroyCalls = 0;  // outlives the runtime, whose end destroys the service and tells its handlers
    Runtime runtime;
    Entity* object = runtime.CreateEntity("ApplicationService");
    auto* service = object->AddComponent<ApplicationService>();
    service->DestroyTriggered().Add(service, [&] { ++destroyCalls; });
    object->SetActive(false);
    object->SetActive(true);
    // Checked while the runtime still exists; its destruction at the end of the test raises the
    // count.
    EXPECT_EQ(destroyCalls, 0);
}

}  // namespace
