#pragma once
// Installers: pieces of the container's set-up a scene component or a configuration record may carry. The boot
// context makes every binding itself, so nothing runs them; they are here for set-ups that want to bring their own.
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "game/framework/DiContainer.h"

class IContextInstaller {
public:
    virtual ~IContextInstaller() = default;
    virtual void Install(DiContainer& container) = 0;
};

class ComponentInstaller : public engine::Component, public IContextInstaller {
    TILVARO_TYPE(ComponentInstaller, engine::Component)
};

class ConfigAssetInstaller : public engine::Asset, public IContextInstaller {
    TILVARO_TYPE(ConfigAssetInstaller, engine::Asset)
};

class InstallerUtils {
public:
    // Binds an object under its own class, as an existing instance.
    template <typename T>
    static void BindToSelf(DiContainer& container, T* object) {
        container.BindInstance<T>(object);
    }
};

// A configuration record that binds itself.
template <typename Self>
class ConfigAssetSelfInstaller : public ConfigAssetInstaller {
public:
    void Install(DiContainer& container) override { InstallerUtils::BindToSelf(container, static_cast<Self*>(this)); }
};
