/*
 * Moves a load between its states; the cancellation source exists just while a download is
 * running, and Stop relies on that.
 */
#include "game/framework/LoadOperation.h"

void LoadOperationBase::Start() {
    status_ = OperationStatusType::Running;
    Started.Raise(this);
    loadingCTS_ = std::make_unique<CancellationSource>();
    DownloadAll(loadingCTS_->Token());
}

void LoadOperationBase::Stop() {
    if (status_ != OperationStatusType::Error) status_ = OperationStatusType::WaitForActivation;
    // Once SetCompleted or SetErrorState has dropped the source, a later Stop no longer reaches
    // OnStopped.
    if (loadingCTS_) {
        loadingCTS_->Cancel();
        loadingCTS_.reset();
        OnStopped();
    }
}

void LoadOperationBase::SetCompleted() {
    loadingCTS_.reset();
    progressFunc_ = &MaxProgress;
    status_ = OperationStatusType::Success;
    Completed.Raise(this);
}

void LoadOperationBase::SetErrorState(const std::string& message) {
    loadingCTS_.reset();
    status_ = OperationStatusType::Error;
    ErrorReceived.Raise(this, message);
}
