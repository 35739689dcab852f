#include "game/cutscenes/Cutscene.h"

#include <stdexcept>

void Cutscene::Run(ICutsceneResources* resources, std::function<void()> callback) {
    if (isRunning) throw std::logic_error("the cutscene is already running");
    isRunning = true;
    cutsceneResources = resources;
    endCallback = std::move(callback);
    runningActionIndex = 0;
    StartCurrentAction();
}

void Cutscene::StartCurrentAction() {
    // An empty cutscene has nothing to wait for and ends at once; so does a run of empty slots.
    auto self = shared_from_this();
    while (runningActionIndex < static_cast<int>(_actions.size()) && !_actions[runningActionIndex].CutsceneAction()) {
        ++runningActionIndex;
    }
    if (runningActionIndex >= static_cast<int>(_actions.size())) {
        HandleEndCutscene();
        return;
    }
    runningAction = _actions[runningActionIndex].CutsceneAction();
    int started = runningActionIndex;
    std::weak_ptr<Cutscene> weak = self;
    runningAction->Run(cutsceneResources, [weak, started] {
        // An action ends once; a late or repeated end of an earlier action does not move the play on.
        auto cutscene = weak.lock();
        if (cutscene && cutscene->isRunning && cutscene->runningActionIndex == started) cutscene->HandleActionEnd();
    });
    if (shouldSkipActions && isRunning) runningAction->Skip();
}

void Cutscene::HandleActionEnd() {
    if (runningActionIndex + 1 < static_cast<int>(_actions.size())) {
        ++runningActionIndex;
        StartCurrentAction();
    } else {
        HandleEndCutscene();
    }
}

void Cutscene::SkipAction() {
    if (runningAction) runningAction->Skip();
}

void Cutscene::SkipCutscene() {
    shouldSkipActions = true;
    if (runningAction) runningAction->Skip();
}

void Cutscene::HandleEndCutscene() {
    auto self = shared_from_this();  // the end callback may drop the last other owner
    isRunning = false;
    runningAction = nullptr;
    CallEnd(endCallback);
}
