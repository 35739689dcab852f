#include "game/ui/screens/GameSettingsUI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Button.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/framework/ToggleController.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/screens/LevelResults.h"
#include "game/world/Fauna.h"

TILVARO_DEFINE_TYPE(GameSettingsUI)
void GameSettingsUI::Describe(engine::TypeBuilder<GameSettingsUI>& t) {
    t.Field("musicToggleController", &GameSettingsUI::musicToggleController)
        .Field("soundToggleController", &GameSettingsUI::soundToggleController)
        .Field("exitButton", &GameSettingsUI::exitButton)
        .Field("panel", &GameSettingsUI::panel);
    t.Operation("Open", &GameSettingsUI::Open)
        .Operation("Close", &GameSettingsUI::Close)
        .Operation("ExitGame", &GameSettingsUI::ExitGame);
}

namespace {

void PlayClick() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
}

// Only a level being played has settings to change or a way out: during a win, a loss or a popup the panel's
// controls would end a level that is already ending.
bool LevelIsPlaying() {
    LevelManager* level = LevelManager::Instance.Get();
    GameManager* game = GameManager::Instance.Get();
    return level && game && game->IsGameCreate() && level->GetGameState() == GameState::Playing;
}

}  // namespace

bool GameSettingsUI::IsOpen() const { return panel && panel->ActiveSelf(); }

void GameSettingsUI::Open() {
    if (IsOpen() || !LevelIsPlaying()) return;
    if (panel) panel->SetActive(true);
    PlayClick();
    Connect();
    // The switches show the record's; one that showed otherwise writes the record's state back, which changes
    // nothing stored.
    if (GameManager* game = GameManager::Instance.Get()) {
        if (musicToggleController) musicToggleController->SetToggleIsOnValue(game->GetMusicToggleState(), true);
        if (soundToggleController) soundToggleController->SetToggleIsOnValue(game->GetSoundToggleState(), true);
    }
    uiService = engine::Runtime::Current().FindObjectOfType<UIService>(true);
}

void GameSettingsUI::Close() {
    if (!IsOpen()) return;
    Disconnect();
    panel->SetActive(false);
}

void GameSettingsUI::Connect() {
    if (exitButton) exitButton->onClick.Add(this, &GameSettingsUI::ExitGame);
    if (musicToggleController) musicToggleController->ToggleValueChanged.Add(this, &GameSettingsUI::MusicToggleChanged);
    if (soundToggleController) soundToggleController->ToggleValueChanged.Add(this, &GameSettingsUI::SoundToggleChanged);
}

void GameSettingsUI::Disconnect() {
    if (exitButton) exitButton->onClick.Remove(this, &GameSettingsUI::ExitGame);
    if (musicToggleController)
        musicToggleController->ToggleValueChanged.Remove(this, &GameSettingsUI::MusicToggleChanged);
    if (soundToggleController)
        soundToggleController->ToggleValueChanged.Remove(this, &GameSettingsUI::SoundToggleChanged);
}

void GameSettingsUI::MusicToggleChanged(bool value) {
    PlayClick();
    if (GameManager* game = GameManager::Instance.Get()) game->MusicToggleChanged(value);
}

void GameSettingsUI::SoundToggleChanged(bool value) {
    PlayClick();
    if (GameManager* game = GameManager::Instance.Get()) game->SoundToggleChanged(value);
}

void GameSettingsUI::ExitGame() {
    if (!IsOpen() || !LevelIsPlaying()) return;
    PlayClick();
    GameManager* game = GameManager::Instance.Get();
    Close();
    if (!game->WasFirstMove) {
        // Nothing was spent yet: straight back to the lobby, whose world comes back with its birds.
        if (auto* fauna = engine::Runtime::Current().FindObjectOfType<Fauna>(true)) fauna->GetEntity().SetActive(true);
        game->GameEnd();
        return;
    }
    if (uiService) uiService->ShowPopup<QuitMatch2Mediator>(PlayPressState::Play);
}

void GameSettingsUI::OnApplicationQuit() {
    // The first move took the level's life; leaving the application then costs one more.
    GameManager* game = GameManager::Instance.Get();
    if (game && game->WasFirstMove) game->SpendLife(1, true);
}
