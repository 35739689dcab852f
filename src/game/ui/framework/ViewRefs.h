#pragma once
// A mediator's view reference from the views configuration; a key the configuration lacks is an error, so a screen
// without a view fails its first show instead of waiting for ever.
#include "game/ui/framework/ViewsConfig.h"

#include <stdexcept>
#include <string>

inline engine::AssetReference WindowRef(const ViewsConfig& config, WindowType key) {
    auto it = config.windowRefsByType.find(key);
    if (it == config.windowRefsByType.end()) {
        throw std::runtime_error("no view for window " + std::to_string(static_cast<int>(key)));
    }
    return it->second;
}

inline engine::AssetReference PopupRef(const ViewsConfig& config, PopupType key) {
    auto it = config.popupRefsByType.find(key);
    if (it == config.popupRefsByType.end()) {
        throw std::runtime_error("no view for popup " + std::to_string(static_cast<int>(key)));
    }
    return it->second;
}
