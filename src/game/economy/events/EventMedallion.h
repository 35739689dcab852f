#pragma once
// The lobby's button for one running event: the time left until the event ends and a dot that lights when the event
// is ready. The lobby makes one from the event's `Medallion` template for every running event and calls Setup; a
// press opens the event's screen. `EventMedallion` is the base, which reads the event's progress and never changes
// it; `DeliveryMedallion` opens the delivery screen and `FishingMedallion` the fishing screen (the season's medallion
// derives from the base too).
// A medallion lives until the lobby rebuilds its medallions.
#include "engine/core/DateTime.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

class EventData;
struct EventProgressState;
class GameScreenMediator;
class IUIService;

class EventMedallion : public engine::Component {
    TILVARO_TYPE(EventMedallion, engine::Component)

public:
    virtual void Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby);
    // The event has never been opened, or its first entry is due with nothing left of it (a fishing event with no
    // tickets whose free ticket is due).
    virtual bool IsEventReady(const EventData& data) const;
    // When the dot is next worth testing.
    virtual engine::DateTime GetNextAvailableTime(const EventData& data, const EventProgressState& state) const;
    // Bound to the medallion's button.
    virtual void ButtonPress() {}
    virtual void OpenEvent() {}
    // The time left until the event ends: "2 Days", "20 H ", "12 M 5 S" or "Ended".
    virtual void UpdateTimerText();
    static std::string TimeLeftText(engine::TimeSpan left);

    bool NotificationShown() const { return notificationShown; }
    EventData* Event() const { return eventData; }

    void Update() override;
    void FixedUpdate() override;

protected:
    void ShowNotification();
    // The gate is open, event screens may open (the stored progress has been read) and the lobby takes presses.
    bool CanOpen() const;

    IUIService* UiService = nullptr;
    GameScreenMediator* gameScreenMediator = nullptr;
    EventData* eventData = nullptr;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Entity> m_notification;
    engine::DateTime timeToCheck;
    bool notificationShown = false;
};

class DeliveryMedallion : public EventMedallion {
    TILVARO_TYPE(DeliveryMedallion, EventMedallion)

public:
    void Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) override;
    // The first crate's cooldown has run out, or the event has never been opened.
    bool IsEventReady(const EventData& data) const override;
    engine::DateTime GetNextAvailableTime(const EventData& data, const EventProgressState& state) const override;
    // Opens the event while it has not ended; the interaction gate is shut only when the screen opens.
    void ButtonPress() override;
    void OpenEvent() override;

private:
    IUIService* uiService = nullptr;
};

class FishingMedallion : public EventMedallion {
    TILVARO_TYPE(FishingMedallion, EventMedallion)

public:
    void Setup(EventData* data, IUIService* ui, GameScreenMediator* lobby) override;
    // Opens the event while the gate is open (and the stored progress has been read), shutting the gate; its end
    // date is not looked at: the lake stays open to the last second.
    void ButtonPress() override;
    void OpenEvent() override;

private:
    IUIService* uiService = nullptr;
};
