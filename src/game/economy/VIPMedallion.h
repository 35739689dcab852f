#pragma once
// The season's button in the lobby: the calendar medallion of the running season (its record's Medallion
// template carries this component). It shows a dot while a reward of the pass waits to be claimed and opens the
// season-pass popup. The lobby makes it among the event medallions and rebuilds it with them; `instance` is the
// last one woken.
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "game/economy/events/EventMedallion.h"

#include <memory>

class GameScreenView;
class VIPProgressData;

class VIPMedallion : public EventMedallion {
    TILVARO_TYPE(VIPMedallion, EventMedallion)

public:
    static inline engine::Static<VIPMedallion*> instance;

    // The season pass's progress.
    std::shared_ptr<VIPProgressData> progress() const;

    void Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) override;
    // The dot: with the pass, a paid reward or else a free one waits; without it, a free one.
    void UpdateNotificationImage();
    // Opens the popup while the season runs and the lobby takes presses; only then is the interaction gate shut.
    void ButtonPress() override;
    void OpenEvent() override;
    // Whether a reward of this progress waits to be claimed, as the dot tells it.
    static bool RewardWaiting(const VIPProgressData& progress);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<GameScreenView> gameScreenView;
    engine::Ref<engine::Image> m_vipImage;
    engine::Ref<engine::Entity> notification;
};
