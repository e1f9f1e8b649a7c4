/*
 * Checks web requests against local test servers and local files: what is fetched, what is
 * refused, and with which error. Get returns a request at once, and Poll on the engine's web
 * object moves the running ones along, so network tests go through Fetch, which polls until Done.
 * Refused addresses and local files are done when Get returns and need no Poll. Errors are read
 * from the request and, for refusals, from the log too; the servers' hit counts show whether a
 * refusal came before any connection. LocalFileTest adds a folder tree of its own and tells the
 * engine which two folders in it may be read.
 */
#include "platform/engine/web/web_request.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/core/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "support/https_server.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::SilentListener;
using testing_support::TestWebServer;

/// Short limits, so that the failures the tests wait for come quickly.
WebRequestLimits Quick() {
    WebRequestLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 4000;
    return limits;
}

class WebRequestTest : public ::testing::Test {
protected:
    // The server is a member, so it is already built when this body runs and its authority file
    // can be named. Without this the server's certificate would not be trusted and the https tests
    // would fail.
    WebRequestTest() { engine.Web().SetTrustedCaFile(server.CaFile()); }

    /// Polls, as frames would, until the request is done or ten seconds have passed.
    void Wait(const std::shared_ptr<WebRequest>& request) {
        // Ten seconds is well above the 4 s total timeout in Quick, so a request that keeps its
        // limits ends by itself first. The steady clock is not moved by changes to the system
        // time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->Done() && std::chrono::steady_clock::now() < until) {
            engine.Web().Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT returns from Wait only. Fetch still hands the unfinished request to the
        // test, which goes on with its own checks.
        ASSERT_TRUE(request->Done()) << "the request never finished";
    }
    std::shared_ptr<WebRequest> Fetch(const std::string& address, WebRequestLimits limits = Quick()) {
        auto request = engine.Web().Get(address, limits);
        Wait(request);
        return request;
    }

    // The log sink is built from the engine's log, so the engine has to be declared first.
    Engine engine;
    MemoryLogSink log{engine.GetLog()};
    TestWebServer server;
};

TEST_F(WebRequestTest, ServesTheBodyWithItsStatusAndAddress) {
    server.Body("/list.xml", "<apps/>");
    auto request = Fetch(server.Address("/list.xml"));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "<apps/>");
    EXPECT_EQ(request->Bytes().size(), 7u);
    // The list holds the address asked for as well as the redirects, so a plain fetch has one
    // entry.
    EXPECT_EQ(request->Addresses(), std::vector<std::string>{server.Address("/list.xml")});
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(engine.Web().Running(), 0u);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

TEST_F(WebRequestTest, ServerFailuresAreErrorsWithNoBody) {
    server.Body("/broken", "internal trouble", 500);
    server.Truncated("/short", 1000, 100);
    server.Slow("/slow", 3000, "late");
    WebRequestLimits slow = Quick();
    // Far below the 3000 the slow path is set up with, so the timeout has to end this request, not
    // the answer.
    slow.totalTimeoutMs = 300;

    struct Case {
        const char* name;
        std::string address;
        WebRequestLimits limits;
        // A part of the expected error. \"ransfer\" and \"imed out\" leave out the first letter,
        // so they match whether or not it is a capital.
        const char* errorHas;
    } cases[] = {
        {"a 500", server.Address("/broken"), Quick(), "HTTP 500"},
        {"a missing file", server.Address("/nothing"), Quick(), "HTTP 404"},
        {"a body cut short", server.Address("/short"), Quick(), "ransfer"},
        {"a server slower than the total timeout", server.Address("/slow"), slow, "imed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Fetch(c.address, c.limits);
        EXPECT_NE(request->Error().find(c.errorHas), std::string::npos) << request->Error();
        EXPECT_TRUE(request->Bytes().empty());
    }
}

TEST_F(WebRequestTest, AServerThatIsDownFailsAtOnceOnConnect) {
    // Taken before Stop, so it names a place where a server was answering until just now.
    const std::string address = server.Address("/list.xml");
    server.Stop();
    auto request = Fetch(address);
    EXPECT_NE(request->Error(), "");
    // Zero means that no HTTP answer was received, unlike the 404 and 500 cases, where the server
    // did reply.
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(WebRequestTest, AServerWithACertificateNobodyTrustsIsRefused) {
    // The path has a body to give, so accepting the certificate would show up as bytes and an
    // empty error.
    server.Body("/list.xml", "<apps/>");
    engine.Web().SetTrustedCaFile("");  // the system's authorities know nothing of the test one
    auto request = Fetch(server.Address("/list.xml"));
    EXPECT_NE(request->Error(), "");
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(WebRequestTest, BodiesAreCappedWhetherTheirLengthIsDeclaredOrNot) {
    server.Body("/declared-big", std::string(2000, 'x'));
    server.Chunked("/chunked-big", 200000);
    server.Body("/declared-fits", std::string(1000, 'x'));
    server.Chunked("/chunked-fits", 1000);
    WebRequestLimits capped = Quick();
    // The cap is inclusive: exactly 1000 bytes pass. The chunked bodies do not announce their
    // length, so theirs can only be caught by counting what arrives.
    capped.maxBytes = 1000;

    struct Case {
        const char* path;
        bool fits;
    } cases[] = {{"/declared-big", false}, {"/chunked-big", false}, {"/declared-fits", true}, {"/chunked-fits", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = Fetch(server.Address(c.path), capped);
        if (c.fits) {
            EXPECT_EQ(request->Error(), "");
            EXPECT_EQ(request->Bytes().size(), 1000u);
        } else {
            EXPECT_EQ(request->Error(), "the response is larger than 1000 bytes");
            // What came in before the cap was reached is not handed over as a partial body.
            EXPECT_TRUE(request->Bytes().empty());
        }
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedHopByHopAndRecorded) {
    server.Redirect("/old", server.Address("/moved"), 301);
    server.Redirect("/moved", "/new");  // a path: taken against the address it came from
    server.Body("/new", "here");
    auto request = Fetch(server.Address("/old"));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "here");
    // The addresses stand in the order visited, and the relative redirect is recorded as the full
    // address it was resolved to.
    EXPECT_EQ(request->Addresses(),
              (std::vector<std::string>{server.Address("/old"), server.Address("/moved"), server.Address("/new")}));
    EXPECT_EQ(request->FinalAddress(), server.Address("/new"));
}

TEST_F(WebRequestTest, FiveRedirectsAreFollowedAndASixthFails) {
    // /hop0 -> /hop1 -> ... -> /hopN, which answers.
    auto chain = [&](const std::string& name, int hops) {
        // With hops = 5 this makes redirects from /five0 to /five4, and /five5 answers. The name
        // in the paths keeps the two chains apart on the one server.
        for (int i = 0; i < hops; ++i)
            server.Redirect("/" + name + std::to_string(i), server.Address("/" + name + std::to_string(i + 1)));
        server.Body("/" + name + std::to_string(hops), "end of " + name);
        return server.Address("/" + name + "0");
    };
    auto five = Fetch(chain("five", 5));
    EXPECT_EQ(five->Error(), "");
    EXPECT_EQ(five->Text(), "end of five");
    // The first address and five redirects make six.
    EXPECT_EQ(five->Addresses().size(), 6u);

    auto six = Fetch(chain("six", 6));
    EXPECT_EQ(six->Error(), "more than 5 redirects");
    EXPECT_TRUE(six->Bytes().empty());
    // The sixth redirect is refused before its target is asked for, so the page at the end of the
    // chain sees no request.
    EXPECT_EQ(server.Hits("/six6"), 0);
    EXPECT_TRUE(log.Contains("more than 5 redirects"));
}

TEST_F(WebRequestTest, ARedirectLoopFailsOnTheFirstAddressSeenTwice) {
    server.Redirect("/a", server.Address("/b"));
    server.Redirect("/b", server.Address("/a"));
    auto request = Fetch(server.Address("/a"));
    EXPECT_EQ(request->Error(), "the redirects go round in a loop");
    // The path is /a, /b, then /a again. One hit on each shows that the repeat is noticed before
    // the address is fetched a second time, not by running into the limit on redirects.
    EXPECT_EQ(server.Hits("/a"), 1);
    EXPECT_EQ(server.Hits("/b"), 1);
}

TEST_F(WebRequestTest, ARedirectOutOfHttpsIsRefusedBeforeItIsFollowed) {
    // A server that really listens and would answer, so following the redirect would show up in
    // its hit count.
    TestWebServer plain(TestWebServer::Kind::PlainHttp);
    plain.Body("/list.xml", "in the clear");
    server.Redirect("/to-http", plain.Address("/list.xml"));
    server.Redirect("/to-file", "file:///etc/passwd");
    for (const char* path : {"/to-http", "/to-file"}) {
        SCOPED_TRACE(path);
        // Each path must log one warning of its own, so the log starts empty for both.
        log.Clear();
        auto request = Fetch(server.Address(path));
        EXPECT_NE(request->Error().find("only https leaves the game"), std::string::npos) << request->Error();
        EXPECT_TRUE(request->Bytes().empty());
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
    }
    EXPECT_EQ(plain.TotalHits(), 0);
}

TEST_F(WebRequestTest, AddressesThatAreNotHttpsAreRefusedBeforeAnyConnection) {
    TestWebServer plain(TestWebServer::Kind::PlainHttp);
    // The port of a live server goes into many of the addresses below, so a connection made by
    // mistake has something to reach.
    const std::string port = std::to_string(plain.Port());
    struct Case {
        std::string address;
        const char* reason;
    } cases[] = {
        {plain.Address("/list.xml"), "plain http is refused"},
        {"HTTP://127.0.0.1:" + port + "/list.xml", "plain http is refused"},
        {"ftp://127.0.0.1:" + port + "/list.xml", "the scheme is not https"},
        {"gopher://127.0.0.1:" + port + "/", "the scheme is not https"},
        {"127.0.0.1:" + port + "/list.xml", "the address has no scheme"},
        {"https://user@127.0.0.1:" + port + "/", "user name"},
        {"https://127.0.0.1:0/", "port"},
        {"https://127.0.0.1:99999/", "port"},
        {"https:///list.xml", "names no host"},
        {"https://127.0.0.1/a b", "space"},
        {"https://127.0.0.1/\r\nHost: evil", "control character"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        log.Clear();
        // Called directly and not through Fetch, which would poll: the refusal has to be complete
        // when Get returns.
        auto request = engine.Web().Get(c.address, Quick());
        EXPECT_TRUE(request->Done());  // refused at once: nothing to wait for
        EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
        // An ASSERT, because the lines below read the first log entry, which must exist.
        ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1u);
        EXPECT_NE(log.Entries()[0].message.find(c.reason), std::string::npos);
        EXPECT_EQ(log.Entries()[0].message.find('\r'), std::string::npos);  // quoted, never raw
    }
    EXPECT_EQ(engine.Web().Running(), 0u);
    EXPECT_EQ(plain.TotalHits(), 0);
}

TEST_F(WebRequestTest, PollNeverWaitsOnAServerThatNeverAnswers) {
    SilentListener silent;
    headless::HeadlessBackend backend(engine);
    WebRequestLimits limits = Quick();
    limits.connectTimeoutMs = 400;
    // This limit ends the request, as the listener never does. The ten seconds below only keep the
    // test from hanging if the limit fails.
    limits.totalTimeoutMs = 400;
    auto request = engine.Web().Get(silent.Address("/list.xml"), limits);
    int frames = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->Done() && std::chrono::steady_clock::now() < until) {
        backend.RunFrame();  // the frame runner polls the requests
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request->Done());
    // At 2 ms of sleep a frame, 400 ms leaves room for at most about 200 frames. Asking for more
    // than 50 leaves slack for a busy machine.
    EXPECT_NE(request->Error(), "");
    // 400 ms at one frame every 2 ms or so: had a poll waited for the handshake, there
    // would have been a frame or two.
    EXPECT_GT(frames, 50);
}

TEST_F(WebRequestTest, ARequestLetGoIsCancelled) {
    server.Slow("/slow", 3000, "late");
    auto request = engine.Web().Get(server.Address("/slow"), Quick());
    engine.Web().Poll();
    EXPECT_EQ(engine.Web().Running(), 1u);
    // Dropping the test's pointer does not stop the transfer by itself: the request still counts
    // as running until the next Poll finds it abandoned and ends it.
    request.reset();
    EXPECT_EQ(engine.Web().Running(), 1u);
    engine.Web().Poll();
    EXPECT_EQ(engine.Web().Running(), 0u);
}

TEST_F(WebRequestTest, TheEngineGoingFailsTheRequestsStillRunning) {
    server.Slow("/slow", 3000, "late");
    // Declared outside the block so that the request outlives its engine. Nothing polls after the
    // block, so the engine's destruction has to finish the request and set its error.
    std::shared_ptr<WebRequest> request;
    {
        Engine other;
        other.Web().SetTrustedCaFile(server.CaFile());
        request = other.Web().Get(server.Address("/slow"), Quick());
        other.Web().Poll();
    }
    EXPECT_TRUE(request->Done());
    EXPECT_NE(request->Error().find("cancelled"), std::string::npos);
}

class LocalFileTest : public WebRequestTest {
protected:
    LocalFileTest() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's files. The name is available here because the fixture is built while its test is
        // current.
        root = fs::temp_directory_path() / ("mps-web-files-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. The folders must
        // exist before the Write calls below, since opening a file stream does not create them.
        fs::remove_all(root);
        fs::create_directories(root / "persistent" / "cache");
        fs::create_directories(root / "content" / "StreamingAssets");
        fs::create_directories(root / "elsewhere");
        engine.SetPersistentDataPath(root / "persistent");
        engine.SetStreamingAssetsPath(root / "content" / "StreamingAssets");
        Write("persistent/cache/list.xml", "cached");
        Write("content/StreamingAssets/list.xml", "shipped");
        Write("elsewhere/secret.txt", "not for the game");
    }
    // Runs before the base fixture's members are destroyed, so the engine still exists while its
    // folders are removed.
    ~LocalFileTest() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative, std::ios::binary) << text; }
    // The root begins with a slash, so the result has three: an empty host and then the path.
    std::string FileAddress(const std::string& relative) { return "file://" + (root / relative).string(); }

    fs::path root;
};

TEST_F(LocalFileTest, FilesUnderThePersistentAndStreamingFoldersAreRead) {
    auto cached = engine.Web().Get(FileAddress("persistent/cache/list.xml"));
    EXPECT_TRUE(cached->Done());
    EXPECT_EQ(cached->Error(), "");
    EXPECT_EQ(cached->Text(), "cached");
    // The shape the fetching builds: "file:///" followed by an absolute path.
    auto shipped = engine.Web().Get("file:///" + (root / "content/StreamingAssets/list.xml").string());
    EXPECT_EQ(shipped->Error(), "");
    EXPECT_EQ(shipped->Text(), "shipped");
    auto missing = engine.Web().Get(FileAddress("persistent/cache/none.xml"));
    EXPECT_TRUE(missing->Done());
    EXPECT_EQ(missing->Error(), "no such file");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);  // a miss is an answer, not a fault
}

TEST_F(LocalFileTest, FilesOutsideThoseFoldersAreRefused) {
    // By name the file lies under the persistent folder, and only following the link shows that it
    // does not. A check on the text of the path alone would let it through.
    fs::create_symlink(root / "elsewhere", root / "persistent" / "link");
    struct Case {
        std::string address;
        const char* reason;
    } cases[] = {
        {FileAddress("elsewhere/secret.txt"), "outside"},
        {"file:///etc/passwd", "outside"},
        {FileAddress("persistent/link/secret.txt"), "outside"},  // a link inside leading out
        {FileAddress("persistent/../elsewhere/secret.txt"), "\"..\""},
        {"file://localhost" + (root / "persistent/cache/list.xml").string(), "no host"},
        {"file://cache/list.xml", "no host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        log.Clear();
        // The limits are left at their defaults, as a local file is answered within Get and no
        // timeout comes into play.
        auto request = engine.Web().Get(c.address);
        EXPECT_TRUE(request->Done());
        EXPECT_NE(request->Error().find(c.reason), std::string::npos) << request->Error();
        EXPECT_TRUE(request->Bytes().empty());
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
    }
}

TEST_F(LocalFileTest, ALocalFileOverTheCapIsNotRead) {
    // 5000 bytes against a cap of 4096. The error has the same wording as for a response over the
    // network.
    Write("persistent/cache/big.bin", std::string(5000, 'b'));
    WebRequestLimits capped;
    capped.maxBytes = 4096;
    auto request = engine.Web().Get(FileAddress("persistent/cache/big.bin"), capped);
    EXPECT_EQ(request->Error(), "the response is larger than 4096 bytes");
    EXPECT_TRUE(request->Bytes().empty());
}

TEST_F(LocalFileTest, WithoutFoldersNoFileIsRead) {
    Engine bare;  // no preference file, no resource roots: neither folder is known
    MemoryLogSink bareLog(bare.GetLog());
    EXPECT_EQ(bare.PersistentDataPath(), fs::path{});
    // The fixture did write this file, and its own engine may read it, so the refusal comes from
    // the bare engine knowing no folder and not from a missing file.
    auto request = bare.Web().Get(FileAddress("persistent/cache/list.xml"));
    EXPECT_NE(request->Error().find("outside"), std::string::npos);
}

}  // namespace
}  // namespace engine
