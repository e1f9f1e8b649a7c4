#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

/// The bounds every request runs within. The defaults suit the small files the services
/// fetch; a caller that expects more (an asset bundle) raises `maxBytes`.
struct WebRequestLimits {
    /// Longest wait for one connection, handshake included.
    int connectTimeoutMs = 10000;
    /// Longest time the whole request may take, every redirect hop included.
    int totalTimeoutMs = 30000;
    /// Most bytes a response body may have; a longer one is cut off and fails.
    std::size_t maxBytes = 4u << 20;
    /// Most redirects followed; one more fails the request.
    int maxRedirects = 5;
};

/// One request, made by WebRequests::Get. It is finished once Done(); until then the
/// other reads give what has arrived so far. Read it on the main thread only.
class WebRequest {
public:
    bool Done() const { return done_; }
    /// Why the request failed; empty on success. An HTTP status of 400 or more is a failure.
    const std::string& Error() const { return error_; }
    /// The HTTP status of the last response, 0 before any (and for local files).
    long Status() const { return status_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    /// Every address gone through in order: the one asked for, then each redirect's.
    const std::vector<std::string>& Addresses() const { return addresses_; }
    const std::string& FinalAddress() const { return addresses_.back(); }
    /// 0 to 1: the share of the body received when its length is known, else 0 until the
    /// request is done; 1 once done.
    float Progress() const;

private:
    friend class WebRequests;
    explicit WebRequest(std::string address) { addresses_.push_back(std::move(address)); }

    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::string> addresses_;
    std::size_t received_ = 0;
    std::size_t expected_ = 0;
};

/// How the device reaches the internet, in the three values a phone reports.
enum class NetworkReachability : std::uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// The engine's web requests (Engine::Web()). Transfers run inside curl's multi interface,
/// which the frame runner polls once a frame; nothing here waits on the network.
///
/// Rules held for every caller:
/// - only https leaves the game; "file://" reads a local file, and only one under the
///   folders LocalFolders() names. Plain http and every other scheme, in an address or
///   in a redirect, is refused before anything connects, with a Warning giving the reason;
/// - redirects are followed here, one hop at a time, each hop checked like a new address
///   and recorded, at most `maxRedirects`; an address seen twice is a loop and fails;
/// - a body is counted as it arrives and the transfer is stopped past `maxBytes`, whether
///   the server declared a length or not;
/// - a connect and a total timeout on every request.
class WebRequests {
public:
    explicit WebRequests(Log& log);
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;
    /// Fails every request still running ("cancelled").
    ~WebRequests();

    /// Starts a request. Never null: a refused address gives a request that is already
    /// done, with the reason as its error. Local files are read at once. A request whose
    /// last holder lets it go is cancelled at the next Poll.
    std::shared_ptr<WebRequest> Get(std::string address, WebRequestLimits limits = {});

    /// Moves every transfer along as far as it can without waiting, and finishes those that
    /// ended. Called once a frame.
    void Poll();
    /// Transfers in flight; one whose request was let go counts until the next Poll.
    std::size_t Running() const { return transfers_.size(); }

    /// The folders "file://" addresses may read from; asked at each request.
    void SetLocalFolders(std::function<std::vector<std::filesystem::path>()> folders);
    /// Trusts the certificate authority in this PEM file (and no other). For tests, whose
    /// server's certificate is made at run time; empty goes back to the system's store.
    void SetTrustedCaFile(std::string pemPath);

    /// How the device reaches the internet: ReachableViaLocalAreaNetwork when a network
    /// interface other than loopback is up with an address, else NotReachable; or what
    /// SetReachability fixed.
    NetworkReachability Reachability() const;
    /// Fixes the answer of Reachability (tests); none goes back to asking the system.
    void SetReachability(std::optional<NetworkReachability> reachability);

private:
    struct Transfer;

    void Fail(WebRequest& request, std::string reason, bool warn);
    /// Checks an address of a hop and starts its transfer, or fails the request.
    void StartHop(std::shared_ptr<WebRequest> request, std::string address, WebRequestLimits limits,
                  double startedAt, int redirects);
    void ReadLocalFile(WebRequest& request, std::string_view address, const WebRequestLimits& limits);
    void Finish(Transfer& transfer, int curlCode);
    void Remove(Transfer& transfer);

    Log& log_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::function<std::vector<std::filesystem::path>()> localFolders_;
    std::string trustedCaFile_;
    std::optional<NetworkReachability> reachability_;
};

/// Why `address` may not be requested, or empty when it may: https with a host (and an
/// optional port) and printable ASCII only, or a "file://" address. Refusals never repeat
/// the address.
std::string WebAddressRefusal(std::string_view address);

}  // namespace engine
