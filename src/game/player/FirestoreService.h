#pragma once
// The document database service: a plain service, bound third, so it exists before everything that uses it. The
// player's identity is the device's unique id; there is no account.
//
// Sign-in reads the player document until it gets an answer. A document that exists (from the server, or from
// this device's copy while offline) signs the player in; one the server confirms missing is registered with the
// new-player record, and a failed registration is logged and tried again. Offline with no copy of the document,
// the sign-in waits and asks again, so a new player is never registered on a guess and nothing is written over a
// stored record. Either way LoginSuccess is raised once and one listener stays on the player document.
#include "game/framework/BaseService.h"
#include "game/player/IFirestoreService.h"

#include <memory>

namespace platform {
class Platform;
}

class FirestoreService : public IFirestoreService, public BaseService {
public:
    static constexpr const char* USER_COLLECTION_NAME = "users";
    static constexpr const char* SETTINGS_COLLECTION_NAME = "settings";
    static constexpr const char* SETTINGS_DOCUMENT_NAME = "general";
    static constexpr const char* VANS_SETTINGS_DOCUMENT_NAME = "VanInteriorCost";
    static constexpr const char* VANS_SAVE_COLLECTION_NAME = "VanSaves";
    static constexpr const char* EVENTS_SAVE_COLLECTION_NAME = "Events";
    // Real seconds between two attempts of a sign-in that got no answer.
    static constexpr double kRetrySeconds = 3;

    FirestoreService() = default;
    ~FirestoreService() override;

    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(platform);
        in.Then([this] { TakeDatabase(); });
    }

    engine::Event<>& LoginSuccess() override { return loginSuccess; }
    engine::Event<const platform::DocumentSnapshot&>& ProfileUpdated() override { return profileUpdated; }
    engine::DateTime GetLocalTime() override;
    const std::string& UserID() override { return userID; }
    void Login() override;

    platform::DocumentReference GetUserDocReference() override;
    platform::DocumentReference GetSettingsDocReference() override;
    platform::DocumentReference GetVansSettingsReference() override;
    platform::CollectionReference GetUserVansSaveReference() override;
    platform::CollectionReference GetUserEventsSaveReference() override;

    engine::Task<> ResetUser() override;
    engine::Task<> ResetVans() override;
    engine::Task<> ResetEvents() override;

private:
    void TakeDatabase();
    engine::Task<> SignIn(std::string id, std::shared_ptr<bool> alive);
    void AttachListener();
    engine::Task<> DeleteAll(platform::CollectionReference collection, std::shared_ptr<bool> alive);
    // Deletes the documents of one of the player's collections and blanks the name, neither awaited.
    engine::Task<> ResetCollection(std::string name, std::shared_ptr<bool> alive);
    std::string UserPath() const;

    engine::Event<> loginSuccess;
    engine::Event<const platform::DocumentSnapshot&> profileUpdated;
    platform::Platform* platform = nullptr;
    platform::DocumentStore* dataBase = nullptr;
    platform::ListenerRegistration userDataListener;
    std::string userID;
    bool loginStarted = false;
    // Cleared when the service goes, so that its coroutines and listener stop touching it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
