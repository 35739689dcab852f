#pragma once
// The season pass. A season (`ScriptableVIPSeason`, a calendar record) has two tracks of levels, free and paid
// (`ScriptableVIPLevel`, one record per level and track, under the season's name + "/Free" and "/VIP"),
// and one XP threshold per level. `VIPController`, a scene service bound last by the boot context and reached
// through `instance`, picks the running season, loads its tracks, keeps the progress (`VIPProgressData`, the
// record's "VIPProgress", shared with the record in memory and with the screens), adds XP, records claims and the
// pass, stores the progress through the record writer and applies the life cap: 8 with the pass of a running
// season, else 5. Screens call it; it opens no screen.
//
// Times are compared as instants: a season runs strictly between the local midnights that start its first day
// and its end day. The progress belongs to the season whose end the record keeps ("CurrentVIPSeasonEndDate"); a
// season whose end lies more than a day and two hours later (more than any change of time zone moves a local
// midnight) is a new season and starts fresh progress.
#include "engine/assets/Asset.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/scene/Runtime.h"
#include "game/economy/EventReward.h"
#include "game/economy/VIPPass.h"
#include "game/economy/events/EventData.h"
#include "game/framework/BaseMonoService.h"

#include <memory>
#include <string>
#include <vector>

class IFirestoreService;
class IUserNetHandler;
class IUserService;
class Injection;
class UserData;

class ScriptableVIPLevel : public engine::Asset {
    TILVARO_TYPE(ScriptableVIPLevel, engine::Asset)

public:
    // 1 to N within its track; its state is entry levelNumber - 1 of the track's array.
    int levelNumber = 1;
    // On the paid track: claiming it needs the pass.
    bool vip = false;
    bool infoButton = false;
    std::string infoText;
    // Granted together on a claim; the first is the one the row labels.
    std::vector<EventReward> rewards;
};

// Every season's two tracks have this many levels.
constexpr int kSeasonLevels = 30;

class ScriptableVIPSeason : public EventData {
    TILVARO_TYPE(ScriptableVIPSeason, EventData)

public:
    // Entry i: the XP that unlocks level i + 1.
    std::vector<int> xpForLevel;
    // Filled from "<name>/Free" and "<name>/VIP" whenever the season is found, sorted by level number.
    std::vector<ScriptableVIPLevel*> freeLevels;
    std::vector<ScriptableVIPLevel*> vipLevels;
};

class VIPController : public BaseMonoService {
    TILVARO_TYPE(VIPController, BaseMonoService)

public:
    using State = vippass::State;
    // The life caps without and with the pass.
    static constexpr int kCap = 5;
    static constexpr int kPassCap = 8;
    // A season ending later than the stored end by more than this is another season, not a move across zones.
    static constexpr double kSameSeasonHours = 26;

    static inline engine::Static<VIPController*> instance;
    static inline engine::Static<bool> Initialised;
    static inline engine::StaticEvent<> OnInitialised;
    static inline engine::StaticEvent<> OnLevelUp;

    void Inject(Injection& in);

    // The verified progress (shared, read and changed in place by the screens); writing caches the value and
    // applies the life cap.
    static std::shared_ptr<VIPProgressData> Progress();
    static void SetProgress(std::shared_ptr<VIPProgressData> value);
    static bool HasProgressChanged(const std::shared_ptr<VIPProgressData>& data);
    // A usable progress: a missing one is the record's, else fresh; arrays that do not fit the running season's
    // tracks are rebuilt locked. Without a season the given progress comes back as it is, uncached.
    static std::shared_ptr<VIPProgressData> VerifyProgress(std::shared_ptr<VIPProgressData> progress);
    // Stores the verified progress and tells onProgressUpdated.
    static void SaveProgress();
    static void ClaimLevelReward(bool vip, int level);
    static void ResetProgress();
    static void ForceUpdate();

    // XP towards the next level; past the last level nothing changes.
    void AddXP(int amount);
    void VIPPurchased();
    void UpdateLifeCap(const VIPProgressData& data);
    // Picks the running season (a held season that has ended makes way for the next) and, for a new season,
    // starts fresh progress; the tracks of a season found are loaded.
    void GatherSeasonData();
    void GatherSeasonLevels();
    ScriptableVIPSeason* GetSeasonData() const { return season; }
    // The season runs now, by the database service's clock.
    bool SeasonRunning() const;
    // The record is there and the season has been looked for: a pass bought now goes to the right season.
    bool Started() const { return started_; }
    ScriptableVIPLevel* GetDataForFreeLevel(int level) const;
    ScriptableVIPLevel* GetDataForVIPLevel(int level) const;
    // The seasons there are to choose from, in load order.
    static std::vector<ScriptableVIPSeason*> LoadSeasons();

    engine::DateTime LocalSeasonEndDate() const { return localSeasonEndDate; }

    engine::Event<const VIPProgressData&> onProgressUpdated;
    ScriptableVIPSeason* season = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    engine::DateTime Now() const;
    UserData* Record() const;

    static inline engine::Static<std::shared_ptr<VIPProgressData>> progress;

    IFirestoreService* firestoreService = nullptr;
    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    engine::DateTime localSeasonEndDate;
    bool started_ = false;
    bool pendingPass_ = false;
    float endCheck_ = 0;
};
