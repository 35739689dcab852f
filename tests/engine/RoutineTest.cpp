// Routines, tasks and events keep the order and lifetime promises the game relies on.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

namespace {

constexpr double kFrame = 1 / 30.0;
// Shared by the whole file, because routines, tasks and plain handlers write to it without a
// fixture. It outlives every runtime, so each test that reads it empties it first.
std::vector<std::string> journal;

// The smallest component that can own routines. Its entity's active state and lifetime are what
// end them.
class Host : public Component {
    TILVARO_TYPE(Host, Component)
public:
    void Note(std::string s) { journal.push_back(std::move(s)); }
};
TILVARO_DEFINE_TYPE(Host)
void Host::Describe(TypeBuilder<Host>&) {}

// With a count of 2, tick0 is noted inside StartRoutine, tick1 in the first frame and "done" in
// the second, because the last tick is followed by a wait as well.
Routine Ticker(Host* host, int count) {
    for (int i = 0; i < count; ++i) {
        host->Note("tick" + std::to_string(i));
        co_await NextFrame();
    }
    host->Note("done");
}

Routine StopsItself(Host* host) {
    host->Note("before");
    host->GetEntity().SetActive(false);  // ends the routine, which still runs on to its next wait
    host->Note("after");
    // The routine was ended two lines above, so this is where it stops for good.
    co_await NextFrame();
    host->Note("never");
}

// The label is taken by value so that it lives in the coroutine's own frame. A reference to the
// caller's temporary would be dead once the wait is over.
Routine WaitsSeconds(Host* host, double seconds, std::string label) {
    co_await Seconds(seconds);
    host->Note(label);
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    Runtime runtime;
    // Built from the runtime in a member initializer, so it must be declared after it.
    Host* host = runtime.CreateEntity("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToFirstWaitInsideStartAndThenOncePerFrame) {
    // The returned handle is dropped and the routine runs on regardless. The component owns it,
    // not the handle.
    host->StartRoutine(Ticker(host, 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"tick0"}));
    Frames(1);
    EXPECT_EQ(journal.back(), "tick1");
    Frames(1);
    EXPECT_EQ(journal.back(), "done");
}

TEST_F(RoutineTest, RoutineThatStopsItselfRunsOnToItsNextWaitOnly) {
    auto handle = host->StartRoutine(StopsItself(host));
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, DoesNotStartOnAnInactiveObjectAndEndsWhenDestroyed) {
    host->GetEntity().SetActive(false);
    // The handle converts to false, and the empty journal shows that not even the part before the
    // first wait was run.
    EXPECT_FALSE(host->StartRoutine(Ticker(host, 5)));
    EXPECT_TRUE(journal.empty());
    host->GetEntity().SetActive(true);
    // This start runs tick0 at once. The next frame gives tick1 before the entity is destroyed at
    // its end, so tick2 never comes.
    auto handle = host->StartRoutine(Ticker(host, 5));
    runtime.Destroy(&host->GetEntity());  // at the end of this frame, after the routine's next step
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"tick0", "tick1"}));
    EXPECT_FALSE(handle.Running());
}

TEST_F(RoutineTest, TimedWaitEndsOnFirstFrameAtOrPastItsTimeAndFollowsTimeScale) {
    host->StartRoutine(WaitsSeconds(host, 0.1, "scaled"));
    Frames(2);
    EXPECT_TRUE(journal.empty());
    Frames(1);  // 3 frames of 1/30 s reach 0.1 s
    EXPECT_EQ(journal, (std::vector<std::string>{"scaled"}));

    // One frame now lasts 100/30, about 3.3 scaled seconds, so a wait of 3 is over after a single
    // frame.
    Time::SetTimeScale(100);
    host->StartRoutine(WaitsSeconds(host, 3.0, "fast"));
    Frames(1);
    EXPECT_EQ(journal.back(), "fast");
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, ZeroWaitStillTakesAFrame) {
    // Even a wait of zero gives control back first, so StartRoutine returns before the label is
    // noted.
    host->StartRoutine(WaitsSeconds(host, 0, "zero"));
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"zero"}));
}

// Runs straight to its wait when called. It keeps only a pointer, so the promise must outlive it.
Task<int> Produce(Promise<int>* source) {
    int v = co_await source->GetTask();
    co_return v * 2;
}

// Takes a task by value, and copies of it share one result, so several consumers can wait on the
// same task.
Task<> Consume(Task<int> task, std::string label) {
    int v = co_await task;
    journal.push_back(label + std::to_string(v));
}

TEST(TaskTest, WaitersResumeInOrderAndAwaitingAFinishedTaskGoesOnAtOnce) {
    Runtime runtime;
    journal.clear();
    Promise<int> source;
    Task<int> doubled = Produce(&source);
    Consume(doubled, "a");
    Consume(doubled, "b");
    EXPECT_TRUE(journal.empty());
    // The whole chain resumes inside this call, without a frame: Produce doubles 21 to 42, then
    // the waiters follow in the order they began to wait.
    source.SetResult(21);
    EXPECT_EQ(journal, (std::vector<std::string>{"a42", "b42"}));
    // The task is already finished, so the consumer does not suspend and its entry is there when
    // the call returns.
    Consume(doubled, "c");
    EXPECT_EQ(journal.back(), "c42");
}

LazyTask<int> CountedStart(int* starts) {
    // Counts how often the body is entered. The pointer is used at the first await and not at the
    // call, so the counter must still exist then.
    ++*starts;
    co_await NextFrame();
    co_return 7;
}

TEST(TaskTest, LazyTaskStartsOnceAtFirstAwaitAndServesManyWaiters) {
    Runtime runtime;
    journal.clear();
    int starts = 0;
    auto lazy = CountedStart(&starts);
    EXPECT_EQ(starts, 0);
    // The lambda captures nothing. The coroutine keeps its own copy of the task, and both copies
    // stand for the same single run.
    auto first = [](LazyTask<int> t) -> Task<> { journal.push_back(std::to_string(co_await t)); };
    first(lazy);
    first(lazy);
    EXPECT_EQ(starts, 1);
    // The frame ends the one wait in the body, and its result of 7 goes to both waiters.
    runtime.Frame(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"7", "7"}));
}

// Waits first so that the error is thrown from within a frame, where no caller is left on the
// stack to catch it.
Task<> Fails() {
    co_await NextFrame();
    throw std::runtime_error("broken");
}

TEST(TaskTest, UnobservedErrorIsLoggedAndTheFrameGoesOn) {
    Runtime runtime;
    Log::ClearErrors();
    // The task is dropped, so nobody will ever await it and see the error.
    Fails();
    runtime.Frame(kFrame);
    // A second frame shows that the runtime goes on working and that the error is logged once and
    // not again.
    runtime.Frame(kFrame);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("broken"), std::string::npos);
    Log::ClearErrors();
}

struct Listener : Host {
    Event<int>* event = nullptr;
    void OnValue(int v) { Note("listener" + std::to_string(v)); }
};

TEST(EventTest, HandlersRunInOrderOverASnapshotAndRemovalTakesOne) {
    Runtime runtime;
    journal.clear();
    Event<int> event;
    struct Plain {
        void A(int v) { journal.push_back("A" + std::to_string(v)); }
        void B(int v) { journal.push_back("B" + std::to_string(v)); }
    } plain;
    event.Add(&plain, &Plain::A);
    // The same handler twice makes two entries, and each of them is called.
    event.Add(&plain, &Plain::A);
    event.Add(&plain, [&](int v) {
        journal.push_back("adds");
        event.Add(&plain, &Plain::B);  // takes effect from the next raise
        // Takes one of the two entries. Both had their turn in this raise already, so one A is
        // left for the next.
        event.Remove(&plain, &Plain::A);
    });
    event.Raise(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A1", "A1", "adds"}));
    journal.clear();
    // Takes out the B that was added during the first raise. What is left is one A and the lambda.
    event.Remove(&plain, &Plain::B);
    event.Remove(&plain, &Plain::B);  // absent: nothing
    // The lambda adds B and removes A once more, but neither change touches the raise under way,
    // so the result is A2 and then "adds".
    event.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A2", "adds"}));
}

TEST(EventTest, HandlerOfADestroyedObjectIsDroppedByItself) {
    Runtime runtime;
    journal.clear();
    Event<int> event;
    Entity* e = runtime.CreateEntity("listener");
    auto* listener = e->AddComponent<Host>();
    // The component is the handler's owner here, not just a key. The lambda holds a bare pointer
    // to it, so the event must not call it once the component is gone.
    event.Add(listener, [listener](int v) { listener->Note("got" + std::to_string(v)); });
    event.Raise(1);
    runtime.DestroyImmediate(e);
    event.Raise(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"got1"}));
    // The entry has been taken out of the list and not merely skipped, although nobody called
    // Remove.
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, HandlerThatThrowsIsLoggedAndTheNextStillRuns) {
    Runtime runtime;
    Log::ClearErrors();
    journal.clear();
    Event<> event;
    int key = 0;
    // An owner may be the address of a plain variable. It then serves only to tell entries apart.
    event.Add(&key, [] { throw std::runtime_error("bad handler"); });
    event.Add(&key, [] { journal.push_back("second"); });
    // The exception is caught for each handler on its own, so it neither reaches this call nor
    // keeps the second handler from running.
    event.Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"second"}));
    EXPECT_EQ(Log::Errors().size(), 1u);
    Log::ClearErrors();
}

// The constructor argument is the value it goes back to, not just the one it starts with.
Static<int> counter(5);

TEST(StaticTest, ClassWideStateResetsWithTheRuntime) {
    {
        // The inner block ends the runtime before the check. The 9 written while it existed must
        // not survive it.
        Runtime runtime;
        counter = 9;
    }
    EXPECT_EQ(counter.Get(), 5);
}

}  // namespace
