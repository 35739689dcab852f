#include "game/ui/popups/PopupTypes.h"

#include "engine/core/TypeBuilder.h"
#include "game/economy/PiggyBank.h"
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/ui/popups/DailyFreeIap.h"
#include "game/ui/popups/DeliveryEventScreen.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/ui/popups/FishingStore.h"
#include "game/ui/popups/PiggyBankPopup.h"

void RegisterPopupTypes() {
    using engine::TypeRegistry;
    for (const engine::TypeInfo* type :
         {&EventReward::StaticType(), &PiggyBankData::StaticType(), &PiggyBankController::StaticType(),
          &PiggyBankMedallion::StaticType(), &PiggyBankAnimationForwarder::StaticType(),
          &PiggyBankPopupView::RewardIconAndValues::StaticType(), &PiggyBankPopupView::StaticType(),
          &DailyBonusPanel::StaticType(), &DailyBonusPopupView::StaticType(), &DailyFreeIAP::StaticType(),
          &DailyFreeIAPView::StaticType(), &DeliveryEventScreenView::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    RegisterFishingScreenTypes();
    RegisterFishingStoreTypes();
    RegisterPopupContentRules();
}
