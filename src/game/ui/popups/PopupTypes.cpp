/*
 * Adds the type descriptions of the popups and of the records behind them to the engine's type
 * registry, then adds the content checks. RegisterPopupTypes is the one entry point: it walks a
 * list of types, calls the two fishing functions for theirs, and ends with the rules for the
 * popups and for the seasons.
 */
#include "game/ui/popups/PopupTypes.h"

#include "engine/core/TypeBuilder.h"
#include "game/economy/PiggyBank.h"
#include "game/economy/VIPController.h"
#include "game/economy/VIPLevel.h"
#include "game/economy/VIPMedallion.h"
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/ui/popups/DailyFreeIap.h"
#include "game/ui/popups/DeliveryEventScreen.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/ui/popups/FishingStore.h"
#include "game/ui/popups/PiggyBankPopup.h"
#include "game/ui/popups/VIPPopup.h"
#include "game/ui/popups/VIPPurchasePopup.h"

void RegisterPopupTypes() {
    using engine::TypeRegistry;
    // The list holds addresses of the static type records, so nothing is created here; a new view
    // or record type handled this way has to be added by hand.
    for (const engine::TypeInfo* type :
         {&EventReward::StaticType(), &PiggyBankData::StaticType(), &PiggyBankController::StaticType(),
          &PiggyBankMedallion::StaticType(), &PiggyBankAnimationForwarder::StaticType(),
          &PiggyBankPopupView::RewardIconAndValues::StaticType(), &PiggyBankPopupView::StaticType(),
          &DailyBonusPanel::StaticType(), &DailyBonusPopupView::StaticType(), &DailyFreeIAP::StaticType(),
          &DailyFreeIAPView::StaticType(), &DeliveryEventScreenView::StaticType(), &ScriptableVIPLevel::StaticType(),
          &ScriptableVIPSeason::StaticType(), &VIPController::StaticType(), &VIPLevel::StaticType(),
          &VIPMedallion::StaticType(), &VIPPopupView::StaticType(), &VIPPurchasePopupView::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    RegisterFishingScreenTypes();
    RegisterFishingStoreTypes();
    RegisterPopupContentRules();
    RegisterSeasonContentRules();
}
