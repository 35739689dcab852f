#pragma once
// The cutscene actions that act at once: requests to the screens through the cutscene events hub, the tutorial
// steps of the puzzle, the currency grant and the skip control, and the group that runs several actions together.
// Each ends inside its Run. Skipping one that has ended ends it again unless said otherwise, which counts only
// inside a group, as one more ended child.
#include "game/cutscenes/CutsceneEvents.h"
#include "game/cutscenes/ICutsceneAction.h"

#include <functional>
#include <vector>

// The scene services the actions reach by looking them up, not by injection: the hub, the cutscene service, the
// game manager. A missing one fails the action's Run.
class GameManager;
namespace cutscene_lookup {
ICutsceneEvents& Hub();
GameManager& Host();
}  // namespace cutscene_lookup

// An action that does its work in Run and ends there; Skip ends it again.
class InstantCutsceneAction : public ICutsceneAction {
    TILVARO_TYPE(InstantCutsceneAction, ICutsceneAction)

public:
    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;
    void Skip() override { CallEnd(endCallback); }

protected:
    virtual void Act() = 0;
    std::function<void()> endCallback;
};

// One hub request.
class EventCutsceneAction : public InstantCutsceneAction {
    TILVARO_TYPE(EventCutsceneAction, InstantCutsceneAction)

protected:
    void Raise(ICutsceneEvents::EventTypes type, int id = 0) { cutscene_lookup::Hub().InvokeCutsceneEvent(type, id); }
};

#define TILVARO_INSTANT_ACTION(Name, BaseName) \
    class Name : public BaseName {             \
        TILVARO_TYPE(Name, BaseName)           \
                                               \
    protected:                                 \
        void Act() override;                   \
    }

// The lobby puts the camera at the intro pose.
TILVARO_INSTANT_ACTION(MoveCameraToIntroPosition, EventCutsceneAction);
// The lobby hands the camera back to its rig.
TILVARO_INSTANT_ACTION(MoveCameraToRig, EventCutsceneAction);
TILVARO_INSTANT_ACTION(UpdateProgressAction, EventCutsceneAction);
// Lets the lobby build its van task icons again, and asks it to.
TILVARO_INSTANT_ACTION(ShowVanUiAction, EventCutsceneAction);
// The running tutorial step of the puzzle finishes.
TILVARO_INSTANT_ACTION(ForceCompleteTutorialStepAction, EventCutsceneAction);

// The lobby shows the first van that is not complete. `vanId` is kept for authoring; the lobby picks the van.
class SelectVanAction : public EventCutsceneAction {
    TILVARO_TYPE(SelectVanAction, EventCutsceneAction)

public:
    int vanId = 0;

protected:
    void Act() override;
};

class ShowUiAction : public EventCutsceneAction {
    TILVARO_TYPE(ShowUiAction, EventCutsceneAction)

public:
    bool IsHide = false;

protected:
    void Act() override;
};

class OpenSettingsAction : public EventCutsceneAction {
    TILVARO_TYPE(OpenSettingsAction, EventCutsceneAction)

public:
    bool IsCloseSettings = false;

protected:
    void Act() override;
};

// The overlay hides or shows its skip-cutscene button.
class ShowHideSkipButton : public EventCutsceneAction {
    TILVARO_TYPE(ShowHideSkipButton, EventCutsceneAction)

public:
    bool IsHide = false;

protected:
    void Act() override;
};

class HideVanUiAction : public EventCutsceneAction {
    TILVARO_TYPE(HideVanUiAction, EventCutsceneAction)

public:
    // Leaves the lobby free to build its van task icons again.
    bool canShowLater = false;

protected:
    void Act() override;
};

// The lobby opens the change-name popup. Skipping does nothing: the name is asked for, not skipped.
class ShowChangeNameScreenAction : public EventCutsceneAction {
    TILVARO_TYPE(ShowChangeNameScreenAction, EventCutsceneAction)

public:
    void Skip() override {}

protected:
    void Act() override;
};

// The lobby hides its interface at once, without waiting for its animation.
class ForceHideUIAction : public EventCutsceneAction {
    TILVARO_TYPE(ForceHideUIAction, EventCutsceneAction)

public:
    // Ends it once more, then never again.
    void Skip() override;

protected:
    void Act() override;
};

// The puzzle's tutorial manager opens the intro tutorial `id` and hears that the pre-level popup opened.
class ShowTutorialWindowAction : public EventCutsceneAction {
    TILVARO_TYPE(ShowTutorialWindowAction, EventCutsceneAction)

public:
    int id = 0;
    void Skip() override {}

protected:
    void Act() override;
};

class SetTutorialsIndexAction : public InstantCutsceneAction {
    TILVARO_TYPE(SetTutorialsIndexAction, InstantCutsceneAction)

public:
    int Index = 0;

protected:
    void Act() override;
};

// Removes the puzzle's tutorial window when one is open.
class ForceDestroyTutorialWindowAction : public InstantCutsceneAction {
    TILVARO_TYPE(ForceDestroyTutorialWindowAction, InstantCutsceneAction)

public:
    void Skip() override;

protected:
    void Act() override;
};

// Marks the tutorial complete on this device and in the record in memory; the lobby writes the stage itself.
class CompleteTutorialAction : public InstantCutsceneAction {
    TILVARO_TYPE(CompleteTutorialAction, InstantCutsceneAction)

public:
    static constexpr const char* TutorialCompleteKey = "TutorialComplete";

protected:
    void Act() override;
};

// Adds coins and crystals through the record writer, both always, also 0.
class AddCurrencyAction : public InstantCutsceneAction {
    TILVARO_TYPE(AddCurrencyAction, InstantCutsceneAction)

public:
    int CoinsAmount = 0;
    int CrystalsAmount = 0;

protected:
    void Act() override;
};

// Marks a running skip with lock as to be stopped (a mark nothing reads yet), and ends.
class StopCutsceneSkipAction : public InstantCutsceneAction {
    TILVARO_TYPE(StopCutsceneSkipAction, InstantCutsceneAction)

public:
    void Skip() override;

protected:
    void Act() override;
};

// Runs its children together and ends once as many child ends have come as it has children. A group without
// children ends at once.
class SimultaneousCutsceneAction : public ICutsceneAction {
    TILVARO_TYPE(SimultaneousCutsceneAction, ICutsceneAction)

public:
    std::vector<CutsceneActionHolder> actions;

    void Run(ICutsceneResources* cutsceneResources, std::function<void()> endCallback) override;
    void Skip() override;
};

#undef TILVARO_INSTANT_ACTION
