#pragma once
// The single entry point for showing and closing the meta game's windows and popups. It keeps one mediator per
// mediator class, made through the container on first use and kept for the run.
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/framework/DIBuilder.h"
#include "game/ui/framework/IUIMediator.h"
#include "game/world/CameraFocus.h"

#include <any>
#include <exception>
#include <functional>

namespace engine {
class Camera;
class Entity;
}  // namespace engine

class IUIService {
public:
    virtual ~IUIService() = default;

    virtual engine::Entity* WindowsParent() const = 0;
    virtual engine::Entity* PopupsParent() const = 0;
    virtual engine::Camera* CurrentCamera() const = 0;
    virtual int SiblingIndex() const = 0;

    // Shows the screen of mediator class T and completes with its mediator once the show has completed. A failure
    // is logged and fails the task.
    template <typename T>
    engine::Task<T*> ShowPopup(std::any args = {}) {
        T* mediator = nullptr;
        std::exception_ptr error;
        try {
            mediator = GetWindow<T>();
            co_await mediator->Show(std::move(args));
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            LogFailure("show", error);
            std::rethrow_exception(error);
        }
        co_return mediator;
    }

    // Closes the screen of mediator class T without the caller waiting, making its mediator if there was none;
    // once the hide has completed the world interaction gate opens. A failure is logged.
    template <typename T>
    void TryClosePopup(std::any args = {}) {
        try {
            CloseAndOpenGate(Make<T>(), std::move(args));
        } catch (...) {
            LogFailure("close", std::current_exception());
        }
    }

    // The mediator of T if one was ever made; never makes one.
    template <typename T>
    T* TryToGetWindow() const {
        return static_cast<T*>(Find(detail::TypeKey<T>()));
    }
    // True once a mediator of T has been made, whether or not its view shows now.
    template <typename T>
    bool IsOpen() const {
        return Find(detail::TypeKey<T>()) != nullptr;
    }

    // The mediator of T, made through the container the first time; an error when it cannot be made.
    template <typename T>
    T* GetWindow() {
        return static_cast<T*>(Make<T>());
    }

protected:
    using Factory = std::function<IUIMediator*()>;
    virtual IUIMediator* Find(const void* key) const = 0;
    virtual IUIMediator* GetWindow(const void* key, const Factory& make) = 0;
    virtual DIBuilder* Builder() const = 0;
    static void LogFailure(const char* what, const std::exception_ptr& error);

private:
    template <typename T>
    IUIMediator* Make() {
        return GetWindow(detail::TypeKey<T>(), [this]() -> IUIMediator* {
            DIBuilder* builder = Builder();
            return builder ? builder->Create<T>() : nullptr;
        });
    }
    static engine::Task<> CloseAndOpenGate(IUIMediator* mediator, std::any args) {
        std::exception_ptr error;
        try {
            co_await mediator->Hide(std::move(args));
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            LogFailure("close", error);
            co_return;
        }
        CameraFocus::CanInteract = true;
    }
};
