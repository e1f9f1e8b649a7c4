#include "support/https_server.h"

// Debian's cpp-httplib is a library built with OpenSSL; its pkg-config flags define
// CPPHTTPLIB_OPENSSL_SUPPORT, which SSLServer needs.
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

std::string Origin(bool https, int port) {
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
}

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test web server: ") + what);
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "certificate extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

/// A certificate for `key`, named `commonName`, signed by `issuerKey` (itself when the
/// issuer is null: the authority's own).
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    Require(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "signing a certificate");
    return cert;
}

void WritePem(const fs::path& file, const std::function<int(FILE*)>& write) {
    FILE* out = std::fopen(file.c_str(), "wb");
    Require(out != nullptr, "writing a PEM file");
    const int ok = write(out);
    std::fclose(out);
    Require(ok == 1, "writing a PEM file");
}

/// The authority's and the server's certificates and the server's key, in `folder`.
void MakeCertificates(const fs::path& folder) {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    Require(caKey && serverKey, "making keys");
    X509* ca = MakeCertificate(caKey, "Monster Police Station test authority", nullptr, caKey, 1);
    X509* server = MakeCertificate(serverKey, "127.0.0.1", ca, caKey, 2);
    WritePem(folder / "ca.pem", [&](FILE* f) { return PEM_write_X509(f, ca); });
    WritePem(folder / "server.pem", [&](FILE* f) { return PEM_write_X509(f, server); });
    WritePem(folder / "server-key.pem",
             [&](FILE* f) { return PEM_write_PrivateKey(f, serverKey, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
}

fs::path NewFolder() {
    std::random_device device;
    const fs::path folder = fs::temp_directory_path() /
                            ("mps-web-server-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
    fs::create_directories(folder);
    return folder;
}

}  // namespace

struct TestWebServer::State {
    bool https = true;
    fs::path folder;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    std::map<std::string, int> hits;
    int totalHits = 0;

    void Serve(const httplib::Request& request, httplib::Response& response) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            ++hits[request.path];
            ++totalHits;
            if (auto it = routes.find(request.path); it != routes.end()) handler = it->second;
        }
        if (!handler) {
            response.status = 404;
            response.set_content("no route", "text/plain");
            return;
        }
        handler(request, response);
    }

    void Route(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex);
        routes[path] = std::move(handler);
    }
};

TestWebServer::TestWebServer(Kind kind) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.https = kind == Kind::Https;
    if (s.https) {
        s.folder = NewFolder();
        MakeCertificates(s.folder);
        s.server = std::make_unique<httplib::SSLServer>((s.folder / "server.pem").c_str(),
                                                        (s.folder / "server-key.pem").c_str());
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    Require(s.server->is_valid(), "the server could not be set up");
    // One request per connection: a connection left open would hold Stop up for the
    // keep-alive time.
    s.server->set_keep_alive_max_count(1);
    auto serve = [&s](const httplib::Request& request, httplib::Response& response) { s.Serve(request, response); };
    s.server->Get(".*", serve);
    s.server->Post(".*", serve);
    s.port = s.server->bind_to_any_port("127.0.0.1");
    Require(s.port > 0, "no port on 127.0.0.1");
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    // Stop before the accept loop has begun would leave that loop running for ever.
    while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestWebServer::~TestWebServer() {
    Stop();
    if (!state_->folder.empty()) {
        std::error_code ec;
        fs::remove_all(state_->folder, ec);
    }
}

void TestWebServer::Stop() {
    State& s = *state_;
    if (s.stopping.exchange(true)) return;
    s.server->stop();
    if (s.thread.joinable()) s.thread.join();
}

int TestWebServer::Port() const { return state_->port; }
std::string TestWebServer::Address(std::string_view path) const {
    return Origin(state_->https, state_->port) + std::string(path);
}
std::string TestWebServer::CaFile() const { return state_->https ? (state_->folder / "ca.pem").string() : std::string{}; }

void TestWebServer::Body(const std::string& path, std::string body, int status) {
    state_->Route(path, [body = std::move(body), status](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "application/octet-stream");
    });
}

void TestWebServer::Slow(const std::string& path, int delayMs, std::string body) {
    State* s = state_.get();
    state_->Route(path, [s, delayMs, body = std::move(body)](const httplib::Request&, httplib::Response& response) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
        while (std::chrono::steady_clock::now() < until && !s->stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        response.set_content(body, "application/octet-stream");
    });
}

void TestWebServer::Redirect(const std::string& path, std::string location, int status) {
    state_->Route(path, [location = std::move(location), status](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(location, status);
    });
}

void TestWebServer::Chunked(const std::string& path, std::size_t bytes) {
    state_->Route(path, [bytes](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [bytes](std::size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= bytes) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::string chunk(std::min<std::size_t>(16384, bytes - offset), 'c');
                                                  return sink.write(chunk.data(), chunk.size());
                                              });
    });
}

void TestWebServer::Truncated(const std::string& path, std::size_t declared, std::size_t sent) {
    state_->Route(path, [declared, sent](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(declared, "application/octet-stream",
                                      [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          if (offset < sent) {
                                              const std::string part(sent - offset, 't');
                                              sink.write(part.data(), part.size());
                                          }
                                          // False ends the response here and closes the connection.
                                          return false;
                                      });
    });
}

int TestWebServer::Hits(const std::string& path) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->hits.find(path);
    return it == state_->hits.end() ? 0 : it->second;
}

int TestWebServer::TotalHits() const {
    std::lock_guard lock(state_->mutex);
    return state_->totalHits;
}

SilentListener::SilentListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    Require(socket_ >= 0, "no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    Require(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind on 127.0.0.1");
    // The system completes connections into the backlog; nothing ever accepts or reads them.
    Require(::listen(socket_, 16) == 0, "listen");
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() {
    if (socket_ >= 0) ::close(socket_);
}

std::string SilentListener::Address(std::string_view path) const { return Origin(true, port_) + std::string(path); }

}  // namespace testing_support
