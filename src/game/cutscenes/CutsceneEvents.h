#pragma once
// The cutscene events hub: cutscene actions raise typed requests here, and the screens that carry them out (the
// lobby, its view, the cutscene overlay) listen, so the cutscene machinery knows none of them. The two tutorial
// requests go to the game manager's tutorial events instead. A scene service for the whole run; subscribers are
// called at once, in the order they subscribed, before the request returns.
#include "engine/core/Event.h"
#include "game/framework/BaseMonoService.h"

class ICutsceneEvents {
public:
    enum class EventTypes {
        FlyCamToIntroEvent = 0,
        SelectVan = 1,
        ShowUi = 2,
        ShowTutorial = 3,
        ChangeName = 4,
        UpdateProgress = 5,
        ForceSkipTutorial = 6,
        OpenSettings = 7,
        CloseSettings = 8,
        HideCutscene = 9,
        ShowCutscene = 10,
        HideUi = 11,
        HideSkip = 12,
        ShowSkip = 13,
        FlyCamToRigEvent = 14,
        BuildVanUi = 15,
        HideVanUi = 16,
        ForceHideUI = 17,
    };

    virtual ~ICutsceneEvents() = default;
    virtual engine::Event<>& OnCameraFlyToTarget() = 0;
    virtual engine::Event<>& OnCameraFlyToRig() = 0;
    // No request raises it.
    virtual engine::Event<>& OnVanMenuOpen() = 0;
    virtual engine::Event<>& OnVanSelected() = 0;
    // With whether the van's task icons are shown again (a cutscene's request never does).
    virtual engine::Event<bool>& OnShowUi() = 0;
    virtual engine::Event<>& OnHideUi() = 0;
    virtual engine::Event<>& OnForceHideUi() = 0;
    virtual engine::Event<>& OnChangeNameClicked() = 0;
    virtual engine::Event<>& OnProgressUpdate() = 0;
    virtual engine::Event<bool>& OnSettingsClicked() = 0;
    virtual engine::Event<>& OnCloseSettingsClicked() = 0;
    virtual engine::Event<>& OnHideCutscene() = 0;
    virtual engine::Event<>& OnShowCutscene() = 0;
    virtual engine::Event<>& OnShowSkipCutscene() = 0;
    virtual engine::Event<>& OnHideSkipCutscene() = 0;
    virtual engine::Event<>& OnBuildVanUi() = 0;
    virtual engine::Event<>& OnHideVanUi() = 0;

    // Raises the event of the type; `id` is read only by ShowTutorial. A value outside the types does nothing.
    virtual void InvokeCutsceneEvent(EventTypes eventType, int id) = 0;
};

class CutsceneEvents : public BaseMonoService, public ICutsceneEvents {
    TILVARO_TYPE(CutsceneEvents, BaseMonoService)

public:
    engine::Event<>& OnCameraFlyToTarget() override { return cameraFlyToTarget; }
    engine::Event<>& OnCameraFlyToRig() override { return cameraFlyToRig; }
    engine::Event<>& OnVanMenuOpen() override { return vanMenuOpen; }
    engine::Event<>& OnVanSelected() override { return vanSelected; }
    engine::Event<bool>& OnShowUi() override { return showUi; }
    engine::Event<>& OnHideUi() override { return hideUi; }
    engine::Event<>& OnForceHideUi() override { return forceHideUi; }
    engine::Event<>& OnChangeNameClicked() override { return changeNameClicked; }
    engine::Event<>& OnProgressUpdate() override { return progressUpdate; }
    engine::Event<bool>& OnSettingsClicked() override { return settingsClicked; }
    engine::Event<>& OnCloseSettingsClicked() override { return closeSettingsClicked; }
    engine::Event<>& OnHideCutscene() override { return hideCutscene; }
    engine::Event<>& OnShowCutscene() override { return showCutscene; }
    engine::Event<>& OnShowSkipCutscene() override { return showSkipCutscene; }
    engine::Event<>& OnHideSkipCutscene() override { return hideSkipCutscene; }
    engine::Event<>& OnBuildVanUi() override { return buildVanUi; }
    engine::Event<>& OnHideVanUi() override { return hideVanUi; }

    void InvokeCutsceneEvent(EventTypes eventType, int id) override;

private:
    engine::Event<> cameraFlyToTarget, cameraFlyToRig, vanMenuOpen, vanSelected;
    engine::Event<bool> showUi;
    engine::Event<> hideUi, forceHideUi, changeNameClicked, progressUpdate;
    engine::Event<bool> settingsClicked;
    engine::Event<> closeSettingsClicked, hideCutscene, showCutscene, showSkipCutscene, hideSkipCutscene, buildVanUi,
        hideVanUi;
};
