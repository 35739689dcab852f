/*
 * Runs HTTP requests as libcurl easy handles on one multi handle. Get and Send first ask Refused
 * whether the fault plan answers in the network's place; if not, Begin makes the handle and its
 * Transfer, the caller adds its own options, and the handle joins the multi. Step then drives the
 * transfers and turns finished ones into responses. Both ways end in Answer, which posts the
 * result through Completions, so a task is not completed inside the call that started it.
 */
#include "platform/http/CurlHttpClient.h"

#include "platform/Completions.h"
#include "platform/FaultPlan.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <map>
#include <mutex>

namespace platform {

namespace {

// What Append gathers for one transfer. A limit of 0 means no limit; `cut` tells Step that the
// limit, and not the network, ended the transfer.
struct Body {
    std::string text;
    size_t limit = 0;
    bool cut = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t bytes = size * count;
    // Checked before the append, so the text does not grow past the limit. With a limit of 10 and
    // 8 bytes held, a chunk of 2 fits and one of 3 cuts.
    if (body->limit && body->text.size() + bytes > body->limit) {
        body->cut = true;
        return 0;  // curl ends the transfer with a write error
    }
    body->text.append(data, bytes);
    return bytes;
}

// curl's global setup has to come before its other calls and is done once, however many clients
// are made.
void StartCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Impl {
    Completions& completions;
    const FaultPlan& faults;
    CURLM* multi = nullptr;
    // What curl points into while a request runs: the body, the error buffer, the sent bytes and
    // the header list. It lives on the heap so that these addresses hold still, and it must
    // outlive its easy handle.
    struct Transfer {
        engine::Promise<HttpResponse> promise;
        Body body;
        std::string sent;
        curl_slist* headers = nullptr;
        char error[CURL_ERROR_SIZE] = {};
        ~Transfer() { curl_slist_free_all(headers); }
    };
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;

    Impl(Completions& c, const FaultPlan& f) : completions(c), faults(f) {
        StartCurl();
        multi = curl_multi_init();
    }
    ~Impl() {
        // Handles leave the multi before they are cleaned up, and the multi goes last, as curl
        // requires. The map is destroyed after this body, so the buffers are still there while
        // curl lets go of them.
        for (auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    // The plan's delay applies to real answers as well as to refused ones.
    void Answer(engine::Promise<HttpResponse> promise, HttpResponse response) {
        completions.Post([promise, response]() mutable { promise.SetResult(std::move(response)); },
                         faults.http.delaySeconds);
    }

    // Answers at once (on a later frame) when the faults say so; true when it did.
    bool Refused(engine::Promise<HttpResponse>& promise) {
        if (faults.networkDown || faults.http.disconnected) {
            Answer(promise, HttpResponse{0, {}, "Cannot connect to destination host: the network is down"});
            return true;
        }
        if (faults.http.fail) {
            Answer(promise, HttpResponse{0, {}, faults.http.failMessage});
            return true;
        }
        return false;
    }

    // Makes a handle with the options Get and Send share and files it under `transfers`, where
    // Step looks it up. The handle does not run until the caller adds it to the multi, so further
    // options can still be set. curl copies the URL string, but not the buffers it is pointed at.
    CURL* Begin(engine::Promise<HttpResponse> promise, const std::string& url, double timeoutSeconds, size_t limit,
                Transfer*& made) {
        CURL* easy = curl_easy_init();
        auto transfer = std::make_unique<Transfer>();
        transfer->promise = promise;
        transfer->body.limit = limit;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may not lead to another kind of URL, such as file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // The limit is for the whole transfer, in milliseconds: 5 seconds become 5000.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tilvaro");
        // Taken before the move; the pointer stays good because the map takes over the same
        // object.
        made = transfer.get();
        transfers.emplace(easy, std::move(transfer));
        return easy;
    }
};

CurlHttpClient::CurlHttpClient(Completions& completions, const FaultPlan& faults)
    : impl_(std::make_unique<Impl>(completions, faults)) {}
CurlHttpClient::~CurlHttpClient() = default;

// Counts the requests Step has yet to finish. Refused ones, and answers waiting in Completions,
// are not among them.
size_t CurlHttpClient::Running() const { return impl_->transfers.size(); }

// Follows up to five redirects and sets no limit on the body.
engine::Task<HttpResponse> CurlHttpClient::Get(std::string url, double timeoutSeconds) {
    engine::Promise<HttpResponse> promise;
    auto task = promise.GetTask();
    if (impl_->Refused(promise)) return task;
    Impl::Transfer* transfer = nullptr;
    CURL* easy = impl_->Begin(promise, url, timeoutSeconds, 0, transfer);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_multi_add_handle(impl_->multi, easy);
    return task;
}

engine::Task<HttpResponse> CurlHttpClient::Send(HttpRequest request) {
    engine::Promise<HttpResponse> promise;
    auto task = promise.GetTask();
    if (impl_->Refused(promise)) return task;
    Impl::Transfer* transfer = nullptr;
    CURL* easy = impl_->Begin(promise, request.url, request.timeoutSeconds, request.maxBodyBytes, transfer);
    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // Changes the method's name alone; whether a body is sent is settled by the fields below.
        // A PUT or POST gets them even when empty, so that a length of 0 is stated, while a DELETE
        // without a body goes out bare.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.body.empty() || request.method == "PUT" || request.method == "POST") {
            // curl does not copy POSTFIELDS, so the body moves into the transfer before its
            // address is taken.
            transfer->sent = std::move(request.body);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->sent.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->sent.size()));
        }
    }
    for (const auto& [name, value] : request.headers) {
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    // Without this curl waits for a "100 Continue" on larger bodies, which some servers never send.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    // curl keeps the pointer and does not free the list; ~Transfer does, after the handle is gone.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (!request.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
    }
    curl_multi_add_handle(impl_->multi, easy);
    return task;
}

// perform does what it can without waiting, then the loop drains the messages of finished
// transfers.
void CurlHttpClient::Step() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out now, because removing the handle below invalidates the
        // message.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = impl_->transfers.find(easy);
        if (found == impl_->transfers.end()) continue;
        // Held in a local, so the error buffer and headers last past curl_easy_cleanup at the end
        // of this pass.
        auto transfer = std::move(found->second);
        impl_->transfers.erase(found);
        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        // Asked first, since a cut body also shows up as a write error. The status stays as
        // received, so a cut answer can carry 200 with an error: callers should ask Succeeded.
        if (transfer->body.cut) {
            response.error = fmt::format("the answer is longer than {} bytes", transfer->body.limit);
        } else if (result != CURLE_OK) {
            response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        } else if (status >= 400) {
            // To curl a 404 is a finished transfer, so the error is set here. The body is kept for
            // the caller to read.
            response.error = fmt::format("HTTP/1.1 {}", status);
        }
        if (!transfer->body.cut) response.body = std::move(transfer->body.text);
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        impl_->Answer(transfer->promise, std::move(response));
    }
}

}  // namespace platform
