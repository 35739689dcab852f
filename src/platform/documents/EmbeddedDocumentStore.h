#pragma once
// The document store that needs no server of its own: it is its own server, kept in the save file beside this
// device's cache of what it has seen. While the device is offline it behaves as a client cut off from its
// server: reads answer from the cache, writes change the cache at once and are kept, in order, to be applied to
// the server when the network returns (their completions arrive then). The platform owns it and steps it in the
// platform phase of each frame.
#include "platform/documents/DocumentStore.h"

#include <memory>

namespace platform {

class Completions;
class SaveFile;
struct FaultPlan;

class EmbeddedDocumentStore final : public DocumentStore {
public:
    EmbeddedDocumentStore(SaveFile& file, Completions& completions, const FaultPlan& faults);
    ~EmbeddedDocumentStore() override;

    engine::Task<DocumentSnapshot> Get(std::string path) override;
    engine::Task<std::vector<DocumentSnapshot>> GetCollection(std::string path) override;
    engine::Task<> Write(WriteKind kind, std::string path, Json data) override;
    ListenerRegistration Listen(std::string path, Listener listener) override;
    engine::DateTime Now() const override;
    bool Online() const override;
    void ServerMerge(const std::string& path, const Json& data) override;
    Json ServerGet(const std::string& path) override;

    // What the player must be told of the documents: a stored one that could not be read and was set aside.
    // Empty while all is well.
    const std::string& Problem() const;
    // Puts a shipped document on the server unless the server already has it.
    void Seed(const std::string& path, const Json& data);
    // The platform phase: catches up after the network came back (applying the writes kept meanwhile) and
    // delivers the snapshots of documents that changed before this frame.
    void Step();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
