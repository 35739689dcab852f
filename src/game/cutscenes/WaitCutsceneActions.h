#pragma once
// The cutscene actions that wait: for a time, for the player's skip, for a puzzle tutorial step, for the name, for
// a level to end. Those that wait for an event stay subscribed until it comes.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/cutscenes/ICutsceneAction.h"
#include "game/framework/LoadOperation.h"

#include <functional>
#include <memory>

class GameManager;

// Waits `delayTime` milliseconds of real time. With `nonTapAction` it ends at once and only keeps every touch and
// press off for the delay.
class WaitForDelayAction : public ICutsceneAction {
    TILVARO_TYPE(WaitForDelayAction, ICutsceneAction)

public:
    int delayTime = 0;
    bool nonSkippable = false;
    bool nonTapAction = false;

    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;
    void Skip() override;

private:
    // One wait: ended by the delay or by a skip, whichever comes first, and only once.
    struct Wait {
        bool over = false;
        std::function<void()> end;
    };
    engine::Task<> Delay(std::shared_ptr<Wait> wait);
    std::shared_ptr<Wait> current;
};

// Waits `time` seconds of game time; a skip ends it at its next frame.
class WaitCutsceneAction : public ICutsceneAction {
    TILVARO_TYPE(WaitCutsceneAction, ICutsceneAction)

public:
    float time = 0;

    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;
    void Skip() override;

private:
    engine::Task<> WaitOut(std::shared_ptr<CancellationSource> source, double endTime);
    std::function<void()> endCallback;
    std::shared_ptr<CancellationSource> cancellationSource;
};

// Waits for the player's skip.
class WaitForSkipCutsceneAction : public ICutsceneAction {
    TILVARO_TYPE(WaitForSkipCutsceneAction, ICutsceneAction)

public:
    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;
    void Skip() override;

private:
    std::function<void()> endCallback;
};

// Waits for one of the game manager's events, then unsubscribes; skipping does nothing.
class EventWaitCutsceneAction : public ICutsceneAction {
    TILVARO_TYPE(EventWaitCutsceneAction, ICutsceneAction)

public:
    ~EventWaitCutsceneAction() override;
    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;
    void Skip() override {}

protected:
    virtual engine::Event<>& Awaited(GameManager& host) = 0;
    virtual void Arrived();
    void Unsubscribe();
    std::function<void()> endCallback;

private:
    engine::Ref<GameManager> subscribedHost;
};

// Waits for the puzzle's tutorial step to complete.
class WaitForTutorialAction : public EventWaitCutsceneAction {
    TILVARO_TYPE(WaitForTutorialAction, EventWaitCutsceneAction)

protected:
    engine::Event<>& Awaited(GameManager& host) override;
};

// Waits for the first name applied after it started; later changes of the name reach no cutscene.
class WaitForNameAction : public EventWaitCutsceneAction {
    TILVARO_TYPE(WaitForNameAction, EventWaitCutsceneAction)

protected:
    engine::Event<>& Awaited(GameManager& host) override;
};

// Hides the overlay's resources and skip-action button while the player plays a level, and ends half a second
// after the level has ended or been left; the overlay shows again then unless `DontShoAfterLevelEnd`.
class WaitForLevelCompleteAction : public EventWaitCutsceneAction {
    TILVARO_TYPE(WaitForLevelCompleteAction, EventWaitCutsceneAction)

public:
    bool DontShoAfterLevelEnd = false;
    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;

protected:
    engine::Event<>& Awaited(GameManager& host) override;
    void Arrived() override;

private:
    static engine::Task<> EndAfterLevel(std::function<void()> end);
};
