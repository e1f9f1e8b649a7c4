#include "platform/engine/device/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string Quoted(const fs::path& p) { return QuoteForLog(p.string(), MAX_QUOTED_PATH_CHARS); }

// Temporary files are "<file>.tmp.<pid>.<16 hex digits>", made with O_EXCL, so
// that two processes saving the same file at once never write into one another's. Builds
// before this one used plain "<file>.tmp".
constexpr std::string_view TEMPORARY_MARK = ".tmp";
constexpr int TEMPORARY_ATTEMPTS = 16;
// No save takes this long, so a temporary this old was left by a crash even when its pid
// now names a live process.
constexpr auto STALE_TEMPORARY_AGE = std::chrono::minutes(10);

uint64_t NextTemporaryNumber() {
    // Started at random so that processes with one pid in different pid namespaces rarely
    // meet; O_EXCL settles it when they do.
    static std::atomic<uint64_t> next{(static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return next.fetch_add(1);
}

std::string TemporaryName(const std::string& name, long pid, uint64_t number) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%016llx", pid, static_cast<unsigned long long>(number));
    return name + std::string(TEMPORARY_MARK) + suffix;
}

// The pid in `entry` when it is one of the temporary names ReplaceFile gives `name`.
std::optional<long> TemporaryOwner(std::string_view entry, const std::string& name) {
    const std::string prefix = name + std::string(TEMPORARY_MARK) + ".";
    if (!entry.starts_with(prefix)) {
        return std::nullopt;
    }
    entry.remove_prefix(prefix.size());
    if (entry.empty() || entry[0] == '0') {
        return std::nullopt;
    }
    long pid = 0;
    size_t digits = 0;
    while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9') {
        if (digits == 10) {
            return std::nullopt;
        }
        pid = pid * 10 + (entry[digits] - '0');
        ++digits;
    }
    if (digits == 0 || entry.size() != digits + 1 + 16 || entry[digits] != '.') {
        return std::nullopt;
    }
    for (char c : entry.substr(digits + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    return pid;
}

// Closes a descriptor when it goes out of scope.
struct ScopedFd {
    int fd = -1;
    ~ScopedFd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool ProcessIsGone(long pid) {
    return pid > INT32_MAX || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Removes what crashed saves of `name` left in the folder open as `dir`: regular files
// with the names ReplaceFile makes (or older builds made) whose process is gone or which are too old to be
// in use. Links, folders and every other name are left alone; nothing is followed.
void RemoveStaleTemporaries(int dir, const std::string& name) {
    const int listingFd = ::dup(dir);
    if (listingFd < 0) {
        return;
    }
    DIR* listing = ::fdopendir(listingFd);
    if (listing == nullptr) {
        ::close(listingFd);
        return;
    }
    const std::string legacy = name + std::string(TEMPORARY_MARK);
    const auto now = std::chrono::system_clock::now();
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entryName = entry->d_name;
        const std::optional<long> owner = TemporaryOwner(entryName, name);
        if (!owner && entryName != legacy) {
            continue;
        }
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
        // No build writes the legacy name any more; one still holding it open only
        // writes into the file it has, which this does not touch.
        if (!owner || ProcessIsGone(*owner) || now - modified > STALE_TEMPORARY_AGE) {
            stale.emplace_back(entryName);
        }
    }
    ::closedir(listing);
    for (const std::string& entryName : stale) {
        ::unlinkat(dir, entryName.c_str(), 0);
    }
}

}  // namespace

std::string ReplaceFile(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            return "could not create folder " + Quoted(folder) + " (" + ec.message() + ")";
        }
    }

    const ScopedFd dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) {
        RemoveStaleTemporaries(dir.fd, file.filename().string());
    }

    // std::ofstream cannot flush to the disk, so the temporary file is written with POSIX
    // calls: the data must be durable before the rename makes it the real file.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS && fd < 0; ++attempt) {
        temporary = file.parent_path() /
                    TemporaryName(file.filename().string(), static_cast<long>(::getpid()), NextTemporaryNumber());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        const int openErrno = errno;
        return "could not create " + Quoted(temporary) + " (" + std::strerror(openErrno) + ")";
    }
    bool written = WriteAll(fd, bytes);
    int savedErrno = errno;
    if (written && ::fsync(fd) != 0) {
        written = false;
        savedErrno = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (!written) {
        fs::remove(temporary, ec);
        return "could not write " + Quoted(temporary) + " (" + std::strerror(savedErrno) + "); " + Quoted(file) +
               " is unchanged";
    }

    fs::rename(temporary, file, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temporary, ec);
        return "could not replace " + Quoted(file) + " (" + reason + "); it is unchanged";
    }

    // Make the rename itself durable; a failure here still leaves a whole file.
    if (dir.fd >= 0) {
        ::fsync(dir.fd);
    }
    return {};
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string_view tag, std::error_code& error) {
    const std::time_t now = std::time(nullptr);
    std::string stamp = std::to_string(static_cast<long long>(now));
    if (const std::tm* utc = std::gmtime(&now)) {
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", utc);
        stamp = buffer;
    }
    const std::string base = file.string() + std::string(tag) + stamp;
    fs::path target = base;
    for (int n = 2; fs::exists(target, error) && n < 10000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, error);
    if (error) return std::nullopt;
    return target;
}

}  // namespace engine
