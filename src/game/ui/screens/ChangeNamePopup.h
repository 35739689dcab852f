#pragma once
// The change-name popup's view. What the rest of the game reads of it: the name the player last applied in it
// during this run of the game, absent before the first; a cutscene's speech puts it where a line says "[name]".
#include "engine/scene/Runtime.h"

#include <optional>
#include <string>

class ChangeNamePopupView {
public:
    static inline engine::Static<std::optional<std::string>> Name;
};
