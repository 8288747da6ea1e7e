/*
 * Runs HTTP exchanges side by side on one curl multi handle, which Poll drives. A request is
 * checked, stored under a fresh id and handed to curl; once it ends, its outcome is recorded and
 * its id queued, and the same Poll then delivers the queue. A request that fails its checks or
 * cannot start goes straight into that queue, so its sender also learns of it through the
 * callback. Handles hold only an id and a weak reference to the shared transfer table, so a handle
 * that outlives the manager does nothing.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Global set-up has to come before other curl calls. A failure is logged and not retried, because
// call_once counts the lambda's normal return as done.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) Log::Error("WebRequest: curl_global_init failed: {0}", curl_easy_strerror(rc));
    });
}

// RFC 9110 token characters: what a method and a header name may consist of.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    // The unsigned type matters: isalnum is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (unsigned char c : text) {
        if (std::isalnum(c)) continue;
        if (std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos) return false;
    }
    return true;
}

// A CR or LF would end the header line early, and a NUL would cut the text short, since curl takes
// it as a C string. Empty text passes.
bool IsHeaderValue(std::string_view text) {
    for (unsigned char c : text) {
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Returns the first problem found, or an empty string for a valid request; Add puts the text into
// the result's error.
std::string ValidationError(const WebRequest& request) {
    if (request.url.empty()) return "the request has no URL";
    if (!IsHeaderValue(request.url)) return "the URL contains a line break";
    if (!IsToken(request.method)) return "the method '" + request.method + "' is not a valid HTTP method";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name)) return "the header name '" + name + "' is not valid";
        if (!IsHeaderValue(value)) return "the value of header '" + name + "' contains a line break";
    }
    return {};
}

// Curl may call this many times per response, with data that is not NUL-terminated. Returning
// anything but the full byte count would make curl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

// Curl keeps pointers to the body, error buffer, response string and header list held here, so a
// transfer must not move in memory while it runs; that is why the table stores it by unique_ptr.
struct WebTransfer {
    std::uint64_t id = 0;
    WebRequest request;
    WebCallback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string responseBody;
    char errorText[CURL_ERROR_SIZE] = {};
    std::optional<WebResult> result;  // set once finished; delivered by Poll

    // Frees the easy handle of a transfer that Start gave up on; finished and removed ones have
    // already lost theirs in Detach. The header list goes last because the easy handle refers to
    // it.
    ~WebTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

class WebTransferSet {
public:
    WebTransferSet() {
        InitCurlOnce();
        _multi = curl_multi_init();
    }

    // Easy handles must leave the multi handle before it is cleaned up. Pending callbacks are
    // dropped uncalled.
    ~WebTransferSet() {
        for (auto& [id, transfer] : _transfers) Detach(*transfer);
        _transfers.clear();
        if (_multi) curl_multi_cleanup(_multi);
    }

    // The request moves into its final place before Start, which gives curl pointers into it. A
    // failure still yields a valid id, and the callback waits for Poll instead of running inside
    // this call.
    std::uint64_t Add(WebRequest request, WebCallback callback) {
        auto transfer = std::make_unique<WebTransfer>();
        transfer->id = _nextId++;
        transfer->request = std::move(request);
        transfer->callback = std::move(callback);
        std::string error = ValidationError(transfer->request);
        if (error.empty()) error = Start(*transfer);
        if (!error.empty()) {
            Log::Error("WebRequest: not sent: {0}", error);
            transfer->result = WebResult{false, 0, {}, error};
            _ready.push_back(transfer->id);
        }
        std::uint64_t id = transfer->id;
        _transfers.emplace(id, std::move(transfer));
        return id;
    }

    // An unknown id is ignored, as after delivery. The id may stay behind in _ready, where Poll
    // skips it.
    void Remove(std::uint64_t id) {
        auto it = _transfers.find(id);
        if (it == _transfers.end()) return;
        Detach(*it->second);
        _transfers.erase(it);
    }

    bool Contains(std::uint64_t id) const { return _transfers.count(id) != 0; }
    std::size_t Count() const { return _transfers.size(); }

    void Poll() {
        if (_polling) return;  // a callback polling again must not deliver out of order
        _polling = true;
        // Clears the flag on every exit, even when a callback throws; otherwise later polls would
        // return at once.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{_polling};

        int running = 0;
        curl_multi_perform(_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* privateData = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
            // The private pointer is not an address but the transfer's id, stored there by Start.
            auto it = _transfers.find(reinterpret_cast<std::uintptr_t>(privateData));
            if (it == _transfers.end()) continue;
            // The result code is copied into the argument before Finish removes the easy handle,
            // after which curl's message must not be read.
            Finish(*it->second, message->data.result);
            _ready.push_back(it->first);
        }
        // The queue is checked afresh on each pass, so a request that a callback sends and that is
        // rejected at once is delivered in this same Poll.
        while (!_ready.empty()) {
            std::uint64_t id = _ready.front();
            _ready.pop_front();
            auto it = _transfers.find(id);
            if (it == _transfers.end()) continue;  // aborted by an earlier callback
            // Taken out of the table before the callback runs, so the callback can send or abort
            // freely, and aborting its own handle finds nothing to remove.
            std::unique_ptr<WebTransfer> transfer = std::move(it->second);
            _transfers.erase(it);
            if (transfer->callback) transfer->callback(std::move(*transfer->result));
        }
    }

    // Waits up to `ms` for socket activity; only for the blocking helper.
    void Wait(int ms) { curl_multi_poll(_multi, nullptr, 0, ms, nullptr); }

private:
    // Returns an empty string once curl has the transfer, otherwise the reason. Joining the multi
    // handle comes last, when every option is set.
    std::string Start(WebTransfer& transfer) {
        if (!_multi) return "the HTTP client could not be initialised";
        transfer.easy = curl_easy_init();
        if (!transfer.easy) return "the HTTP client could not create a transfer";
        CURL* easy = transfer.easy;
        const WebRequest& request = transfer.request;

        curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<std::uintptr_t>(transfer.id)));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) != CURLE_OK) return "the URL is not valid";
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is handed to the caller as it is: a 302 arrives as a completed result with
        // statusCode 302.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.caBundlePath.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, request.caBundlePath.c_str());
        // Zero means no limit to curl, so a negative value such as -5 is turned into 0.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds > 0 ? request.timeoutSeconds : 0));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.responseBody);

        SetMethodAndBody(easy, request);
        if (!SetHeaders(transfer)) return "the HTTP client could not build the header list";

        if (curl_multi_add_handle(_multi, easy) != CURLM_OK) return "the HTTP client could not start the transfer";
        return {};
    }

    // Curl does not copy POSTFIELDS, so the body must outlive the transfer; the explicit size lets
    // it contain NUL bytes. Setting a body makes the request a POST, and CUSTOMREQUEST then
    // changes only the verb, for example to PUT.
    static void SetMethodAndBody(CURL* easy, const WebRequest& request) {
        const std::string& method = request.method;
        if (!request.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        } else if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            // Without NOBODY curl would wait for a body that a HEAD response never carries.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method == "POST") {
            // An empty POST still says "Content-Length: 0", which servers expect.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, "");
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
    }

    // The caller's headers in order; then blanks for the headers curl would add on its own
    // ("Accept", "Expect", and a form "Content-Type" with a body) unless the caller set them.
    static bool SetHeaders(WebTransfer& transfer) {
        auto callerSet = [&](std::string_view name) {
            for (const auto& header : transfer.request.headers) {
                if (EqualsIgnoreCase(header.first, name)) return true;
            }
            return false;
        };
        std::vector<std::string> lines;
        for (const auto& [name, value] : transfer.request.headers) {
            // In curl's list syntax "X-Note;" sends the header with an empty value, while
            // "X-Note:" would suppress it.
            lines.push_back(value.empty() ? name + ";" : name + ": " + value);
        }
        for (const char* name : {"Accept", "Expect"}) {
            if (!callerSet(name)) lines.push_back(std::string(name) + ":");
        }
        if (!transfer.request.body.empty() && !callerSet("Content-Type")) lines.push_back("Content-Type:");
        for (const auto& line : lines) {
            // On failure the old list is still intact and stays in transfer.headers, so the
            // destructor frees it.
            curl_slist* grown = curl_slist_append(transfer.headers, line.c_str());
            if (!grown) return false;
            transfer.headers = grown;
        }
        curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headers);
        return true;
    }

    // Reads the status before Detach frees the easy handle. A transfer that times out halfway
    // through its body can have status 200 and partial data, yet completed is false.
    void Finish(WebTransfer& transfer, CURLcode code) {
        WebResult result;
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        result.statusCode = status;
        result.completed = code == CURLE_OK;
        result.body = std::move(transfer.responseBody);
        if (!result.completed) {
            result.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
        }
        transfer.result = std::move(result);
        Detach(transfer);
    }

    // Takes the transfer out of the multi handle and frees its curl state.
    void Detach(WebTransfer& transfer) {
        if (!transfer.easy) return;
        curl_multi_remove_handle(_multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    CURLM* _multi = nullptr;
    std::map<std::uint64_t, std::unique_ptr<WebTransfer>> _transfers;
    std::deque<std::uint64_t> _ready;
    // Starts at 1 because handles use 0 for "no transfer".
    std::uint64_t _nextId = 1;
    bool _polling = false;
};

WebRequestHandle::WebRequestHandle(std::weak_ptr<WebTransferSet> transfers, std::uint64_t id)
    : _transfers(std::move(transfers)), _id(id) {}

WebRequestHandle::~WebRequestHandle() { Abort(); }

WebRequestHandle::WebRequestHandle(WebRequestHandle&& other) noexcept
    : _transfers(std::move(other._transfers)), _id(std::exchange(other._id, 0)) {}

// The transfer this handle already owned is aborted before the new one is adopted. The source's id
// becomes 0, so its destructor aborts nothing.
WebRequestHandle& WebRequestHandle::operator=(WebRequestHandle&& other) noexcept {
    if (this != &other) {
        Abort();
        _transfers = std::move(other._transfers);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void WebRequestHandle::Abort() {
    if (auto transfers = _transfers.lock(); transfers && _id != 0) transfers->Remove(_id);
    Detach();
}

void WebRequestHandle::Detach() {
    _transfers.reset();
    _id = 0;
}

bool WebRequestHandle::IsPending() const {
    auto transfers = _transfers.lock();
    return transfers && _id != 0 && transfers->Contains(_id);
}

WebRequestManager::WebRequestManager() : _transfers(std::make_shared<WebTransferSet>()) {}

WebRequestManager::~WebRequestManager() = default;

// The caller must keep the handle or call Detach on it; discarding the return value destroys the
// handle and aborts the request at once.
WebRequestHandle WebRequestManager::Send(WebRequest request, WebCallback callback) {
    std::uint64_t id = _transfers->Add(std::move(request), std::move(callback));
    return WebRequestHandle(_transfers, id);
}

void WebRequestManager::Poll() { _transfers->Poll(); }

std::size_t WebRequestManager::PendingCount() const { return _transfers->Count(); }

WebResult WebRequestManager::SendAndWait(WebRequest request) {
    std::optional<WebResult> outcome;
    // The handle stays in a local variable because its destruction would abort the transfer being
    // waited for.
    WebRequestHandle handle = Send(std::move(request), [&outcome](WebResult result) { outcome = std::move(result); });
    while (!outcome) {
        Poll();
        if (!outcome) _transfers->Wait(10);
    }
    return std::move(*outcome);
}

}  // namespace engine
