#pragma once
// A real document server for the tests and the playtest tool: the third-party server that ./check installs,
// started in memory on a loopback port of its own in a fresh folder, with an administrator, the shared read-only
// "settings" database, and a keeper that makes each new user's database (members: that user only) as the
// server's per-user option would. Or a server already running on loopback, prepared by
// tools/document-server/setup, reached as its administrator. Callers reach it as the administrator through
// Admin().
//
// FaultProxy stands between the client and the server and, request by request, cuts the connection, forwards
// the request but loses the answer, or garbles the answer, at the rates the test sets.
#include "engine/core/Json.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

struct AdminAnswer {
    long status = 0;
    std::string body;
    engine::Json Json() const;
};

// A loopback port that was free a moment ago.
int FreeLoopbackPort();

class DocumentServer {
public:
    static constexpr const char* kAdmin = "admin";
    static constexpr const char* kAdminPassword = "admin-password";

    // Starts the server; when it cannot be started, Running() is false and Problem() says why, so the caller
    // fails (never a silent pass).
    DocumentServer();
    // A running server at a loopback address, as the administrator `admin` with `password`.
    DocumentServer(std::string url, std::string admin, std::string password);
    ~DocumentServer();
    DocumentServer(const DocumentServer&) = delete;
    DocumentServer& operator=(const DocumentServer&) = delete;

    bool Running() const { return !url_.empty(); }
    const std::string& Problem() const { return problem_; }
    int Port() const { return port_; }
    const std::string& Url() const { return url_; }

    // A blocking request as the administrator (or as `user` with `password`).
    AdminAnswer Admin(const std::string& method, const std::string& target, const std::string& body = {}) const;
    AdminAnswer As(const std::string& user, const std::string& password, const std::string& method,
                   const std::string& target, const std::string& body = {}) const;

    // The fields of a device's document as the server holds them (null when missing), and a change to them made
    // by the administrator, as the remote settings page or a support tool would (false when it could not).
    engine::Json Fields(const std::string& database, const std::string& id) const;
    [[nodiscard]] bool MergeFields(const std::string& database, const std::string& id,
                                   const engine::Json& fields) const;

private:
    void Keep();
    void Provision(const std::string& user) const;

    std::string url_;
    std::string admin_ = kAdmin, password_ = kAdminPassword;
    int port_ = 0;
    int pid_ = 0;
    std::string folder_;
    std::string problem_;
    std::atomic<bool> stop_{false};
    std::thread keeper_;
};

// A loopback proxy with faults. Each request goes over a connection of its own to the server.
class FaultProxy {
public:
    struct Rates {
        double cut = 0;     // the connection closes before the request is forwarded
        double lose = 0;    // the request reaches the server, its answer never reaches the client
        double garble = 0;  // the answer arrives cut short, or as JSON of the wrong shape
    };

    explicit FaultProxy(int serverPort, uint32_t seed = 1);
    ~FaultProxy();
    int Port() const { return port_; }
    std::string Url() const;
    void SetRates(Rates rates);
    // The next `count` requests whose first line starts with `start` ("PUT /_users/") reach the server and their
    // answers are lost, whatever the rates.
    void LoseAnswersTo(std::string start, int count);
    // Requests seen and faults made.
    struct Counts {
        int requests = 0, cut = 0, lost = 0, garbled = 0;
    };
    Counts Seen() const;

private:
    void Accept();
    void Serve(int client);

    int serverPort_;
    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Rates rates_;
    std::string loseStart_;
    int loseCount_ = 0;
    Counts counts_;
    std::mt19937 random_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    std::vector<int> open_;
};

}  // namespace testserver
