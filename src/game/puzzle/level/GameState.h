#pragma once
// The states of a running level; the level controller runs each state's entry actions when it is set.
enum class GameState {
    Prepare = 0,
    Playing = 1,
    GameOver = 2,
    Win = 3,
    Pause = 4,
    Prefailed = 5,
    PreWin = 6,
    PreWinAnimation = 7,
    Tutorial = 8,
    Regen = 9,
    PrepareTutorial = 10,
    CameraAnimation = 11,
    SwitchTutorial = 12,
};
