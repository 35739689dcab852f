/*
 * Holds the mediators by class key, creating each through its factory on the first request, and
 * opens the lost-connection popup when the connectivity monitor raises its offline event.
 */
#include "game/ui/framework/UIService.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/IInternetController.h"
#include "game/ui/screens/LostConnectionMediator.h"

#include <stdexcept>

TILVARO_DEFINE_TYPE(UIService)
void UIService::Describe(engine::TypeBuilder<UIService>& t) {
    t.Field("windowsParent", &UIService::windowsParent)
        .Field("popupsParent", &UIService::popupsParent)
        .Field("currentCamera", &UIService::currentCamera);
}

// Rethrowing gives the stored exception its type back so that its message can be read; the last
// handler takes types not derived from std::exception. The pointer must hold an exception.
void IUIService::LogFailure(const char* what, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        engine::Log::Error("UI {} failed: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("UI {} failed", what);
    }
}

void UIService::Initialize() {
    // Inject has to come first: with no monitor set, nothing is subscribed.
    if (internetController) internetController->GoesOffline().Add(this, [this] { OnGoesOffline(); });
    siblingIndex_ = GetEntity().SiblingIndex();
}

IUIMediator* UIService::Find(const void* key) const {
    auto it = mediatorsByType_.find(key);
    return it == mediatorsByType_.end() ? nullptr : it->second;
}

IUIMediator* UIService::GetWindow(const void* key, const Factory& make) {
    if (IUIMediator* existing = Find(key)) return existing;
    IUIMediator* made = make();
    if (!made) throw std::runtime_error("a mediator could not be made");
    // Stored only after the null check, so a failed creation leaves no entry and the next request
    // calls the factory again.
    mediatorsByType_[key] = made;
    return made;
}

void UIService::OnGoesOffline() { ShowPopup<LostConnectionMediator>(); }

void UIService::Inject(Injection& in) {
    in(diBuilder);
    in(internetController);
}
