/*
 * Fetches https addresses through curl without blocking, and reads allowed local files at once.
 * Get starts a request and Poll moves all transfers on, so an https request only progresses while
 * Poll is called. Each redirect becomes a new transfer that passes the same address check and
 * shares the first one's time limit. The caller owns the request and a transfer holds it weakly,
 * so dropping the request cancels it. A request ends with `done_` set, carrying either its bytes
 * or an error.
 */
#include "platform/engine/web/web_request.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr std::string_view FILE_PREFIX = "file://";
// The refusal text in WebAddressRefusal spells this number out, so the two must change together.
constexpr std::size_t MAX_ADDRESS_CHARS = 8192;

// A steady clock, so setting the system's time neither cuts a request short nor lengthens it.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Only `text` is folded to lower case, so `prefix` must already be lower case. The folding covers
// ASCII alone and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::string PortRefusal(std::string_view port) {
    // The limit of five digits also keeps the sum below from overflowing: the largest it can reach
    // is 99999. Leading zeros count as digits, so "00080" passes as 80 and "000080" is refused.
    if (port.empty() || port.size() > 5) return "the port is not a number from 1 to 65535";
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return "the port is not a number from 1 to 65535";
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535 ? std::string{} : "the port is not a number from 1 to 65535";
}

std::string TooLarge(std::size_t maxBytes) {
    return "the response is larger than " + std::to_string(maxBytes) + " bytes";
}

/// True when `inside` is `folder` or below it, both already made absolute and canonical.
bool IsUnder(const fs::path& inside, const fs::path& folder) {
    // Compares whole path components, not characters, so "/data/ab" does not count as being under
    // "/data/a".
    auto a = inside.begin();
    for (auto b = folder.begin(); b != folder.end(); ++b, ++a) {
        if (b->empty()) continue;  // a trailing separator
        if (a == inside.end() || *a != *b) return false;
    }
    return true;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

float WebRequest::Progress() const {
    // A failed request is done as well and therefore also reports 1. While the length is unknown,
    // `expected_` is 0 and so is the progress.
    if (done_) return 1.0f;
    if (expected_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(received_) / static_cast<float>(expected_));
}

// Gives the reason for refusing an address, or an empty string when it may be used. For a file
// address only the NUL check is made here; the path is judged in ReadLocalFile.
std::string WebAddressRefusal(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > MAX_ADDRESS_CHARS) return "the address is longer than 8192 characters";
    if (StartsWithNoCase(address, FILE_PREFIX)) {
        if (address.find('\0') != std::string_view::npos) return "the file address holds a NUL";
        return {};
    }
    for (char c : address)
        if (c <= 0x20 || c >= 0x7f || c == '\\') return "the address holds a space, a control character, a backslash or a byte that is not ASCII";
    const std::size_t colon = address.find("://");
    if (colon == std::string_view::npos) return "the address has no scheme";
    if (StartsWithNoCase(address, "http://")) return "plain http is refused: only https leaves the game";
    if (!StartsWithNoCase(address, "https://")) return "the scheme is not https: only https leaves the game";

    std::string_view rest = address.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return "the address names no host";
    // Text before an "@" is not the host, though it can read like one, so such addresses are
    // refused whole.
    if (authority.find('@') != std::string_view::npos) return "the address carries a user name";
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // An IPv6 host has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:443" gives "::1" and "443".
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return "the address has a broken IPv6 host";
        for (char c : host.substr(1, close - 1))
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return "the address has a broken IPv6 host";
        std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "the address has a broken IPv6 host";
            port = after.substr(1);
            hasPort = true;
        }
    } else {
        // Splits at the first colon, so in "a:1:2" the port is "1:2", which PortRefusal turns down
        // for its colon.
        const std::size_t portColon = host.find(':');
        if (portColon != std::string_view::npos) {
            port = host.substr(portColon + 1);
            host = host.substr(0, portColon);
            hasPort = true;
        }
        if (host.empty()) return "the address names no host";
        for (char c : host)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return "the host name holds a character host names do not";
    }
    // `hasPort` tells "host:" from "host": the first has an empty port and is refused, the second
    // is accepted.
    if (hasPort) return PortRefusal(port);
    return {};
}

// One hop of one request inside curl's multi handle.
struct WebRequests::Transfer {
    // Weak, so that a transfer does not keep alive a request its caller has let go.
    std::weak_ptr<WebRequest> request;
    CURL* easy = nullptr;
    WebRequestLimits limits;
    // When the first hop began, not this one; it is passed along through redirects so the total
    // time limit covers the whole chain.
    double startedAt = 0.0;
    int redirects = 0;
    std::vector<std::uint8_t> body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Counts the body as it comes. Returning less than it was given makes curl stop the
    // transfer: that is what holds a body of unknown length to the cap.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // Bytes up to the cap itself are accepted: with a cap of 1000 and 900 held, a chunk of 100
        // fits and one of 200 stops the transfer. `overCap` records why, as curl itself reports
        // just a failed write.
        if (self->body.size() + n > self->limits.maxBytes) {
            self->overCap = true;
            return 0;
        }
        self->body.insert(self->body.end(), data, data + n);
        return n;
    }
};

WebRequests::WebRequests(Log& log) : log_(log) {
    InitCurlOnce();
    multi_ = curl_multi_init();
}

// Requests still under way are marked done with an error, so a holder does not wait for them
// forever. Every easy handle has to leave the multi handle before that is cleaned up.
WebRequests::~WebRequests() {
    while (!transfers_.empty()) {
        Transfer& transfer = *transfers_.back();
        if (auto request = transfer.request.lock()) Fail(*request, "cancelled: the engine shut down", false);
        Remove(transfer);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// The function is called for each file request, so the folders may change over time. Without one,
// every file address is refused.
void WebRequests::SetLocalFolders(std::function<std::vector<fs::path>()> folders) { localFolders_ = std::move(folders); }
// Applies to hops started from now on; transfers already running keep their settings.
void WebRequests::SetTrustedCaFile(std::string pemPath) { trustedCaFile_ = std::move(pemPath); }
void WebRequests::SetReachability(std::optional<NetworkReachability> reachability) { reachability_ = reachability; }

// A set value wins over detection. Detection looks for an interface that is up, is not loopback
// and has an IPv4 or IPv6 address; this shows a network is attached, not that a given server
// answers.
NetworkReachability WebRequests::Reachability() const {
    if (reachability_) return *reachability_;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability found = NetworkReachability::NotReachable;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || !(it->ifa_flags & IFF_UP) || (it->ifa_flags & IFF_LOOPBACK)) continue;
        if (it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6) {
            found = NetworkReachability::ReachableViaLocalAreaNetwork;
            // Leaves the loop rather than the function, so the list is still freed below.
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

void WebRequests::Fail(WebRequest& request, std::string reason, bool warn) {
    // Logged first, because `reason` is moved away on the next line.
    if (warn) log_.Warning("Web request refused: " + reason + ": " + QuoteForLog(request.FinalAddress()));
    request.error_ = std::move(reason);
    // No partial body remains on a failed request. The HTTP status set by Finish does stay, so a
    // caller can still tell a 404 from a 500.
    request.bytes_.clear();
    request.done_ = true;
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string address, WebRequestLimits limits) {
    std::shared_ptr<WebRequest> request(new WebRequest(address));
    // Local files are handled here alone, since StartHop refuses them: the caller may name a file,
    // a redirect may not. A file request is already done when it is returned.
    if (StartsWithNoCase(address, FILE_PREFIX)) {
        if (std::string refusal = WebAddressRefusal(address); !refusal.empty()) {
            Fail(*request, std::move(refusal), true);
        } else {
            ReadLocalFile(*request, address, limits);
        }
        return request;
    }
    StartHop(request, std::move(address), limits, NowSeconds(), 0);
    return request;
}

void WebRequests::ReadLocalFile(WebRequest& request, std::string_view address, const WebRequestLimits& limits) {
    std::string_view rest = address.substr(FILE_PREFIX.size());
    if (rest.empty() || rest.front() != '/') {
        Fail(request, "a file address must name an absolute path and no host", true);
        return;
    }
    const fs::path asked{std::string(rest)};
    // Looks at whole components, so a name such as "a..b" is still accepted.
    for (const fs::path& part : asked)
        if (part == "..") {
            Fail(request, "a file address may not climb out with \"..\"", true);
            return;
        }
    std::error_code ec;
    // Links are followed before the folder check, so one inside a folder cannot lead out.
    const fs::path real = fs::weakly_canonical(asked, ec);
    // Refusal is the default: an error resolving the path, no folder function or no matching
    // folder all end in the same answer.
    bool allowed = false;
    if (!ec && localFolders_) {
        for (const fs::path& folder : localFolders_()) {
            // A relative folder would mean something different with each working directory, so it
            // grants nothing.
            if (folder.empty() || !folder.is_absolute()) continue;
            std::error_code folderError;
            const fs::path realFolder = fs::weakly_canonical(folder, folderError);
            if (!folderError && IsUnder(real, realFolder)) {
                allowed = true;
                break;
            }
        }
    }
    if (!allowed) {
        Fail(request, "the file is outside the persistent and streaming-data folders", true);
        return;
    }
    // Existence is tested after the folder check, so a path outside the folders gets the same
    // reason whether or not a file is there.
    const auto status = fs::status(real, ec);
    if (ec || !fs::exists(status)) {
        Fail(request, "no such file", false);
        return;
    }
    if (!fs::is_regular_file(status)) {
        Fail(request, "not a regular file", false);
        return;
    }
    const std::uintmax_t size = fs::file_size(real, ec);
    if (ec) {
        Fail(request, "the file's size cannot be read (" + ec.message() + ")", false);
        return;
    }
    // Checked before the buffer is allocated, so the cap bounds the memory used too.
    if (size > limits.maxBytes) {
        Fail(request, TooLarge(limits.maxBytes), false);
        return;
    }
    std::ifstream in(real, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that has shrunk since its size was read gives a short read, which counts as a
    // failure. An empty file reads zero bytes and succeeds.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Fail(request, "the file cannot be read", false);
        return;
    }
    request.bytes_ = std::move(bytes);
    request.received_ = request.expected_ = request.bytes_.size();
    request.done_ = true;
}

void WebRequests::StartHop(std::shared_ptr<WebRequest> request, std::string address, WebRequestLimits limits,
                           double startedAt, int redirects) {
    if (StartsWithNoCase(address, FILE_PREFIX)) {
        Fail(*request, "only https leaves the game, and a server may not send the game to a local file", true);
        return;
    }
    if (std::string refusal = WebAddressRefusal(address); !refusal.empty()) {
        Fail(*request, std::move(refusal), true);
        return;
    }
    // What is left of the total for this hop: with a limit of 30000 ms and 12 seconds already
    // spent on earlier hops, curl gets 18000 ms. The connect limit, in contrast, starts afresh on
    // each hop.
    const long remainingMs = static_cast<long>(limits.totalTimeoutMs - (NowSeconds() - startedAt) * 1000.0);
    if (remainingMs <= 0) {
        Fail(*request, "timed out after " + std::to_string(limits.totalTimeoutMs) + " ms", false);
        return;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->limits = limits;
    transfer->startedAt = startedAt;
    transfer->redirects = redirects;
    CURL* easy = curl_easy_init();
    if (!easy) {
        Fail(*request, "the transfer could not be set up", false);
        return;
    }
    // From here on curl is given pointers into the Transfer. They stay valid when the unique_ptr
    // moves into `transfers_`, because the object itself does not move.
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Each hop is checked and recorded here, so curl never follows one by itself.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, as those would act on the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, remainingMs);
    // A declared length past the cap stops the transfer before the body; the write
    // callback holds a body of unknown length to it.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedCaFile_.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCaFile_.c_str());
        // Clears curl's default certificate folder, so that it adds no authorities beside the
        // given file.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        Fail(*request, "the transfer could not be started", false);
        return;
    }
    transfers_.push_back(std::move(transfer));
}

// The handle leaves the multi handle before it is freed, and the Transfer goes last because curl
// holds pointers to its buffers. `transfer` is destroyed here, so callers must not touch it
// afterwards.
void WebRequests::Remove(Transfer& transfer) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == &transfer; });
    if (it != transfers_.end()) transfers_.erase(it);
}

void WebRequests::Poll() {
    if (transfers_.empty()) return;
    // Requests nobody holds any more are cancelled; going backwards keeps the indices.
    for (std::size_t i = transfers_.size(); i-- > 0;)
        if (transfers_[i]->request.expired()) Remove(*transfers_[i]);

    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    // Finish may remove the transfer, which makes the message invalid, so the result is read from
    // it before the call. A redirect followed there adds a new transfer that makes its first
    // progress on the next Poll.
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer) Finish(*transfer, static_cast<int>(message->data.result));
    }
    for (const auto& transfer : transfers_) {
        auto request = transfer->request.lock();
        if (!request) continue;
        curl_off_t length = -1;
        curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        request->received_ = transfer->body.size();
        // curl gives -1 for a length it does not know; that becomes 0, which Progress takes as
        // unknown.
        request->expected_ = length > 0 ? static_cast<std::size_t>(length) : 0;
    }
}

// Settles one finished hop: a failure, a redirect that starts the next hop, or the final body. The
// shared pointer taken first keeps the request alive to the end, even across Remove.
void WebRequests::Finish(Transfer& transfer, int curlCode) {
    std::shared_ptr<WebRequest> request = transfer.request.lock();
    if (!request) {
        Remove(transfer);
        return;
    }
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request->status_ = status;
    const auto code = static_cast<CURLcode>(curlCode);

    // Tested before the other codes, since a body stopped by Write would otherwise be reported as
    // a plain write error.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(*request, TooLarge(transfer.limits.maxBytes), false);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        Fail(*request, transfer.errorText[0] ? std::string(transfer.errorText) : std::string("timed out"), false);
    } else if (code != CURLE_OK) {
        std::string reason = curl_easy_strerror(code);
        if (transfer.errorText[0]) reason += std::string(": ") + transfer.errorText;
        Fail(*request, std::move(reason), false);
    } else if (status >= 300 && status < 400) {
        const char* location = nullptr;
        // curl gives the target as a full address even when the server sent a relative one. It is
        // null when no target was sent, as with a 304.
        curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
        if (!location) {
            Fail(*request, "HTTP " + std::to_string(status) + " without a place to go", false);
        } else if (transfer.redirects >= transfer.limits.maxRedirects) {
            request->addresses_.emplace_back(location);
            Fail(*request, "more than " + std::to_string(transfer.limits.maxRedirects) + " redirects", true);
        } else {
            // Copied, because `location` belongs to the easy handle that Remove frees before
            // StartHop runs.
            std::string next = location;
            // Searched before `next` is added, or it would find itself. The comparison is exact,
            // so the same page under a differently written address is not seen as a loop; the
            // redirect limit still ends that.
            const bool seen = std::find(request->addresses_.begin(), request->addresses_.end(), next) !=
                              request->addresses_.end();
            request->addresses_.push_back(next);
            if (seen) {
                Fail(*request, "the redirects go round in a loop", true);
            } else {
                // Taken out of the transfer before Remove destroys it.
                const WebRequestLimits limits = transfer.limits;
                const double startedAt = transfer.startedAt;
                const int redirects = transfer.redirects + 1;
                Remove(transfer);
                StartHop(request, std::move(next), limits, startedAt, redirects);
                return;
            }
        }
    } else if (status >= 400) {
        // The body of an error page is dropped with the transfer; only the status and the reason
        // remain.
        Fail(*request, "HTTP " + std::to_string(status), false);
    } else {
        request->bytes_ = std::move(transfer.body);
        request->received_ = request->expected_ = request->bytes_.size();
        request->done_ = true;
    }
    Remove(transfer);
}

}  // namespace engine
