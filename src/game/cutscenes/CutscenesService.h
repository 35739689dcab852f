#pragma once
// Plays one cutscene at a time over the cutscene overlay, ends it (destroying its resources before the opener
// hears of the end), and carries out the player's two skips: a single action after 0.3 s, or at once with a
// second's lock against further single skips. A scene service for the whole run; a developer switch, kept in the
// device preferences, turns cutscenes off, and then every cutscene ends at once.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/cutscenes/ICutsceneAction.h"
#include "game/framework/BaseMonoService.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Entity;
class Template;
}  // namespace engine

class ICutsceneResources;

class ICutscenesService {
public:
    virtual ~ICutscenesService() = default;
    // A delayed single-action skip starts, and has been carried out.
    virtual engine::Event<>& HideSkip() = 0;
    virtual engine::Event<>& ShowSkip() = 0;
    virtual bool AreCutscenesDisabled() const = 0;
    virtual void SetAreCutscenesDisabled(bool disabled) = 0;
    // Plays the cutscene; `callback` (may be empty) is called once when it has ended, at once when cutscenes are
    // disabled. While another cutscene plays the request is dropped and its callback never called.
    virtual void Run(const CutsceneInfo& cutsceneInfo, std::function<void()> callback) = 0;
    // Where resource objects are made: the overlay's resources parent.
    virtual void Initialize(engine::Entity* resourcesParent) = 0;
    virtual void TrySkipAction() = 0;
    virtual void TrySkipCutscene() = 0;
};

class CutscenesService : public BaseMonoService, public ICutscenesService {
    TILVARO_TYPE(CutscenesService, BaseMonoService)

public:
    static constexpr const char* DisableCutscenesPreferenceKey = "AreCutscenesDisabled";
    static constexpr float actionSkipTimer = 0.3f;

    engine::Event<>& HideSkip() override { return hideSkip; }
    engine::Event<>& ShowSkip() override { return showSkip; }
    bool AreCutscenesDisabled() const override { return areCutscenesDisabled; }
    void SetAreCutscenesDisabled(bool disabled) override;
    void Run(const CutsceneInfo& cutsceneInfo, std::function<void()> callback) override;
    void Initialize(engine::Entity* resourcesParent) override;
    void TrySkipAction() override;
    void TrySkipCutscene() override;

    // A skip with lock is running, and the mark that StopCutsceneSkipAction sets while it does (read by nothing).
    bool IsSkippingCutscene() const { return skipCutsceneRoutine.Running(); }
    void MarkStopSkipCutscene() { stopSkipCutscene = true; }
    bool IsPlaying() const { return runningCutscene != nullptr; }
    ICutsceneResources* Resources() const { return cutsceneResources.get(); }

    // The resource templates, one per resource class; set by the service's template.
    std::vector<engine::Template*> rawResources;

protected:
    void Initialize() override;

private:
    void HandleEnd();
    engine::Routine SkipActionAfterDelay();
    engine::Routine SkipCutsceneWithLock();

    engine::Event<> hideSkip, showSkip;
    engine::Entity* resourcesParent = nullptr;
    std::shared_ptr<ICutsceneResources> cutsceneResources;
    std::shared_ptr<Cutscene> runningCutscene;
    bool areCutscenesDisabled = false;
    engine::RoutineHandle skipCutsceneRoutine;
    engine::RoutineHandle skipActionRoutine;
    bool lockSkipAction = false;
    bool stopSkipCutscene = false;
};
