#pragma once
// The runner of one play of one cutscene: starts the actions one after another, each when the one before has
// ended. Actions that end inside their own Run chain at once, so a run of instant actions plays within one call up
// to the first action that waits. Made per play and shared: whoever holds it last may drop it inside its end
// callback, so the runner keeps itself alive until that call has returned.
#include "game/cutscenes/ICutsceneAction.h"

#include <functional>
#include <memory>
#include <vector>

class Cutscene : public std::enable_shared_from_this<Cutscene> {
public:
    explicit Cutscene(std::vector<CutsceneActionHolder> actions) : _actions(std::move(actions)) {}

    // Fails with std::logic_error when the play is already running.
    void Run(ICutsceneResources* resources, std::function<void()> endCallback);
    void SkipAction();
    // Every later action is skipped right after it starts, and the running one now.
    void SkipCutscene();
    void HandleEndCutscene();

    ICutsceneAction* RunningAction() const { return runningAction; }
    int RunningActionIndex() const { return runningActionIndex; }
    bool IsRunning() const { return isRunning; }

private:
    void StartCurrentAction();
    void HandleActionEnd();

    const std::vector<CutsceneActionHolder> _actions;
    ICutsceneResources* cutsceneResources = nullptr;
    ICutsceneAction* runningAction = nullptr;
    bool shouldSkipActions = false;
    std::function<void()> endCallback;
    int runningActionIndex = 0;
    bool isRunning = false;
};
