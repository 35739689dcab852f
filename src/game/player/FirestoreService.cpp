/*
 * Signs the device's player in to the document database and hands out references to the player's
 * and the shared documents. Login starts the SignIn coroutine, which retries until the record is
 * read or registered, then sets userID, raises loginSuccess and attaches the listener that feeds
 * profileUpdated. References under the player document need userID and throw before sign-in, while
 * the settings references need only the database. Coroutines that use the service after a wait
 * hold a copy of the alive token and test it first.
 */
#include "game/player/FirestoreService.h"

#include "engine/core/Log.h"
#include "game/player/UserData.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// The token is cleared before the listener stops, so a callback or resumed coroutine that still
// comes finds it false and leaves the members alone.
FirestoreService::~FirestoreService() {
    *alive = false;
    userDataListener.Stop();
}

void FirestoreService::TakeDatabase() {
    // On failure dataBase stays null, which makes Login return without doing anything.
    if (platform && platform->IsOpen())
        dataBase = &platform->Documents();
    else
        engine::Log::Error("The document database is not open; the player cannot sign in");
}

engine::DateTime FirestoreService::GetLocalTime() {
    engine::DateTime now = dataBase ? dataBase->Now() : engine::DateTime::UtcNow();
    return now.ToUniversal().ToLocal();
}

void FirestoreService::Login() {
    // The flag is not reset, so later calls do nothing while the first sign-in runs or after it
    // ends. A non-null dataBase also means platform is set, since TakeDatabase assigns it only
    // then.
    if (loginStarted || !dataBase) return;
    loginStarted = true;
    SignIn(platform->ThisDevice().UniqueId(), alive);
}

// Both parameters are taken by value so that they live in the coroutine frame. The parameter alive
// hides the member of the same name, which could not be read once the service is destroyed.
engine::Task<> FirestoreService::SignIn(std::string id, std::shared_ptr<bool> alive) {
    platform::DocumentReference document = dataBase->Collection(USER_COLLECTION_NAME).Document(id);
    bool unanswered = false;  // reported once, not at every attempt of an outage
    for (bool first = true;; first = false) {
        if (!first) {
            // The first attempt runs at once; later ones wait here. The failure paths below only
            // fall back to the loop, since C++ does not allow co_await inside a catch handler.
            co_await engine::RealSeconds(kRetrySeconds);
            if (!*alive) co_return;
        }
        platform::DocumentSnapshot snapshot;
        try {
            snapshot = co_await document.Get();
        } catch (const std::exception& e) {
            if (!*alive) co_return;
            // Offline with no copy of the document: whether this player exists is not known yet.
            if (!unanswered) {
                engine::Log::Warning("Sign-in: the player's record could not be read ({}); asking again every {} s",
                                     e.what(), kRetrySeconds);
            }
            unanswered = true;
            continue;
        }
        if (!*alive) co_return;
        if (snapshot.Exists()) {
            // Set before the listener is attached, because AttachListener builds the document path
            // from it and UserPath throws while it is empty.
            userID = id;
            loginSuccess.Raise();
            AttachListener();
            co_return;
        }
        // Carries the outcome out of the try block. When it stays false, the next pass reads the
        // document again before registering, so a record that has appeared meanwhile signs the
        // player in instead of being merged over.
        bool registered = false;
        try {
            co_await document.Merge(UserData(std::string(), id, GetLocalTime()).ToDocument());
            registered = true;
        } catch (const std::exception& e) {
            if (!*alive) co_return;
            engine::Log::Error("Sign-in: registering the new player failed ({}); trying again", e.what());
        }
        if (!*alive) co_return;
        if (registered) {
            userID = id;
            AttachListener();
            loginSuccess.Raise();
            co_return;
        }
    }
}

void FirestoreService::AttachListener() {
    userDataListener = GetUserDocReference().Listen([this, alive = alive](const platform::DocumentSnapshot& snapshot) {
        // The token is captured by value and tested before anything is reached through this.
        if (*alive) profileUpdated.Raise(snapshot);
    });
}

// For the id "abc" the path is "users/abc". An empty id would give a path that names no player
// document, hence the exception.
std::string FirestoreService::UserPath() const {
    if (userID.empty()) throw std::logic_error("the player's documents were asked for before sign-in");
    return std::string(USER_COLLECTION_NAME) + "/" + userID;
}

platform::DocumentReference FirestoreService::GetUserDocReference() { return dataBase->Document(UserPath()); }
platform::DocumentReference FirestoreService::GetSettingsDocReference() {
    return dataBase->Collection(SETTINGS_COLLECTION_NAME).Document(SETTINGS_DOCUMENT_NAME);
}
platform::DocumentReference FirestoreService::GetVansSettingsReference() {
    return dataBase->Collection(SETTINGS_COLLECTION_NAME).Document(VANS_SETTINGS_DOCUMENT_NAME);
}
platform::CollectionReference FirestoreService::GetUserVansSaveReference() {
    return GetUserDocReference().Collection(VANS_SAVE_COLLECTION_NAME);
}
platform::CollectionReference FirestoreService::GetUserEventsSaveReference() {
    return GetUserDocReference().Collection(EVENTS_SAVE_COLLECTION_NAME);
}

engine::Task<> FirestoreService::DeleteAll(platform::CollectionReference collection, std::shared_ptr<bool> alive) {
    std::vector<platform::DocumentSnapshot> documents = co_await collection.Get();
    if (!*alive) co_return;
    std::vector<engine::Task<>> deletes;
    for (const auto& document : documents) deletes.push_back(dataBase->Delete(document.Path()));
    // Nothing of the service is used after this wait, so the token needs no further test.
    co_await engine::WhenAll(std::move(deletes));
}

engine::Task<> FirestoreService::ResetUser() {
    // Copied into the frame, since the member itself is gone if the service is destroyed during a
    // wait. The player document is deleted last: if clearing a collection throws, the coroutine
    // ends with that document still in place.
    std::shared_ptr<bool> token = alive;
    platform::DocumentReference user = GetUserDocReference();
    co_await DeleteAll(user.Collection(VANS_SAVE_COLLECTION_NAME), token);
    if (!*token) co_return;
    co_await DeleteAll(user.Collection(EVENTS_SAVE_COLLECTION_NAME), token);
    if (!*token) co_return;
    co_await user.Delete();
}

engine::Task<> FirestoreService::ResetCollection(std::string name, std::shared_ptr<bool> alive) {
    platform::CollectionReference collection = GetUserDocReference().Collection(name);
    std::vector<platform::DocumentSnapshot> documents;
    try {
        documents = co_await collection.Get();
    } catch (const platform::DocumentError& e) {
        // Offline, on a device that has never had the collection: none of it is known here to delete.
        engine::Log::Warning("The {} could not be read to reset them: {}", collection.Path(), e.what());
    }
    // After a failed read the list is empty, so no document is deleted, but the name is still
    // blanked. Exceptions other than DocumentError leave the coroutine before this point.
    if (!*alive) co_return;
    for (const auto& document : documents) dataBase->Delete(document.Path());
    GetUserDocReference().Update({{CollectionsTags::UserName, ""}});
}

engine::Task<> FirestoreService::ResetVans() { return ResetCollection(VANS_SAVE_COLLECTION_NAME, alive); }
engine::Task<> FirestoreService::ResetEvents() { return ResetCollection(EVENTS_SAVE_COLLECTION_NAME, alive); }
