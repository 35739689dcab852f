#pragma once
// The timed side of cutscenes: a per-frame interpolation, and the base of every action that animates over a
// duration (the crossfades, the letterbox stripes, the typing of a line).
#include "engine/core/Routine.h"
#include "game/cutscenes/ICutsceneAction.h"
#include "game/framework/LoadOperation.h"

#include <functional>
#include <memory>

class CutsceneUtils {
public:
    // Calls `handler` once a frame with the progress, linear in scaled frame time, the first call at once; ends
    // with handler(1). A time of 0 or less calls handler(1) and ends inside the call. Cancellation ends it without
    // a further call, and is no failure.
    static engine::Task<> AsyncLerp(std::function<void(float)> handler, float time, CancellationToken cancellation);
};

class LerpCutsceneAction : public ICutsceneAction {
    TILVARO_TYPE(LerpCutsceneAction, ICutsceneAction)

public:
    // The duration in seconds; read after StartLerp.
    virtual float Time() = 0;
    void Run(ICutsceneResources* resources, std::function<void()> endCallback) override;
    // Prepares a run: fetches the resource and notes where the animation starts.
    virtual void StartLerp() = 0;
    virtual void HandleLerp(float t) = 0;
    // Shows the final state at once; the action ends at its next frame step.
    void Skip() override;

protected:
    ICutsceneResources* cutsceneResources = nullptr;
    std::function<void()> endCallback;
    std::shared_ptr<CancellationSource> cancellationSource;

private:
    engine::Task<> Animate(std::shared_ptr<CancellationSource> source, float time);
};
