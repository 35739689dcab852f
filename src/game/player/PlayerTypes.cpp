/*
 * Hands the engine's type registry the enums and the described types of this part of the game, in
 * one pass.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/Type.h"
#include "game/player/AdsManager.h"
#include "game/player/AdsSettings.h"
#include "game/player/ConsentSetup.h"
#include "game/player/InAppPurchaseService.h"
#include "game/player/StandInScreens.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LifeTimer.h"

// Defined in another source file and declared here by hand, so its signature must be kept equal to
// the definition.
void RegisterAdsEnums();

// The list is kept by hand: a newly described type of this group has to be added to it, or this
// function does not register it. IAPHandler is absent because it is a plain object without a type
// description.
void RegisterPlayerTypes() {
    RegisterAdsEnums();
    for (const engine::TypeInfo* type : {&GameManager::StaticType(),
                                         &LifeTimer::StaticType(),
                                         &GUICounter::StaticType(),
                                         &CoinsCounter::StaticType(),
                                         &LifeCounter::StaticType(),
                                         &ScoreCounter::StaticType(),
                                         &AdNetwork::StaticType(),
                                         &IDs::StaticType(),
                                         &AdsId::StaticType(),
                                         &AdItem::StaticType(),
                                         &AdTrigger::StaticType(),
                                         &AdEvents::StaticType(),
                                         &AdsSettings::StaticType(),
                                         &AdsManager::StaticType(),
                                         &GDPRConsent::StaticType(),
                                         &FacebookSetup::StaticType(),
                                         &HouseAdScreen::StaticType(),
                                         &ConsentFormScreen::StaticType(),
                                         &InAppPurchaseService::StaticType(),
                                         &PurchaseSheetScreen::StaticType()}) {
        // The list holds addresses of what StaticType returns by reference, so registering a type
        // creates no instance of it.
        engine::TypeRegistry::Add(*type);
    }
}
