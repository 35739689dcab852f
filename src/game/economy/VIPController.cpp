#include "game/economy/VIPController.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/DiContainer.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(ScriptableVIPLevel)
void ScriptableVIPLevel::Describe(engine::TypeBuilder<ScriptableVIPLevel>& t) {
    t.Field("levelNumber", &ScriptableVIPLevel::levelNumber)
        .Field("vip", &ScriptableVIPLevel::vip)
        .Field("infoButton", &ScriptableVIPLevel::infoButton)
        .Field("infoText", &ScriptableVIPLevel::infoText)
        .Field("rewards", &ScriptableVIPLevel::rewards);
}

TILVARO_DEFINE_TYPE(ScriptableVIPSeason)
void ScriptableVIPSeason::Describe(engine::TypeBuilder<ScriptableVIPSeason>& t) {
    t.Field("xpForLevel", &ScriptableVIPSeason::xpForLevel);
}

TILVARO_DEFINE_TYPE(VIPController)
void VIPController::Describe(engine::TypeBuilder<VIPController>&) {}

void VIPController::Inject(Injection& in) {
    in(firestoreService);
    in(userService);
    in(userNetHandler);
}

void VIPController::Awake() { instance = this; }

void VIPController::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void VIPController::Start() {
    BaseMonoService::Start();
    StartRoutine(StartUp());
}

engine::Routine VIPController::StartUp() {
    while (!userService || !userService->CurrentUser()) co_await engine::NextFrame();
    GatherSeasonData();
    onProgressUpdated.Add(this, [this](const VIPProgressData& data) { UpdateLifeCap(data); });
    started_ = true;
    if (pendingPass_) VIPPurchased();
    // Without a season the stored progress is left as it is; the cap follows it all the same (no running season,
    // no pass).
    ForceUpdate();
}

void VIPController::Update() {
    if (!started_) return;
    // A season that ends while the game runs makes way for the next, and the pass's cap goes with it.
    endCheck_ += engine::Time::DeltaTime();
    if (endCheck_ < 1) return;
    endCheck_ = 0;
    if (season && Now() < season->GetEndDateFull()) return;
    ScriptableVIPSeason* held = season;
    GatherSeasonData();
    if (season != held) ForceUpdate();
}

engine::DateTime VIPController::Now() const {
    return firestoreService ? firestoreService->GetLocalTime() : engine::DateTime::UtcNow();
}

UserData* VIPController::Record() const { return userService ? userService->CurrentUser() : nullptr; }

bool VIPController::SeasonRunning() const { return season && season->IsRunningAt(Now()); }

std::vector<ScriptableVIPSeason*> VIPController::LoadSeasons() {
    return engine::Resources::LoadAll<ScriptableVIPSeason>("");
}

void VIPController::GatherSeasonData() {
    UserData* record = Record();
    if (!record) return;
    const engine::DateTime now = Now();
    ScriptableVIPSeason* found = nullptr;
    for (ScriptableVIPSeason* candidate : LoadSeasons()) {
        if (candidate && candidate->IsRunningAt(now)) {
            found = candidate;
            break;
        }
    }
    if (found)
        season = found;
    else if (season && !(now < season->GetEndDateFull()))
        season = nullptr;
    if (!season) return;
    GatherSeasonLevels();

    if (localSeasonEndDate.IsMin()) localSeasonEndDate = record->CurrentVIPSeasonEndDate;
    const engine::DateTime end = season->GetEndDateFull();
    if (localSeasonEndDate.IsMin() && record->VIPProgress) {
        // Progress with no season's end beside it (a record whose date was lost): the season running now takes
        // it over, rather than its levels and a bought pass being thrown away for want of a date.
        engine::Log::Warning("The season pass progress names no season; it is kept for the one running now");
        if (userNetHandler) userNetHandler->SetVIPSeasonEndDate(end);
        record->CurrentVIPSeasonEndDate = end;
        localSeasonEndDate = end;
        return;
    }
    if (end <= localSeasonEndDate + engine::TimeSpan::FromHours(kSameSeasonHours)) return;
    // Another season: its progress starts fresh, without the pass.
    if (userNetHandler) userNetHandler->SetVIPSeasonEndDate(end);
    record->CurrentVIPSeasonEndDate = end;
    localSeasonEndDate = end;
    progress = std::make_shared<VIPProgressData>();
    SaveProgress();
}

void VIPController::GatherSeasonLevels() {
    if (!season) return;
    const auto byNumber = [](const ScriptableVIPLevel* a, const ScriptableVIPLevel* b) {
        return a->levelNumber < b->levelNumber;
    };
    const std::string& folder = season->Name();
    season->freeLevels = engine::Resources::LoadAll<ScriptableVIPLevel>(folder + "/Free");
    season->vipLevels = engine::Resources::LoadAll<ScriptableVIPLevel>(folder + "/VIP");
    std::stable_sort(season->freeLevels.begin(), season->freeLevels.end(), byNumber);
    std::stable_sort(season->vipLevels.begin(), season->vipLevels.end(), byNumber);
}

ScriptableVIPLevel* VIPController::GetDataForFreeLevel(int level) const {
    if (!season) return nullptr;
    for (ScriptableVIPLevel* data : season->freeLevels)
        if (data->levelNumber == level) return data;
    return nullptr;
}

ScriptableVIPLevel* VIPController::GetDataForVIPLevel(int level) const {
    if (!season) return nullptr;
    for (ScriptableVIPLevel* data : season->vipLevels)
        if (data->levelNumber == level) return data;
    return nullptr;
}

// The progress.

std::shared_ptr<VIPProgressData> VIPController::Progress() { return VerifyProgress(progress.Get()); }

void VIPController::SetProgress(std::shared_ptr<VIPProgressData> value) {
    progress = std::move(value);
    if (VIPController* controller = instance.Get()) controller->UpdateLifeCap(*VerifyProgress(progress.Get()));
}

bool VIPController::HasProgressChanged(const std::shared_ptr<VIPProgressData>& data) {
    const std::shared_ptr<VIPProgressData>& cached = progress.Get();
    return !cached || !data || !(*data == *cached);
}

std::shared_ptr<VIPProgressData> VIPController::VerifyProgress(std::shared_ptr<VIPProgressData> given) {
    VIPController* controller = instance.Get();
    UserData* record = controller ? controller->Record() : nullptr;
    // Nothing cached yet: the record's progress, so that nothing stored is lost to a fresh one.
    if (!given) given = record && record->VIPProgress ? record->VIPProgress : std::make_shared<VIPProgressData>();
    // A season that starts while the game runs, or the next one once the held season has ended.
    if (controller && record && controller->started_ && !controller->SeasonRunning()) controller->GatherSeasonData();
    ScriptableVIPSeason* season = controller ? controller->season : nullptr;
    const bool usable = season ? vippass::Fits(*given, season->freeLevels.size(), season->vipLevels.size())
                               : !given->freeStates.empty() && !given->vipStates.empty();
    if (!usable) {
        if (!season) return given;
        vippass::Refit(*given, season->freeLevels.size(), season->vipLevels.size());
    }
    progress = given;
    if (record) record->VIPProgress = given;
    return given;
}

void VIPController::SaveProgress() {
    std::shared_ptr<VIPProgressData> verified = VerifyProgress(progress.Get());
    VIPController* controller = instance.Get();
    if (!controller) return;
    if (controller->userNetHandler) controller->userNetHandler->SetVIPProgress(verified.get());
    controller->onProgressUpdated.Raise(*VerifyProgress(progress.Get()));
}

void VIPController::ClaimLevelReward(bool vip, int level) {
    std::shared_ptr<VIPProgressData> current = VerifyProgress(progress.Get());
    vippass::Claim(*current, vip, level);
    SaveProgress();
}

void VIPController::ResetProgress() {
    if (VIPController* controller = instance.Get(); controller && controller->userNetHandler)
        controller->userNetHandler->SetVIPProgress(nullptr);
}

void VIPController::ForceUpdate() {
    if (VIPController* controller = instance.Get()) controller->UpdateLifeCap(*VerifyProgress(progress.Get()));
}

void VIPController::AddXP(int amount) {
    std::shared_ptr<VIPProgressData> current = VerifyProgress(progress.Get());
    if (!season) {
        // Kept in memory only, as nothing says which season it belongs to.
        current->currentXP += amount;
        return;
    }
    if (vippass::IsComplete(*current, season->xpForLevel)) return;
    if (vippass::AddXP(*current, season->xpForLevel, amount)) OnLevelUp.Raise();
    SaveProgress();
}

void VIPController::VIPPurchased() {
    // A purchase handed over at start, before the season is known, waits for it: granted to the progress read
    // then, it would be dropped with it when the season turns out to be a new one.
    if (!started_) {
        pendingPass_ = true;
        return;
    }
    pendingPass_ = false;
    std::shared_ptr<VIPProgressData> current = VerifyProgress(progress.Get());
    vippass::GrantPass(*current);
    SaveProgress();
}

void VIPController::UpdateLifeCap(const VIPProgressData& data) {
    // The pass lasts as long as its season runs.
    const bool pass = data.vip && SeasonRunning();
    const int cap = pass ? kPassCap : kCap;
    if (GameSettings* settings = engine::Resources::Load<GameSettings>("Settings/GameSettings"))
        settings->CapOfLife = cap;
    if (userNetHandler) userNetHandler->SetMaxHealth(cap);
    if (UserData* record = Record()) record->MaxHealth = cap;
    if (!pass) {
        GameManager* manager = GameManager::Instance.Get();
        GUICounter* lives = manager ? manager->lives.Get() : nullptr;
        if (lives && lives->GetValue() > cap) lives->SetValue(cap);
    }
    Initialised = true;
    OnInitialised.Raise();
}
