/*
 * Drives a decoder by game time and shows its pictures under a texture key. Prepare opens the
 * source and puts the first picture up; after Play, each Update adds the elapsed time to `clock_`,
 * and Advance decodes ahead until the next picture lies in the future, then converts the newest
 * one that is due. Close undoes all of that but keeps the source, so Stop can prepare it again.
 * The published picture and its key change together through Publish and Unpublish.
 */
#include "platform/engine/video/video_player.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/video/video_module.h"

namespace engine {

namespace {

// A time within this of a frame's counts as reaching it: frame times come from integer
// time stamps, game time from sums of floats.
constexpr double TIME_SLACK = 1e-6;

}  // namespace

VideoPlayer::VideoPlayer(Node& node) : Component(node) {}

// Members go in reverse order of declaration, so the decoder is gone before the `sourceBytes_` it
// was opened on.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Fields(FieldVisitor& visitor) {
    visitor.Field("targetTexture", targetTexture);
    visitor.Field("isLooping", isLooping);
}

void VideoPlayer::SetTargetTexture(std::string key) {
    targetTexture = std::move(key);
    Publish();
}

void VideoPlayer::SetSourceFile(std::filesystem::path file) {
    Close();
    sourceFile_ = std::move(file);
    sourceBytes_ = {};
    sourceIsFile_ = true;
}

void VideoPlayer::SetSourceBytes(std::vector<uint8_t> bytes) {
    // Closing comes first because the open decoder was given a pointer into the old bytes.
    Close();
    sourceFile_.clear();
    sourceBytes_ = std::move(bytes);
    sourceIsFile_ = false;
}

bool VideoPlayer::HasSource() const { return sourceIsFile_ ? !sourceFile_.empty() : !sourceBytes_.empty(); }

bool VideoPlayer::IsPrepared() const { return decoder_ != nullptr; }

size_t VideoPlayer::BufferBytes() const {
    size_t bytes = sourceBytes_.capacity();
    if (picture_) bytes += picture_->rgba.capacity();
    if (decoder_) bytes += decoder_->BufferBytes();
    return bytes;
}

void VideoPlayer::Close() {
    // Needs `picture_` and `shownKey_` as they were, so it runs before the picture is dropped.
    Unpublish();
    decoder_.reset();
    picture_.reset();
    info_ = {};
    playing_ = false;
    clock_ = 0.0;
    shownFrame_ = -1;
    loops_ = 0;
    decoded_ = 0;
}

void VideoPlayer::Fail(const std::string& why) {
    GetCore().GetLog().Warning("VideoPlayer: " + why, GetNode()->Name(), GetInstanceID());
}

// Starts from a closed player, so any failure below leaves it unprepared, with no picture and
// frame -1. Success leaves it paused on frame 0 until Play is called.
bool VideoPlayer::Prepare() {
    Close();
    if (!HasSource()) {
        Fail("nothing to prepare: no source");
        return false;
    }
    std::string why;
    const VideoModule* module = VideoModule::Shared(why);
    if (!module) {
        Fail("the video decoder cannot be loaded: " + why);
        return false;
    }
    std::unique_ptr<VideoDecoder> decoder = module->CreateDecoder();
    const std::string file = sourceFile_.string();
    VideoSource source;
    source.name = sourceIsFile_ ? QuoteForLog(file, MAX_QUOTED_PATH_CHARS) : "the video in memory";
    if (!decoder) {
        Fail("out of memory opening " + source.name);
        return false;
    }
    if (sourceIsFile_) {
        source.file = file.c_str();
    } else {
        source.data = sourceBytes_.data();
        source.size = sourceBytes_.size();
    }
    VideoInfo info;
    if (!decoder->Open(source, MAX_SIZE, VIDEO_FORMATS, VIDEO_CODECS, info, why)) {
        Fail(why);
        return false;
    }
    auto picture = std::make_shared<LivePicture>();
    picture->width = info.width;
    picture->height = info.height;
    // Four bytes a pixel: a 640 by 360 video takes 921600 bytes. Convert later writes into this
    // same buffer, which is why Advance refuses a picture of another size.
    picture->rgba.assign(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4, 0);
    decoder_ = std::move(decoder);
    picture_ = std::move(picture);
    info_ = info;
    // Open has already decoded the first picture, so the count starts at one.
    decoded_ = 1;
    decoder_->Convert(*picture_);
    shownFrame_ = 0;
    Publish();
    return true;
}

void VideoPlayer::Play() {
    if (decoder_) playing_ = true;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
    playing_ = false;
    // Already on the first frame with no time passed: reopening would change nothing.
    if (!decoder_ || (shownFrame_ == 0 && clock_ == 0.0)) return;
    // Opening again is the one way back that every source and container takes.
    Prepare();
}

void VideoPlayer::Update() {
    if (targetTexture != shownKey_) Publish();
    if (playing_) Advance(GetCore().Time().deltaTime);
}

void VideoPlayer::OnDestroy() { Close(); }

void VideoPlayer::Advance(double deltaTime) {
    // Written as a negation so that a NaN is turned away along with zero and negative steps.
    if (!(deltaTime > 0.0)) return;
    VideoDecoder& d = *decoder_;
    clock_ += deltaTime;
    bool due = false;
    int decodes = 0;
    std::string why;
    // Each turn shows the pending picture if its time has come, then decodes one more. At 25
    // frames a second with the clock going from 0 to 0.05, the picture at 0.04 is decoded and
    // shown, the one at 0.08 is decoded and kept pending, and the loop ends.
    while (true) {
        if (d.hasPending) {
            if (d.pendingTime > clock_ + TIME_SLACK) break;
            d.ShowPending();
            d.hasPending = false;
            d.lastTime = d.pendingTime;
            due = true;
        }
        if (d.atEnd) {
            // The last picture is held for one frame's time as well: with the last at 1.96 and 25
            // frames a second, the play-through is 2.0 seconds long.
            const double length = d.lastTime + 1.0 / info_.frameRate;
            if (!isLooping) {
                if (clock_ >= length) {
                    clock_ = length;
                    playing_ = false;
                }
                break;
            }
            if (clock_ + TIME_SLACK < length) break;
            // A play-through that jumped to a keyframe did not count every picture.
            if (!d.jumped) info_.frameCount = d.framesThisLoop;
            info_.length = length;
            // Time past the end carries into the new play-through, so looping does not drift:
            // clock 2.05 with length 2.0 goes on from 0.05.
            clock_ = std::fmod(clock_ - length, length);
            ++loops_;
            if (!d.Rewind()) {
                Fail("cannot go back to the first frame; the video stops");
                playing_ = false;
                break;
            }
            continue;
        }
        // Out of budget for this frame: the newest due picture is still shown below, and the next
        // Update carries on from there.
        if (decodes >= MAX_DECODES_PER_FRAME) break;
        if (clock_ - (d.hasPending ? d.pendingTime : d.lastTime) > KEYFRAME_JUMP_SECONDS) d.JumpToKeyframe(clock_);
        ++decodes;
        switch (d.Next(why)) {
            case VideoDecoder::Step::Picture:
                ++decoded_;
                if (d.PendingWidth() != info_.width || d.PendingHeight() != info_.height) {
                    Fail("a picture changes size mid-stream; the video stops");
                    playing_ = false;
                    d.DropPending();
                    return;
                }
                d.hasPending = true;
                ++d.framesThisLoop;
                break;
            case VideoDecoder::Step::End:
                d.atEnd = true;
                break;
            case VideoDecoder::Step::Broken:
                Fail(why + "; the video stops");
                playing_ = false;
                return;
        }
    }
    // Several pictures may have come due in one call; the conversion to RGBA runs once, for the
    // last of them.
    if (!due) return;
    d.Convert(*picture_);
    // Rounded to the nearest, since a time stamp of 0.0399999 at 25 frames a second must give
    // frame 1, not 0.
    shownFrame_ = static_cast<int64_t>(std::llround(d.lastTime * info_.frameRate));
}

void VideoPlayer::Publish() {
    Unpublish();
    // Remembered even when there is no picture yet, so Update sees no change of key and does not
    // publish again every frame.
    shownKey_ = targetTexture;
    if (picture_ && !shownKey_.empty()) GetCore().System<Resources>().ShowLivePicture(shownKey_, picture_);
}

void VideoPlayer::Unpublish() {
    if (!shownKey_.empty() && picture_) GetCore().System<Resources>().HideLivePicture(shownKey_, picture_.get());
    shownKey_.clear();
}

}  // namespace engine
