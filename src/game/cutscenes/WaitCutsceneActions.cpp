/*
 * Holds a cutscene at one action until a timer, a skip or a game event calls the stored end
 * callback. Since action objects are shared by all plays of their cutscene, an action may be run
 * again while an older wait is still pending. The timed waits tell runs apart by an object made
 * per run, and the event waits drop the old subscription before adding a new one.
 */
#include "game/cutscenes/WaitCutsceneActions.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/cutscenes/CutsceneActions.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/tutorial/TutorialManager.h"

namespace {
// Does nothing when there is no game manager or tutorial manager, so the waits also work without a
// puzzle.
void SetTouch(bool on) {
    GameManager* host = GameManager::Instance;
    TutorialManager* tutorials = host ? host->tutorialManager : nullptr;
    if (!tutorials) return;
    if (on)
        tutorials->EndDisableTouch();
    else
        tutorials->StartDisableTouch();
}
}  // namespace

TILVARO_DEFINE_TYPE(WaitForDelayAction)
void WaitForDelayAction::Describe(engine::TypeBuilder<WaitForDelayAction>& t) {
    t.Field("delayTime", &WaitForDelayAction::delayTime)
        .Field("nonSkippable", &WaitForDelayAction::nonSkippable)
        .Field("nonTapAction", &WaitForDelayAction::nonTapAction);
}

void WaitForDelayAction::Run(ICutsceneResources*, std::function<void()> endCallback) {
    // Delay shares this object, so a timer left from an earlier run finds its own Wait and cannot
    // end the new one.
    current = std::make_shared<Wait>();
    current->end = std::move(endCallback);
    if (nonTapAction) {
        // The cutscene moves on here; what remains of the wait serves only to turn touch back on,
        // by the delay or by a skip.
        CallEnd(current->end);
        SetTouch(false);
    }
    Delay(current);
}

engine::Task<> WaitForDelayAction::Delay(std::shared_ptr<Wait> wait) {
    // A negative delay counts as 0, and dividing by 1000.0 keeps the fraction: 1500 waits 1.5 s.
    co_await engine::RealSeconds(std::max(0, delayTime) / 1000.0);
    if (wait->over) co_return;
    wait->over = true;
    if (nonTapAction)
        SetTouch(true);
    else
        CallEnd(wait->end);
}

void WaitForDelayAction::Skip() {
    if (nonSkippable || !current || current->over) return;
    // Marked before the callback runs, so the timer that is still pending returns without ending
    // the action a second time.
    current->over = true;
    if (nonTapAction)
        SetTouch(true);
    else
        CallEnd(current->end);
}

TILVARO_DEFINE_TYPE(WaitCutsceneAction)
void WaitCutsceneAction::Describe(engine::TypeBuilder<WaitCutsceneAction>& t) {
    t.Field("time", &WaitCutsceneAction::time);
}

void WaitCutsceneAction::Run(ICutsceneResources*, std::function<void()> callback) {
    endCallback = std::move(callback);
    // Stops the loop of an earlier run, which would otherwise keep polling until its own deadline.
    if (cancellationSource) cancellationSource->Cancel();
    cancellationSource = std::make_shared<CancellationSource>();
    WaitOut(cancellationSource, engine::Time::NowPrecise() + time);
}

// A skip and a newer run both cancel the token, so the token alone cannot tell them apart. After a
// skip the source is still the current one and the end is reported from here; after a newer run it
// is not.
engine::Task<> WaitCutsceneAction::WaitOut(std::shared_ptr<CancellationSource> source, double endTime) {
    while (engine::Time::NowPrecise() < endTime && !source->Token().IsCancellationRequested())
        co_await engine::NextFrame();
    // A run that a newer run of this action replaced ends with nothing to report.
    if (source == cancellationSource) CallEnd(endCallback);
}

void WaitCutsceneAction::Skip() {
    if (cancellationSource) cancellationSource->Cancel();
}

TILVARO_DEFINE_TYPE(WaitForSkipCutsceneAction)
void WaitForSkipCutsceneAction::Describe(engine::TypeBuilder<WaitForSkipCutsceneAction>&) {}

void WaitForSkipCutsceneAction::Run(ICutsceneResources*, std::function<void()> callback) {
    endCallback = std::move(callback);
}

// The callback is taken out before the call, so a second skip finds nothing to call, and a
// callback that runs this action again keeps the new one it stores.
void WaitForSkipCutsceneAction::Skip() {
    auto callback = std::move(endCallback);
    endCallback = {};
    CallEnd(callback);
}

TILVARO_DEFINE_TYPE(EventWaitCutsceneAction)
void EventWaitCutsceneAction::Describe(engine::TypeBuilder<EventWaitCutsceneAction>&) {}

EventWaitCutsceneAction::~EventWaitCutsceneAction() { Unsubscribe(); }

void EventWaitCutsceneAction::Run(ICutsceneResources*, std::function<void()> callback) {
    endCallback = std::move(callback);
    // An unfinished play may have left this action subscribed, perhaps to an earlier game manager;
    // that has to go before subscribedHost is overwritten.
    Unsubscribe();
    GameManager& host = cutscene_lookup::Host();
    subscribedHost = &host;
    Awaited(host).Add(this, [this] { Arrived(); });
}

void EventWaitCutsceneAction::Unsubscribe() {
    // The game manager's events die with it: a wait that an unfinished cutscene left behind lets go only of a live one.
    if (GameManager* host = subscribedHost.Get()) Awaited(*host).Remove(this);
    subscribedHost = {};
}

// Unsubscribes before the callback, which may run this action again: the other order would remove
// the new subscription.
void EventWaitCutsceneAction::Arrived() {
    Unsubscribe();
    CallEnd(endCallback);
}

TILVARO_DEFINE_TYPE(WaitForTutorialAction)
void WaitForTutorialAction::Describe(engine::TypeBuilder<WaitForTutorialAction>&) {}
// Run subscribes to the event returned here and Unsubscribe asks for it again, so an override must
// give the same event each time for the same host.
engine::Event<>& WaitForTutorialAction::Awaited(GameManager& host) { return host.onTutorialCompleted; }

TILVARO_DEFINE_TYPE(WaitForNameAction)
void WaitForNameAction::Describe(engine::TypeBuilder<WaitForNameAction>&) {}
engine::Event<>& WaitForNameAction::Awaited(GameManager& host) { return host.onNameChanged; }

TILVARO_DEFINE_TYPE(WaitForLevelCompleteAction)
void WaitForLevelCompleteAction::Describe(engine::TypeBuilder<WaitForLevelCompleteAction>& t) {
    t.Field("DontShoAfterLevelEnd", &WaitForLevelCompleteAction::DontShoAfterLevelEnd);
}

void WaitForLevelCompleteAction::Run(ICutsceneResources* resources, std::function<void()> callback) {
    cutscene_lookup::Hub().InvokeCutsceneEvent(ICutsceneEvents::EventTypes::HideCutscene, 0);
    EventWaitCutsceneAction::Run(resources, std::move(callback));
}

engine::Event<>& WaitForLevelCompleteAction::Awaited(GameManager& host) { return host.onGameEnd; }

// Unsubscribes at once rather than after the pause, so another game end within that half second
// does not end the action twice.
void WaitForLevelCompleteAction::Arrived() {
    if (!DontShoAfterLevelEnd) cutscene_lookup::Hub().InvokeCutsceneEvent(ICutsceneEvents::EventTypes::ShowCutscene, 0);
    Unsubscribe();
    EndAfterLevel(endCallback);
}

// Static, with its own copy of the callback, so the pause depends neither on the action object nor
// on a later run that overwrites endCallback.
engine::Task<> WaitForLevelCompleteAction::EndAfterLevel(std::function<void()> end) {
    co_await engine::RealSeconds(0.5);
    CallEnd(end);
}
