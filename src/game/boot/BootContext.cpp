/*
 * Composes the game at start-up and links its main events to the screens. SetupContainers fills
 * the container, first with the platform's parts and then with the services in a fixed order; Init
 * needs that container, so it must come second. Init reports the launch, starts the change from
 * splash to loading screen, and subscribes to running out of lives and to the stages of a
 * purchase. Update watches the platform for new save messages, sharing toldSaveMessage_ with Init
 * so that a message is not repeated.
 */
#include "game/boot/BootContext.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "game/cutscenes/CutsceneEvents.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/cutscenes/CutscenesService.h"
#include "game/economy/BoostersService.h"
#include "game/economy/BoostersTimer.h"
#include "game/economy/DailyBonusService.h"
#include "game/economy/LivesService.h"
#include "game/economy/LivesTimer.h"
#include "game/economy/PiggyBank.h"
#include "game/economy/RewardsProvider.h"
#include "game/economy/VIPController.h"
#include "game/economy/events/EventController.h"
#include "game/economy/events/EventsService.h"
#include "game/framework/AddressableService.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/CheatService.h"
#include "game/framework/DataService.h"
#include "game/framework/InternetController.h"
#include "game/framework/NotificationManager.h"
#include "game/player/AdsManager.h"
#include "game/player/FirebaseAnalyticsService.h"
#include "game/player/FirestoreService.h"
#include "game/player/InAppPurchaseService.h"
#include "game/player/UserNetHandler.h"
#include "game/player/UserService.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/ServerTime.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/tutorial/TutorialManager.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/screens/LoadingScreen.h"
#include "game/ui/screens/PurchasePopups.h"
#include "game/ui/screens/StatusScreens.h"
#include "game/ui/screens/TaskIcons.h"
#include "game/vans/VanService.h"
#include "platform/Platform.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/Device.h"
#include "platform/documents/DocumentStore.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Reachability.h"
#include "platform/notifications/Notifications.h"
#include "platform/preferences/Preferences.h"
#include "platform/social/Social.h"
#include "platform/store/Purchasing.h"
#include "platform/store/StoreReview.h"

TILVARO_DEFINE_TYPE(BootContext)
void BootContext::Describe(engine::TypeBuilder<BootContext>& t) {
    // The strings are the names that content uses, so renaming a member is harmless while renaming
    // a string breaks the stored data. The last one differs from its member in case:
    // "VIPController" fills vipController.
    t.Field("companyScreenDelayTime", &BootContext::companyScreenDelayTime)
        .Field("applicationService", &BootContext::applicationService)
        .Field("uiService", &BootContext::uiService)
        .Field("vanUIButtonsController", &BootContext::vanUIButtonsController)
        .Field("dataService", &BootContext::dataService)
        .Field("gameManager", &BootContext::gameManager)
        .Field("serverTime", &BootContext::serverTime)
        .Field("soundBase", &BootContext::soundBase)
        .Field("tutorialManager", &BootContext::tutorialManager)
        .Field("cutSceneEvents", &BootContext::cutSceneEvents)
        .Field("cutscenesAsset", &BootContext::cutscenesAsset)
        .Field("cutscenesService", &BootContext::cutscenesService)
        .Field("adsManager", &BootContext::adsManager)
        .Field("cheatService", &BootContext::cheatService)
        .Field("iapService", &BootContext::iapService)
        .Field("notificationManager", &BootContext::notificationManager)
        .Field("eventsController", &BootContext::eventsController)
        .Field("piggyBankController", &BootContext::piggyBankController)
        .Field("VIPController", &BootContext::vipController);
}

void BootContext::SetupContainers() {
    container = std::make_unique<DiContainer>();
    DiContainer& c = *container;
    // The platform is what the services stand on, not one of them: its parts are there before the first binding.
    if (platform::Platform* p = PlatformInUse.Get()) {
        // These parts are bound by address and remain the platform's, so the platform must outlive
        // the services that use them.
        c.BindInstance<platform::Platform>(p, false);
        c.BindInstance<platform::DocumentStore>(&p->Documents(), false);
        c.BindInstance<platform::Preferences>(&p->Prefs(), false);
        c.BindInstance<platform::HttpClient>(&p->Http(), false);
        c.BindInstance<platform::Reachability>(&p->Network(), false);
        c.BindInstance<platform::Analytics>(&p->AnalyticsClient(), false);
        c.BindInstance<platform::Notifications>(&p->LocalNotifications(), false);
        c.BindInstance<platform::Device>(&p->ThisDevice(), false);
        c.BindInstance<platform::AdsClient>(&p->Ads(), false);
        c.BindInstance<platform::SocialClient>(&p->Social(), false);
        c.BindInstance<platform::StoreReview>(&p->Review(), false);
        c.BindInstance<platform::PurchaseClient>(&p->Store(), false);
        // The cast is there because the binding takes a non-const pointer while Config() gives a
        // const one; whoever resolves the config must still treat it as read-only.
        c.BindInstance<platform::PlatformConfig>(const_cast<platform::PlatformConfig*>(&p->Config()), false);
    }
    // The context's parent is handed to each template binding below, which places those services
    // beside the context in the scene rather than under it.
    engine::Entity* scene = GetEntity().Parent();
    // The numbers give the order of the bindings. Optional ones keep their number when skipped,
    // and a second binding of an object already bound has none.
    c.BindTemplate<IApplicationService, ApplicationService>(applicationService, scene);              // 1
    c.BindSingleton<IAddressableService, AddressableService>();                                      // 2
    c.BindSingleton<IFirestoreService, FirestoreService>();                                          // 3
    c.BindSingleton<IFirebaseAnalyticsService, FirebaseAnalyticsService>();                          // 4
    c.BindSingleton<DIBuilder>();                                                                    // 5
    c.BindSingleton<IInternetController, InternetController>();                                      // 6
    c.BindSingleton<IUserService, UserService>();                                                    // 7
    c.BindTemplate<SoundBase>(soundBase, scene);                                                     // 8
    c.BindTemplate<TutorialManager>(tutorialManager, scene);                                         // 9
    c.BindTemplate<ICutsceneEvents, CutsceneEvents>(cutSceneEvents, scene);                          // 10
    c.BindTemplate<IUIService, UIService>(uiService, scene);                                         // 11
    c.BindTemplate<IVanUIButtonsController, VanUIButtonsController>(vanUIButtonsController, scene);  // 12
    c.BindTemplate<IDataService, DataService>(dataService, scene);                                   // 13
    c.BindSingleton<IUserNetHandler, UserNetHandler>();                                              // 14
    c.BindSingleton<ILivesTimer, LivesTimer>();                                                      // 15
    c.BindSingleton<ILivesService, LivesService>();                                                  // 16
    // The pointer returned here is bound again under the concrete class, so that resolving either
    // the interface or the class gives the same object and not a second provider with state of its
    // own.
    RewardsProvider* rewards = c.BindSingleton<IRewardsProvider, RewardsProvider>();                 // 17
    c.BindInstance<RewardsProvider>(rewards, false);           // the screens that grant take it by its class
    c.BindSingleton<IDailyBonusService, DailyBonusService>();  // 18
    c.BindTemplate<ServerTime>(serverTime, scene);             // 19
    c.BindTemplate<GameManager>(gameManager, scene);           // 20
    c.BindSingleton<IVanService, VanService>();                // 21
    // Bound by address like the platform's parts, and only when the asset is set; the cutscenes
    // service after it is bound in either case.
    if (cutscenesAsset) c.BindInstance<ICutscenesHolder>(cutscenesAsset, false);   // 22
    c.BindTemplate<ICutscenesService, CutscenesService>(cutscenesService, scene);  // 23
    c.BindTemplate<AdsManager>(adsManager, scene);                                 // 24
    c.BindTemplate<ICheatService, CheatService>(cheatService, scene);              // 25
    // Without a purchase template neither the service, its class binding nor IAPHandler is bound.
    // Init checks what it resolves before subscribing, so the game then starts without purchase
    // events.
    if (iapService) {
        auto* purchases = c.BindTemplate<IIAPService, InAppPurchaseService>(iapService, scene);  // 26
        c.BindInstance<InAppPurchaseService>(purchases, false);  // the shop clears its flag by its class
        c.BindSingleton<IAPHandler>();                           // 27
    }
    if (notificationManager) c.BindTemplate<NotificationManager>(notificationManager, scene);  // 28
    // Bound whether or not the events controller below has a template, so IEventsService does not
    // depend on that optional part.
    c.BindSingleton<IEventsService, EventsService>();                                          // 29
    if (eventsController) c.BindTemplate<EventController>(eventsController, scene);            // 30
    if (piggyBankController) c.BindTemplate<PiggyBankController>(piggyBankController, scene);  // 31
    // Bound twice like the rewards provider: the interface and the class lead to one timer, so
    // stopping it through the class stops the one the services use.
    BoostersTimer* boostersTimer = c.BindSingleton<IBoostersTimer, BoostersTimer>();           // 32
    c.BindInstance<BoostersTimer>(boostersTimer, false);   // the pregame popup lets CleanUp stop it by its class
    c.BindSingleton<IBoostersService, BoostersService>();  // 33
    if (vipController) c.BindTemplate<VIPController>(vipController, scene);  // 34
}

void BootContext::Update() {
    platform::Platform* p = PlatformInUse.Get();
    if (!p) return;
    std::string message = p->SaveMessage();
    // Runs each frame, so a message is shown only when its text differs from the last one told.
    // "A", then empty, then "A" again shows once, because an empty message returns before anything
    // is stored.
    if (message.empty() || message == toldSaveMessage_) return;
    toldSaveMessage_ = message;
    engine::Application::ShowMessage("Tilvaro", message);
}

void BootContext::Init() {
    // What the saves said at opening was told by the app before the game began.
    if (platform::Platform* p = PlatformInUse.Get()) toldSaveMessage_ = p->SaveMessage();
    // The container is used without a check from here on, so SetupContainers must have run.
    auto* analytics = container->Resolve<IFirebaseAnalyticsService>();
    auto* application = container->Resolve<IApplicationService>();
    if (analytics) {
        analytics->HandleGameLaunch();
        // The handler holds the plain analytics pointer, so the service has to be alive when the
        // quit event comes.
        if (application) application->OnQuitTriggered().Add(this, [analytics] { analytics->HandleGameClose(); });
    }
    // The task is not awaited: Init goes on to subscribe below while the splash delay runs.
    ShowCompanyScreenWithDelay(companyScreenDelayTime);
    if (auto* game = container->Resolve<GameManager>()) game->LivesOut.Add(this, [this] { OnLivesOut(); });
    if (auto* purchases = container->Resolve<IIAPService>()) {
        // A start opens the waiting screen, and completion, failure and deferral each lead to
        // PurchaseEnded, which closes it. A new outcome needs the same call, or the waiting screen
        // would stay up.
        purchases->OnPurchaseStarted().Add(this, [this] { PurchaseStarted(); });
        purchases->OnPurchaseComplete().Add(this, [this](const platform::StoreProduct&) {
            engine::Log::Info("Complete");
            PurchaseEnded();
        });
        purchases->OnPurchaseFail().Add(
            this, [this](const platform::StoreProduct&, platform::PurchaseFailureReason) { PurchaseEnded(); });
        // A deferral is not paid yet and may be approved in another run: nothing is left to wait for.
        purchases->OnPurchaseDeferred().Add(this, [this](const platform::StoreProduct&) { PurchaseEnded(); });
    }
}

void BootContext::OnLivesOut() {
    // The UI service is resolved when the event comes rather than kept from Init, and without one
    // the event passes with nothing shown.
    if (auto* ui = container->Resolve<IUIService>()) ui->ShowPopup<MoreLivesPopupMediator>();
}

void BootContext::PurchaseStarted() {
    if (auto* ui = container->Resolve<IUIService>()) ui->ShowPopup<WaitingScreenMediator>();
}

void BootContext::PurchaseEnded() {
    if (auto* ui = container->Resolve<IUIService>()) ui->TryClosePopup<WaitingScreenMediator>();
}

engine::Task<> BootContext::ShowCompanyScreenWithDelay(int seconds) {
    // The context may be destroyed while the coroutine waits. The reference lives in the
    // coroutine's frame and turns false then, so it is tested after each wait before a member such
    // as container is touched.
    engine::Ref<BootContext> alive(this);
    co_await engine::Seconds(seconds);
    if (!alive) co_return;
    IUIService* ui = container->Resolve<IUIService>();
    try {
        // The splash is hidden only after this wait, so the loading screen is already there and no
        // empty view shows between the two.
        co_await ui->ShowPopup<LoadingScreenMediator>();
    } catch (...) {
        co_return;  // logged by the UI service; the splash stays
    }
    // Tested a second time because opening the popup was another wait in which the context could
    // go.
    if (!alive) co_return;
    // Searched for by type, since the context holds no pointer to the splash; a scene without one
    // is fine. The splash is deactivated, not destroyed.
    if (auto* splash = engine::Runtime::Current().FindObjectOfType<CompanyScreenView>()) splash->SetActive(false);
}
