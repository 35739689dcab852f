/*
 * Runs the information popup over the lobby. Its view is created inactive, the lobby's controls
 * hide once the popup is shown and return once it is hidden, and the callback given in the
 * arguments runs when the close animation has finished.
 */
#include "game/ui/screens/InformationScreen.h"

#include "engine/core/TypeBuilder.h"
#include "game/ui/screens/GameScreen.h"

TILVARO_DEFINE_TYPE(InformationScreenView)
void InformationScreenView::Describe(engine::TypeBuilder<InformationScreenView>&) {}

void InformationScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
}

void InformationScreenMediator::HandleArgs(std::any args) {
    UIMediatorBase::HandleArgs(args);
    // The base call comes first because the move empties the arguments. Arguments of another type
    // leave the stored callback unchanged.
    if (auto* given = std::any_cast<InfoPopupArgs>(&args)) infoPopupArgs = std::move(*given);
}

void InformationScreenMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnHideUI();
    if (soundBase) soundBase->PlayMainSceneMusic();
}

void InformationScreenMediator::HideReady() {
    UIMediatorBase::HideReady();
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->OnShowUI(true);
}

void InformationScreenMediator::CloseAnimationFinished() {
    if (infoPopupArgs.OnClose) infoPopupArgs.OnClose();
}
