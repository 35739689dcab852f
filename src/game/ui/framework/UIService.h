#pragma once
// The UI service: the scene's one entry point for windows and popups (see IUIService). It holds the parents views
// are created under, the interface camera and its own place among its siblings, and opens the lost-connection popup
// whenever the connectivity monitor reports the device went offline.
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "game/framework/BaseMonoService.h"
#include "game/ui/framework/IUIService.h"

#include <unordered_map>

class IInternetController;

class UIService : public BaseMonoService, public IUIService {
    TILVARO_TYPE(UIService, BaseMonoService)

public:
    void Inject(Injection& in);

    engine::Entity* WindowsParent() const override { return windowsParent.Get(); }
    engine::Entity* PopupsParent() const override { return popupsParent.Get(); }
    engine::Camera* CurrentCamera() const override { return currentCamera.Get(); }
    int SiblingIndex() const override { return siblingIndex_; }
    void SetSiblingIndex(int index) { siblingIndex_ = index; }

    void OnGoesOffline();

protected:
    void Initialize() override;
    IUIMediator* Find(const void* key) const override;
    IUIMediator* GetWindow(const void* key, const Factory& make) override;
    DIBuilder* Builder() const override { return diBuilder; }

private:
    DIBuilder* diBuilder = nullptr;
    IInternetController* internetController = nullptr;
    engine::Ref<engine::Entity> windowsParent;
    engine::Ref<engine::Entity> popupsParent;
    engine::Ref<engine::Camera> currentCamera;
    int siblingIndex_ = 0;
    // One mediator per class, made on first use and kept for the run (the container owns it).
    std::unordered_map<const void*, IUIMediator*> mediatorsByType_;
};
