#pragma once
// The cutscene library: the authored cutscenes by key (the keys van parts carry), and the seven that the lobby's
// first-run chain plays under their own names. One record for the run, bound as ICutscenesHolder; the actions its
// cutscenes hold are made once, when it loads.
#include "engine/assets/Asset.h"
#include "game/cutscenes/ICutsceneAction.h"

#include <string>
#include <utility>
#include <vector>

// A record that wraps one cutscene.
class CutsceneAsset : public engine::Asset {
    TILVARO_TYPE(CutsceneAsset, engine::Asset)

public:
    CutsceneInfo Cutscene;
};

class ICutscenesHolder {
public:
    virtual ~ICutscenesHolder() = default;
    // Each the cutscene of its named entry, or null when the library names none.
    virtual const CutsceneInfo* IntroCutsceneInfo() const = 0;
    virtual const CutsceneInfo* InteriorWallsCutsceneInfo() const = 0;
    virtual const CutsceneInfo* YourCoinsCutsceneInfo() const = 0;
    virtual const CutsceneInfo* InteriorWallCarryOnCutsceneInfo() const = 0;
    virtual const CutsceneInfo* PlayLevelCutsceneInfo() const = 0;
    virtual const CutsceneInfo* PlayLevelCarryOnCutsceneInfo() const = 0;
    virtual const CutsceneInfo* YourCoinsCarryOnCutsceneInfo() const = 0;
    // The keys of the keyed table in order, "Intro" last.
    virtual std::vector<std::string> AllKeys() const = 0;
    virtual bool TryGetCutsceneInfo(const std::string& key, const CutsceneInfo*& cutsceneInfo) const = 0;
};

class CutscenesAsset : public engine::Asset, public ICutscenesHolder {
    TILVARO_TYPE(CutscenesAsset, engine::Asset)

public:
    class SerializedPair {
        TILVARO_RECORD(SerializedPair)

    public:
        SerializedPair() = default;
        SerializedPair(std::string key, CutsceneAsset* value) : Key(std::move(key)), Value(value) {}
        std::string Key;
        CutsceneAsset* Value = nullptr;
    };

    static constexpr const char* IntroKey = "Intro";

    const CutsceneInfo* IntroCutsceneInfo() const override { return Of(introCutsceneInfo); }
    const CutsceneInfo* InteriorWallsCutsceneInfo() const override { return Of(interiorWallsCutsceneInfo); }
    const CutsceneInfo* YourCoinsCutsceneInfo() const override { return Of(yourCoinsCutsceneInfo); }
    const CutsceneInfo* InteriorWallCarryOnCutsceneInfo() const override { return Of(interiorWallCarryOnCutsceneInfo); }
    const CutsceneInfo* PlayLevelCutsceneInfo() const override { return Of(playLevelCutsceneInfo); }
    const CutsceneInfo* PlayLevelCarryOnCutsceneInfo() const override { return Of(playLevelCarryOnCutsceneInfo); }
    const CutsceneInfo* YourCoinsCarryOnCutsceneInfo() const override { return Of(yourCoinsCarryOnCutsceneInfo); }
    std::vector<std::string> AllKeys() const override;
    bool TryGetCutsceneInfo(const std::string& key, const CutsceneInfo*& cutsceneInfo) const override;

    // Builds the keyed table; fails with std::invalid_argument when two entries share a key or one uses "Intro".
    void OnLoaded() override;

    std::vector<SerializedPair> cutsceneInfosValues;
    CutsceneAsset* introCutsceneInfo = nullptr;
    CutsceneAsset* interiorWallsCutsceneInfo = nullptr;
    CutsceneAsset* interiorWallCarryOnCutsceneInfo = nullptr;
    CutsceneAsset* playLevelCutsceneInfo = nullptr;
    CutsceneAsset* playLevelCarryOnCutsceneInfo = nullptr;
    CutsceneAsset* yourCoinsCutsceneInfo = nullptr;
    CutsceneAsset* yourCoinsCarryOnCutsceneInfo = nullptr;

private:
    static const CutsceneInfo* Of(const CutsceneAsset* asset) { return asset ? &asset->Cutscene : nullptr; }
    // In the order authored, "Intro" last.
    std::vector<std::pair<std::string, CutsceneAsset*>> cutsceneInfos;
};
