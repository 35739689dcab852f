/*
 * Binds the settings records to the type system, so that their fields can be read from content and
 * looked up by name. Most fields are bound directly, while the falling curve goes through its own
 * reader, which samples it before storing it. The same field table serves GetAttribute at run
 * time: it finds a field by its name, writes the value to JSON and takes the whole number from
 * there.
 */
#include "game/puzzle/level/GameSettings.h"

#include "engine/assets/AssetCodecs.h"
#include "game/puzzle/level/PuzzleSettingsEnums.h"

#include <stdexcept>

TILVARO_DEFINE_TYPE(GameSettings)
void GameSettings::Describe(engine::TypeBuilder<GameSettings>& t) {
    // These strings are both the keys in the record and the names GetAttribute accepts, so
    // renaming one affects the content and the callers that ask by name.
    t.Field("CapOfLife", &GameSettings::CapOfLife)
        .Field("coins", &GameSettings::coins)
        .Field("refillLifeCost", &GameSettings::refillLifeCost)
        .Field("TotalTimeForRestLifeHours", &GameSettings::TotalTimeForRestLifeHours)
        .Field("TotalTimeForRestLifeMin", &GameSettings::TotalTimeForRestLifeMin)
        .Field("TotalTimeForRestLifeSec", &GameSettings::TotalTimeForRestLifeSec)
        .Field("failAttempts", &GameSettings::failAttempts)
        .Field("continuePrice", &GameSettings::continuePrice)
        .Field("movesContinue", &GameSettings::movesContinue)
        .Field("goMap", &GameSettings::goMap)
        .Field("afterLevel", &GameSettings::afterLevel)
        .Field("openMenuPlay", &GameSettings::openMenuPlay)
        .Field("coinsReward", &GameSettings::coinsReward)
        .Field("mapType", &GameSettings::mapType);
    // Pieces fall by this curve; a value of 0 or below anywhere would leave a piece hanging, so it is refused.
    t.Custom("fallingCurve", engine::FieldKind::Curve, "",
             [](GameSettings& s, const engine::Json& v, engine::LoadContext& c) {
                 // The curve is read into a local and moved into the settings as the last step,
                 // after the samples have been checked.
                 engine::Curve curve;
                 engine::FieldCodec<engine::Curve>::Read(curve, v, c);
                 const float start = curve.Keys().front().time, length = curve.Duration();
                 constexpr int kSamples = 64;
                 // The loop includes both ends, so 64 steps give 65 samples. With a start of 0 and
                 // a length of 2 s, the curve is tested every 0.03125 s, from 0 up to 2.
                 for (int i = 0; i <= kSamples; ++i) {
                     float at = start + length * static_cast<float>(i) / kSamples;
                     // The comparison includes 0, since a piece with a speed of exactly 0 would
                     // not move either. The message carries the value and the time, so the bad
                     // stretch of the curve can be found.
                     if (curve.Evaluate(at) <= 0) {
                         c.Fail("the falling speed must be above 0 everywhere; it is " +
                                std::to_string(curve.Evaluate(at)) + " at " + std::to_string(at) + " s");
                     }
                 }
                 s.fallingCurve = std::move(curve);
             });
}

// Goes through the field's own writer, so a new int field needs no change here once it is
// described. With CapOfLife at 5, the writer puts 5 into the JSON value and that 5 is returned.
template <>
int GameSettings::GetAttribute<int>(std::string_view name) const {
    const engine::FieldInfo* field = StaticType().FindField(name);
    // A field that has no writer can't be read back, so it gets the same error as an unknown name.
    if (!field || !field->write) throw std::invalid_argument("GameSettings has no field \"" + std::string(name) + "\"");
    engine::Json value;
    field->write(this, value);
    // Both the declared kind and the written value must be whole numbers, so a switch such as
    // goMap is refused instead of being turned into 0 or 1.
    if (field->kind != engine::FieldKind::Int || !value.is_number_integer()) {
        throw std::invalid_argument("GameSettings." + std::string(name) + " is not a whole number");
    }
    return value.get<int>();
}

TILVARO_DEFINE_TYPE(DebugSettings)
void DebugSettings::Describe(engine::TypeBuilder<DebugSettings>& t) {
    t.Field("TimeScaleUI", &DebugSettings::TimeScaleUI)
        .Field("TimeScaleItems", &DebugSettings::TimeScaleItems)
        .Field("AI", &DebugSettings::AI)
        .Field("enableShortcuts", &DebugSettings::enableShortcuts)
        .Field("Win", &DebugSettings::Win)
        .Field("Lose", &DebugSettings::Lose)
        .Field("Restart", &DebugSettings::Restart)
        .Field("Back", &DebugSettings::Back)
        .Field("Regen", &DebugSettings::Regen);
}

TILVARO_DEFINE_TYPE(PopupsCameraSettings)
void PopupsCameraSettings::Describe(engine::TypeBuilder<PopupsCameraSettings>& t) {
    using S = PopupsCameraSettings;
    // The settings come in pairs, one for before a level and one for during it, and the tutorial
    // has its own layers and orders. A new placement setting usually needs both halves.
    t.Field("PreGameCameraPath", &S::PreGameCameraPath)
        .Field("InGameCameraPath", &S::InGameCameraPath)
        .Field("PreGameSortingLayer", &S::PreGameSortingLayer)
        .Field("InGameSortingLayer", &S::InGameSortingLayer)
        .Field("PreGameSortingLayerTutorial", &S::PreGameSortingLayerTutorial)
        .Field("InGameSortingLayerTutorial", &S::InGameSortingLayerTutorial)
        .Field("SortingLayerHightLightedUIObject", &S::SortingLayerHightLightedUIObject)
        .Field("PreGameSortingOrder", &S::PreGameSortingOrder)
        .Field("InGameSortingOrder", &S::InGameSortingOrder)
        .Field("PreGameSortingOrderTutorial", &S::PreGameSortingOrderTutorial)
        .Field("InGameSortingOrderTutorial", &S::InGameSortingOrderTutorial)
        .Field("SortingOrderHightLightedUIObject", &S::SortingOrderHightLightedUIObject)
        .Field("PreGamePlaneDistance", &S::PreGamePlaneDistance)
        .Field("InGamePlaneDistance", &S::InGamePlaneDistance);
}

// Described as a record, not as an asset type, so it is a plain value held inside other data and
// has no path of its own.
TILVARO_DEFINE_RECORD(SpritePerLevel)
void SpritePerLevel::Describe(engine::TypeBuilder<SpritePerLevel>& t) {
    t.Field("level", &SpritePerLevel::level).Field("Sprites", &SpritePerLevel::Sprites);
}
