#pragma once
// A whole-number counter of the puzzle: the level's moves and score and the player's lives. The value never goes
// below 0, is shown as text and, with a save key, lives in the device preferences across runs (written at once on
// every change). Each change raises OnChangeValue with the new value. Owned by its scene object.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

class GUICounter : public engine::Component {
    TILVARO_TYPE(GUICounter, engine::Component)

public:
    int value = 0;
    // The preference key of the value; empty keeps the value in memory only.
    std::string saveName;
    // The stored value's first value, when the key does not exist yet.
    int defaultValue = 0;
    // An integer field of the game settings that RestoreDefault takes the value from.
    std::string defaultField;
    engine::Ref<engine::Text> guiObject;
    engine::Event<int> OnChangeValue;

    void Awake() override;
    // Takes the text from this object when none is set and reads the stored value; run on creation, and again by
    // an owner that sets the save key afterwards.
    void Restore();

    void SetValue(int v);
    void IncrementValue(int d);
    void DecrementValue(int d);
    // The game settings' field named defaultField; std::invalid_argument when it is no integer field.
    void RestoreDefault();
    int GetValue() const { return value; }

private:
    void Store();
    void UpdateGUI();
};

// Counters with nothing of their own, so that a receiver can find them by type.
class CoinsCounter : public GUICounter {
    TILVARO_TYPE(CoinsCounter, GUICounter)
};
class LifeCounter : public GUICounter {
    TILVARO_TYPE(LifeCounter, GUICounter)
};
class ScoreCounter : public GUICounter {
    TILVARO_TYPE(ScoreCounter, GUICounter)
};
