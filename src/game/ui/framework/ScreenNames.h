#pragma once
// Which window or popup key each view class shows, by the key's name ("Game", "Pregame"), so that tools and tests
// can say what is on screen. Every mediator notes its view class when it is created; a view class no mediator has
// noted (the splash, which stands in the scene) goes by its class name without "ScreenView" or "View".
#include <string>

namespace engine {
class TypeInfo;
}

class ViewsConfig;
namespace engine {
struct AssetReference;
}

class ScreenNames {
public:
    static void Note(const engine::TypeInfo& viewType, const ViewsConfig& config, const engine::AssetReference& view);
    static std::string NameOf(const engine::TypeInfo& viewType);
};
