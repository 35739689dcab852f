/*
 * Translates each cutscene request into a raised event or, for the two tutorial requests, into
 * direct calls on the game manager. One switch does all the routing and keeps no record of past
 * requests, so asking twice raises twice.
 */
#include "game/cutscenes/CutsceneEvents.h"

#include "engine/core/TypeBuilder.h"
#include "game/puzzle/level/GameManager.h"

TILVARO_DEFINE_TYPE(CutsceneEvents)
void CutsceneEvents::Describe(engine::TypeBuilder<CutsceneEvents>&) {}

void CutsceneEvents::InvokeCutsceneEvent(EventTypes eventType, int id) {
    using T = EventTypes;
    // Looked up afresh on each request and may be null. Only the two tutorial cases use it and
    // test it, so without a manager they do nothing while the other requests still work.
    GameManager* gameManager = GameManager::Instance;
    switch (eventType) {
        case T::FlyCamToIntroEvent: cameraFlyToTarget.Raise(); break;
        case T::SelectVan: vanSelected.Raise(); break;
        case T::ShowUi: showUi.Raise(false); break;
        case T::ShowTutorial:
            // The tutorial is announced first, with its id, and the popup notice follows; handlers
            // of the second call can count on the first having been made.
            if (gameManager) {
                gameManager->OnShowTutorialInCutscene(id);
                gameManager->OnPreLevelPopupOpened();
            }
            break;
        case T::ChangeName: changeNameClicked.Raise(); break;
        case T::UpdateProgress: progressUpdate.Raise(); break;
        case T::ForceSkipTutorial:
            if (gameManager) gameManager->OnTutorialStepForceSkip();
            break;
        case T::OpenSettings: settingsClicked.Raise(true); break;
        case T::CloseSettings: closeSettingsClicked.Raise(); break;
        case T::HideCutscene: hideCutscene.Raise(); break;
        case T::ShowCutscene: showCutscene.Raise(); break;
        case T::HideUi: hideUi.Raise(); break;
        case T::HideSkip: hideSkipCutscene.Raise(); break;
        case T::ShowSkip: showSkipCutscene.Raise(); break;
        case T::FlyCamToRigEvent: cameraFlyToRig.Raise(); break;
        case T::BuildVanUi: buildVanUi.Raise(); break;
        case T::HideVanUi: hideVanUi.Raise(); break;
        case T::ForceHideUI: forceHideUi.Raise(); break;
    }
}
