#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/video/video_decoder.h"

namespace engine {

/// The video module's file name, and where it is kept relative to the program's own folder
/// (the same in the build tree and an installed copy: `<bin>/../<libdir>/police-station`).
inline constexpr const char* VIDEO_MODULE_FILE = "libmps_video_ffmpeg.so";

/// The decoder module, opened on first use and kept open for the rest of the run (FFmpeg
/// keeps process-wide state that must not be unloaded under it).
///
/// It is looked for next to the program, by the folder the program runs from
/// (/proc/self/exe), then by its bare name through the dynamic loader's own search
/// (the program's RUNPATH, LD_LIBRARY_PATH): no folder of the source or build tree is
/// compiled in, so a build tree and an installed copy both find their own.
class VideoModule {
public:
    /// The module the player uses: opened on the first call, which may fail (then every
    /// call gives null and the same reason).
    static const VideoModule* Shared(std::string& why);
    /// Opens the module at exactly `file`; null with the reason when it is missing, not a
    /// module or from another build.
    static std::unique_ptr<VideoModule> Open(const std::filesystem::path& file, std::string& why);
    /// Makes Shared() open `file` instead, from the next call on (a program that keeps the
    /// module elsewhere; tests). An empty path goes back to the usual places.
    static void UseFile(std::filesystem::path file);

    /// The places Shared() tries, in order.
    static std::vector<std::filesystem::path> Candidates();

    /// A new decoder, or null when out of memory.
    std::unique_ptr<VideoDecoder> CreateDecoder() const;

    VideoModule(const VideoModule&) = delete;
    VideoModule& operator=(const VideoModule&) = delete;

private:
    explicit VideoModule(CreateVideoDecoderFunction create) : create_(create) {}

    // The library itself is never closed, so the decoders it made outlive this object.
    CreateVideoDecoderFunction create_ = nullptr;
};

}  // namespace engine
