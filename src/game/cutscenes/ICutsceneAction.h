#pragma once
// The contract of every cutscene action, and the authored list of actions that makes one cutscene.
//
// Action objects belong to the cutscene library: they are made once when the library record loads and are shared
// by every play of their cutscene, so each Run overwrites what the previous run left in them.
#include "engine/core/Type.h"

#include <functional>
#include <memory>
#include <vector>

class Cutscene;
class ICutsceneResources;

class ICutsceneAction {
    TILVARO_ROOT_TYPE(ICutsceneAction)

public:
    virtual ~ICutsceneAction() = default;
    // Starts the action; it calls `endCallback` once it has ended, possibly before Run returns.
    virtual void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) = 0;
    // Asks the action to finish now; what that means is each action's own.
    virtual void Skip() = 0;
};

// One slot of a cutscene: any action class with its authored fields (`{type: SayCutsceneAction, speech: ...}` in
// a record). An empty slot holds nothing.
class CutsceneActionHolder {
public:
    CutsceneActionHolder() = default;
    explicit CutsceneActionHolder(std::shared_ptr<ICutsceneAction> action) : cutsceneAction(std::move(action)) {}
    ICutsceneAction* CutsceneAction() const { return cutsceneAction.get(); }

    std::shared_ptr<ICutsceneAction> cutsceneAction;
};

// One authored cutscene: its actions in playing order.
class CutsceneInfo {
    TILVARO_RECORD(CutsceneInfo)

public:
    CutsceneInfo() = default;
    explicit CutsceneInfo(std::vector<std::shared_ptr<ICutsceneAction>> actions);

    // A fresh runner over these actions, for one play.
    std::shared_ptr<Cutscene> CreateCutscene() const;

    std::vector<CutsceneActionHolder> Actions;
};

// Calls a callback through a copy, so that the call survives whatever the callback does to where it was kept
// (a runner or an action that the callback drops, or runs anew and so overwrites).
inline void CallEnd(const std::function<void()>& callback) {
    if (!callback) return;
    auto call = callback;
    call();
}
