/*
 * Fills the run-time record from two sources: the van save text from the preferences, and the
 * settings from a remote document by way of one read and a listener. Both remote paths end in
 * ReadSettings and write to the same settings record, so the later delivery wins field by field.
 * Injection has to come before Initialize, because the preference and remote steps are skipped
 * while their service is null.
 */
#include "game/framework/DataService.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/economy/EconomyConfigs.h"
#include "game/player/IFirestoreService.h"
#include "game/ui/framework/ViewsConfig.h"
#include "game/vans/VansConfig.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <nlohmann/json.hpp>

TILVARO_DEFINE_RECORD(SettingsData)
void SettingsData::Describe(engine::TypeBuilder<SettingsData>& t) {
    t.Field("OutOfMovesCrystalsCost", &SettingsData::OutOfMovesCrystalsCost)
        .Field("DelayTimeToGetLive", &SettingsData::DelayTimeToGetLive);
}

TILVARO_DEFINE_TYPE(StaticData)
void StaticData::Describe(engine::TypeBuilder<StaticData>& t) {
    t.Field("viewsConfig", &StaticData::viewsConfig)
        .Field("vansConfig", &StaticData::vansConfig)
        .Field("dailyRewards", &StaticData::dailyRewards)
        .Field("rewardSpritesDatabase", &StaticData::rewardSpritesDatabase)
        .Field("shopProductsConfig", &StaticData::shopProductsConfig)
        .Field("version", &StaticData::version)
        .Field("freeDailyStoreReward", &StaticData::freeDailyStoreReward);
}

void StaticData::Init() {
    if (viewsConfig) viewsConfig->Init();
}

TILVARO_DEFINE_RECORD(DynamicData)
void DynamicData::Describe(engine::TypeBuilder<DynamicData>& t) {
    t.Field("SettingsData", &DynamicData::SettingsData)
        .Field("VanSaveJson", &DynamicData::VanSaveJson)
        .Field("IsCameraMode", &DynamicData::IsCameraMode);
}

TILVARO_DEFINE_TYPE(DataService)
void DataService::Describe(engine::TypeBuilder<DataService>& t) {
    t.Field("staticData", &DataService::staticData).Field("dynamicData", &DataService::dynamicData);
}

namespace {
// A document's settings by field name; a field of the wrong kind keeps its value and is logged.
void ReadSettings(const engine::Json& data, SettingsData& out) {
    // A missing field is passed over without a log line. The test is on the JSON kind, not the
    // value: 5 is taken, while 5.0 and "5" are refused and logged.
    auto read = [&](const char* name, int& field) {
        auto it = data.find(name);
        if (it == data.end()) return;
        if (it->is_number_integer())
            field = it->get<int>();
        else
            engine::Log::Error("Settings: \"{}\" is not a whole number", name);
    };
    // These names are listed apart from the record's own description, so a new setting needs a
    // line here too before the document can change it.
    read("OutOfMovesCrystalsCost", out.OutOfMovesCrystalsCost);
    read("DelayTimeToGetLive", out.DelayTimeToGetLive);
}
}  // namespace

void DataService::Initialize() {
    if (staticData && staticData->ViewsConfig()) staticData->ViewsConfig()->Init();
    if (platform) dynamicData.VanSaveJson = platform->Prefs().GetString(PLAYER_PREFS_SAVE_NAME, "");
    // Not awaited: Initialize goes on to the listener, and the settings that came with the
    // template serve until a document arrives.
    GetSettingsData();
    SetListener();
}

engine::Task<> DataService::GetSettingsData() {
    if (!firestoreService) co_return;
    // Since the caller drops the task, a failed read is caught and logged here and the settings
    // stay as they were.
    try {
        platform::DocumentSnapshot snapshot = co_await firestoreService->GetSettingsDocReference().Get();
        // A missing document changes nothing: the shipped settings stay.
        if (snapshot.Exists()) ReadSettings(snapshot.Data(), dynamicData.SettingsData);
    } catch (const std::exception& e) {
        engine::Log::Info("Settings: not read ({})", e.what());
    }
}

void DataService::SetListener() {
    if (!firestoreService) return;
    firestoreService->GetSettingsDocReference().Listen(
        [this, alive = engine::Ref<DataService>(this)](const platform::DocumentSnapshot& snapshot) {
            if (alive && snapshot.Exists()) ReadSettings(snapshot.Data(), dynamicData.SettingsData);
        });
}

void DataService::SaveVansData() {
    // The service may end after the platform has closed; the text is then not written.
    if (!platform || !platform->IsOpen()) return;
    platform->Prefs().SetString(PLAYER_PREFS_SAVE_NAME, dynamicData.VanSaveJson);
    platform->Prefs().Save();
}

void DataService::OnDestroy() { SaveVansData(); }

void DataService::Inject(Injection& in) {
    in(platform);
    in(firestoreService);
}
