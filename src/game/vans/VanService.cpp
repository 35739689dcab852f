/*
 * Shows one van at a time and keeps its save in step with the player's stored documents. Two flows
 * run side by side: SetVan starts a read of the shown van's document, which ends in OnSaveRead,
 * and RestoreVanSave queries all saves to refresh the van list. Both go through coroutines that
 * may resume late, so they check the shared alive flag first, and those of the shown van also
 * compare their generation with the current one. SaveJson writes only once the shown van's read
 * has succeeded.
 */
#include "game/vans/VanService.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/framework/IApplicationService.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/vans/VanController.h"
#include "game/vans/VansConfig.h"
#include "game/world/CameraFocus.h"
#include "platform/documents/DocumentStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kSaveField = "save";
// Beside the save: a text found there that could not be understood, kept when a new save is written over it.
constexpr const char* kDamagedField = "damaged";

std::string Lower(std::string text) {
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// Coroutines still waiting hold their own copy of the alive pointer, so they can see the false set
// here after the service is gone and return before touching a member.
VanService::~VanService() {
    *alive = false;
    if (firestoreService) firestoreService->LoginSuccess().Remove(this);
    if (userService) userService->ProfileUpdated().Remove(this);
}

void VanService::Initialize() {
    BaseService::Initialize();
    // The flags are cleared before the handlers are added, so completion found by a later query is
    // not wiped by this reset.
    ResetVanSaveConfig();
    if (firestoreService) firestoreService->LoginSuccess().Add(this, [this] { RestoreVanSave(); });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { RestoreVanSave(); });
}

std::vector<VanContainer>* VanService::Containers() const {
    StaticData* data = dataService ? dataService->StaticData() : nullptr;
    return data && data->VansConfig() ? &data->VansConfig()->VansContainers() : nullptr;
}

void VanService::ResetVanSaveConfig() {
    if (std::vector<VanContainer>* containers = Containers()) {
        for (VanContainer& container : *containers) container.SetIsComplete(false);
    }
}

// Replaces the shown van with the container's model and starts reading its save. The new van stays
// hidden until OnSaveRead shows it, so the caller gets control back before VanChanged is raised
// for a read that has to wait.
void VanService::SetVan(VanContainer& container) {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!lookTargetController) lookTargetController = runtime.FindObjectOfType<LookTargetController>();
    // Asking for the van already shown does nothing: no new model, no new read and no event.
    if (vanController && container.VanController && vanController->Name() == container.VanController->Name()) return;

    // The new model is made before the old one goes, so a missing or broken one leaves the van shown as it was.
    const std::string path = "Van/" + container.VanFilePath();
    const auto* source =
        engine::Resources::Exists<engine::Template>(path) ? engine::Resources::Load<engine::Template>(path) : nullptr;
    engine::Entity* target = lookTargetController ? &lookTargetController->GetEntity() : nullptr;
    engine::Entity* made = source ? runtime.Instantiate(*source, target, true) : nullptr;
    ::VanController* van = made ? made->GetComponent<::VanController>() : nullptr;
    if (!van) {
        engine::Log::Error("No van model at {}; the van shown stays", path);
        if (made) runtime.DestroyImmediate(made);
        return;
    }
    if (vanController) {
        runtime.Destroy(&vanController->GetEntity());
        // The references are cleared before the new one is stored further down; the other way
        // round this loop would wipe it too.
        if (std::vector<VanContainer>* containers = Containers()) {
            for (VanContainer& each : *containers) each.VanController = nullptr;
        }
    }
    van->SetIsComplete(container.IsComplete());
    container.VanController = van;
    vanController = van;
    van->SetActive(false);
    // From here on, a read or retry started for the previous van finds a different number and
    // drops its result. The state below belongs to one van and has to start afresh with it, above
    // all vanSaveRead, which would otherwise let SaveJson write before this van's document has
    // been read.
    ++generation;
    damagedSave.reset();
    vanSaveRead = false;
    vanAnnounced = false;
    if (lookTargetController) lookTargetController->SetVanToSignal(van);
    CameraFocus::ChangeState(CameraViewState::State::Intro, false, target);
    RestoreVanSaveJson();
}

// Starts one read of the shown van's document, both for SetVan and for each retry. An exception
// thrown while asking takes the same path as a read that fails later, so the van is shown and a
// retry is scheduled either way.
void VanService::RestoreVanSaveJson() {
    if (!vanController) return;
    try {
        platform::DocumentReference document =
            firestoreService->GetUserVansSaveReference().Document(vanController->Name());
        ReadSave(document.Get(), generation, alive);
    } catch (const std::exception& e) {
        // The van is shown all the same; the read is tried again like any failed one.
        engine::Log::Info("The save of {} could not be asked for: {}", vanController->Name(), e.what());
        OnSaveRead(nullptr, e.what());
    }
}

// The generation and the alive pointer are parameters so that the coroutine keeps the values from
// its start; here alive names that copy and not the member.
engine::Task<> VanService::ReadSave(engine::Task<platform::DocumentSnapshot> read, int forGeneration,
                                    std::shared_ptr<bool> alive) {
    std::optional<platform::DocumentSnapshot> snapshot;
    std::string error;
    try {
        snapshot = co_await read;
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The alive flag has to be tested first, since generation and vanController are members and
    // may be read only while the service exists.
    if (!*alive || forGeneration != generation || !vanController) co_return;
    OnSaveRead(snapshot ? &*snapshot : nullptr, error);
}

void VanService::OnSaveRead(const platform::DocumentSnapshot* snapshot, const std::string& error) {
    ::VanController* van = vanController.Get();
    if (snapshot) {
        // A document that does not exist counts as read as well: there is nothing to lose, so a
        // new player may buy and save at once.
        vanSaveRead = true;
        if (snapshot->Exists()) ApplySave(*snapshot);
    } else {
        engine::Log::Info("The save of {} could not be read ({}); it is read again before anything is bought",
                          van->Name(), error);
        ScheduleRetry(RetryRead(generation, alive));
    }
    // Shown once the first read has ended, whatever it found; announced again when a save read late is applied,
    // so that the lobby shows what the player owns.
    if (vanAnnounced && !(snapshot && snapshot->Exists())) return;
    vanAnnounced = true;
    van->SetActive(true);
    vanChanged.Raise(van);
}

// Applies a document that was found to the shown model. A document without save text leaves the
// model as it was made, and a text that FromJson rejects is set aside in damagedSave for the next
// write.
void VanService::ApplySave(const platform::DocumentSnapshot& snapshot) {
    ::VanController* van = vanController.Get();
    const engine::Json& data = snapshot.Data();
    auto field = data.find(kSaveField);
    // find also yields end for data that is no JSON object, so such a document ends here too.
    if (field == data.end() || !field->is_string()) {
        engine::Log::Info("The save document of {} holds no save text", van->Name());
        return;
    }
    const std::string text = field->get<std::string>();
    damagedSave.reset();
    if (dataService && dataService->DynamicData()) dataService->DynamicData()->VanSaveJson = text;
    try {
        VanSaveState save = VanSaveState::FromJson(text);
        van->RestoreState(save);
        // A van finished in an earlier run is complete from the start, so finishing it is not celebrated again.
        if (save.IsComplete()) {
            van->SetIsComplete(true);
            if (std::vector<VanContainer>* containers = Containers()) {
                for (VanContainer& container : *containers) {
                    if (container.VanController.Get() == van) container.SetIsComplete(true);
                }
            }
        }
    } catch (const std::invalid_argument& e) {
        engine::Log::Warning("The save of {} could not be understood: {}", van->Name(), e.what());
        damagedSave = text;
    }
}

engine::Routine VanService::RetryRead(int forGeneration, std::shared_ptr<bool> alive) {
    co_await engine::RealSeconds(kRetrySeconds);
    // A van change during the wait ends this chain of retries; the new van has started its own
    // read.
    if (!*alive || forGeneration != generation) co_return;
    RestoreVanSaveJson();
}

void VanService::SaveJson() {
    if (!vanController) return;
    if (!vanSaveRead) {
        engine::Log::Warning("The save of {} has not been read yet; nothing is written over it", vanController->Name());
        return;
    }
    const std::string text = GetVanSave().ToJson();
    if (dataService && dataService->DynamicData()) dataService->DynamicData()->VanSaveJson = text;
    try {
        engine::Json fields = {{kSaveField, text}};
        // The unreadable text goes out in the same write as the save that replaces it, so the one
        // is not overwritten without the other being kept.
        if (damagedSave) fields[kDamagedField] = *damagedSave;
        firestoreService->GetUserVansSaveReference().Document(vanController->Name()).Merge(std::move(fields));
        // Reached only when the write was issued without an exception; otherwise the text stays
        // here for the next SaveJson.
        damagedSave.reset();
    } catch (const std::exception& e) {
        engine::Log::Info("The save of {} could not be written: {}", vanController->Name(), e.what());
    }
}

VanSaveState VanService::GetVanSave() const {
    VanSaveState save;
    if (!vanController) return save;
    save.Name = vanController->Name();
    for (const engine::Ref<InteriorPart>& part : vanController->GetInteriors()) {
        InteriorState& state = save.InteriorsList.emplace_back();
        // A missing part or variant still gets a default entry, because FromJson and the model
        // rely on positions.
        if (!part) continue;
        state.Name = VanPartTypeName(part->PartType());
        for (const engine::Ref<VanObject>& variant : part->VanObjects()) {
            state.VanObjects.push_back(variant ? VanObjectState{variant->WasBought(), variant->WasRecustomized()}
                                               : VanObjectState{});
        }
    }
    save.SaveDate = firestoreService ? firestoreService->GetLocalTime() : engine::DateTime::Now();
    return save;
}

// Asks for all the player's van saves. A failure to ask is logged and thrown on to the caller,
// whereas a failure while waiting is handled in QuerySaves with a retry.
void VanService::RestoreVanSave() {
    engine::Task<Snapshots> query;
    try {
        query = firestoreService->GetUserVansSaveReference().Get();
    } catch (const std::exception& e) {
        engine::Log::Info("The van saves could not be asked for: {}", e.what());
        throw;
    }
    QuerySaves(std::move(query), alive);
}

engine::Task<> VanService::QuerySaves(engine::Task<Snapshots> query, std::shared_ptr<bool> alive) {
    Snapshots documents;
    bool succeeded = true;
    try {
        documents = co_await query;
    } catch (const std::exception& e) {
        succeeded = false;
        engine::Log::Info("The van saves could not be read: {}", e.what());
    }
    if (!*alive) co_return;
    // Set after a failed query as well: it tells that a query has ended, not that it brought any
    // saves.
    savesQueried = true;
    if (succeeded) {
        ApplySaves(documents);
    } else if (!queryRetryPending) {
        queryRetryPending = true;
        ScheduleRetry(RetryQuery(alive));
    }
}

// Matches the saves to the van list by the name inside the save text, ignoring case, and not by
// the document's id. A container without a matching save keeps the flag and save it had.
void VanService::ApplySaves(const Snapshots& documents) {
    std::vector<VanContainer>* containers = Containers();
    if (!containers) return;
    for (const platform::DocumentSnapshot& document : documents) {
        for (const auto& [key, value] : document.Data().items()) {
            // The save itself: a damaged text kept beside it is not one.
            if (key != kSaveField) continue;
            VanSaveState save;
            try {
                if (!value.is_string()) throw std::invalid_argument("the field holds no text");
                save = VanSaveState::FromJson(value.get<std::string>());
            } catch (const std::invalid_argument& e) {
                // One damaged save leaves the others to count.
                engine::Log::Warning("The van save {} could not be understood: {}", document.Id(), e.what());
                continue;
            }
            const std::string name = Lower(save.Name);
            auto match = std::find_if(containers->begin(), containers->end(),
                                      [&name](const VanContainer& c) { return Lower(VanTypeName(c.Type())) == name; });
            if (match == containers->end()) continue;
            // Completion is taken before the save is moved into the container, since a moved-from
            // save could no longer be counted.
            match->SetIsComplete(save.IsComplete());
            match->SetVanSave(std::move(save));
        }
    }
}

engine::Routine VanService::RetryQuery(std::shared_ptr<bool> alive) {
    co_await engine::RealSeconds(kRetrySeconds);
    if (!*alive) co_return;
    // Cleared before asking again, so that a second failure can schedule the next retry.
    queryRetryPending = false;
    try {
        RestoreVanSave();
    } catch (const std::exception&) {
        // Logged by RestoreVanSave; the next sign-in or profile update asks again.
    }
}

void VanService::ScheduleRetry(engine::Routine routine) {
    if (applicationService) applicationService->StartSimpleCoroutine(std::move(routine));
}
