#pragma once
// The piggy bank: a sequence of levels, each filled by winning puzzle levels and then emptied for a price in
// crystals, paying out its rewards. `PiggyBankData` is one level (records under "PiggyBankData", levels from 0);
// `PiggyBankController`, a scene service bound after the event controller, loads them and looks them up; the
// `PiggyBankMedallion` on the lobby's piggy button shows a filling or a full piggy and opens the popup by itself
// once the piggy is full. The record keeps the level and the wins counted towards it; the popup empties it.
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/economy/EventReward.h"
#include "game/framework/BaseMonoService.h"

#include <vector>

namespace engine {
struct Sprite;
}

class GameScreenView;

class PiggyBankData : public engine::Asset {
    TILVARO_TYPE(PiggyBankData, engine::Asset)

public:
    static constexpr const char* kFolder = "PiggyBankData";

    // Counted from 0 in the record; the player sees it counted from 1.
    int PiggyLevel = 1;
    int LevelsNeededToComplete = 1;
    int GemCostToComplete = 400;
    // The price is settled against the crystals among these.
    std::vector<EventReward> Rewards;
};

class PiggyBankController : public BaseMonoService {
    TILVARO_TYPE(PiggyBankController, BaseMonoService)

public:
    static inline engine::Static<PiggyBankController*> instance;

    // The one level with that number; null when none has it. Two with the same number are a fault of the content
    // (std::logic_error), which the content build refuses.
    PiggyBankData* GetPiggyDataForLevel(int level) const;
    const std::vector<PiggyBankData*>& Piggys() const { return piggys; }
    // Loads the levels; the scene's start does it, and a lookup before it too.
    void Load();

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<PiggyBankData*> piggys;
    bool loaded_ = false;
};

class PiggyBankMedallion : public engine::Component {
    TILVARO_TYPE(PiggyBankMedallion, engine::Component)

public:
    static inline engine::Static<PiggyBankMedallion*> Instance;

    // The lobby calls it with every record it shows. Without a level for the record's piggy (past the last one)
    // the medallion hides and is not full.
    void UpdatePiggyBankMedallionImage(int currentPiggyLevelsCompleted, int currentPiggyBankLevel);
    bool IsFull() const { return isFull; }
    // Opens the piggy bank by itself when it is full and the player has not closed it since it filled; a piggy
    // that is not full forgets that closing. Runs whenever the medallion is enabled and whenever the lobby's
    // controls come back.
    void CheckForcedOpening();

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<GameScreenView> gameScreenView;
    engine::Ref<engine::Image> m_piggyImage;
    const engine::Sprite* m_progressPiggy = nullptr;
    const engine::Sprite* m_fullPiggy = nullptr;
    bool isFull = false;
    engine::Ref<engine::Button> medallion;
};
