/*
 * Runs a cutscene from its list of actions to its end callback, with a fresh resource table and a
 * fresh runner for each play. The table and the runner live exactly as long as the play: Run makes
 * both and HandleEnd drops both, so a set runningCutscene is what marks the service as busy. The
 * two skips never end a play themselves; they call Skip on the running action, and the play ends
 * through its callback as usual.
 */
#include "game/cutscenes/CutscenesService.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/cutscenes/Cutscene.h"
#include "game/cutscenes/CutsceneResources.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

namespace {
// Null without an open platform: Initialize then leaves cutscenes enabled, and
// SetAreCutscenesDisabled changes the switch for this run only.
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}
}  // namespace

TILVARO_DEFINE_TYPE(CutscenesService)
void CutscenesService::Describe(engine::TypeBuilder<CutscenesService>& t) {
    t.Field("rawResources", &CutscenesService::rawResources);
}

void CutscenesService::Initialize() {
    platform::Preferences* prefs = Prefs();
    areCutscenesDisabled = prefs && prefs->GetInt(DisableCutscenesPreferenceKey, 0) != 0;
}

void CutscenesService::SetAreCutscenesDisabled(bool disabled) {
    if (disabled == areCutscenesDisabled) return;
    areCutscenesDisabled = disabled;
    if (platform::Preferences* prefs = Prefs()) prefs->SetInt(DisableCutscenesPreferenceKey, disabled ? 1 : 0);
}

// Run hands the parent set last to the resource table and its provider, so a change reaches the
// next play, not the current one.
void CutscenesService::Initialize(engine::Entity* parent) { resourcesParent = parent; }

void CutscenesService::Run(const CutsceneInfo& cutsceneInfo, std::function<void()> callback) {
    if (areCutscenesDisabled) {
        CallEnd(callback);
        return;
    }
    if (runningCutscene) return;
    auto provider = std::make_unique<ResourceProvider>(rawResources, resourcesParent);
    cutsceneResources = std::make_shared<CutsceneResources>(resourcesParent, std::move(provider));
    // Stored before the runner starts, because a play whose actions all end at once reaches
    // HandleEnd before Run returns.
    runningCutscene = cutsceneInfo.CreateCutscene();
    // The play's own table, held by the end callback too: the play may end, and a new one start, inside it.
    std::weak_ptr<ICutsceneResources> resources = cutsceneResources;
    runningCutscene->Run(cutsceneResources.get(), [this, resources, callback = std::move(callback)] {
        // Cleaning up comes before the callback: with runningCutscene already empty, the callback
        // can open another cutscene, which Run would otherwise drop. The comparison keeps an end
        // from an older play off a newer play's table.
        if (resources.lock() == cutsceneResources) HandleEnd();
        CallEnd(callback);
    });
}

void CutscenesService::HandleEnd() {
    if (cutsceneResources) cutsceneResources->Clear();
    cutsceneResources.reset();
    runningCutscene.reset();
    // The stopped routine never reaches its own resets, so they are done here; otherwise the lock
    // would carry over into the next cutscene.
    if (skipCutsceneRoutine.Running()) {
        skipCutsceneRoutine.Stop();
        skipCutsceneRoutine = {};
        lockSkipAction = false;
        stopSkipCutscene = false;
    }
}

void CutscenesService::TrySkipAction() {
    if (lockSkipAction || skipActionRoutine.Running()) return;
    skipActionRoutine = StartRoutine(SkipActionAfterDelay());
}

engine::Routine CutscenesService::SkipActionAfterDelay() {
    hideSkip.Raise();
    float timer = actionSkipTimer;
    while (timer > 0) {
        timer -= engine::Time::FixedDeltaTime();
        co_await engine::FixedStep();
    }
    // Looked up after the delay, so the skip hits whatever action runs by then, or nothing when
    // the play has ended meanwhile. showSkip is raised either way, to pair with hideSkip.
    if (runningCutscene)
        if (ICutsceneAction* action = runningCutscene->RunningAction()) action->Skip();
    skipActionRoutine = {};
    showSkip.Raise();
}

void CutscenesService::TrySkipCutscene() {
    if (skipCutsceneRoutine.Running()) return;
    lockSkipAction = true;
    skipCutsceneRoutine = StartRoutine(SkipCutsceneWithLock());
    // Only the running action; the play goes on with the next. Skipped once the lock is held, so that a play that
    // ends with this skip also ends the lock.
    if (runningCutscene)
        if (ICutsceneAction* action = runningCutscene->RunningAction()) action->Skip();
}

// Gets to its resets only if no play ends within the second; HandleEnd does them otherwise.
engine::Routine CutscenesService::SkipCutsceneWithLock() {
    lockSkipAction = true;
    co_await engine::Seconds(1);
    skipCutsceneRoutine = {};
    lockSkipAction = false;
    stopSkipCutscene = false;
}
