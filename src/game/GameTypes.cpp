/*
 * Puts the game's described types into the engine's TypeRegistry, after the engine's own. Types
 * from the framework, the screens and the popups are added here one by one or in lists grouped by
 * where they appear; the puzzle, van, world, economy, cutscene and other modules add theirs
 * through functions called at the end. The registry is shared state, filled in one pass before
 * content that names these types is read or checked.
 */
#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/core/Type.h"
#include "game/boot/BootContext.h"
#include "game/cutscenes/CutsceneTypes.h"
#include "game/economy/RewardTypes.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/BaseMonoService.h"
#include "game/framework/CheatService.h"
#include "game/framework/DataService.h"
#include "game/framework/Installers.h"
#include "game/framework/NotificationManager.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/puzzle/level/ServerTime.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/framework/AnimationBehaviours.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/BlurEffect.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/MotionWidgets.h"
#include "game/ui/framework/PressWidgets.h"
#include "game/ui/framework/ToggleController.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/framework/ViewsConfig.h"
#include "game/ui/popups/FirstTimePurchasePopup.h"
#include "game/ui/popups/PopupTypes.h"
#include "game/ui/screens/CheatView.h"
#include "game/ui/screens/ClientsListPopup.h"
#include "game/ui/screens/CustomizationScreen.h"
#include "game/ui/screens/CutsceneView.h"
#include "game/ui/screens/DesignComplete.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/GameSettingsUI.h"
#include "game/ui/screens/InformationScreen.h"
#include "game/ui/screens/LevelResults.h"
#include "game/ui/screens/LevelWindow.h"
#include "game/ui/screens/LoadingScreen.h"
#include "game/ui/screens/PregamePopup.h"
#include "game/ui/screens/PurchasePopups.h"
#include "game/ui/screens/RateUsPopup.h"
#include "game/ui/screens/SettingsPopup.h"
#include "game/ui/screens/ShopScreen.h"
#include "game/ui/screens/StatusScreens.h"
#include "game/vans/VanTypes.h"
#include "game/world/WorldTypes.h"

// Declared by hand rather than through a header, so a change to the name or parameters of a
// definition shows up as a link error and has to be repeated here.
void RegisterViewEnums();
void RegisterPlayerTypes();
void RegisterEventTypes();

void RegisterGameTypes() {
    // The engine's types go in first, so its component types are already registered when the game
    // types built on them follow.
    engine::RegisterEngineTypes();
    using engine::TypeRegistry;
    // BaseMonoService goes in ahead of ApplicationService, which BootContext later binds from a
    // template as IApplicationService.
    TypeRegistry::Add(BaseMonoService::StaticType());
    TypeRegistry::Add(ApplicationService::StaticType());
    TypeRegistry::Add(NotificationChannelData::StaticType());
    TypeRegistry::Add(NotificationData::StaticType());
    // The manager follows the two notification records above it. BootContext binds it only when
    // its template is set, but the type is registered either way, so content that mentions it can
    // still be checked.
    TypeRegistry::Add(NotificationManager::StaticType());
    TypeRegistry::Add(ServerTime::StaticType());
    TypeRegistry::Add(RealTime::StaticType());
    TypeRegistry::Add(SoundType::StaticType());
    // SoundBase and ServerTime are bound by BootContext from templates too, so both need their
    // types here along with the services.
    TypeRegistry::Add(SoundBase::StaticType());
    // The UI framework, the start-up screens and the boot context.
    for (const engine::TypeInfo* type : {&ConfigBase::StaticType(),
                                         &ViewsConfig::StaticType(),
                                         &StaticData::StaticType(),
                                         &DataService::StaticType(),
                                         &ClickableObject::StaticType(),
                                         &BlurEffect::StaticType(),
                                         &BaseView::StaticType(),
                                         &UIService::StaticType(),
                                         &CoinsContainerView::StaticType(),
                                         &CrystalsContainerView::StaticType(),
                                         &CompanyScreenView::StaticType(),
                                         &LoadingScreenView::StaticType(),
                                         &WaitingScreenView::StaticType(),
                                         &LostConnectionView::StaticType(),
                                         &GameScreenView::StaticType(),
                                         &InformationScreenView::StaticType(),
                                         &Match2GamePopupView::StaticType(),
                                         &PregamePopupView::StaticType(),
                                         &GameSettingsUI::StaticType(),
                                         &BootContext::StaticType(),
                                         &ComponentInstaller::StaticType(),
                                         &ConfigAssetInstaller::StaticType()}) {
        // The list holds addresses, so Add receives the one static TypeInfo of each type and not a
        // copy. ConfigBase stands ahead of ViewsConfig, and BaseView ahead of the screen views.
        // CompanyScreenView is the splash that BootContext looks up by type to hide once the
        // loading screen is up.
        TypeRegistry::Add(*type);
    }
    // The shared widgets.
    for (const engine::TypeInfo* type :
         {&HeartContainerView::StaticType(), &LevelRewardItem::StaticType(), &ToggleController::StaticType(),
          &UISoundPlay::StaticType(), &UIRaycastTarget::StaticType(), &InfoPanel::StaticType(),
          &RotateItem::StaticType(), &RotateVerticalLayoutGroup::StaticType(), &SheenEffect::StaticType(),
          &AnimationOffset::StaticType(), &ControlLayerEnable::StaticType(), &ControlLayerBehaviour::StaticType(),
          &AutomaticBlinkerBehaviour::StaticType()}) {
        // A widget used by several screens needs one entry here, not one for each screen; no type
        // appears in two of the lists in this function.
        TypeRegistry::Add(*type);
    }
    // The van screens: customization, the van list and the finished design.
    for (const engine::TypeInfo* type :
         {&BuildingIcon::StaticType(), &CustomizationScreenView::StaticType(), &CounterContainer::StaticType(),
          &VanUIItem::StaticType(), &ClientsListPopupView::StaticType(), &DesignCompleteView::StaticType(),
          &CutsceneView::StaticType()}) {
        // Small parts such as BuildingIcon and VanUIItem are listed next to the views, since each
        // component type needs an entry of its own; registering a view does not bring in its
        // parts.
        TypeRegistry::Add(*type);
    }
    // The popups around a level: its results, its continue and its exit, more lives and boosters.
    for (const engine::TypeInfo* type :
         {&LevelCompleteView::StaticType(), &OutOfMovesView::StaticType(), &QuitMatch2View::StaticType(),
          &MoreLivesPopupView::StaticType(), &BuyBoostersView::StaticType()}) {
        // The lists name views, not the mediators that open them: MoreLivesPopupView is here,
        // while BootContext opens MoreLivesPopupMediator through the UI service.
        TypeRegistry::Add(*type);
    }
    // The shop with its product tiles, and the first-time-purchase offer.
    for (const engine::TypeInfo* type :
         {&ShopScreenView::StaticType(), &PackReward::StaticType(), &IAPComponent::StaticType(),
          &IAPComponentLarge::StaticType(), &FirstTimePurchasePopupView::StaticType(),
          &FirstTimePurchaseButton::StaticType()}) {
        // IAPComponent and IAPComponentLarge are separate types with separate entries, as are the
        // first-time-purchase popup and its button.
        TypeRegistry::Add(*type);
    }
    // The lobby's own popups: settings and name, rating and consent, and the developer panel with its cheats.
    for (const engine::TypeInfo* type :
         {&SettingsPopupView::StaticType(), &ChangeNamePopupView::StaticType(), &RateUsPopupView::StaticType(),
          &GDPRPopupView::StaticType(), &CheatsEnableButton::StaticType(), &CheatView::StaticType(),
          &CheatService::StaticType()}) {
        // CheatService is a service rather than a view, but is kept with the panel it serves;
        // BootContext binds it as ICheatService.
        TypeRegistry::Add(*type);
    }
    // From here on each module keeps its own list. A new type belongs either in its module's
    // function or in a list above, and a new module needs its call added here.
    RegisterViewEnums();
    RegisterPlayerTypes();
    RegisterPuzzleTypes();
    RegisterVanTypes();
    RegisterWorldTypes();
    RegisterEconomyTypes();
    RegisterEventTypes();
    RegisterCutsceneTypes();
    RegisterPopupTypes();
}
