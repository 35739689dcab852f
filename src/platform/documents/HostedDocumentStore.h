#pragma once
// The document store on a hosted document server (one that speaks the HTTP API of per-user databases, revisions
// and a changes feed), with the save file as this device's cache and as its ordered outbox.
//
// A write changes this device's copy at once (listeners hear it on a later frame, online or not) and is kept in
// the outbox, in the save file's frame transaction, until the server has it: so a kill loses nothing that was
// committed. The outbox is sent one write at a time, in order. A write meets the server's newest revision: on a
// conflict the newest document is read and the write applied to it again, so a field update never undoes a change
// made elsewhere to another field. Each stored document names the last write of each writer applied to it, so a
// write whose answer was lost is not applied twice. Failed requests are retried with a growing pause.
//
// The device signs up with its id as the user name and a random secret (DeviceSecret) as the proof, and then
// reads and writes its own database only; the server makes that database when the user signs up, and the shared
// "settings" database is read-only to devices. Listeners follow each database's changes feed by long polls.
// Every answer is bounded in size and checked member by member before it is believed.
//
// The platform owns it and steps it in the platform phase of each frame.
#include "platform/documents/DocumentStore.h"

#include <memory>
#include <string>

namespace platform {

class Completions;
class CurlHttpClient;
class SaveFile;
struct FaultPlan;

class HostedDocumentStore final : public DocumentStore {
public:
    struct Account {
        std::string server;  // the server's address, checked by server::CheckAddress
        std::string user;    // this device's id
        std::string secret;
    };

    HostedDocumentStore(SaveFile& file, Completions& completions, CurlHttpClient& http, const FaultPlan& faults,
                        Account account);
    ~HostedDocumentStore() override;

    engine::Task<DocumentSnapshot> Get(std::string path) override;
    engine::Task<std::vector<DocumentSnapshot>> GetCollection(std::string path) override;
    engine::Task<> Write(WriteKind kind, std::string path, Json data) override;
    ListenerRegistration Listen(std::string path, Listener listener) override;
    engine::DateTime Now() const override;
    bool Online() const override;
    // A merge sent to the server like any write of this device's.
    void ServerMerge(const std::string& path, const Json& data) override;
    // The last copy this device has had from the server; null when it has none or knows the document missing.
    Json ServerGet(const std::string& path) override;

    // Takes over what the embedded store kept in the same save file: each of this device's documents becomes a
    // write that creates it on the server unless the server already has it. Once per save file.
    void AdoptEmbeddedDocuments();

    // The platform phase: signs in, moves the outbox and the changes feeds on, answers reads and delivers the
    // snapshots of documents that changed before this frame.
    void Step();

    // Why the server refuses this device (another secret holds its name, say); empty while it is not refused.
    const std::string& Refusal() const;
    // Writes not yet confirmed by the server.
    int64_t Unsent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
