#pragma once
// Registers the feature popups' types (the daily bonus, the daily free item and the piggy bank) and the checks
// the content build makes of them.
void RegisterPopupTypes();
// The content build's checks of their records against their views (PopupContentRules.cpp).
void RegisterPopupContentRules();
// The content build's checks of the seasons and of the season pass popup (SeasonContentRules.cpp).
void RegisterSeasonContentRules();
