#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ToviPlugin {

/// One asset read out of a bundle: its name in the bundle and its bytes. Unloading the
/// bundle's assets empties it (IsLoaded() false), so a holder can tell.
struct BundleAsset {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool loaded = true;

    bool IsLoaded() const { return loaded; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

/// A packed file of game assets: a zip file whose entries are the assets, by their names
/// ("Sprites/Star.png", "Scenes/Bonus.json"). A bundle that holds screen documents under
/// "Scenes/" is a scene bundle.
///
/// Opening checks the whole file: the zip's structure, every entry's checksum and size,
/// and every entry's name, which must be plain names joined by "/" (a folder entry may end
/// in "/"), so that no name can lead out of a folder it is put under. A file that fails any
/// of these is refused whole.
class AssetBundle {
public:
    /// Most entries, and most bytes one entry may unpack to.
    static constexpr std::size_t MAX_ENTRIES = 65536;
    static constexpr std::uint64_t MAX_ENTRY_BYTES = 256u << 20;

    /// The bundle in `file`, or null with the reason in `error`.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::string& error);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// The bundle's name: its file's name.
    const std::string& Name() const { return name_; }
    /// The assets' names, in the order the file holds them (folders left out).
    const std::vector<std::string>& GetAllAssetNames() const { return assets_; }
    /// Screen documents under "Scenes/", in the file's order.
    std::vector<std::string> GetAllScenePaths() const;
    bool isStreamedSceneAssetBundle() const { return !GetAllScenePaths().empty(); }

    /// The bytes of the asset of that name; none when the bundle has no such asset or it
    /// cannot be read.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view assetName) const;

    /// "Bonus (asset bundle, 3 assets)".
    std::string ToString() const;

private:
    AssetBundle() = default;

    std::string name_;
    std::vector<std::string> assets_;
    void* zip_ = nullptr;
};

/// True when `name` may name a bundle's entry: plain names joined by "/", none empty, "."
/// or "..", no backslash, no NUL, not absolute; a folder entry may end in one "/".
bool IsSafeEntryName(std::string_view name);

}  // namespace ToviPlugin
