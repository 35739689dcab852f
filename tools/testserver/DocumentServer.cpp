/*
 * Starts a document server for tests, talks to it over HTTP, and offers a proxy that spoils some
 * of the traffic on its way there. Starting forks the server on a loopback port, polls until it
 * answers, then stores an administrator and the shared settings; a background thread afterwards
 * gives each signed-up user a database. A failed start throws nothing but leaves its reason in
 * problem_. The proxy accepts on one thread and serves each connection on its own, where one
 * request is read, a fault is drawn, and the answer is passed on, dropped or damaged. One mutex
 * guards the proxy's rates, counters, random generator and list of open sockets.
 */
#include "DocumentServer.h"

#include "platform/documents/ServerProtocol.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace testserver {

using namespace platform;

namespace fs = std::filesystem;
using engine::Json;

namespace {

// libcurl may deliver a body in several pieces, so each is appended. Returning less than the full
// byte count would make libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Performs one blocking request on a fresh handle. The status is filled in only after a completed
// transfer, so a refused connection or a timeout leaves it at its initial value, and callers tell
// success by comparing it with the code they expect.
AdminAnswer Request(const std::string& base, const std::string& user, const std::string& password,
                    const std::string& method, const std::string& target, const std::string& body) {
    AdminAnswer answer;
    CURL* easy = curl_easy_init();
    std::string url = base + target;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // An empty Expect header stops libcurl from asking for a "100 Continue" before it sends a
    // larger body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // Requests run on the keeper thread as well as on the caller's, so libcurl must not use
    // signals for its timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
    // Setting the post fields alone would turn the request into a POST; the custom method above
    // keeps the verb. An empty PUT or POST still goes through here so that it announces a length
    // of zero. libcurl does not copy the body, which has to live until the transfer ends.
    if (!body.empty() || method == "PUT" || method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    if (!user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer.body);
    if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return answer;
}

// Devices may read the shared settings, never write them.
const char* kReadOnly =
    R"({"_id":"_design/readonly","validate_doc_update":"function(newDoc, oldDoc, userCtx) { if (userCtx.roles.indexOf('_admin') === -1) { throw({forbidden: 'the settings are read-only'}); } }"})";

std::string Loopback(int port) { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed again, so the port is not reserved for the caller. Returns 0 on failure.
int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Parses without exceptions: a body that is not JSON, an empty one included, gives null.
Json AdminAnswer::Json() const {
    auto parsed = engine::Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? engine::Json() : parsed;
}

DocumentServer::DocumentServer() {
    std::string program = TILVARO_DOCUMENT_SERVER;
    if (!fs::exists(program)) {
        problem_ = "the document server is not installed at " + program + " (tools/setup/install-packages installs it)";
        return;
    }
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/tilvaro-docserver-XXXXXX";
    if (!mkdtemp(pattern)) {
        problem_ = "no folder for the document server";
        return;
    }
    folder_ = pattern;
    // A port picked free may be taken by another test program before the server binds it: then another.
    for (int attempt = 0; attempt < 3 && !port_; ++attempt) {
        int port = FreeLoopbackPort();
        pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the tests, even when they crash
            // The server writes its configuration and log into the folder it starts in.
            if (chdir(folder_.c_str()) != 0) _exit(120);
            // Each attempt truncates the log, so after retries it holds only the output of the
            // last one.
            int log = open("server.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) {
                dup2(log, 1);
                dup2(log, 2);
            }
            std::string portText = std::to_string(port);
            execl(program.c_str(), program.c_str(), "--in-memory", "-p", portText.c_str(), "-o", "127.0.0.1",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and buffered output
            // that the child inherited from the test program.
            _exit(121);
        }
        pid_ = child;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Request(Loopback(port), "", "", "GET", "/", "").status == 200) {
                port_ = port;
                break;
            }
            int status = 0;
            // The server ended early, for example because its port was taken. It has been reaped
            // here, so pid_ is cleared to keep the destructor from signalling a process number
            // that may since belong to another process.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            usleep(50'000);
        }
    }
    if (!port_) {
        problem_ = "the document server did not start; its log is in " + folder_;
        return;
    }
    url_ = Loopback(port_);
    // Sent without credentials, as no administrator exists yet; the calls below go through
    // Admin(). The value must be a JSON string, hence dump(), which adds the quotes.
    Request(url_, "", "", "PUT", std::string("/_config/admins/") + kAdmin, Json(kAdminPassword).dump());
    Admin("PUT", "/settings");
    // From here on the database refuses writes from anyone without the _admin role; the settings
    // below still get in because the administrator writes them.
    Admin("PUT", "/settings/_design%2Freadonly", kReadOnly);
    Admin("PUT", "/settings/general",
          Json({{"fields", {{"OutOfMovesCrystalsCost", 50}, {"DelayTimeToGetLive", 1800}}}}).dump());
    // Started last, because the thread reads url_ without a lock.
    keeper_ = std::thread([this] { Keep(); });
}

// The keeper is joined first so that it sends nothing to a stopping server. The server is then
// waited for before its folder goes, since it writes there. The test on pid_ matters: kill with 0
// would signal the test's whole process group.
DocumentServer::~DocumentServer() {
    stop_ = true;
    if (keeper_.joinable()) keeper_.join();
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

// Attaches to a server that is already running. Nothing is forked or seeded and no keeper starts,
// so databases for new users are not made from here. Trailing slashes are dropped because targets
// begin with one.
DocumentServer::DocumentServer(std::string url, std::string admin, std::string password)
    : admin_(std::move(admin)), password_(std::move(password)) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (Request(url, admin_, password_, "GET", "/_session", "").status != 200) {
        problem_ = "no document server answers the administrator at " + url;
        return;
    }
    url_ = url;
    const size_t colon = url_.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(url_.c_str() + colon + 1);
}

AdminAnswer DocumentServer::Admin(const std::string& method, const std::string& target, const std::string& body) const {
    return Request(url_, admin_, password_, method, target, body);
}
AdminAnswer DocumentServer::As(const std::string& user, const std::string& password, const std::string& method,
                               const std::string& target, const std::string& body) const {
    return Request(url_, user, password, method, target, body);
}

// Makes each new user's database as soon as the user signs up.
void DocumentServer::Keep() {
    std::set<std::string> made;
    while (!stop_) {
        auto answer = Admin("GET", "/_users/_all_docs");
        Json rows = answer.Json().value("rows", Json::array());
        for (const auto& row : rows) {
            std::string id = row.value("id", "");
            const std::string prefix = "org.couchdb.user:";
            // Other documents, such as design documents, lack the prefix and are skipped.
            // "org.couchdb.user:ann" is provisioned as "ann", once per run of this loop.
            if (id.rfind(prefix, 0) != 0 || made.count(id)) continue;
            Provision(id.substr(prefix.size()));
            made.insert(id);
        }
        usleep(20'000);
    }
}

// The database has to exist before its security object can be written. That object names the user
// as the sole member.
void DocumentServer::Provision(const std::string& user) const {
    std::string db = "/" + server::UserDatabase(user);
    Admin("PUT", db);
    Json security = {{"admins", {{"names", Json::array()}, {"roles", Json::array()}}},
                     {"members", {{"names", {user}}, {"roles", Json::array()}}}};
    Admin("PUT", db + "/_security", security.dump());
}

// Null means either that the document could not be read or that it has no fields.
Json DocumentServer::Fields(const std::string& database, const std::string& id) const {
    auto answer = Admin("GET", "/" + server::Escape(database) + "/" + server::Escape(id));
    if (answer.status != 200) return nullptr;
    return answer.Json().value("fields", Json());
}

// Reads, changes and writes back the whole document, so its other fields survive: {a:1, b:2}
// merged with {b:3} becomes {a:1, b:3}. The revision read goes back with the write; if another
// writer came in between, the server refuses it and the next round starts from the newer document.
// False after 50 refusals.
bool DocumentServer::MergeFields(const std::string& database, const std::string& id, const Json& fields) const {
    std::string target = "/" + server::Escape(database) + "/" + server::Escape(id);
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto current = Admin("GET", target);
        Json doc = current.status == 200 ? current.Json() : Json({{"_id", id}, {"fields", Json::object()}});
        for (auto it = fields.begin(); it != fields.end(); ++it) doc["fields"][it.key()] = it.value();
        auto written = Admin("PUT", target, doc.dump());
        if (written.status == 201 || written.status == 200) return true;
    }
    return false;
}

// ---- the proxy

FaultProxy::FaultProxy(int serverPort, uint32_t seed) : serverPort_(serverPort), random_(seed) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 64) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
    // Keeps a server process started later from inheriting the listener and holding its port open.
    fcntl(listener_, F_SETFD, FD_CLOEXEC);
    acceptor_ = std::thread([this] { Accept(); });
}

// stop_ is set before the shutdown wakes accept, so the acceptor leaves its loop. Once it is
// joined, workers_ can no longer grow. Shutting the open sockets down wakes workers blocked in
// recv; each closes its own. The lock is released before the joins because workers need it to
// finish.
FaultProxy::~FaultProxy() {
    stop_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (acceptor_.joinable()) acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : open_) shutdown(fd, SHUT_RDWR);
    }
    for (auto& worker : workers_) worker.join();
}

std::string FaultProxy::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FaultProxy::SetRates(Rates rates) {
    std::lock_guard lock(mutex_);
    rates_ = rates;
}

// The start is compared with the raw request, method included, as in "PUT /settings". The next
// count matches lose their answers, whatever the rates say.
void FaultProxy::LoseAnswersTo(std::string start, int count) {
    std::lock_guard lock(mutex_);
    loseStart_ = std::move(start);
    loseCount_ = count;
}

FaultProxy::Counts FaultProxy::Seen() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void FaultProxy::Accept() {
    while (!stop_) {
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (stop_) return;
            continue;
        }
        std::lock_guard lock(mutex_);
        // Listed before its worker starts, so the worker finds the entry when it comes to erase
        // it.
        open_.push_back(client);
        workers_.emplace_back([this, client] { Serve(client); });
    }
}

namespace {

bool SendAll(int fd, const std::string& data) {
    for (size_t done = 0; done < data.size();) {
        // send may take only part of the data. MSG_NOSIGNAL turns a closed peer into an error
        // return instead of a SIGPIPE that would end the process.
        ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// One request: its head up to the blank line and as many body bytes as it announces.
bool ReadRequest(int fd, std::string& request) {
    char buffer[8192];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    for (;;) {
        if (headEnd == std::string::npos) {
            // Searches the whole text again after each read, as the blank line may be split
            // between two of them.
            headEnd = request.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                std::string head = request.substr(0, headEnd);
                for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                size_t at = head.find("content-length:");
                size_t body = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 15, nullptr, 10);
                // A 100-byte head announcing 20 body bytes wants 100 + 4 + 20 = 124 bytes. Without
                // a content-length the request ends at the blank line.
                wanted = headEnd + 4 + body;
            }
        }
        if (headEnd != std::string::npos && request.size() >= wanted) return true;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

void FaultProxy::Serve(int client) {
    // Erasing and closing under one lock keeps a reused descriptor number from being mistaken for
    // this connection in open_.
    auto finish = [&] {
        std::lock_guard lock(mutex_);
        std::erase(open_, client);
        close(client);
    };
    std::string request;
    if (!ReadRequest(client, request)) return finish();
    enum { Pass, Cut, Lose, Garble } fault = Pass;
    bool shapeless = false;
    {
        std::lock_guard lock(mutex_);
        ++counts_.requests;
        // One roll is held against stacked bands. With cut 0.1, lose 0.2 and garble 0.1, a roll of
        // 0.05 cuts, 0.25 loses, 0.35 garbles and 0.4 or more passes.
        double roll = std::uniform_real_distribution<double>(0, 1)(random_);
        if (loseCount_ > 0 && request.rfind(loseStart_, 0) == 0) {
            --loseCount_;
            fault = Lose;
            ++counts_.lost;
        } else if (roll < rates_.cut) {
            fault = Cut;
            ++counts_.cut;
        } else if (roll < rates_.cut + rates_.lose) {
            fault = Lose;
            ++counts_.lost;
        } else if (roll < rates_.cut + rates_.lose + rates_.garble) {
            fault = Garble;
            ++counts_.garbled;
            shapeless = random_() % 2 == 0;
        }
    }
    // A cut request never reaches the server, whereas a lost one is carried out there and only its
    // answer vanishes.
    if (fault == Cut) return finish();
    // One request a connection: the server closes after answering, so the answer is whole when it does.
    size_t headEnd = request.find("\r\n");
    request.insert(headEnd + 2, "Connection: close\r\n");
    int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(serverPort_));
    {
        std::lock_guard lock(mutex_);
        // Listed so that the destructor can wake this worker while it waits for the server.
        open_.push_back(upstream);
    }
    std::string answer;
    if (connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SendAll(upstream, request)) {
        char buffer[8192];
        for (ssize_t n; (n = recv(upstream, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        std::erase(open_, upstream);
        close(upstream);
    }
    if (fault == Garble) {
        size_t bodyAt = answer.find("\r\n\r\n");
        std::string body = bodyAt == std::string::npos ? std::string() : answer.substr(bodyAt + 4);
        // Either valid JSON whose members have unexpected types, or the first half of the real
        // body. The head is rebuilt with status 200 and a matching length, so the client sees a
        // complete HTTP answer and the damage shows only in the content.
        body = shapeless ? std::string(R"({"ok":true,"rev":7,"_id":[],"results":"none","rows":{},"last_seq":{}})")
                         : body.substr(0, body.size() / 2);
        answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body;
    }
    if (fault != Lose) SendAll(client, answer);
    finish();
}

}  // namespace testserver
