/*
 * Reads the lists of window and popup views from JSON and turns them into maps from key to asset
 * reference. Loading fills the two vectors through ReadPairs; Init then builds the maps from them,
 * so a change to the vectors reaches lookups only after another Init. The names and numbers of the
 * screen enums are also declared and registered here.
 */
#include "game/ui/framework/ViewsConfig.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"

#include <regex>
#include <stdexcept>

// These lists repeat the enums of ViewTypes.h by hand, so a key added or renumbered there must be
// changed here too.
TILVARO_ENUM(WindowType, "WindowType", {"Company", 0}, {"Loading", 1}, {"Game", 2}, {"Shop", 3}, {"GameField", 4},
             {"Info", 5});
TILVARO_ENUM(PopupType, "PopupType", {"Settings", 0}, {"ChangeName", 1}, {"DailyBonus", 2}, {"Clients", 3},
             {"MoreLives", 4}, {"Pregame", 5}, {"LevelComplete", 6}, {"OutOfMoves", 7}, {"QuitMatch2", 8},
             {"BuyBoosterts", 9}, {"Customization", 10}, {"LostConnection", 11}, {"Cutscene", 12}, {"Cheats", 13},
             {"DesignComplete", 14}, {"Waiting", 15}, {"RateUs", 16}, {"GDPR", 17}, {"DailyFreeIap", 18},
             {"FirstTimePurchase", 19}, {"DeliveryEvent", 20}, {"FishingEvent", 21}, {"FishingStore", 22},
             {"FishingFreeTicket", 23}, {"PiggyBank", 24}, {"VIP", 25}, {"VIPPurchase", 26});
TILVARO_ENUM(TabType, "TabType", {"Home", 0}, {"Inventory", 1}, {"Leaderboard", 2}, {"Market", 3}, {"Shop", 4},
             {"Pregame", 5}, {"Contribution", 6}, {"Settings", 7});

// ScreenNames looks up "WindowType" and "PopupType" in this registry by name; without an entry it
// notes no key name.
void RegisterViewEnums() {
    engine::TypeRegistry::AddEnum(engine::EnumTraits<WindowType>::Info());
    engine::TypeRegistry::AddEnum(engine::EnumTraits<PopupType>::Info());
    engine::TypeRegistry::AddEnum(engine::EnumTraits<TabType>::Info());
}

TILVARO_DEFINE_TYPE(ConfigBase)
void ConfigBase::Describe(engine::TypeBuilder<ConfigBase>&) {}

namespace {
// Replaces the list with the items of v, in their order. While reading, c.where names the current
// spot: starting from "views", the second item's reference is read at "views[1].refference". A
// field absent from an item leaves the pair's initial value in place.
template <typename Key>
void ReadPairs(std::vector<ConfigBase::ViewPair<Key>>& out, const engine::Json& v, engine::LoadContext& c) {
    if (!v.is_array()) engine::detail::BadValue(c, "a list of {windowType, refference}", v);
    out.clear();
    std::string where = c.where;
    for (size_t i = 0; i < v.size(); ++i) {
        c.where = where + "[" + std::to_string(i) + "]";
        const engine::Json& item = v[i];
        if (!item.is_object()) engine::detail::BadValue(c, "{windowType, refference}", item);
        ConfigBase::ViewPair<Key> pair;
        for (auto it = item.begin(); it != item.end(); ++it) {
            std::string at = c.where;
            c.where = at + "." + it.key();
            if (it.key() == "typeName")
                engine::FieldCodec<std::string>::Read(pair.typeName, it.value(), c);
            else if (it.key() == "windowType")
                engine::FieldCodec<Key>::Read(pair.windowType, it.value(), c);
            else if (it.key() == "refference")
                engine::FieldCodec<engine::AssetReference>::Read(pair.refference, it.value(), c);
            else
                c.Fail("unknown field of a view pair");
            // Back to the item's own path, or the field names would pile up from one field to the
            // next.
            c.where = at;
        }
        out.push_back(std::move(pair));
    }
    c.where = where;
}

template <typename Key>
std::map<Key, engine::AssetReference> MapOf(const std::vector<ConfigBase::ViewPair<Key>>& pairs) {
    std::map<Key, engine::AssetReference> map;
    for (const auto& pair : pairs) {
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed; plain indexing would let the later pair replace the earlier one unseen.
        if (!map.emplace(pair.windowType, pair.refference).second) {
            throw std::runtime_error("ViewsConfig: the key " + std::to_string(static_cast<int>(pair.windowType)) +
                                     " is listed twice");
        }
    }
    return map;
}
}  // namespace

TILVARO_DEFINE_TYPE(ViewsConfig)
void ViewsConfig::Describe(engine::TypeBuilder<ViewsConfig>& t) {
    t.Custom("windowViews", engine::FieldKind::List, "ViewPair",
             [](ViewsConfig& c, const engine::Json& v, engine::LoadContext& context) {
                 ReadPairs(c.windowViews, v, context);
             });
    t.Custom("popupViews", engine::FieldKind::List, "ViewPair",
             [](ViewsConfig& c, const engine::Json& v, engine::LoadContext& context) {
                 ReadPairs(c.popupViews, v, context);
             });
}

void ViewsConfig::Init() {
    // Each map is complete before it is assigned, so a repeated key leaves the old map in place.
    // Windows go first: a repeated popup key throws when the window map is already new.
    windowRefsByType = MapOf(windowViews);
    popupRefsByType = MapOf(popupViews);
}

std::string StringExtensions::SplitString(const std::string& text) {
    // Only a lower-case letter followed by an upper-case one is a joint, so "VIPPurchase" stays
    // whole. The pattern is static and compiled once.
    static const std::regex kJoint("([a-z])([A-Z])");
    return std::regex_replace(text, kJoint, "$1 $2");
}
