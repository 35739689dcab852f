/*
 * Reads and writes cutscene actions as tagged objects, and resolves cutscene keys to their infos.
 * The tag under "type" picks the class to create, and that class then reads its own fields. After
 * loading, OnLoaded gathers the authored pairs and the intro into one table, which AllKeys and
 * TryGetCutsceneInfo search, so both depend on it having run.
 */
#include "game/cutscenes/CutscenesAsset.h"

#include "engine/assets/AssetCodecs.h"
#include "game/cutscenes/Cutscene.h"
#include "game/cutscenes/CutsceneActionCodec.h"

#include <algorithm>
#include <stdexcept>

void engine::FieldCodec<CutsceneActionHolder>::Read(CutsceneActionHolder& out, const Json& v, LoadContext& c) {
    // Emptied first and filled only at the end, so a null value or a failed read leaves an empty
    // holder, not a stale or half-read action.
    out = {};
    if (v.is_null()) return;
    if (!v.is_object() || !v.contains("type") || !v["type"].is_string())
        detail::BadValue(c, "an action: {type: ActionClass, ...}", v);
    std::string name = v["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(name);
    // The abstract test must come before Create, since the base classes are registered too and
    // cannot be instantiated.
    if (!type || !type->IsA(ICutsceneAction::StaticType()) || type->IsAbstract()) {
        c.Fail(c.where + ": " + name + " is no cutscene action");
        return;
    }
    // Actions derive from ICutsceneAction alone, so the made object and its interface share one address.
    std::shared_ptr<ICutsceneAction> action(static_cast<ICutsceneAction*>(type->Create()));
    // The tag belongs to the holder and is no field of the action, so it is taken out of a copy
    // before the class reads the rest.
    Json fields = v;
    fields.erase("type");
    type->ReadFields(action.get(), fields, c);
    out.cutsceneAction = std::move(action);
}

void engine::FieldCodec<CutsceneActionHolder>::Write(const CutsceneActionHolder& in, Json& out) {
    if (!in.cutsceneAction) {
        out = nullptr;
        return;
    }
    const TypeInfo& type = in.cutsceneAction->Type();
    // The class writes its fields first and the tag is added afterwards, so the tag survives
    // whatever Write does to the output.
    type.Write(in.cutsceneAction.get(), out);
    out["type"] = type.Name();
}

TILVARO_DEFINE_TYPE(ICutsceneAction)
void ICutsceneAction::Describe(engine::TypeBuilder<ICutsceneAction>&) {}

TILVARO_DEFINE_RECORD(CutsceneInfo)
void CutsceneInfo::Describe(engine::TypeBuilder<CutsceneInfo>& t) { t.Field("Actions", &CutsceneInfo::Actions); }

CutsceneInfo::CutsceneInfo(std::vector<std::shared_ptr<ICutsceneAction>> actions) {
    for (auto& action : actions) Actions.emplace_back(std::move(action));
}

std::shared_ptr<Cutscene> CutsceneInfo::CreateCutscene() const { return std::make_shared<::Cutscene>(Actions); }

TILVARO_DEFINE_TYPE(CutsceneAsset)
void CutsceneAsset::Describe(engine::TypeBuilder<CutsceneAsset>& t) { t.Field("Cutscene", &CutsceneAsset::Cutscene); }

TILVARO_DEFINE_RECORD(CutscenesAsset::SerializedPair)
void CutscenesAsset::SerializedPair::Describe(engine::TypeBuilder<SerializedPair>& t) {
    t.Field("Key", &SerializedPair::Key).Field("Value", &SerializedPair::Value);
}

TILVARO_DEFINE_TYPE(CutscenesAsset)
void CutscenesAsset::Describe(engine::TypeBuilder<CutscenesAsset>& t) {
    // Of the single infos below, only the intro is given a key by OnLoaded; the others are found
    // by key only if a pair also lists them.
    t.Field("cutsceneInfosValues", &CutscenesAsset::cutsceneInfosValues)
        .Field("introCutsceneInfo", &CutscenesAsset::introCutsceneInfo)
        .Field("interiorWallsCutsceneInfo", &CutscenesAsset::interiorWallsCutsceneInfo)
        .Field("interiorWallCarryOnCutsceneInfo", &CutscenesAsset::interiorWallCarryOnCutsceneInfo)
        .Field("playLevelCutsceneInfo", &CutscenesAsset::playLevelCutsceneInfo)
        .Field("playLevelCarryOnCutsceneInfo", &CutscenesAsset::playLevelCarryOnCutsceneInfo)
        .Field("yourCoinsCutsceneInfo", &CutscenesAsset::yourCoinsCutsceneInfo)
        .Field("yourCoinsCarryOnCutsceneInfo", &CutscenesAsset::yourCoinsCarryOnCutsceneInfo);
}

void CutscenesAsset::OnLoaded() {
    // Starting from an empty table lets a repeated load pass without every key counting as taken.
    cutsceneInfos.clear();
    auto add = [this](const std::string& key, CutsceneAsset* asset) {
        bool taken = std::any_of(cutsceneInfos.begin(), cutsceneInfos.end(),
                                 [&](const auto& entry) { return entry.first == key; });
        if (taken) throw std::invalid_argument(Path() + ": the cutscene key \"" + key + "\" is used twice");
        cutsceneInfos.emplace_back(key, asset);
    };
    for (const SerializedPair& pair : cutsceneInfosValues) add(pair.Key, pair.Value);
    // Added last, so the intro ends the key order, and an authored pair that already uses IntroKey
    // makes the load throw.
    add(IntroKey, introCutsceneInfo);
}

// Keys come in authored order and include those whose asset is not set, for which
// TryGetCutsceneInfo still returns false.
std::vector<std::string> CutscenesAsset::AllKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, asset] : cutsceneInfos) keys.push_back(key);
    return keys;
}

bool CutscenesAsset::TryGetCutsceneInfo(const std::string& key, const CutsceneInfo*& cutsceneInfo) const {
    cutsceneInfo = nullptr;
    for (const auto& [filed, asset] : cutsceneInfos) {
        if (filed == key && asset) {
            // Points into the asset itself, so the result is valid only as long as that asset
            // lives.
            cutsceneInfo = &asset->Cutscene;
            return true;
        }
    }
    return false;
}
