#pragma once
// The lost-connection popup (see StatusScreens.h).
#include "game/ui/screens/StatusScreens.h"
