// The video module: every use of FFmpeg the engine makes. It is built as a loadable module
// (CMakeLists.txt here) that the player opens on first use (video_module.h), so FFmpeg's
// libraries load only into a program that prepares a video. It holds none of the engine's
// code: what it needs comes through VideoSource and goes back through VideoInfo, the
// reasons it gives and the picture it converts into.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "platform/engine/video/video_decoder.h"

namespace engine {

namespace {

constexpr int IO_BUFFER_BYTES = 32 * 1024;
// Packets read in search of one picture before the source is taken as broken: a stream of
// nothing but packets that decode to nothing must not hold a frame forever.
constexpr int MAX_PACKETS_PER_PICTURE = 512;
// A time within this of a frame's counts as reaching it: frame times come from integer
// time stamps, game time from sums of floats.
constexpr double TIME_SLACK = 1e-6;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

/// Where the demuxer reads from: a file the player opened, or bytes in memory.
struct ByteSource {
    std::FILE* file = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;

    ~ByteSource() {
        if (file) std::fclose(file);
    }

    static int Read(void* opaque, uint8_t* buffer, int wanted) {
        auto* self = static_cast<ByteSource*>(opaque);
        if (wanted <= 0) return 0;
        if (self->file) {
            size_t got = std::fread(buffer, 1, static_cast<size_t>(wanted), self->file);
            if (got == 0) return std::ferror(self->file) ? AVERROR(EIO) : AVERROR_EOF;
            return static_cast<int>(got);
        }
        if (self->position >= self->size) return AVERROR_EOF;
        size_t got = std::min(self->size - self->position, static_cast<size_t>(wanted));
        std::memcpy(buffer, self->data + self->position, got);
        self->position += got;
        return static_cast<int>(got);
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<ByteSource*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (self->file) {
            if (whence == AVSEEK_SIZE) {
                const long here = std::ftell(self->file);
                if (here < 0 || std::fseek(self->file, 0, SEEK_END) != 0) return -1;
                const long end = std::ftell(self->file);
                std::fseek(self->file, here, SEEK_SET);
                return end;
            }
            if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
            if (std::fseek(self->file, static_cast<long>(offset), whence) != 0) return -1;
            return std::ftell(self->file);
        }
        if (whence == AVSEEK_SIZE) return static_cast<int64_t>(self->size);
        int64_t base = 0;
        if (whence == SEEK_CUR) {
            base = static_cast<int64_t>(self->position);
        } else if (whence == SEEK_END) {
            base = static_cast<int64_t>(self->size);
        } else if (whence != SEEK_SET) {
            return -1;
        }
        const int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(self->size)) return -1;
        self->position = static_cast<size_t>(target);
        return target;
    }
};

// Every other file or address a container might name (a playlist's, a reference's) is
// refused: the player reads its one source and nothing else.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

/// The FFmpeg side of one opened source.
struct FfmpegVideoDecoder final : VideoDecoder {
    ByteSource source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    // `shown` holds the last frame due; `pending` the next one, decoded ahead of its time.
    AVFrame* shown = nullptr;
    AVFrame* pending = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    int64_t startStamp = 0;
    bool startKnown = false;
    bool draining = false;
    double frameRate = 25.0;
    // libswscale writes whole vectors at the ends of rows and past the last one, so it
    // converts into rows of an aligned stride with room after them; the rows are then
    // copied into the tightly packed picture.
    std::vector<uint8_t> converted;
    int convertedStride = 0;

    ~FfmpegVideoDecoder() override {
        sws_freeContext(scaler);
        av_frame_free(&shown);
        av_frame_free(&pending);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format) avformat_close_input(&format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool Open(const VideoSource& source, int maxSize, const char* formats, const char* codecs, VideoInfo& info,
              std::string& why) override;

    Step Next(std::string& why) override {
        const Step step = Decode(pending, why);
        if (step == Step::Picture) pendingTime = TimeOf(pending);
        return step;
    }

    int PendingWidth() const override { return pending->width; }
    int PendingHeight() const override { return pending->height; }
    void DropPending() override { av_frame_unref(pending); }

    void ShowPending() override {
        av_frame_unref(shown);
        av_frame_move_ref(shown, pending);
    }

    size_t BufferBytes() const override {
        return converted.capacity() + (io ? static_cast<size_t>(io->buffer_size) : 0);
    }

    /// Decodes the next picture into `into`. `why` tells what broke.
    Step Decode(AVFrame* into, std::string& why) {
        for (int packets = 0; packets < MAX_PACKETS_PER_PICTURE;) {
            int got = avcodec_receive_frame(codec, into);
            if (got == 0) {
                if (!(into->flags & AV_FRAME_FLAG_CORRUPT) && into->decode_error_flags == 0) return Step::Picture;
                av_frame_unref(into);
                why = "a picture is damaged";
                return Step::Broken;
            }
            if (got == AVERROR_EOF) return Step::End;
            if (got != AVERROR(EAGAIN)) {
                why = "a picture does not decode (" + AvError(got) + ")";
                return Step::Broken;
            }
            if (draining) return Step::End;
            int read = av_read_frame(format, packet);
            if (read < 0) {
                if (read != AVERROR_EOF) {
                    why = "the stream cannot be read (" + AvError(read) + ")";
                    return Step::Broken;
                }
                avcodec_send_packet(codec, nullptr);
                draining = true;
                continue;
            }
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            ++packets;
            int sent = avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            // A damaged picture stops the video rather than show a child its noise, or the
            // frames after it that were made from it.
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                why = sent == AVERROR_INVALIDDATA ? "a picture is damaged" : "a packet is refused (" + AvError(sent) + ")";
                return Step::Broken;
            }
        }
        why = "no picture in " + std::to_string(MAX_PACKETS_PER_PICTURE) + " packets";
        return Step::Broken;
    }

    /// Seconds from the start of the video to the picture.
    double TimeOf(const AVFrame* frame) {
        int64_t stamp = frame->best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE) return static_cast<double>(framesThisLoop) / frameRate;
        if (!startKnown) {
            startStamp = stamp;
            startKnown = true;
        }
        return static_cast<double>(stamp - startStamp) * av_q2d(timeBase);
    }

    int64_t StampOf(double seconds) const {
        return startStamp + static_cast<int64_t>(std::floor(seconds / av_q2d(timeBase) + 0.5));
    }

    void Convert(LivePicture& picture) override {
        uint8_t* planes[4] = {converted.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {convertedStride, 0, 0, 0};
        sws_scale(scaler, shown->data, shown->linesize, 0, picture.height, planes, strides);
        const size_t row = static_cast<size_t>(picture.width) * 4;
        for (int y = 0; y < picture.height; ++y) {
            std::memcpy(picture.rgba.data() + row * static_cast<size_t>(y),
                        converted.data() + static_cast<size_t>(convertedStride) * static_cast<size_t>(y), row);
        }
        ++picture.version;
    }

    bool Rewind() override {
        if (av_seek_frame(format, stream, startKnown ? startStamp : 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE) < 0) {
            return false;
        }
        avcodec_flush_buffers(codec);
        draining = false;
        atEnd = false;
        hasPending = false;
        framesThisLoop = 0;
        jumped = false;
        return true;
    }

    void JumpToKeyframe(double clock) override {
        const AVIndexEntry* entry =
            avformat_index_get_entry_from_timestamp(format->streams[stream], StampOf(clock), AVSEEK_FLAG_BACKWARD);
        if (!entry || !(entry->flags & AVINDEX_KEYFRAME)) return;
        const double keyTime = static_cast<double>(entry->timestamp - startStamp) * av_q2d(timeBase);
        const double decodedTime = hasPending ? pendingTime : lastTime;
        if (keyTime <= decodedTime + TIME_SLACK) return;
        if (av_seek_frame(format, stream, entry->timestamp, AVSEEK_FLAG_BACKWARD) < 0) return;
        avcodec_flush_buffers(codec);
        draining = false;
        hasPending = false;
        jumped = true;
    }
};


bool FfmpegVideoDecoder::Open(const VideoSource& from, int maxSize, const char* formats, const char* codecs,
                              VideoInfo& info, std::string& why) {
    const std::string& name = from.name;
    if (from.file) {
        source.file = std::fopen(from.file, "rb");
        if (!source.file) {
            why = "cannot open " + name + ": " + std::strerror(errno);
            return false;
        }
    } else {
        source.data = from.data;
        source.size = from.size;
    }

    auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_BYTES));
    io = buffer ? avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, &source, &ByteSource::Read, nullptr,
                                     &ByteSource::Seek)
                : nullptr;
    if (!io) {
        av_free(buffer);
        why = "out of memory opening " + name;
        return false;
    }
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening) {
        why = "out of memory opening " + name;
        return false;
    }
    opening->pb = io;
    opening->flags |= AVFMT_FLAG_CUSTOM_IO;
    opening->io_open = &RefuseOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", formats, 0);
    av_dict_set(&options, "codec_whitelist", codecs, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "probesize", "1000000", 0);
    int opened = avformat_open_input(&opening, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        // avformat_open_input frees the context when it fails.
        why = name + " is not a video the player reads (" + AvError(opened) + ")";
        return false;
    }
    format = opening;

    // The sizes the header claims are checked before anything decodes: a picture buffer of
    // the claimed size is what a lying header would make the decoder allocate.
    auto tooLarge = [&](const AVCodecParameters* p) { return p->width > maxSize || p->height > maxSize; };
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && tooLarge(p)) {
            why = name + " is " + std::to_string(p->width) + "x" + std::to_string(p->height) + ", larger than the " +
                  std::to_string(maxSize) + "x" + std::to_string(maxSize) + " a video may be";
            return false;
        }
    }
    const std::string maxPixels = std::to_string(maxSize * maxSize);
    std::vector<AVDictionary*> streamOptions(format->nb_streams, nullptr);
    for (AVDictionary*& o : streamOptions) av_dict_set(&o, "max_pixels", maxPixels.c_str(), 0);
    int found = avformat_find_stream_info(format, streamOptions.empty() ? nullptr : streamOptions.data());
    for (AVDictionary*& o : streamOptions) av_dict_free(&o);
    if (found < 0) {
        why = name + " has no readable streams (" + AvError(found) + ")";
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        why = name + (stream == AVERROR_DECODER_NOT_FOUND ? " is in a codec the player does not decode"
                                                         : " holds no video stream");
        return false;
    }
    AVStream* video = format->streams[stream];
    const AVCodecParameters* params = video->codecpar;
    if (tooLarge(params) || params->width <= 0 || params->height <= 0) {
        why = name + " has a picture size of " + std::to_string(params->width) + "x" +
              std::to_string(params->height) + ": a video is 1 to " + std::to_string(maxSize) + " pixels a side";
        return false;
    }
    timeBase = video->time_base;
    if (video->start_time != AV_NOPTS_VALUE) {
        startStamp = video->start_time;
        startKnown = true;
    }
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, params) < 0) {
        why = "out of memory opening " + name;
        return false;
    }
    codec->max_pixels = static_cast<int64_t>(maxSize) * maxSize;
    // One thread: the player decodes on the main thread and nowhere else.
    codec->thread_count = 1;
    AVDictionary* codecOptions = nullptr;
    av_dict_set(&codecOptions, "codec_whitelist", codecs, 0);
    int codecOpened = avcodec_open2(codec, decoder, &codecOptions);
    av_dict_free(&codecOptions);
    if (codecOpened < 0) {
        why = name + ": the decoder does not open (" + AvError(codecOpened) + ")";
        return false;
    }
    packet = av_packet_alloc();
    shown = av_frame_alloc();
    pending = av_frame_alloc();
    if (!packet || !shown || !pending) {
        why = "out of memory opening " + name;
        return false;
    }

    info = {};
    info.width = params->width;
    info.height = params->height;
    AVRational rate = video->avg_frame_rate.num > 0 && video->avg_frame_rate.den > 0 ? video->avg_frame_rate
                                                                                      : video->r_frame_rate;
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    if (!(info.frameRate > 0.0 && info.frameRate <= 1000.0)) info.frameRate = 25.0;
    frameRate = info.frameRate;
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
        info.length = static_cast<double>(video->duration) * av_q2d(video->time_base);
    } else if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        info.length = static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    if (video->nb_frames > 0) {
        info.frameCount = video->nb_frames;
    } else if (info.length > 0.0) {
        info.frameCount = static_cast<int64_t>(std::llround(info.length * info.frameRate));
    }

    std::string broke;
    if (Decode(shown, broke) != Step::Picture) {
        why = name + " gives no first picture" + (broke.empty() ? std::string() : ": " + broke);
        return false;
    }
    if (shown->width != info.width || shown->height != info.height) {
        why = name + "'s first picture is not the size its header gives";
        return false;
    }
    TimeOf(shown);
    framesThisLoop = 1;
    scaler = sws_getContext(info.width, info.height, static_cast<AVPixelFormat>(shown->format), info.width,
                            info.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) {
        why = name + ": its pixel format cannot be converted to RGBA";
        return false;
    }
    constexpr int ALIGN = 64;
    convertedStride = (info.width * 4 + ALIGN - 1) / ALIGN * ALIGN + ALIGN;
    converted.assign(static_cast<size_t>(convertedStride) * static_cast<size_t>(info.height + 1), 0);
    // The first picture is shown whatever its time stamp: the play-through starts there.
    lastTime = 0.0;
    if (shown->best_effort_timestamp != AV_NOPTS_VALUE) {
        startStamp = shown->best_effort_timestamp;
        startKnown = true;
    }
    return true;
}

}  // namespace engine

extern "C" {

// The player checks this before it makes a decoder: a module from another build of the
// engine, with other class layouts, is refused instead of called.
__attribute__((visibility("default"))) int mps_video_decoder_abi() { return engine::VIDEO_DECODER_ABI; }

__attribute__((visibility("default"))) engine::VideoDecoder* mps_create_video_decoder() {
    // The player says what went wrong in the development log; FFmpeg's own lines would go
    // to stderr past it.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    return new (std::nothrow) engine::FfmpegVideoDecoder();
}

}  // extern "C"
