#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/device/live_picture.h"

namespace engine {

/// What an opened video holds.
struct VideoInfo {
    int width = 0;
    int height = 0;
    /// Frames a second; the container's average rate, else 25.
    double frameRate = 0.0;
    /// Frames in one play-through: the container's count, else worked out from its length;
    /// 0 when neither is known until the first loop has ended.
    int64_t frameCount = 0;
    /// Seconds of one play-through, as far as the container tells it; 0 when unknown.
    double length = 0.0;
};

/// Where a decoder reads from: a file by name, or bytes in memory that outlive the decoder.
struct VideoSource {
    const char* file = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    /// How the source is named in the reasons a decoder gives (already quoted for the log).
    std::string name;
};

/// The decoding side of the video player: one opened source, its stream and decoder, with
/// the playback bookkeeping the player steps through. The one implementation lives in the
/// video module (module/ffmpeg_video_decoder.cpp, over FFmpeg), which is opened only when
/// a video is first prepared, so a program that shows none never loads FFmpeg.
///
/// Everything crosses the module's edge as plain data and virtual calls: the module holds
/// none of the engine's code, and the engine none of FFmpeg's.
class VideoDecoder {
public:
    enum class Step { Picture, End, Broken };

    // `shown` is the last picture due; `pending` the next one, decoded ahead of its time.
    bool atEnd = false;
    bool hasPending = false;
    double pendingTime = 0.0;
    double lastTime = 0.0;
    int64_t framesThisLoop = 0;
    /// Set when a play-through skipped pictures to reach a keyframe.
    bool jumped = false;

    virtual ~VideoDecoder() = default;

    /// Opens the source and decodes its first picture into `shown`, at time 0. False with
    /// the reason in `why` when the source is refused. `maxSize` bounds both sides.
    virtual bool Open(const VideoSource& source, int maxSize, const char* formats, const char* codecs,
                      VideoInfo& info, std::string& why) = 0;
    /// Decodes the next picture into `pending`, setting `pendingTime` (not `hasPending`).
    virtual Step Next(std::string& why) = 0;
    virtual int PendingWidth() const = 0;
    virtual int PendingHeight() const = 0;
    /// Forgets the pending picture.
    virtual void DropPending() = 0;
    /// The pending picture becomes the shown one.
    virtual void ShowPending() = 0;
    /// Converts the shown picture into `picture` (its size) and raises its version.
    virtual void Convert(LivePicture& picture) = 0;
    /// Back to the first frame. False when the source cannot seek.
    virtual bool Rewind() = 0;
    /// When the latest keyframe due by `clock` lies ahead of what was decoded, goes there.
    virtual void JumpToKeyframe(double clock) = 0;
    /// Bytes of the decoder's own buffers (conversion rows, reading buffer).
    virtual size_t BufferBytes() const = 0;
};

/// Raised whenever VideoDecoder or VideoSource changes shape: a module built against
/// another layout is refused rather than called.
inline constexpr int VIDEO_DECODER_ABI = 1;

/// The module's two entry points, by these names.
using VideoDecoderAbiFunction = int (*)();
using CreateVideoDecoderFunction = VideoDecoder* (*)();
inline constexpr const char* VIDEO_DECODER_ABI_SYMBOL = "mps_video_decoder_abi";
inline constexpr const char* CREATE_VIDEO_DECODER_SYMBOL = "mps_create_video_decoder";

}  // namespace engine
