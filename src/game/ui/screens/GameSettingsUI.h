#pragma once
// The level's settings panel: the music and sound switches and the way out of the level, opened from the settings
// button of the level's top bar. It sits on the top bar's settings object, which lives as long as the puzzle, so
// quitting the application in the middle of a level is heard whether the panel is open or not. Every opening
// connects the panel's controls and shows the record's switches; closing lets go of them.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Entity;
}  // namespace engine

class IUIService;
class ToggleController;

class GameSettingsUI : public engine::Component {
    TILVARO_TYPE(GameSettingsUI, engine::Component)

public:
    engine::Ref<ToggleController> musicToggleController;
    engine::Ref<ToggleController> soundToggleController;
    engine::Ref<engine::Button> exitButton;
    // The panel that the settings button opens and its shade or close control closes.
    engine::Ref<engine::Entity> panel;
    IUIService* uiService = nullptr;

    void Open();
    void Close();
    bool IsOpen() const;

    // Leaves the level: at once and for nothing before the first move, through the quit popup after it.
    void ExitGame();
    void MusicToggleChanged(bool value);
    void SoundToggleChanged(bool value);

    void OnApplicationQuit() override;

private:
    void Connect();
    void Disconnect();
};
