#pragma once
// The data service: hands out the authored configuration and the run-time values. At start-up it prepares the views
// configuration, restores the van save text from the preferences, reads the remote settings document once and then
// listens to it; at the end of the run it writes the van save text back.
#include "game/framework/BaseMonoService.h"
#include "game/framework/DiContainer.h"
#include "game/framework/IDataService.h"

#include <string>

class IFirestoreService;
namespace platform {
class Platform;
}

class DataService : public BaseMonoService, public IDataService {
    TILVARO_TYPE(DataService, BaseMonoService)

public:
    static inline const std::string PLAYER_PREFS_SAVE_NAME = "VansSave";

    void Inject(Injection& in);

    ::StaticData* StaticData() override { return staticData; }
    ::DynamicData* DynamicData() override { return &dynamicData; }

    void SaveVansData();
    void OnDestroy() override;

protected:
    void Initialize() override;

private:
    engine::Task<> GetSettingsData();
    void SetListener();

    platform::Platform* platform = nullptr;
    IFirestoreService* firestoreService = nullptr;
    ::DynamicData dynamicData;
    ::StaticData* staticData = nullptr;
};
