#pragma once
// The regeneration of lives: one life per regeneration period while the lives are below the cap, counted down by
// the frame time while the game runs and caught up after login and every resume from the record's date of exit.
// It keeps the time to the next life as text for the lives widgets. It holds no lives of its own: the counter and
// the rest time are the game manager's, the cap and the period the game settings'. A component on the game
// manager's object, living as long as it.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

class GameManager;
class GameSettings;
class IApplicationService;
class IFirestoreService;
class UserData;

class LifeTimer : public engine::Component {
    TILVARO_TYPE(LifeTimer, engine::Component)

public:
    // The cap of lives a season-pass holder has, used by the catch-up at login, before the pass has raised the cap.
    static constexpr int kPassHolderCap = 8;

    IFirestoreService* firestoreService = nullptr;
    IApplicationService* applicationService = nullptr;
    engine::Ref<engine::Text> text;
    // The full regeneration period in seconds, from the game settings once started.
    float TotalTimeForRestLife = 1800;
    bool hasServices = false;
    // "Full", or the time to the next life.
    std::string value;
    int livesAtStartup = 0;
    // The owner; the game manager sets it, else the single instance is used.
    GameManager* gameManager = nullptr;

    GameSettings* gameSettings() const;
    void SetupServices(IFirestoreService* firestore, IApplicationService* application);
    void Enter();
    void Pause(bool pauseStatus);
    void Exit();
    void Focus(bool focus);
    void TimeCount(float tick);
    // The catch-up of the time away, from the record's date of exit.
    void LoadSettings();
    int GetMinutesUntilLivesFull() const;
    void ResetTimer();
    // The first catch-up has run: from then on the stored rest time and date of exit are this run's to write.
    bool HasCaughtUp() const { return caughtUp; }

    void Start() override;
    void Update() override;

private:
    GameManager* Manager() const;
    UserData* Record() const;
    int Lives() const;
    int Cap() const;
    engine::Routine WaitUntilServiceAvailable();

    bool first = true;
    bool caughtUp = false;
    engine::RoutineHandle waiting;
};
