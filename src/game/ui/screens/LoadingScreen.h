#pragma once
// The loading window: shown after the company splash, it signs the player in, asks for the network time, runs its
// progress bar with the time it has been shown, and once the sign-in has reached the player's record and the first
// reading of the vans' saves has ended, it opens the lobby and closes itself. Offline with nothing cached it keeps
// waiting, tells the player after a while, and the database service keeps retrying.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

class IFirestoreService;
class IFirebaseAnalyticsService;
class IUserService;
class IVanService;
class ServerTime;

class LoadingScreenView : public BaseView {
    TILVARO_TYPE(LoadingScreenView, BaseView)

public:
    engine::Slider* Slider() const { return slider.Get(); }
    // The slider's change: its value as a rounded percentage ("12%" for 0.125: halves go to the even number).
    void OnPercentValueChanged(float value);
    void Start() override;

private:
    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::Slider> slider;
};

class LoadingScreenMediator : public UIMediatorBase<LoadingScreenView> {
public:
    // How long the window waits for the record before it says the connection seems lost.
    static constexpr float kOfflineNoticeSeconds = 10;

    void Inject(Injection& in);
    void OnProgressUpdate(float value);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::Loading);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;

private:
    engine::Task<> Progress();
    engine::Task<> OnComplete();

    IFirestoreService* firestoreService = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    ServerTime* serverTime = nullptr;
    IUserService* userService = nullptr;
    IVanService* vanService = nullptr;
    bool completeDownload = false;
};
