#pragma once
// This device's copy of its documents on the document server, kept in the save file for the hosted store: the
// server's copy of each document it has seen (with its revision and write marks, or known missing), the writes
// not yet confirmed by the server, in order (the outbox), and the store's own small state (the changes feeds'
// places, this cache's writer name). Everything it writes is part of the frame's transaction. What the game sees
// of a document is the server's copy with the outbox applied. The hosted store owns it.
#include "engine/core/Json.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class DocumentSnapshot;
class SaveFile;
enum class WriteKind;

class HostedCache {
public:
    using MaybeJson = std::optional<engine::Json>;

    explicit HostedCache(SaveFile& file);

    std::string State(const std::string& key);
    void SetState(const std::string& key, const std::string& value);

    // The server's copy as last seen: nullopt when never seen; else its data, or nullopt inside when missing.
    std::optional<MaybeJson> ReadBase(const std::string& path, std::string* revision = nullptr,
                                      engine::Json* writes = nullptr);
    // Keeps the server's copy unless a newer revision is kept already (an answer overtaken by a later one). True
    // when it changed.
    bool WriteBase(const std::string& path, const std::string& revision, const MaybeJson& data,
                   const engine::Json& writes, bool evenIfOlder);
    // The server no longer has the document.
    bool ForgetBase(const std::string& path);
    // Server copies in a collection that are not in `present`, which the server no longer has.
    std::vector<std::string> BaseMembersBut(const std::string& collection, const std::set<std::string>& present);

    // What this device sees: the server's copy with the unsent writes applied. nullopt when nothing is known;
    // `missingWhenUnseen` when a document never seen is known to be missing (its database read through, online).
    std::optional<MaybeJson> View(const std::string& path, bool missingWhenUnseen);
    // The members of a collection that exist as seen here, in id order.
    std::vector<DocumentSnapshot> Collection(const std::string& path, bool fromCache);
    bool CollectionSeen(const std::string& path);
    void MarkCollectionSeen(const std::string& path);

    // The outbox.
    int64_t AddWrite(WriteKind kind, const std::string& path, const engine::Json& data);
    // The first `limit` writes: their places and paths.
    std::vector<std::pair<int64_t, std::string>> Head(int limit);
    // One write; false when it is gone.
    bool Write(int64_t seq, WriteKind& kind, std::string& path, engine::Json& data);
    void RemoveWrite(int64_t seq);
    int64_t Unsent();

    // What the embedded store kept in the same file for this device: path and data of each document.
    std::vector<std::pair<std::string, std::string>> EmbeddedDocuments(const std::string& deviceId);
    void AddCreate(const std::string& path, const std::string& data);

private:
    SaveFile& file_;
};

}  // namespace platform
