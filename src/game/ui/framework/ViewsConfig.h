#pragma once
// Which view asset each window and popup shows: a list of pairs per kind of key, turned into maps by Init. A
// mediator asks it for its own key when it is created.
#include "game/framework/ConfigBase.h"
#include "game/ui/framework/ViewTypes.h"

#include <map>
#include <string>
#include <vector>

class ViewsConfig : public ConfigBase {
    TILVARO_TYPE(ViewsConfig, ConfigBase)

public:
    using WindowPair = ViewPair<WindowType>;
    using PopupPair = ViewPair<PopupType>;
    using TabPair = ViewPair<TabType>;

    std::vector<WindowPair> windowViews;
    std::vector<PopupPair> popupViews;
    std::map<WindowType, engine::AssetReference> windowRefsByType;
    std::map<PopupType, engine::AssetReference> popupRefsByType;

    // Builds both maps anew; a key listed twice is an error.
    void Init() override;
};

// Text helpers of the screens.
class StringExtensions {
public:
    // A blank between every lower-case letter and an upper-case one after it: "RetroBus" reads "Retro Bus".
    static std::string SplitString(const std::string& text);
};
