/*
 * Keeps a whole number, its text and its stored copy in step. Awake reads the stored value through
 * Restore; later changes made through the methods pass through SetValue, which clamps, stores and
 * then announces the number.
 */
#include "game/puzzle/level/GUICounter.h"

#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/GameSettings.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Null while there is no open platform; callers then work in memory only.
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}
}  // namespace

TILVARO_DEFINE_TYPE(GUICounter)
void GUICounter::Describe(engine::TypeBuilder<GUICounter>& t) {
    t.Field("value", &GUICounter::value)
        .Field("saveName", &GUICounter::saveName)
        .Field("defaultValue", &GUICounter::defaultValue)
        .Field("defaultField", &GUICounter::defaultField)
        .Field("guiObject", &GUICounter::guiObject);
    t.Operation("SetValue", &GUICounter::SetValue);
    t.Operation("IncrementValue", &GUICounter::IncrementValue);
    t.Operation("DecrementValue", &GUICounter::DecrementValue);
    t.Operation("RestoreDefault", &GUICounter::RestoreDefault);
}
TILVARO_DEFINE_TYPE(CoinsCounter)
void CoinsCounter::Describe(engine::TypeBuilder<CoinsCounter>&) {}
TILVARO_DEFINE_TYPE(LifeCounter)
void LifeCounter::Describe(engine::TypeBuilder<LifeCounter>&) {}
TILVARO_DEFINE_TYPE(ScoreCounter)
void ScoreCounter::Describe(engine::TypeBuilder<ScoreCounter>&) {}

void GUICounter::Awake() { Restore(); }

void GUICounter::Restore() {
    if (!guiObject) guiObject = GetEntity().GetComponent<engine::Text>();
    if (!saveName.empty()) {
        if (platform::Preferences* prefs = Prefs()) {
            // The default is written on the first run, so a later change of defaultValue does not
            // alter a key that already exists.
            if (!prefs->HasKey(saveName)) {
                prefs->SetInt(saveName, defaultValue);
                prefs->Save();
            }
            // A negative stored number is read as 0.
            value = std::max(prefs->GetInt(saveName, defaultValue), 0);
        } else {
            value = std::max(defaultValue, 0);
        }
    }
    UpdateGUI();
}

void GUICounter::SetValue(int v) {
    value = std::max(v, 0);
    Store();
    UpdateGUI();
}

void GUICounter::IncrementValue(int d) { SetValue(value + d); }

// SetValue does the clamping: taking 5 from a value of 2 gives -3, which is kept and stored as 0.
void GUICounter::DecrementValue(int d) { SetValue(value - d); }

void GUICounter::RestoreDefault() {
    auto* settings = engine::Resources::Load<GameSettings>("Settings/GameSettings");
    if (!settings) throw std::invalid_argument("GUICounter: no game settings to restore a default from");
    // Goes through SetValue, so the restored number is also saved and announced.
    SetValue(settings->GetAttribute<int>(defaultField));
}

void GUICounter::Store() {
    if (saveName.empty()) return;
    if (platform::Preferences* prefs = Prefs()) {
        prefs->SetInt(saveName, value);
        prefs->Save();
    }
}

void GUICounter::UpdateGUI() {
    // Listeners hear of it before the text changes, and also after Restore or when the same number
    // is set again.
    OnChangeValue.Raise(value);
    if (guiObject) guiObject->SetText(std::to_string(value));
}
