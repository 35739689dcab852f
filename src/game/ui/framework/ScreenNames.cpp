/*
 * Remembers under which key name each view class is shown and answers name lookups from that map.
 * Note fills it from the windows and then the popups; NameOf reads it and otherwise shortens the
 * class name.
 */
#include "game/ui/framework/ScreenNames.h"

#include "engine/core/Type.h"
#include "engine/scene/Runtime.h"
#include "game/ui/framework/ViewsConfig.h"

#include <unordered_map>

namespace {
// Class-wide, and emptied with the runtime like every other.
std::unordered_map<const engine::TypeInfo*, std::string>& Names() {
    static std::unordered_map<const engine::TypeInfo*, std::string> names;
    // A static's initialiser runs once, so the clearing callback is added once however often the
    // map is asked for.
    static bool registered = [] {
        engine::StaticRegistry::Add([] { names.clear(); });
        return true;
    }();
    (void)registered;
    return names;
}

template <typename Key>
const std::string* KeyName(const std::map<Key, engine::AssetReference>& refs, const char* enumName,
                           const engine::AssetReference& view) {
    const engine::EnumInfo* names = engine::TypeRegistry::FindEnum(enumName);
    for (const auto& [key, ref] : refs) {
        // The first matching reference decides; if the enum is not registered the result is null,
        // as for no match.
        if (ref == view) return names ? names->NameOf(static_cast<int>(key)) : nullptr;
    }
    return nullptr;
}
}  // namespace

void ScreenNames::Note(const engine::TypeInfo& viewType, const ViewsConfig& config,
                       const engine::AssetReference& view) {
    const std::string* name = KeyName(config.windowRefsByType, "WindowType", view);
    if (!name) name = KeyName(config.popupRefsByType, "PopupType", view);
    if (name) Names()[&viewType] = *name;
}

std::string ScreenNames::NameOf(const engine::TypeInfo& viewType) {
    auto it = Names().find(&viewType);
    if (it != Names().end()) return it->second;
    std::string name = viewType.Name();
    // The longer suffix comes first: "PregameScreenView" becomes "Pregame", not "PregameScreen".
    // The size test keeps a class named just "View" whole.
    for (const char* suffix : {"ScreenView", "View"}) {
        std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            return name.substr(0, name.size() - s.size());
        }
    }
    return name;
}
