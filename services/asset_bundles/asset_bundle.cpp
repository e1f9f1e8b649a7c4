/*
 * Opens a zip file as a bundle of assets, checks it in full, and reads single assets on demand.
 * LoadFromFile walks the entries once, testing name, size and contents in that order, and records
 * the names of those that are not folders. The libzip handle then stays open for the bundle's
 * lifetime, because Read goes back to it for the bytes. Both paths unpack through ReadEntry, so
 * the same size and checksum rules apply at opening and at reading.
 */
#include "services/asset_bundles/asset_bundle.h"

#include <zip.h>

#include "platform/engine/device/folders.h"

namespace ToviPlugin {

namespace {

constexpr std::string_view SCENES_PREFIX = "Scenes/";
constexpr std::string_view SCENE_SUFFIX = ".json";

zip_t* Zip(void* handle) { return static_cast<zip_t*>(handle); }

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

/// Reads entry `index` whole, `size` bytes by its header, into `out` (or only checks it
/// when `out` is null). libzip checks the checksum once the last byte is read; a
/// byte more than the header said is an error too.
bool ReadEntry(zip_t* zip, zip_uint64_t index, zip_uint64_t size, std::vector<std::uint8_t>* out, std::string& error) {
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file) {
        error = zip_strerror(zip);
        return false;
    }
    std::vector<std::uint8_t> scratch;
    // With no output vector the data still passes through the buffer, which makes libzip compute
    // the checksum, but nothing is kept: checking a large entry costs 16 KiB of buffer, not its
    // full size.
    std::vector<std::uint8_t>& bytes = out ? *out : scratch;
    bytes.clear();
    if (out) bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t buffer[16384];
    zip_uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            error = zip_file_strerror(file);
            ok = false;
            break;
        }
        if (n == 0) break;
        total += static_cast<zip_uint64_t>(n);
        // Tested before the insert, so the output cannot grow past the size the header gave,
        // whatever the compressed data unpacks to.
        if (total > size) {
            error = "an entry unpacks to more bytes than it says";
            ok = false;
            break;
        }
        if (out) bytes.insert(bytes.end(), buffer, buffer + n);
    }
    zip_fclose(file);
    // Testing ok first keeps an earlier read error from being replaced by this message.
    if (ok && total != size) {
        error = "an entry unpacks to fewer bytes than it says";
        ok = false;
    }
    return ok;
}

}  // namespace

bool IsSafeEntryName(std::string_view name) {
    // Only one slash is taken off, so the folder entry "Scenes/" is checked as "Scenes".
    if (EndsWith(name, "/")) name.remove_suffix(1);
    return engine::JoinUnder("/", name).has_value();
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::string& error) {
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse the file
    // when they disagree.
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        error = std::string("not a zip file: ") + zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return nullptr;
    }
    // The bundle owns the handle from here on, so each early return below closes the zip through
    // the destructor. The constructor is private, which rules out make_unique.
    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->zip_ = zip;
    bundle->name_ = file.filename().string();

    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // A negative count must be caught before the cast, which would turn it into a huge unsigned
    // number.
    if (count < 0 || static_cast<std::uint64_t>(count) > MAX_ENTRIES) {
        error = "more than " + std::to_string(MAX_ENTRIES) + " entries";
        return nullptr;
    }
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            error = "entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        const std::string_view name = stat.name;
        if (!IsSafeEntryName(name)) {
            error = "entry " + std::to_string(i) + " has a name that could lead out of a folder";
            return nullptr;
        }
        if (EndsWith(name, "/")) continue;
        // Checked before unpacking, so an oversized entry is refused without being decompressed.
        if (stat.size > MAX_ENTRY_BYTES) {
            error = "entry " + std::to_string(i) + " unpacks to more than " + std::to_string(MAX_ENTRY_BYTES) + " bytes";
            return nullptr;
        }
        std::string readError;
        if (!ReadEntry(zip, i, stat.size, nullptr, readError)) {
            error = "entry " + std::to_string(i) + ": " + readError;
            return nullptr;
        }
        bundle->assets_.emplace_back(name);
    }
    return bundle;
}

AssetBundle::~AssetBundle() {
    // zip_discard closes the archive without writing anything back to the file.
    if (zip_) zip_discard(Zip(zip_));
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> scenes;
    for (const std::string& name : assets_)
        if (name.size() > SCENES_PREFIX.size() + SCENE_SUFFIX.size() && name.rfind(SCENES_PREFIX, 0) == 0 &&
            EndsWith(name, SCENE_SUFFIX))
            scenes.push_back(name);
    return scenes;
}

std::optional<std::vector<std::uint8_t>> AssetBundle::Read(std::string_view assetName) const {
    // libzip needs a NUL-terminated name, which a string_view does not promise.
    const std::string name(assetName);
    const zip_int64_t index = zip_name_locate(Zip(zip_), name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0 || EndsWith(name, "/")) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(Zip(zip_), static_cast<zip_uint64_t>(index), 0, &stat) != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A failed read drops the bytes gathered so far, so a caller gets the whole asset or none.
    if (!ReadEntry(Zip(zip_), static_cast<zip_uint64_t>(index), stat.size, &bytes, error)) return std::nullopt;
    return bytes;
}

std::string AssetBundle::ToString() const {
    return name_ + " (asset bundle, " + std::to_string(assets_.size()) + " assets)";
}

}  // namespace ToviPlugin
