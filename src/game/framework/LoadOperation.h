#pragma once
// One load of content by reference, as the asset service runs it: it starts, may be stopped, and ends in success
// or error, telling its listeners. The service keeps the operations in flight; the caller awaits the result.
#include "engine/assets/Resources.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

enum class OperationStatusType { WaitForActivation = 0, Running = 1, Success = 2, Error = 3 };

// A flag shared between whoever may cancel and the work that looks at it.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}
    bool IsCancellationRequested() const { return flag_ && *flag_; }

private:
    std::shared_ptr<const bool> flag_;
};

class CancellationSource {
public:
    void Cancel() { *flag_ = true; }
    CancellationToken Token() const { return CancellationToken(flag_); }

private:
    std::shared_ptr<bool> flag_ = std::make_shared<bool>(false);
};

class LoadOperationBase : public std::enable_shared_from_this<LoadOperationBase> {
public:
    explicit LoadOperationBase(std::vector<engine::AssetReference> refs) : refsToLoad(std::move(refs)) {}
    virtual ~LoadOperationBase() = default;

    OperationStatusType Status() const { return status_; }
    engine::Event<LoadOperationBase*> Started;
    engine::Event<LoadOperationBase*> Completed;
    engine::Event<LoadOperationBase*, const std::string&> ErrorReceived;

    // Running, and the download begun with a fresh cancellation source.
    void Start();
    // Back to waiting for activation (an error stays an error); the running download is cancelled.
    void Stop();
    float GetProgress() const { return progressFunc_(); }
    static float MinProgress() { return 0; }
    static float MaxProgress() { return 1; }

    const std::vector<engine::AssetReference> refsToLoad;

protected:
    virtual void DownloadAll(CancellationToken token) = 0;
    void SetCompleted();
    void SetErrorState(const std::string& message);
    // Stopping tells the waiting caller: a show that loads its view fails rather than waiting for ever.
    virtual void OnStopped() {}
    std::function<float()> progressFunc_ = &MinProgress;

private:
    OperationStatusType status_ = OperationStatusType::WaitForActivation;
    std::unique_ptr<CancellationSource> loadingCTS_;
};

// The load of one item of kind T. Its result is the loaded object; a failed or stopped load fails the task.
template <typename T>
class LoadAssetOperation : public LoadOperationBase {
public:
    explicit LoadAssetOperation(engine::AssetReference reference) : LoadOperationBase({std::move(reference)}) {}

    engine::Task<T*> Load() {
        if (Status() == OperationStatusType::WaitForActivation && !loadingSource_.IsSet()) Start();
        return loadingSource_.GetTask();
    }

protected:
    void DownloadAll(CancellationToken token) override {
        Download(std::static_pointer_cast<LoadAssetOperation>(shared_from_this()), token);
    }
    void OnStopped() override {
        loadingSource_.SetError(
            std::make_exception_ptr(std::runtime_error("the load of \"" + refsToLoad[0].path + "\" was stopped")));
    }

private:
    // Keeps the operation alive while the load is in flight.
    static engine::Task<> Download(std::shared_ptr<LoadAssetOperation> self, CancellationToken token) {
        T* asset = nullptr;
        std::string error;
        try {
            asset = co_await engine::Resources::LoadAsync<T>(self->refsToLoad[0]);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (token.IsCancellationRequested()) co_return;
        if (asset) {
            self->SetCompleted();
            self->loadingSource_.SetResult(asset);
            co_return;
        }
        engine::Log::Info("Failed to load assets ({})", self->refsToLoad[0].path);
        self->SetErrorState(error);
        self->loadingSource_.SetError(std::make_exception_ptr(std::runtime_error(error)));
    }

    engine::Promise<T*> loadingSource_;
};
