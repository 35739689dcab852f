#pragma once
// The start-up context of the one scene. When the scene wakes it makes the injection container and binds the game's
// 34 services in one fixed order, which is the order they come into being in (a service sees only those bound before
// it); on its first frame it starts the run: the analytics launch and close reports, the company splash followed by
// the loading window, and the standing reactions (lives out opens the more-lives popup; a purchase that starts opens
// the waiting popup, one that completes, fails or is deferred closes it).
#include "engine/scene/Component.h"
#include "game/framework/DiContainer.h"

#include <memory>
#include <string>

namespace engine {
class Template;
}
namespace platform {
class Platform;
}
class CutscenesAsset;

class BootContext : public engine::Component {
    TILVARO_TYPE(BootContext, engine::Component)

public:
    // The platform the services stand on; set before the scene wakes.
    static inline engine::Static<platform::Platform*> PlatformInUse{nullptr};

    void Awake() override { SetupContainers(); }
    void Start() override { Init(); }
    // Tells the player once when saving starts to fail (a full disk, a folder gone read-only).
    void Update() override;

    virtual void SetupContainers();
    virtual void Init();
    engine::Task<> ShowCompanyScreenWithDelay(int seconds);
    // The waiting popup covers the screen from a purchase's start until it completes, fails or is deferred.
    void OnLivesOut();
    void PurchaseStarted();
    void PurchaseEnded();
    DiContainer* Container() const { return container.get(); }

private:
    int companyScreenDelayTime = 2;
    engine::Template* applicationService = nullptr;
    engine::Template* uiService = nullptr;
    engine::Template* vanUIButtonsController = nullptr;
    engine::Template* dataService = nullptr;
    engine::Template* gameManager = nullptr;
    engine::Template* serverTime = nullptr;
    engine::Template* soundBase = nullptr;
    engine::Template* tutorialManager = nullptr;
    engine::Template* cutSceneEvents = nullptr;
    // The cutscene library, bound itself as the holder of the cutscenes.
    CutscenesAsset* cutscenesAsset = nullptr;
    engine::Template* cutscenesService = nullptr;
    engine::Template* adsManager = nullptr;
    engine::Template* cheatService = nullptr;
    engine::Template* iapService = nullptr;
    engine::Template* notificationManager = nullptr;
    engine::Template* eventsController = nullptr;
    engine::Template* piggyBankController = nullptr;
    engine::Template* vipController = nullptr;  // named apart from its class, which the binding names
    std::unique_ptr<DiContainer> container;
    std::string toldSaveMessage_;
};
