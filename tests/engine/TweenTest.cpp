// Tweens: timing against waits, overlap, zero length, inactive and destroyed targets, sequences.
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Frame counts below follow from this step: 0.1 s takes three frames, 0.2 s six and 0.5 s fifteen.
constexpr double kFrame = 1 / 30.0;
std::vector<std::string> journal;

class Waiter : public Component {
    TILVARO_TYPE(Waiter, Component)
};
TILVARO_DEFINE_TYPE(Waiter)
void Waiter::Describe(TypeBuilder<Waiter>&) {}

Routine WaitThenNote(float seconds) {
    // The routine is suspended here and resumed by the runtime's frames. seconds is taken by
    // value, so it lives in the coroutine's own frame across the wait.
    co_await Seconds(seconds);
    journal.push_back("wait");
}

class TweenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAnimTypes(); }
    void SetUp() override { journal.clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    Runtime runtime;
    // Initialised from runtime, so it has to stay declared after it: members are constructed in
    // declaration order.
    Entity* target = runtime.CreateEntity("target");
};

TEST_F(TweenTest, CompletesBeforeAnEqualWaitBegunInTheSameFrame) {
    auto* host = runtime.CreateEntity("host")->AddComponent<Waiter>();
    // The wait is started before the tween, so the expected order "tween", "wait" cannot come from
    // the order of starting.
    host->StartRoutine(WaitThenNote(0.2f));
    Tween::MoveLocal(target, {3, 0, 0}, 0.2f).OnComplete([] { journal.push_back("tween"); });
    Frames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"tween", "wait"}));
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 3);
}

TEST_F(TweenTest, OverlappingTweensLetTheLaterWinAndZeroLengthCompletesAtOnce) {
    Tween::MoveLocal(target, {10, 0, 0}, 1.f);
    // After one frame the first tween has also moved the target, towards 10. Reading exactly -2
    // shows that the tween begun later has the last word.
    Tween::MoveLocal(target, {-2, 0, 0}, 0.f).OnComplete([] { journal.push_back("zero"); });
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"zero"}));
    EXPECT_FLOAT_EQ(target->LocalPosition().x, -2);
}

TEST_F(TweenTest, RunsOnForAnInactiveTargetAndDiesSilentlyWithADestroyedOne) {
    target->SetActive(false);
    Tween::Scale(target, 2.f, 0.1f).OnComplete([] { journal.push_back("inactive done"); });
    // Three frames cover 0.1 s, and the fourth is slack.
    Frames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"inactive done"}));

    Entity* doomed = runtime.CreateEntity("doomed");
    Tween::MoveLocal(doomed, {1, 1, 1}, 0.5f).OnComplete([] { journal.push_back("never"); });
    Frames(2);
    // Destroyed after two of fifteen frames. The thirty that follow run well past the tween's end,
    // so a surviving callback would have shown up, and the active count confirms that the tween
    // itself is gone.
    runtime.Destroy(doomed);
    Frames(30);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallWithADestroyedOwnerNeverCalls) {
    auto* owner = runtime.CreateEntity("owner")->AddComponent<Waiter>();
    Tween::DelayedCall(
        0.1f, [] { journal.push_back("owned"); }, owner);
    // The control case: same delay but no owner. Its entry proves that the time did pass and that
    // the missing "owned" is due to the destroyed owner.
    Tween::DelayedCall(
        0.1f, [] { journal.push_back("free"); }, nullptr);
    runtime.DestroyImmediate(&owner->GetEntity());
    Frames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"free"}));
}

TEST_F(TweenTest, SequencePlaysPartsInOrderWithJoinsAndCallbacks) {
    Entity* other = runtime.CreateEntity("other");
    Sequence sequence;
    sequence.Append(Tween::MoveLocal(target, {1, 0, 0}, 0.1f).SetEase(Ease::Linear))
        .Join(Tween::MoveLocal(other, {0, 1, 0}, 0.1f))
        .AppendCallback([] { journal.push_back("middle"); })
        .Append(Tween::MoveLocal(target, {1, 5, 0}, 0.1f))
        .OnComplete([] { journal.push_back("end"); });
    // The joined move runs beside the first one and the callback takes no time, so the length is
    // 0.1 + 0.1.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.2f);
    // Two frames reach 0.067 s, before the first part ends. Two more reach 0.133 s, past the
    // callback at 0.1 s, and the last three reach 0.233 s, past the end at 0.2 s.
    Frames(2);
    EXPECT_TRUE(journal.empty());
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"middle"}));
    EXPECT_FLOAT_EQ(other->LocalPosition().y, 1);
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"middle", "end"}));
    EXPECT_FLOAT_EQ(target->LocalPosition().y, 5);
}

Task<> AwaitTween(Entity* e) {
    co_await Tween::Scale(e, 3.f, 0.1f).Wait();
    journal.push_back("awaited");
}

TEST_F(TweenTest, CoroutineCanAwaitATweenAndAKilledOneReleasesIt) {
    // The returned task is not kept, and the coroutine still runs to its end.
    AwaitTween(target);
    Frames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"awaited"}));
    auto tween = Tween::Scale(target, 1.f, 5.f);
    // Taken before the kill, and no frame runs in between: Kill itself must mark the wait as done,
    // or a coroutine awaiting the tween would hang.
    auto waiting = tween.Wait();
    tween.Kill();
    EXPECT_TRUE(waiting.IsDone());
}

}  // namespace
