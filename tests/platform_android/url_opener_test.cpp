#include "platform/native_plugin/url_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

/// A folder that stands in for PATH for the life of the object.
class FakePath {
public:
    FakePath() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("mps-opener-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (const char* path = std::getenv("PATH")) saved = path;
        setenv("PATH", folder.c_str(), 1);
    }
    ~FakePath() {
        if (saved)
            setenv("PATH", saved->c_str(), 1);
        else
            unsetenv("PATH");
        fs::remove_all(folder);
    }

    /// An "xdg-open" that writes its arguments, one a line, to `out` (PATH holds only the
    /// fake folder, so it names its programs in full).
    void InstallRecordingXdgOpen(const fs::path& out) const {
        const fs::path script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                              << ".part'\n/bin/mv '" << out.string() << ".part' '" << out.string() << "'\n";
        chmod(script.c_str(), 0755);
    }

    fs::path folder;

private:
    std::optional<std::string> saved;
};

std::string ReadWhenThere(const fs::path& file) {
    // The opener is started from a process nobody waits for; it writes when it gets to run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SdlUrlOpener, WithoutAnXdgOpenToStartItSaysItCouldNotOpen) {
    FakePath path;
    native_plugin::SdlUrlOpener opener;
    std::string error;
    EXPECT_FALSE(opener.Open("https://www.tovi.example/privacy-policy", error));
    EXPECT_NE(error.find("xdg-open"), std::string::npos) << error;

    // Not a program: a folder, or a file that cannot be run.
    fs::create_directories(path.folder / "xdg-open");
    error.clear();
    EXPECT_FALSE(opener.Open("https://www.tovi.example/", error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlUrlOpener, HandsTheAddressToXdgOpenAsOneArgumentThatNoShellReads) {
    FakePath path;
    const fs::path out = path.folder / "arguments.txt";
    path.InstallRecordingXdgOpen(out);
    const std::string address = "https://a.example/x?q=$(touch pwned)&r='`id`';s=\"t\"|u";
    native_plugin::SdlUrlOpener opener;
    std::string error;
    ASSERT_TRUE(opener.Open(address, error)) << error;
    EXPECT_EQ(ReadWhenThere(out), address + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
