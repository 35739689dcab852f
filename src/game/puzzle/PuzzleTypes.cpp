/*
 * Hands the type registry the puzzle's enums first, then its records, assets and components, and
 * last lets the goals register their own types. The two lists are the whole content: each entry
 * names a type at compile time and gives the address of its description, and a loop passes the
 * descriptions on one by one. No state is kept here, so the outcome rests on the lists and on the
 * order of the three steps. The includes above exist to make the listed types visible, so a new
 * entry usually brings its header along.
 */
#include "game/puzzle/PuzzleTypes.h"

#include "game/puzzle/board/BonusMatchesSettings.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/board/JamCollector.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/board/Square.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/boosters/BoostSettings.h"
#include "game/puzzle/goals/GoalTypes.h"
#include "game/puzzle/goals/TargetSprite.h"
#include "game/puzzle/level/Backdrop.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/LeaderboardRecords.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/LevelMap.h"
#include "game/puzzle/level/Popup.h"
#include "game/puzzle/level/PopupManager.h"
#include "game/puzzle/level/PopupWidgets.h"
#include "game/puzzle/level/PuzzleSettingsEnums.h"
#include "game/puzzle/level/StartLevelPopup.h"
#include "game/puzzle/level/TemplateScreens.h"
#include "game/puzzle/level/TemplateWidgets.h"
#include "game/puzzle/level/TrailEffect.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/Icon.h"
#include "game/puzzle/pieces/Item.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/PieceParts.h"
#include "game/puzzle/pieces/bonus/Bomb.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"
#include "game/puzzle/pieces/bonus/Lightning.h"
#include "game/puzzle/pieces/bonus/Pinwheel.h"
#include "game/puzzle/pieces/bonus/Rocket.h"
#include "game/puzzle/pieces/obstacles/Coolers.h"
#include "game/puzzle/pieces/obstacles/JellySpreading.h"
#include "game/puzzle/pieces/obstacles/MultiHitTile.h"
#include "game/puzzle/pieces/obstacles/Snail.h"
#include "game/puzzle/pieces/obstacles/SpecialPieces.h"
#include "game/puzzle/pieces/obstacles/TurnSpecificBreakable.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"
#include "game/puzzle/tutorial/TutorialManager.h"
#include "game/puzzle/tutorial/TutorialSettings.h"

// Must run before anything looks one of these types up in the registry. Each call passes both
// lists on in full, with no check for an earlier call, so it belongs in one-time start-up. A
// puzzle type that is in neither list and is not covered by RegisterGoalTypes is not registered
// from here, and nothing in this function reports the gap; an entry for a type without a
// description, on the other hand, does not compile.
void RegisterPuzzleTypes() {
    using engine::EnumTraits;
    using engine::TypeRegistry;
    // Enums go in ahead of the types, so by the time the first record is added the registry has
    // been given every enum of this list. They come from EnumTraits, since an enum has no
    // StaticType member to ask. The list mixes scopes: LevelHandle::RewardType is nested in
    // another type, and engine::Key belongs to the engine but is registered along with the
    // puzzle's own. The braced list holds only pointers and lasts as long as the loop; the
    // descriptions themselves are returned by reference.
    for (const engine::EnumInfo* info :
         {&EnumTraits<BlocksTypes>::Info(), &EnumTraits<BonusItemTypes>::Info(), &EnumTraits<EditorIconTypes>::Info(),
          &EnumTraits<TargetActions>::Info(), &EnumTraits<LevelHandle::RewardType>::Info(),
          &EnumTraits<MapTypes>::Info(), &EnumTraits<engine::Key>::Info(), &EnumTraits<BoostType>::Info(),
          &EnumTraits<SelectionTypes>::Info(), &EnumTraits<ShowNextTutorial>::Info(), &EnumTraits<Conditions>::Info(),
          &EnumTraits<GameState>::Info()}) {
        // Enums have an entry point of their own in the registry, AddEnum, because EnumInfo and
        // TypeInfo are different kinds of description; an enum cannot be moved to the second list.
        TypeRegistry::AddEnum(*info);
    }
    // Records, assets and components share one list, because StaticType gives a TypeInfo for each.
    // BonusMatch, defined as a record, and BonusMatchesSettings, defined as an asset that holds a
    // vector of them, are therefore added in the same way, and both need an entry: listing the
    // holder does not list its parts here. The same goes for nested types, such as
    // MixedCooler::ColorLayer beside MixedCooler. Parts stand ahead of their holder in these
    // cases; keep a new record in front of the type that uses it.
    for (const engine::TypeInfo* type : {
             &StarsArray::StaticType(),
             &CountArray::StaticType(),
             &Target::StaticType(),
             &OverlapItemEditor::StaticType(),
             &LevelBlock::StaticType(),
             &TSVParseObject::StaticType(),
             &LevelReward::StaticType(),
             &RewardPrefabs::StaticType(),
             &Level::StaticType(),
             &GameSettings::StaticType(),
             &DebugSettings::StaticType(),
             &PopupsCameraSettings::StaticType(),
             &SpritePerLevel::StaticType(),
             &BonusMatch::StaticType(),
             &BonusMatchesSettings::StaticType(),
             &BoostParameters::StaticType(),
             &BoostSettings::StaticType(),
             &TutorialSelection::StaticType(),
             &TutorialLevelDescription::StaticType(),
             &TutorialLevel::StaticType(),
             &TutorialSettings::StaticType(),
             &ObjectPoolItem::StaticType(),
             &PoolerScriptable::StaticType(),
             &PoolBehaviour::StaticType(),
             &ObjectPooler::StaticType(),
             &Square::StaticType(),
             &Popup::StaticType(),
             &PopupManager::StaticType(),
             &LoadingScreen::StaticType(),
             &EnableEvent::StaticType(),
             &ActivationEvents::StaticType(),
             &AnyPopupActivation::StaticType(),
             &PanelActivation::StaticType(),
             &FadeAnim::StaticType(),
             &AlphaHit::StaticType(),
             &InvertedMaskImage::StaticType(),
             &CameraHandler::StaticType(),
             &TrailEffect::StaticType(),
             &StartLevelPopup::StaticType(),
             &ValueFromPrefs::StaticType(),
             &ValueFromSettings::StaticType(),
             &ValueFromProperty::StaticType(),
             &GUICounterReceiver::StaticType(),
             &Timer::StaticType(),
             &LifePanelActivator::StaticType(),
             &SwitchButton::StaticType(),
             &URLOpen::StaticType(),
             &SceneOpener::StaticType(),
             &SafeArea::StaticType(),
             &OrientationListener::StaticType(),
             &OrientationCameraHandle::StaticType(),
             &CharacterDefaultAnimation::StaticType(),
             &TimelineSpeedMultiplyer::StaticType(),
             &AutoDestroySignal::StaticType(),
             &LevelCounter::StaticType(),
             &BackgroundsForStaticMap::StaticType(),
             &DreskelTestAPI::StaticType(),
             &DreskelLevel::StaticType(),
             &DreskelManager::StaticType(),
             &LeadboardObject::StaticType(),
             &OutOfMoves::StaticType(),
             &PreComplete::StaticType(),
             &LifeShop::StaticType(),
             &ShopItemEditor::StaticType(),
             &ShopSettings::StaticType(),
             &ShopItem::StaticType(),
             &ShopPopup::StaticType(),
             &RewardDescription::StaticType(),
             &RewardPopup::StaticType(),
             &MenuComplete::StaticType(),
             &TutorialPopup::StaticType(),
             &MainMenu::StaticType(),
             &PlayMenu::StaticType(),
             &BoostButton::StaticType(),
             &BoostPanel::StaticType(),
             &BoostShop::StaticType(),
             &TutorialManager::StaticType(),
             &TutorialGamePopup::StaticType(),
             &FingerAnimation::StaticType(),
             &FingerTutorial::StaticType(),
             &BoostTutorialIcon::StaticType(),
             &RewardIcon::StaticType(),
             &RewardWheel::StaticType(),
             &Tongue::StaticType(),
             &BonusSpin::StaticType(),
             &BonusSpinButton::StaticType(),
             &DayReward::StaticType(),
             &DailyReward::StaticType(),
             &Levels::StaticType(),
             &LevelsMap::StaticType(),
             &MapLevel::StaticType(),
             &MapLevelNumber::StaticType(),
             &SplineCurve::StaticType(),
             &Path::StaticType(),
             &PathMap::StaticType(),
             &WaypointsMover::StaticType(),
             &MapCamera::StaticType(),
             &IdleCircleMapEffect::StaticType(),
             &DemoButton::StaticType(),
             &TestLevelGUI::StaticType(),
             &Field::StaticType(),
             &JamCollector::StaticType(),
             &Item::StaticType(),
             &OverlapItem::StaticType(),
             &BonusItem::StaticType(),
             &ColorComponent::StaticType(),
             &LayeredBlock::StaticType(),
             &ExplosionColors::StaticType(),
             &SaveTransformPositions::StaticType(),
             &ItemTypeChanger::StaticType(),
             &IconEditor::StaticType(),
             &SpriteIcon::StaticType(),
             &Icon::StaticType(),
             &LevelManager::StaticType(),
             &Backdrop::StaticType(),
             &Rocket::StaticType(),
             &RocketPositionAdjust::StaticType(),
             &Bomb::StaticType(),
             &DoubleBombEffect::StaticType(),
             &Pinwheel::StaticType(),
             &Lightning::StaticType(),
             &BonusRocketEffectData::StaticType(),
             &RocketTrigger::StaticType(),
             &MultiHitTile::StaticType(),
             &CoolerBase::StaticType(),
             &MultiHitCooler::StaticType(),
             &MixedCooler::ColorLayer::StaticType(),
             &MixedCooler::StaticType(),
             &TurnSpecificBreakable::StaticType(),
             &AddMovesItem::StaticType(),
             &Box::StaticType(),
             &Aquarium::StaticType(),
             &Snail::StaticType(),
             &JellySpreading::StaticType(),
         }) {
        // Types are added strictly in list order, one call for each entry. The loop does not
        // filter or look for duplicates, so a type should be listed once.
        TypeRegistry::Add(*type);
    }
    // Goal types keep a list of their own behind this call, so a new goal is added there and not
    // above. It comes last, when the enums and the types of both lists, Target and TargetActions
    // among them, have already been handed over.
    RegisterGoalTypes();
}
