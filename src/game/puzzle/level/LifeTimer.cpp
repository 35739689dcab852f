/*
 * Grants lives over time in two ways that share the game manager's life counter and rest timer:
 * Update counts the timer down frame by frame, and LoadSettings works through the time spent away.
 * Start and a resume reach LoadSettings through Enter, which waits while the store service or the
 * player's record is missing. caughtUp turns true at the end of the first catch-up; until then
 * Exit writes nothing and Cap allows for a season-pass holder's higher limit.
 */
#include "game/puzzle/level/LifeTimer.h"

#include "engine/core/DateTime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/IApplicationService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Null when there is no platform or it is not open, so callers test the result before they touch
// stored values.
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}
}  // namespace

TILVARO_DEFINE_TYPE(LifeTimer)
void LifeTimer::Describe(engine::TypeBuilder<LifeTimer>& t) { t.Field("text", &LifeTimer::text); }

GameManager* LifeTimer::Manager() const { return gameManager ? gameManager : GameManager::Instance.Get(); }

GameSettings* LifeTimer::gameSettings() const {
    GameManager* m = Manager();
    return m ? m->gameSettings : nullptr;
}

UserData* LifeTimer::Record() const {
    GameManager* m = Manager();
    return m ? m->userData() : nullptr;
}

int LifeTimer::Lives() const {
    GameManager* m = Manager();
    return m ? m->GetLife() : 0;
}

// Lives and Cap are both 0 without a manager, so a test for fewer lives than the cap fails and
// grants nothing.
int LifeTimer::Cap() const {
    GameManager* m = Manager();
    int cap = m ? m->Cap() : 0;
    // At login the season pass has not yet raised the cap for its holder; the time away counts to the pass's cap.
    if (!caughtUp) {
        // With a manager cap of 5, a pass holder who was away long enough comes back to 8 lives.
        const UserData* user = Record();
        if (user && user->VIPProgress && user->VIPProgress->vip) cap = std::max(cap, kPassHolderCap);
    }
    return cap;
}

void LifeTimer::SetupServices(IFirestoreService* firestore, IApplicationService* application) {
    firestoreService = firestore;
    applicationService = application;
    if (applicationService) {
        applicationService->PauseTriggered().Add(this, &LifeTimer::Pause);
        applicationService->OnQuitTriggered().Add(this, &LifeTimer::Exit);
    }
    hasServices = true;
}

void LifeTimer::Start() {
    livesAtStartup = Lives();
    if (!text) text = GetEntity().GetComponent<engine::Text>();
    // The period has to be in place before Enter, because the catch-up may run at once and
    // measures the absence with it. Without settings the default of 1800 s stays.
    if (const GameSettings* settings = gameSettings())
        TotalTimeForRestLife = static_cast<float>(settings->RestLifeSeconds());
    Enter();
}

void LifeTimer::Enter() {
    // One catch-up waits at a time: two waiting ones would both measure the same absence.
    if (waiting.Running()) return;
    if (firestoreService && Record()) {
        LoadSettings();
        return;
    }
    waiting = StartRoutine(WaitUntilServiceAvailable());
}

// Looks once per frame, for the service first and then the record, and ends in the same catch-up
// that Enter runs directly when both are there.
engine::Routine LifeTimer::WaitUntilServiceAvailable() {
    while (!firestoreService) co_await engine::NextFrame();
    while (!Record()) co_await engine::NextFrame();
    LoadSettings();
}

void LifeTimer::Pause(bool pauseStatus) {
    // The first pause event is swallowed whichever way it points; only later ones save or catch
    // up.
    if (first) {
        first = false;
        return;
    }
    if (pauseStatus)
        Exit();
    else
        Enter();
}

void LifeTimer::Focus(bool focus) {
    if (focus)
        Enter();
    else
        Exit();
}

void LifeTimer::Exit() {
    // Before the first catch-up the stored rest time is the last run's, still to be measured.
    GameManager* m = Manager();
    if (!caughtUp || !m) return;
    platform::Preferences* prefs = Prefs();
    if (prefs && firestoreService) prefs->SetString("Exit", firestoreService->GetLocalTime().ToString());
    if (m->userNetHandler) m->userNetHandler->SetRestLifeTime(m->restLifeTimer);
    if (UserData* user = Record()) user->RestLifeTime = m->restLifeTimer;
    if (prefs) {
        // The flag stays 1 until a catch-up has finished and sets it back to 0.
        prefs->SetInt("Exited", 1);
        prefs->Save();
    }
}

void LifeTimer::Update() {
    GameManager* m = Manager();
    if (!hasServices || !m) return;
    // Counting comes first, so a life granted in this frame already shows in the text below.
    TimeCount(engine::Time::DeltaTime());
    if (Lives() >= Cap()) {
        value = "Full";
        return;
    }
    const float r = m->restLifeTimer;
    char out[32];
    const GameSettings* settings = gameSettings();
    if (!settings || settings->TotalTimeForRestLifeHours <= 0) {
        // Minutes are not wrapped at 60 in this form: 125.7 s reads 02:05 and 5400 s reads 90:00.
        const int minutes = static_cast<int>(std::floor(r / 60));
        const int seconds = static_cast<int>(std::floor(r - minutes * 60.0f));
        std::snprintf(out, sizeof out, "%02d:%02d", minutes, seconds);
    } else {
        // 3725 s splits into 1 h, 2 min and 5 s and reads 01:02:05.
        const int hours = static_cast<int>(std::floor(r / 3600));
        const int minutes = static_cast<int>(std::floor((r - hours * 3600.0f) / 60));
        const int seconds = static_cast<int>(std::floor(r - hours * 3600.0f - minutes * 60.0f));
        if (text) text->SetEnabled(true);
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", hours, minutes, seconds);
    }
    value = out;
}

// The timer runs even at the cap, where it starts a new period after reaching 0. Below the cap a
// life comes as soon as 1 s or less is left, so a period of 1800 s pays out after about 1799 s.
// Without a record the time still runs but no life is granted.
void LifeTimer::TimeCount(float tick) {
    GameManager* m = Manager();
    if (!m) return;
    if (m->restLifeTimer <= 0) m->restLifeTimer = TotalTimeForRestLife;
    m->restLifeTimer -= tick;
    if (!Record()) return;
    if (m->restLifeTimer <= 1 && Lives() < Cap()) {
        m->lives->IncrementValue(1);
        m->restLifeTimer = TotalTimeForRestLife;
    }
}

void LifeTimer::LoadSettings() {
    GameManager* m = Manager();
    UserData* user = Record();
    // Leaving here keeps caughtUp as it was, so Exit still writes nothing if no catch-up has
    // succeeded yet.
    if (!m || !user || !firestoreService || !m->lives) return;
    m->UpdateRestLifeTimer();
    double t = m->restLifeTimer;
    const engine::DateTime now = firestoreService->GetLocalTime();
    // A record without a date of exit (a new player) or with one that does not read has no absence to count.
    std::optional<engine::DateTime> exited;
    if (user->DateOfExit) exited = engine::DateTime::Parse(*user->DateOfExit);
    if (exited) {
        double e = (now - *exited).TotalSeconds();
        const int cap = Cap();
        // Each round pays for one life: the first costs what was left of the running period, later
        // ones a full period. With 2 lives, a cap of 5, t = 600, a period of 1800 and 4000 s away,
        // two rounds leave 3400 s and then 1600 s, giving 4 lives and a rest time of 200 s. A date
        // of exit in the future makes e negative and skips the loop.
        while (e > 0 && Lives() < cap) {
            if (e > t) {
                m->lives->IncrementValue(1);
                e -= t;
                t = TotalTimeForRestLife;
            } else {
                m->restLifeTimer = static_cast<float>(t - e);
                user->RestLifeTime = m->restLifeTimer;
                break;
            }
        }
    }
    // Moving the date of exit to now keeps the next catch-up from paying for the same absence
    // again.
    m->SetDateOfExit(now.ToString());
    if (m->userNetHandler) m->userNetHandler->SetRestLifeTime(m->restLifeTimer);
    user->RestLifeTime = m->restLifeTimer;
    if (platform::Preferences* prefs = Prefs()) {
        prefs->SetInt("Exited", 0);
        prefs->Save();
    }
    caughtUp = true;
}

// Adds a full period for each missing life after the first, then keeps only the minutes within the
// hour: 3 lives short with 600 s left is 4200 s, or 70 minutes, and returns 10.
int LifeTimer::GetMinutesUntilLivesFull() const {
    GameManager* m = Manager();
    if (!m) return 0;
    const int d = m->Cap() - Lives();
    double seconds = 0;
    if (d == 1)
        seconds = m->restLifeTimer;
    else if (d >= 2)
        seconds = m->restLifeTimer + TotalTimeForRestLife * (d - 1);
    else
        return 0;
    return static_cast<int>(seconds) / 60 % 60;
}

void LifeTimer::ResetTimer() {
    if (GameManager* m = Manager()) m->restLifeTimer = TotalTimeForRestLife;
}
