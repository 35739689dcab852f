#pragma once
// Registers the feature popups' types: the daily bonus, the daily free item and the piggy bank.
void RegisterPopupTypes();
