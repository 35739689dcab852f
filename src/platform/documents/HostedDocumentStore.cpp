#include "platform/documents/HostedDocumentStore.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Completions.h"
#include "platform/FaultPlan.h"
#include "platform/documents/DocumentListeners.h"
#include "platform/documents/DocumentWrites.h"
#include "platform/documents/HostedCache.h"
#include "platform/documents/ServerProtocol.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/save/SaveFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

using MaybeJson = HostedCache::MaybeJson;

// How long an answer may take. A long poll is held open by the server for kPollSeconds.
constexpr double kRequestSeconds = 10;
constexpr int kPollMilliseconds = 20000;
constexpr double kPollSeconds = kPollMilliseconds / 1000.0 + 10;
// Reads wait this long for the first sign-in before they answer from this device's copy.
constexpr double kSignInWaitSeconds = 8;
// Pauses between retries grow from the first to the last, with a random part so devices do not move in step.
constexpr double kFirstPause = 0.2;
constexpr double kLongestPause = 8;
// A feed answer names at most this many changes; the next poll takes the rest.
constexpr int kFeedBatch = 200;

enum class Outcome { Answered, Unreachable, Garbled };

// A document as the server stores it: the game's fields under "fields", beside the server's own members.
struct StoredDocument {
    std::string id;
    std::string revision;
    bool deleted = false;
    Json fields = Json::object();
    Json writes = Json::object();  // the last write of each writer applied to it, by writer id
};

// Reads a document the server sent, checking every member's kind; nullopt when anything is amiss.
std::optional<StoredDocument> ReadDocument(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    StoredDocument doc;
    auto id = body.find("_id");
    auto rev = body.find("_rev");
    if (id == body.end() || !id->is_string() || rev == body.end() || !rev->is_string()) return std::nullopt;
    doc.id = id->get<std::string>();
    doc.revision = rev->get<std::string>();
    if (doc.id.empty() || server::RevisionGeneration(doc.revision) == 0) return std::nullopt;
    if (auto deleted = body.find("_deleted"); deleted != body.end()) {
        if (!deleted->is_boolean()) return std::nullopt;
        doc.deleted = deleted->get<bool>();
    }
    if (auto fields = body.find("fields"); fields != body.end()) {
        if (!fields->is_object()) return std::nullopt;
        doc.fields = *fields;
    } else if (!doc.deleted) {
        return std::nullopt;
    }
    if (auto writes = body.find("writes"); writes != body.end()) {
        if (!writes->is_object()) return std::nullopt;
        for (const auto& seq : *writes) {
            if (!seq.is_number_integer()) return std::nullopt;
        }
        doc.writes = *writes;
    }
    return doc;
}

// Parses an answer's body as a JSON object; nullopt when it is not one.
std::optional<Json> ParseObject(const std::string& body) {
    auto parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

struct HostedDocumentStore::Impl {
    HostedCache cache;
    Completions& completions;
    CurlHttpClient& http;
    const FaultPlan& faults;
    Account account;
    std::string userDb;
    std::string writer;  // this cache's own name in the documents' write marks
    std::mt19937 jitter{std::random_device{}()};

    // A pause that grows with each failure in a row.
    struct Backoff {
        int failures = 0;
        Clock::time_point next{};
        bool Due() const { return Clock::now() >= next; }
    };
    double Pause(Backoff& backoff) {
        double pause = std::min(kLongestPause, kFirstPause * double(1 << std::min(backoff.failures, 10)));
        pause *= std::uniform_real_distribution<double>(0.5, 1.0)(jitter);
        ++backoff.failures;
        backoff.next = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pause));
        return pause;
    }
    static void Reset(Backoff& backoff) {
        backoff.failures = 0;
        backoff.next = {};
    }

    // Signing in: the device's database answers once the user exists with this secret and the server has made
    // the database.
    enum class SignIn { Checking, Registering, Ready, Refused };
    bool signUpUnanswered = false;  // a sign-up was sent and its answer never came
    SignIn signIn = SignIn::Checking;
    std::optional<engine::Task<HttpResponse>> signInCall;
    Backoff signInBackoff;
    bool signInFailed = false;  // the last attempt met no server
    Clock::time_point started = Clock::now();
    std::string refusal;
    bool reachable = false;

    struct Feed {
        std::string db;
        std::optional<engine::Task<HttpResponse>> call;
        Backoff backoff;
        bool warned = false;
        int limit = kFeedBatch;  // halved while answers come back too long
    };
    std::vector<Feed> feeds;

    // The outbox's head while it is being sent.
    // The writes at the head of the outbox being sent together, all to one database: first the server's copies
    // this device lacks are read, then each document's writes are applied in order and the documents sent in one
    // request. A document the server reports in conflict keeps its writes for the next batch.
    struct Batch {
        std::string db;
        std::vector<int64_t> seqs;
        std::optional<engine::Task<HttpResponse>> call;
        bool fetching = false;
        struct Target {
            std::string path;
            MaybeJson next;  // what the server will hold once the writes land
            Json writes;
            std::vector<int64_t> seqs;
        };
        std::map<std::string, Target> targets;  // by server id
    };
    static constexpr int kBatchSize = 64;
    std::optional<Batch> batch;
    int batchLimit = kBatchSize;  // halved while answers come back too long
    int conflictsInRow = 0;
    Backoff outboxBackoff;
    std::set<std::string> stale;  // documents whose server copy must be read again before a write
    std::map<int64_t, engine::Promise<void>> pendingPromises;

    struct DocumentRead {
        std::string path;
        engine::Promise<DocumentSnapshot> promise;
        std::optional<engine::Task<HttpResponse>> call;
    };
    struct CollectionRead {
        std::string path;
        engine::Promise<std::vector<DocumentSnapshot>> promise;
        std::optional<engine::Task<HttpResponse>> call;
    };
    std::vector<DocumentRead> documentReads;
    std::vector<CollectionRead> collectionReads;

    DocumentListeners listeners{false};
    bool wasCut = false;

    Impl(SaveFile& f, Completions& c, CurlHttpClient& h, const FaultPlan& p, Account a)
        : cache(f), completions(c), http(h), faults(p), account(std::move(a)) {
        while (!account.server.empty() && account.server.back() == '/') account.server.pop_back();
        userDb = server::UserDatabase(account.user);
        writer = State("writer");
        if (writer.empty()) {
            writer = fmt::format("{:08x}{:08x}", std::random_device{}(), std::random_device{}());
            SetState("writer", writer);
        }
        feeds.push_back(Feed{userDb});
        feeds.push_back(Feed{"settings"});
    }

    std::string State(const std::string& key) { return cache.State(key); }
    void SetState(const std::string& key, const std::string& value) { cache.SetState(key, value); }

    bool Cut() const { return faults.networkDown || faults.documents.disconnected; }
    bool Online() const { return signIn == SignIn::Ready && reachable && !Cut(); }
    double Delay() const { return faults.documents.delaySeconds; }

    // ---- requests

    // A request signed with this device's secret, unless `anonymous` (the sign-up, before the user exists).
    engine::Task<HttpResponse> Call(std::string method, std::string target, std::string body = {},
                                    double timeout = kRequestSeconds, bool anonymous = false) {
        if (Cut()) {
            engine::Promise<HttpResponse> promise;
            completions.Post([promise]() mutable {
                promise.SetResult(HttpResponse{0, {}, "Cannot connect to the document server: the network is down"});
            });
            return promise.GetTask();
        }
        HttpRequest request;
        request.method = std::move(method);
        request.url = account.server + target;
        request.body = std::move(body);
        request.headers = {{"Accept", "application/json"}};
        if (!request.body.empty()) request.headers.emplace_back("Content-Type", "application/json");
        if (!anonymous) {
            request.user = account.user;
            request.password = account.secret;
        }
        request.timeoutSeconds = timeout;
        return http.Send(std::move(request));
    }
    std::string DocumentTarget(const server::Location& at) const {
        return "/" + server::Escape(at.database) + "/" + server::Escape(at.id);
    }

    // What an answer says about the connection. An answer that is not JSON (cut short, garbled) says as little
    // as no answer; the request is tried again.
    Outcome Classify(const HttpResponse& response, std::optional<Json>& body) {
        if (response.status == 0) {
            reachable = false;
            return Outcome::Unreachable;
        }
        body = ParseObject(response.body);
        if (!body) {
            reachable = false;
            return Outcome::Garbled;
        }
        reachable = true;
        return Outcome::Answered;
    }

    // ---- this device's copy (the cache), and what changed for the listeners

    std::optional<MaybeJson> ReadBase(const std::string& path, std::string* revision = nullptr,
                                      Json* writes = nullptr) {
        return cache.ReadBase(path, revision, writes);
    }
    void WriteBase(const std::string& path, const std::string& revision, const MaybeJson& data, const Json& writes,
                   bool evenIfOlder) {
        if (cache.WriteBase(path, revision, data, writes, evenIfOlder)) listeners.Changed(path);
    }
    void WriteBase(const std::string& path, const StoredDocument& doc, bool evenIfOlder) {
        WriteBase(path, doc.revision, doc.deleted ? MaybeJson() : MaybeJson(doc.fields), doc.writes, evenIfOlder);
    }
    void ForgetBase(const std::string& path) {
        if (cache.ForgetBase(path)) listeners.Changed(path);
    }
    bool CaughtUp(const std::string& db) { return !State("since:" + db).empty(); }
    // Online, a document that its database's feed has never named is missing; offline this device cannot tell.
    std::optional<MaybeJson> LocalView(const std::string& path) {
        auto at = server::Locate(path, account.user);
        return cache.View(path, Online() && at && CaughtUp(at->database));
    }

    // ---- answers to the game

    void Succeed(engine::Promise<void> promise) {
        completions.Post([promise]() mutable { promise.SetResult(); }, Delay());
    }
    template <typename T>
    void Fail(engine::Promise<T> promise, std::string message) {
        completions.Post(
            [promise, message]() mutable { promise.SetError(std::make_exception_ptr(DocumentError(message))); },
            Delay());
    }
    void AnswerRead(DocumentRead& read, bool fromServer) {
        auto view = LocalView(read.path);
        if (fromServer && view) {
            DocumentSnapshot snapshot(read.path, *view ? std::make_shared<const Json>(**view) : nullptr, false);
            completions.Post([promise = read.promise, snapshot]() mutable { promise.SetResult(snapshot); }, Delay());
        } else if (view && *view) {
            DocumentSnapshot snapshot(read.path, std::make_shared<const Json>(**view), true);
            completions.Post([promise = read.promise, snapshot]() mutable { promise.SetResult(snapshot); }, Delay());
        } else {
            Fail(read.promise, "offline: this device has no copy of " + read.path);
        }
    }
    void AnswerRead(CollectionRead& read, bool fromServer) {
        bool seen = cache.CollectionSeen(read.path);
        auto documents = cache.Collection(read.path, !fromServer);
        if (!fromServer && !seen && documents.empty()) {
            Fail(read.promise, "offline: this device has no copy of " + read.path);
            return;
        }
        completions.Post([promise = read.promise, documents]() mutable { promise.SetResult(documents); }, Delay());
    }

    // ---- writes

    engine::Task<> Write(WriteKind kind, std::string path, Json data) {
        if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
        if (kind != WriteKind::Delete && !data.is_object()) {
            throw std::invalid_argument("a document is a JSON object: " + path);
        }
        engine::Promise<void> promise;
        auto task = promise.GetTask();
        if (faults.documents.fail) {
            Fail(promise, faults.documents.failMessage);
            return task;
        }
        if (!server::Locate(path, account.user)) {
            Fail(promise, "permission denied: " + path + " is not this device's to write");
            return task;
        }
        try {
            pendingPromises[cache.AddWrite(kind, path, data)] = promise;
            listeners.Changed(path);
        } catch (const SaveError& e) {
            Fail(promise, e.what());
        }
        return task;
    }

    // A write of the outbox is done: confirmed, or refused for good.
    void Finish(int64_t seq, const std::string& path, const std::string& error) {
        cache.RemoveWrite(seq);
        listeners.Changed(path);
        auto found = pendingPromises.find(seq);
        if (found == pendingPromises.end()) {
            if (!error.empty()) engine::Log::Warning("A write kept from an earlier run was refused: {}", error);
            return;
        }
        auto promise = found->second;
        pendingPromises.erase(found);
        if (error.empty())
            Succeed(promise);
        else
            Fail(promise, error);
    }
    // The batch's answer is unknown (no answer, or one that cannot be believed): every write stays, and its
    // documents are read again first, so a write that did land is recognised by its mark.
    void Retry() {
        for (auto& [id, target] : batch->targets) stale.insert(target.path);
        batch.reset();
        Pause(outboxBackoff);
    }

    void AdvanceOutbox() {
        if (!batch) {
            if (outboxBackoff.Due()) StartBatch();
            return;
        }
        if (!batch->call || !batch->call->IsDone()) return;
        HttpResponse response = batch->call->Result();
        batch->call.reset();
        if (batch->fetching)
            Fetched(response);
        else
            Sent(response);
    }

    void StartBatch() {
        auto head = cache.Head(batchLimit);
        if (head.empty()) return;
        batch = Batch{};
        std::set<std::string> unknown;
        for (auto& [seq, path] : head) {
            auto at = server::Locate(path, account.user);
            if (batch->db.empty()) batch->db = at->database;
            if (at->database != batch->db) break;
            batch->seqs.push_back(seq);
            batch->targets[at->id].path = path;
            if (stale.count(path) || !ReadBase(path)) unknown.insert(at->id);
        }
        if (unknown.empty()) {
            Compose();
            return;
        }
        batch->fetching = true;
        Json keys = Json::array();
        for (const auto& id : unknown) keys.push_back(id);
        batch->call = Call("POST", "/" + server::Escape(batch->db) + "/_all_docs?include_docs=true",
                           Json({{"keys", keys}}).dump());
    }

    void Fetched(const HttpResponse& response) {
        std::optional<Json> body;
        if (response.error.find("longer than") != std::string::npos) batchLimit = std::max(1, batchLimit / 2);
        if (Classify(response, body) != Outcome::Answered) return Retry();
        if (response.status == 401) signIn = SignIn::Checking;
        auto rows = body->find("rows");
        if (response.status != 200 || rows == body->end() || !rows->is_array()) return Retry();
        for (const auto& row : *rows) {
            if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) return Retry();
            auto target = batch->targets.find(row["key"].get<std::string>());
            if (target == batch->targets.end()) return Retry();
            const std::string& path = target->second.path;
            auto value = row.find("value");
            bool deleted = value != row.end() && value->is_object() && value->value("deleted", false);
            auto doc = row.contains("doc") && row["doc"].is_object() ? ReadDocument(row["doc"]) : std::nullopt;
            if (doc && !deleted) {
                WriteBase(path, *doc, true);
            } else if (deleted || row.value("error", "") == "not_found") {
                std::string revision = "0-";
                if (deleted && value->contains("rev") && (*value)["rev"].is_string()) revision = (*value)["rev"];
                WriteBase(path, revision, std::nullopt, Json::object(), true);
            } else {
                return Retry();
            }
            stale.erase(path);
        }
        for (auto& [id, target] : batch->targets) {
            if (stale.count(target.path) || !ReadBase(target.path)) return Retry();
        }
        batch->fetching = false;
        batchLimit = kBatchSize;
        Compose();
    }

    // Applies the batch's writes in order to the server's copies and sends the documents that change.
    void Compose() {
        struct Start {
            MaybeJson current;
            std::string revision;
            Json writes;
        };
        std::map<std::string, Start> starts;
        for (auto& [id, target] : batch->targets) {
            Start& start = starts[id];
            start.current = ReadBase(target.path, &start.revision, &start.writes).value_or(MaybeJson{});
            target.next = start.current;
            target.writes = start.writes;
        }
        std::vector<std::pair<int64_t, std::string>> done;  // writes settled without sending: seq, error
        std::map<int64_t, std::string> pathOf;
        for (int64_t seq : batch->seqs) {
            WriteKind kind;
            std::string path;
            Json data;
            if (!cache.Write(seq, kind, path, data)) continue;
            pathOf[seq] = path;
            auto& target = batch->targets[server::Locate(path, account.user)->id];
            auto mark = target.writes.find(writer);
            if (mark != target.writes.end() && mark->is_number_integer() && mark->get<int64_t>() >= seq) {
                done.emplace_back(seq, "");  // it landed before; its answer was lost
                continue;
            }
            try {
                target.next = ApplyWrite(kind, path, target.next, data);
                target.seqs.push_back(seq);
            } catch (const DocumentError& e) {
                done.emplace_back(seq, e.what());
            }
        }
        Json docs = Json::array();
        for (auto& [id, target] : batch->targets) {
            const Start& start = starts[id];
            if (target.next == start.current) {
                for (int64_t seq : target.seqs) done.emplace_back(seq, "");
                target.seqs.clear();
                continue;
            }
            if (target.seqs.empty()) continue;
            target.writes[writer] = target.seqs.back();
            Json stored = {{"_id", id}};
            if (start.current || !target.next) stored["_rev"] = start.revision;
            if (target.next) {
                stored["fields"] = *target.next;
            } else {
                stored["_deleted"] = true;
            }
            stored["writes"] = target.writes;
            docs.push_back(std::move(stored));
        }
        std::sort(done.begin(), done.end());
        for (auto& [seq, error] : done) Finish(seq, pathOf[seq], error);
        if (docs.empty()) {
            batch.reset();
            return;
        }
        batch->call = Call("POST", "/" + server::Escape(batch->db) + "/_bulk_docs", Json({{"docs", docs}}).dump());
    }

    void Sent(const HttpResponse& response) {
        if (response.status == 0) {
            reachable = false;
            return Retry();
        }
        auto parsed = Json::parse(response.body, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array() || (response.status != 201 && response.status != 200)) {
            if (!parsed.is_discarded() && parsed.is_object()) reachable = true;
            if (response.status == 401) signIn = SignIn::Checking;
            if (response.status == 413 && batch->targets.size() > 1) {
                batchLimit = std::max(1, batchLimit / 2);  // too much in one request: fewer documents at a time
                return Retry();
            }
            if (parsed.is_object() && (response.status == 400 || response.status == 403 || response.status == 413)) {
                // The server refuses the request itself: the writes are refused for good.
                std::vector<std::pair<int64_t, std::string>> refused;
                for (auto& [id, target] : batch->targets)
                    for (int64_t seq : target.seqs) refused.emplace_back(seq, target.path);
                std::sort(refused.begin(), refused.end());
                for (auto& [seq, path] : refused)
                    Finish(seq, path, fmt::format("the server refused the write of {}: {}", path, response.error));
                batch.reset();
                return;
            }
            return Retry();
        }
        reachable = true;
        std::vector<std::tuple<int64_t, std::string, std::string>> finished;
        bool conflicts = false;
        std::set<std::string> answered;
        for (const auto& item : parsed) {
            if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) continue;
            auto target = batch->targets.find(item["id"].get<std::string>());
            if (target == batch->targets.end() || target->second.seqs.empty()) continue;
            const std::string& path = target->second.path;
            answered.insert(target->first);
            auto rev = item.find("rev");
            auto error = item.find("error");
            if (error == item.end() && rev != item.end() && rev->is_string() &&
                server::RevisionGeneration(rev->get<std::string>()) > 0) {
                WriteBase(path, rev->get<std::string>(), target->second.next, target->second.writes, false);
                for (int64_t seq : target->second.seqs) finished.emplace_back(seq, path, "");
            } else if (error != item.end() && error->is_string() && *error != "conflict") {
                std::string why = fmt::format("the server refused the write of {}: {} {}", path,
                                              error->get<std::string>(), item.value("reason", ""));
                stale.insert(path);
                for (int64_t seq : target->second.seqs) finished.emplace_back(seq, path, why);
            } else {
                // In conflict, or an answer that says nothing: the newest copy is read and the writes applied
                // to it again.
                stale.insert(path);
                conflicts = true;
            }
        }
        for (auto& [id, target] : batch->targets) {
            if (!target.seqs.empty() && !answered.count(id)) stale.insert(target.path);
        }
        std::sort(finished.begin(), finished.end());
        for (auto& [seq, path, error] : finished) Finish(seq, path, error);
        batch.reset();
        if (conflicts && ++conflictsInRow > 3) {
            Pause(outboxBackoff);
        } else if (!conflicts) {
            conflictsInRow = 0;
            Reset(outboxBackoff);
        }
    }

    // ---- signing in

    void AdvanceSignIn() {
        if (signIn == SignIn::Ready || signIn == SignIn::Refused) return;
        if (!signInCall) {
            if (!signInBackoff.Due()) return;
            if (signIn == SignIn::Checking) {
                signInCall = Call("GET", "/" + server::Escape(userDb));
            } else {
                std::string id = "org.couchdb.user:" + account.user;
                Json user = {{"_id", id},
                             {"name", account.user},
                             {"password", account.secret},
                             {"roles", Json::array()},
                             {"type", "user"}};
                signInCall = Call("PUT", "/_users/" + server::Escape(id), user.dump(), kRequestSeconds, true);
            }
            return;
        }
        if (!signInCall->IsDone()) return;
        HttpResponse response = signInCall->Result();
        signInCall.reset();
        std::optional<Json> body;
        if (Classify(response, body) != Outcome::Answered) {
            signInFailed = true;
            // A sign-up whose answer was lost may have reached the server: the name may be this device's now.
            if (signIn == SignIn::Registering) signUpUnanswered = true;
            Pause(signInBackoff);
            return;
        }
        signInFailed = false;
        int status = response.status;
        if (signIn == SignIn::Checking) {
            if (status == 200) {
                signIn = SignIn::Ready;
                Reset(signInBackoff);
                engine::Log::Info("Signed in to the document server");
            } else if (status == 401) {
                signIn = SignIn::Registering;
            } else if (status == 403) {
                Refuse("the document server gives this device's database to another user");
            } else {
                Pause(signInBackoff);  // 404: the server has not made the database yet
            }
            return;
        }
        if (status == 201 || status == 202) {
            signIn = SignIn::Checking;
        } else if ((status == 409 || status == 403) && signUpUnanswered) {
            // The name exists (a server answers a second sign-up with a conflict, or forbids changing the user),
            // perhaps by the sign-up whose answer was lost: this secret tells, by opening the database or not.
            signUpUnanswered = false;
            signIn = SignIn::Checking;
        } else if (status == 409 || status == 403) {
            // The name exists and this secret did not open it: the device id is another's, or this device's
            // secret was lost. Either way, the account is not this device's to use.
            Refuse("the document server holds this device's name under another secret");
        } else if (status == 400) {
            Refuse("the document server does not let this device sign up: " + response.error);
        } else {
            Pause(signInBackoff);
        }
    }
    void Refuse(std::string why) {
        signIn = SignIn::Refused;
        refusal = std::move(why);
        engine::Log::Error("Documents stay on this device: {}", refusal);
    }
    bool SignInWaitOver() const {
        if (signIn == SignIn::Refused || signInFailed || Cut()) return true;
        return Clock::now() - started > std::chrono::duration<double>(kSignInWaitSeconds);
    }

    // ---- changes feeds

    void AdvanceFeed(Feed& feed) {
        if (!feed.call) {
            if (!feed.backoff.Due()) return;
            std::string since = State("since:" + feed.db);
            // The first read takes what there is at once, even nothing; later ones wait for a change.
            std::string value = "0";
            const char* kind = "normal";
            if (!since.empty()) {
                Json parsed = Json::parse(since);
                value = parsed.is_string() ? parsed.get<std::string>() : parsed.dump();
                kind = "longpoll";
            }
            feed.call =
                Call("GET",
                     fmt::format("/{}/_changes?feed={}&include_docs=true&timeout={}&limit={}&since={}",
                                 server::Escape(feed.db), kind, kPollMilliseconds, feed.limit, server::Escape(value)),
                     {}, kPollSeconds);
            return;
        }
        if (!feed.call->IsDone()) return;
        HttpResponse response = feed.call->Result();
        feed.call.reset();
        std::optional<Json> body;
        if (Classify(response, body) != Outcome::Answered || response.status != 200) {
            // Too many large documents for one answer: fewer at a time.
            if (response.error.find("longer than") != std::string::npos) feed.limit = std::max(1, feed.limit / 2);
            if (response.status == 401) signIn = SignIn::Checking;
            if (response.status != 0 && !feed.warned) {
                engine::Log::Warning("The changes of \"{}\" cannot be followed yet: {}", feed.db, response.error);
                feed.warned = true;
            }
            Pause(feed.backoff);
            return;
        }
        auto results = body->find("results");
        auto last = body->find("last_seq");
        if (results == body->end() || !results->is_array() || last == body->end() ||
            !(last->is_string() || last->is_number_integer())) {
            Pause(feed.backoff);
            return;
        }
        for (const auto& change : *results) {
            auto doc = change.is_object() && change.contains("doc") ? ReadDocument(change["doc"]) : std::nullopt;
            if (!doc) {
                // A deleted document may come without its body; its id and revision still say so.
                if (!change.is_object() || !change.value("deleted", false) || !change.contains("id") ||
                    !change["id"].is_string())
                    continue;
                doc = StoredDocument{change["id"].get<std::string>(), "", true};
                auto revs = change.find("changes");
                if (revs != change.end() && revs->is_array() && !revs->empty() && (*revs)[0].is_object() &&
                    (*revs)[0].contains("rev") && (*revs)[0]["rev"].is_string())
                    doc->revision = (*revs)[0]["rev"].get<std::string>();
            }
            if (doc->id.empty() || doc->id[0] == '_') continue;
            WriteBase(server::PathOf(feed.db, doc->id, account.user), *doc, false);
        }
        bool first = !CaughtUp(feed.db);
        SetState("since:" + feed.db, last->dump());
        if (first) {
            // Every document of the database has now been seen: listeners of missing ones may hear so.
            for (const auto& path : listeners.Followed()) {
                if (auto at = server::Locate(path, account.user); at && at->database == feed.db)
                    listeners.Changed(path);
            }
        }
        Reset(feed.backoff);
        feed.warned = false;
        if (static_cast<int>(results->size()) < feed.limit) feed.limit = kFeedBatch;
    }

    // ---- reads

    // Moves a read's request on: starts it when the server can be asked, or answers from this device's copy when
    // it cannot. Once the answer came it is done; the answer is returned when it was readable and not a refusal
    // (a refusal fails the read; an unreadable answer is answered from this device's copy).
    template <typename Read, typename Target>
    std::optional<std::pair<HttpResponse, Json>> AwaitAnswer(Read& read, bool& done, const Target& target) {
        if (!read.call) {
            if (signIn == SignIn::Ready && reachable && !Cut()) {
                read.call = Call("GET", target());
            } else if (signIn == SignIn::Ready || SignInWaitOver()) {
                AnswerRead(read, false);
                done = true;
            }
            return std::nullopt;
        }
        if (!read.call->IsDone()) return std::nullopt;
        HttpResponse response = read.call->Result();
        read.call.reset();
        done = true;
        std::optional<Json> body;
        if (Classify(response, body) != Outcome::Answered) {
            AnswerRead(read, false);
            return std::nullopt;
        }
        if (response.status == 401 || response.status == 403) {
            Fail(read.promise, "permission denied: " + read.path + ": " + response.error);
            return std::nullopt;
        }
        return std::make_pair(std::move(response), std::move(*body));
    }

    void AdvanceRead(DocumentRead& read, bool& done) {
        auto at = server::Locate(read.path, account.user);
        auto answer = AwaitAnswer(read, done, [&] { return DocumentTarget(*at); });
        if (!answer) return;
        const auto& [response, body] = *answer;
        if (response.status == 404) {
            ForgetBase(read.path);
            AnswerRead(read, true);
        } else if (auto doc = response.status == 200 ? ReadDocument(body) : std::nullopt) {
            WriteBase(read.path, *doc, true);
            AnswerRead(read, true);
        } else {
            AnswerRead(read, false);
        }
    }

    void AdvanceRead(CollectionRead& read, bool& done) {
        auto probe = server::Locate(read.path + "/x", account.user);
        std::string prefix = probe->id.substr(0, probe->id.size() - 1);
        auto answer = AwaitAnswer(read, done, [&] {
            std::string query = "/" + server::Escape(probe->database) + "/_all_docs?include_docs=true";
            if (!prefix.empty()) {
                query += "&startkey=" + server::Escape(Json(prefix).dump()) +
                         "&endkey=" + server::Escape(Json(prefix + "\xef\xbf\xb0").dump());
            }
            return query;
        });
        if (!answer) return;
        const auto& [response, body] = *answer;
        auto rows = body.find("rows");
        if (response.status != 200 || rows == body.end() || !rows->is_array()) {
            AnswerRead(read, false);
            return;
        }
        std::set<std::string> present;
        for (const auto& row : *rows) {
            if (!row.is_object() || !row.contains("doc")) continue;
            auto doc = ReadDocument(row["doc"]);
            if (!doc || doc->id.rfind(prefix, 0) != 0) continue;
            std::string rest = doc->id.substr(prefix.size());
            if (rest.empty() || rest.find('/') != std::string::npos || rest[0] == '_') continue;
            std::string member = read.path + "/" + rest;
            present.insert(member);
            WriteBase(member, *doc, true);
        }
        for (const auto& gone : cache.BaseMembersBut(read.path, present)) ForgetBase(gone);
        cache.MarkCollectionSeen(read.path);
        AnswerRead(read, true);
    }

    template <typename Read>
    void AdvanceReads(std::vector<Read>& reads) {
        for (size_t i = 0; i < reads.size();) {
            bool done = false;
            AdvanceRead(reads[i], done);
            if (done)
                reads.erase(reads.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }

    // ---- the frame

    // When the network comes back every pause ends: the server is worth asking at once.
    void NetworkReturned() {
        Reset(signInBackoff);
        Reset(outboxBackoff);
        for (auto& feed : feeds) Reset(feed.backoff);
        signInFailed = false;
    }

    void Step() {
        try {
            bool cut = Cut();
            if (cut) {
                wasCut = true;
                reachable = false;
            } else if (wasCut) {
                wasCut = false;
                NetworkReturned();
            }
            if (!cut) AdvanceSignIn();
            if (!cut && signIn == SignIn::Ready) {
                for (auto& feed : feeds) AdvanceFeed(feed);
                AdvanceOutbox();
            }
            AdvanceReads(documentReads);
            AdvanceReads(collectionReads);
        } catch (const SaveError& e) {
            engine::Log::Warning("The document cache waits for the next frame: {}", e.what());
        }
        Deliver();
    }

    void Deliver() {
        listeners.Deliver(Online(), [this](const std::string& path) { return LocalView(path); });
    }
};

HostedDocumentStore::HostedDocumentStore(SaveFile& file, Completions& completions, CurlHttpClient& http,
                                         const FaultPlan& faults, Account account)
    : impl_(std::make_unique<Impl>(file, completions, http, faults, std::move(account))) {}
HostedDocumentStore::~HostedDocumentStore() = default;

engine::Task<DocumentSnapshot> HostedDocumentStore::Get(std::string path) {
    if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
    Impl& s = *impl_;
    engine::Promise<DocumentSnapshot> promise;
    auto task = promise.GetTask();
    if (s.faults.documents.fail) {
        s.Fail(promise, s.faults.documents.failMessage);
    } else if (!server::Locate(path, s.account.user)) {
        s.Fail(promise, "permission denied: " + path + " is not this device's to read");
    } else {
        s.documentReads.push_back(Impl::DocumentRead{std::move(path), promise, std::nullopt});
    }
    return task;
}

engine::Task<std::vector<DocumentSnapshot>> HostedDocumentStore::GetCollection(std::string path) {
    if (!IsCollectionPath(path)) throw std::invalid_argument("not a collection path: " + path);
    Impl& s = *impl_;
    engine::Promise<std::vector<DocumentSnapshot>> promise;
    auto task = promise.GetTask();
    if (s.faults.documents.fail) {
        s.Fail(promise, s.faults.documents.failMessage);
    } else if (!server::Locate(path + "/x", s.account.user)) {
        s.Fail(promise, "permission denied: " + path + " is not this device's to read");
    } else {
        s.collectionReads.push_back(Impl::CollectionRead{std::move(path), promise, std::nullopt});
    }
    return task;
}

engine::Task<> HostedDocumentStore::Write(WriteKind kind, std::string path, Json data) {
    return impl_->Write(kind, std::move(path), std::move(data));
}

ListenerRegistration HostedDocumentStore::Listen(std::string path, Listener listener) {
    return impl_->listeners.Add(std::move(path), std::move(listener));
}

engine::DateTime HostedDocumentStore::Now() const { return engine::DateTime::UtcNow(); }
bool HostedDocumentStore::Online() const { return impl_->Online(); }

void HostedDocumentStore::ServerMerge(const std::string& path, const Json& data) { Merge(path, data); }

Json HostedDocumentStore::ServerGet(const std::string& path) {
    if (!IsDocumentPath(path)) throw std::invalid_argument("not a document path: " + path);
    auto base = impl_->ReadBase(path);
    return base && *base ? **base : Json();
}

void HostedDocumentStore::AdoptEmbeddedDocuments() {
    Impl& s = *impl_;
    if (!s.State("adopted").empty()) return;
    auto documents = s.cache.EmbeddedDocuments(s.account.user);
    for (const auto& [path, data] : documents) s.cache.AddCreate(path, data);
    if (!documents.empty())
        engine::Log::Info("{} documents of this device go to the document server", documents.size());
    s.SetState("adopted", "1");
}

void HostedDocumentStore::Step() { impl_->Step(); }
const std::string& HostedDocumentStore::Refusal() const { return impl_->refusal; }
int64_t HostedDocumentStore::Unsent() const { return impl_->cache.Unsent(); }

}  // namespace platform
