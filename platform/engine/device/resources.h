#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/device/live_picture.h"

namespace engine {

/// What a resource path names; it decides the file extension looked for.
enum class ResourceKind {
    Document,   ///< "<path>.json"
    Texture,    ///< "<path>.png"
    AudioClip,  ///< "<path>.wav", else "<path>.ogg"
    Font,       ///< "<path>.ttf"
};

/// Facts about an audio clip that the engine needs without decoding it.
struct AudioClipInfo {
    /// The resource path, e.g. "Audio/drop".
    std::string path;
    /// Exact length in seconds.
    double length = 0.0;
    /// Frames per second.
    int sampleRate = 0;
    /// Number of interleaved channels.
    int channels = 0;
};

/// Facts about a picture read from its header.
struct TextureInfo {
    /// The resource path, e.g. "Sprites/Props/Glass".
    std::string path;
    /// Size in pixels.
    int width = 0;
    int height = 0;
};

/// Finds resources by path in an ordered list of root folders, and reads and caches the
/// headers of audio clips and textures.
///
/// A resource path is a relative, slash-separated path without extension ("Audio/drop").
/// Paths that could leave a root (absolute, "." or ".." parts, empty parts, backslashes,
/// NUL) are refused with a Warning line and find nothing. The first root that has the
/// file wins.
class Resources {
public:
    explicit Resources(Log& log);
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    /// Appends a root folder; earlier roots are searched first. Forgets cached misses,
    /// since the new root may hold them.
    void AddRoot(std::filesystem::path root);
    /// The root folders, in search order.
    const std::vector<std::filesystem::path>& Roots() const { return roots; }

    /// The file for `path` of `kind`, or none. A missing file is not logged; a refused
    /// path is.
    std::optional<std::filesystem::path> Find(std::string_view path, ResourceKind kind) const;
    /// The whole contents of the file, or none. Logs a Warning when the file exists but
    /// cannot be read.
    std::optional<std::string> ReadText(std::string_view path, ResourceKind kind) const;

    /// The clip's facts, read from its file's header on first use and cached (misses too,
    /// so a missing or broken clip is logged once). The pointer stays valid for the life
    /// of this object. Null when the clip is missing or its header is unusable.
    const AudioClipInfo* LoadAudioClip(std::string_view path);
    /// Supplies a clip that has no file, or replaces a cached one in place (pointers to
    /// it stay valid). Null, with a Warning line, for a refused path or a length that is
    /// negative or not finite.
    const AudioClipInfo* RegisterAudioClip(std::string_view path, double length, int sampleRate = 44100,
                                           int channels = 1);

    /// The texture's size, read from its PNG header on first use and cached like clips.
    const TextureInfo* LoadTexture(std::string_view path);
    /// Supplies a texture that has no file, or replaces a cached one in place. Null, with
    /// a Warning line, for a refused path or a size that is not positive.
    const TextureInfo* RegisterTexture(std::string_view path, int width, int height);

    /// Draws `picture` wherever the texture `key` is drawn, from now on: registers the key
    /// as a texture of the picture's size and keeps a weak hold on the picture, so it
    /// stops being found once its owner lets it go. False, with a Warning line, for a
    /// refused key or an empty picture.
    bool ShowLivePicture(std::string_view key, const std::shared_ptr<const LivePicture>& picture);
    /// Stops drawing `picture` under `key`; a newer picture shown under the key stays.
    void HideLivePicture(std::string_view key, const LivePicture* picture);
    /// The live picture shown under `key`, or null. Costs one lookup and no allocation.
    std::shared_ptr<const LivePicture> FindLivePicture(std::string_view key) const;

private:
    bool CheckPath(std::string_view path) const;
    std::optional<AudioClipInfo> ReadAudioClip(std::string_view path, const std::filesystem::path& file) const;
    std::optional<TextureInfo> ReadTexture(std::string_view path, const std::filesystem::path& file) const;
    /// The cached facts of a resource, read on first use; misses are cached too.
    template <class Info, class Read>
    const Info* LoadCached(std::map<std::string, std::unique_ptr<Info>, std::less<>>& cache, std::string_view path,
                           ResourceKind kind, const char* missing, Read read);

    Log& log;
    std::vector<std::filesystem::path> roots;
    // Null entries are cached misses.
    std::map<std::string, std::unique_ptr<AudioClipInfo>, std::less<>> clips;
    std::map<std::string, std::unique_ptr<TextureInfo>, std::less<>> textures;
    std::map<std::string, std::weak_ptr<const LivePicture>, std::less<>> livePictures;
};

}  // namespace engine
