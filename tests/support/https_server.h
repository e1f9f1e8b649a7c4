#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

/// A real web server on 127.0.0.1, on a port the system picks, for the tests of everything
/// that goes on the network. The https one makes a throw-away certificate authority and a
/// server certificate for 127.0.0.1 at start, in a folder of its own that goes with it;
/// a client trusts it through CaFile(). The plain one is there for the tests that show
/// http is refused, and answers anything it is asked.
///
/// Routes are set by the test, any time, by path ("/list.xml"); a path with no route
/// answers 404. Every request is counted, answered or not.
class TestWebServer {
public:
    enum class Kind { Https, PlainHttp };

    explicit TestWebServer(Kind kind = Kind::Https);
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    int Port() const;
    /// "https://127.0.0.1:<port>" followed by `path`.
    std::string Address(std::string_view path) const;
    /// The authority's certificate in PEM, for WebRequests::SetTrustedCaFile.
    std::string CaFile() const;

    /// Answers `path` with `body` and `status`.
    void Body(const std::string& path, std::string body, int status = 200);
    /// Answers `path` with `body` after `delayMs`.
    void Slow(const std::string& path, int delayMs, std::string body);
    /// Sends `path` on to `location` (an absolute address or a path).
    void Redirect(const std::string& path, std::string location, int status = 302);
    /// Answers `path` with `bytes` bytes sent in chunks, no length declared.
    void Chunked(const std::string& path, std::size_t bytes);
    /// Declares a length of `declared` bytes, sends `sent` of them and closes.
    void Truncated(const std::string& path, std::size_t declared, std::size_t sent);

    /// Requests made for `path`, and for every path.
    int Hits(const std::string& path) const;
    int TotalHits() const;

    /// Stops answering and closes the port; the destructor does it too.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// A port on 127.0.0.1 that takes connections and never says a word: the handshake of a
/// request to it never ends.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }
    std::string Address(std::string_view path) const;

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
