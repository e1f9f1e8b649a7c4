#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/device/live_picture.h"
#include "platform/engine/video/video_decoder.h"

namespace engine {

/// Plays a video into a picture the drawing part shows under a texture key: a RawImage
/// whose `texture` is the player's `targetTexture` shows the frames as they change.
///
/// The source is a local file or bytes already in memory (a download): FFmpeg only ever
/// reads through this player, never opens an address or a file of its own, and only the
/// containers and codecs of VIDEO_FORMATS and VIDEO_CODECS are tried. A video larger than
/// MAX_SIZE on either side, a source without a video stream and one that cannot be read
/// are refused by Prepare with a Warning; a frame that fails later stops the player with a
/// Warning and leaves the last good frame.
///
/// The decoding itself is the video module's (video_module.h), opened when the first video
/// is prepared; when it cannot be opened, Prepare refuses every source with a Warning.
///
/// Decoding happens on the main thread in Update, as game time passes: the frame shown is
/// the last one whose time has come, converted to RGBA only once it is to be shown. A
/// frame decodes at most MAX_DECODES_PER_FRAME pictures; a player far behind (a long frame)
/// jumps to the latest keyframe that is due rather than decode every picture before it.
class VideoPlayer final : public Component {
public:
    /// Largest width and height taken, in pixels.
    static constexpr int MAX_SIZE = 2048;
    static constexpr int MAX_DECODES_PER_FRAME = 4;
    /// How far behind the player may fall before it looks for a keyframe to jump to.
    static constexpr double KEYFRAME_JUMP_SECONDS = 0.5;
    /// The demuxers and decoders tried, in FFmpeg's names.
    static constexpr const char* VIDEO_FORMATS = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,yuv4mpegpipe";
    static constexpr const char* VIDEO_CODECS = "h264,mpeg4,vp8,vp9,rawvideo,mjpeg";

    explicit VideoPlayer(Node& node);
    ~VideoPlayer() override;

    // --- authored fields ------------------------------------------------------------
    /// The texture key the frames are shown under ("targetTexture"); empty: shown nowhere.
    /// Changing the field takes effect at the next Update, SetTargetTexture at once.
    std::string targetTexture;
    /// Starts again from the first frame at the end ("isLooping").
    bool isLooping = true;

    /// Shows the frames under `key` from now on, and no longer under the old key.
    void SetTargetTexture(std::string key);

    // --- source ---------------------------------------------------------------------
    /// Plays a local file. Forgets what was opened.
    void SetSourceFile(std::filesystem::path file);
    /// Plays bytes already in memory (a downloaded video), which the player keeps.
    /// Forgets what was opened.
    void SetSourceBytes(std::vector<uint8_t> bytes);
    bool HasSource() const;

    // --- playback -------------------------------------------------------------------
    /// Opens the source and decodes its first frame, which is then shown. False at once,
    /// with a Warning line, when there is no source or it is refused (see above).
    bool Prepare();
    /// True once Prepare has succeeded, until the source changes or a frame fails.
    bool IsPrepared() const;
    /// Plays from where it stands; does nothing before Prepare.
    void Play();
    /// Holds the frame shown.
    void Pause();
    /// Holds and goes back to the first frame.
    void Stop();
    bool IsPlaying() const { return playing_; }

    const VideoInfo& Info() const { return info_; }
    /// Index of the frame shown in its play-through, from 0; -1 before Prepare.
    int64_t Frame() const { return shownFrame_; }
    /// Seconds into the current play-through.
    double Time() const { return clock_; }
    /// Play-throughs finished while looping.
    uint32_t LoopCount() const { return loops_; }
    /// The frame shown, or null before Prepare.
    const LivePicture* Picture() const { return picture_.get(); }
    /// Pictures decoded since Prepare, shown or not.
    uint64_t DecodedCount() const { return decoded_; }
    /// Bytes the player holds for its frames and source outside FFmpeg's own pools: the
    /// picture, the source bytes and the reading buffer. Steady while a video plays.
    size_t BufferBytes() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnDestroy() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    void Close();
    void Fail(const std::string& why);
    void Advance(double deltaTime);
    /// Shows the picture under targetTexture, and stops showing it under an old key.
    void Publish();
    void Unpublish();

    std::filesystem::path sourceFile_;
    std::vector<uint8_t> sourceBytes_;
    bool sourceIsFile_ = false;

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<LivePicture> picture_;
    std::string shownKey_;
    VideoInfo info_;
    bool playing_ = false;
    double clock_ = 0.0;
    int64_t shownFrame_ = -1;
    uint32_t loops_ = 0;
    uint64_t decoded_ = 0;
};

}  // namespace engine
