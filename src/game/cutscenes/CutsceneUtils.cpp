#include "game/cutscenes/CutsceneUtils.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

engine::Task<> CutsceneUtils::AsyncLerp(std::function<void(float)> handler, float time,
                                        CancellationToken cancellation) {
    if (time <= 0) {
        handler(1);
        co_return;
    }
    float t = 0;
    for (;;) {
        if (cancellation.IsCancellationRequested()) co_return;
        t += engine::Time::DeltaTime() / time;
        if (t >= 1) {
            if (!cancellation.IsCancellationRequested()) handler(1);
            co_return;
        }
        handler(t);
        co_await engine::NextFrame();
    }
}

TILVARO_DEFINE_TYPE(LerpCutsceneAction)
void LerpCutsceneAction::Describe(engine::TypeBuilder<LerpCutsceneAction>&) {}

void LerpCutsceneAction::Run(ICutsceneResources* resources, std::function<void()> callback) {
    cutsceneResources = resources;
    endCallback = std::move(callback);
    if (cancellationSource) cancellationSource->Cancel();
    cancellationSource = std::make_shared<CancellationSource>();
    // Outside the task, so that a missing resource fails whoever started the action.
    StartLerp();
    Animate(cancellationSource, Time());
}

engine::Task<> LerpCutsceneAction::Animate(std::shared_ptr<CancellationSource> source, float time) {
    co_await CutsceneUtils::AsyncLerp([this](float t) { HandleLerp(t); }, time, source->Token());
    // A run that a newer run of this action replaced has ended with it; only the current run reports its end.
    if (source == cancellationSource) CallEnd(endCallback);
}

void LerpCutsceneAction::Skip() {
    HandleLerp(1);
    if (cancellationSource) cancellationSource->Cancel();
}
