/*
 * Drives a VideoPlayer through a real engine with fixed steps of game time and checks what it
 * shows, decodes, logs and allocates. A test sets a source, calls Prepare, which already shows
 * frame 0, then Play, and moves time on with Frames; the result is read from the player's picture
 * and from the live picture the resources hold under the target key. Sources are the built test
 * video, damaged copies of it, or small raw streams made by Y4m. At 10 frames a second one step is
 * one picture, so expected frame numbers and loop counts follow from the number of steps.
 */
#include "platform/engine/video/video_player.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "support/allocation_counter.h"

namespace engine {
namespace {

// The build makes MPS_TEST_VIDEO (tests/CMakeLists.txt): 2 s at 10 frames a second,
// 160x90, left half red and right half blue for the first second, then lime and white;
// a keyframe every 5 frames.
constexpr float STEP = 0.1f;
constexpr const char* KEY = "Video/Test";

// A file that cannot be opened gives an empty vector, not an error; a caller that needs real
// content has to check the size.
std::vector<uint8_t> ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

/// A YUV4MPEG2 stream (a plain-text header, then raw frames) of `frames` grey frames.
std::vector<uint8_t> Y4m(int width, int height, int frames) {
    const std::string header =
        "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F10:1 Ip A1:1 C420jpeg\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    // The two colour planes have half the width and height, rounded up so that odd sizes keep
    // their last column and row. For 3x2 that is 2 * 1 = 2 bytes a plane, and the frame is 6 + 2 *
    // 2 = 10 bytes.
    const size_t chroma = static_cast<size_t>((width + 1) / 2) * static_cast<size_t>((height + 1) / 2);
    const size_t frameBytes = static_cast<size_t>(width) * height + 2 * chroma;
    for (int i = 0; i < frames; ++i) {
        const std::string mark = "FRAME\n";
        bytes.insert(bytes.end(), mark.begin(), mark.end());
        // 128 in the colour planes means no colour, and in the brightness plane a middle grey, so
        // one fill value serves the whole frame.
        bytes.insert(bytes.end(), frameBytes, uint8_t{128});
    }
    return bytes;
}

struct Rgb {
    int r, g, b;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { player->targetTexture = KEY; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(STEP);
    }
    // Rows lie one after another at four bytes a pixel: in the 160-wide video, (20, 10) starts at
    // byte (10 * 160 + 20) * 4 = 6480. The player must be prepared, since Picture is null
    // otherwise, and x and y must lie inside the picture, as nothing here checks them.
    Rgb PixelAt(int x, int y) const {
        const LivePicture* picture = player->Picture();
        const size_t at = (static_cast<size_t>(y) * picture->width + x) * 4;
        return {picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2]};
    }
    /// The colours of the two halves, a little inside each so that the codec's blur at the
    /// edge between them does not count.
    void ExpectHalves(Rgb left, Rgb right) const {
        // The edge is at x = 80, so 20 and 60 sample the left half, 100 and 140 the right. The
        // tolerance of 12 allows for lossy coding and the conversion to RGB.
        for (int y : {10, 45, 80}) {
            for (auto [x, want] : {std::pair{20, left}, std::pair{60, left}, std::pair{100, right}, std::pair{140, right}}) {
                const Rgb got = PixelAt(x, y);
                EXPECT_NEAR(got.r, want.r, 12) << "at " << x << "," << y << " frame " << player->Frame();
                EXPECT_NEAR(got.g, want.g, 12) << "at " << x << "," << y << " frame " << player->Frame();
                EXPECT_NEAR(got.b, want.b, 12) << "at " << x << "," << y << " frame " << player->Frame();
            }
        }
    }

    // The order of these members matters: the log sink, the node and the player are each made from
    // one declared above. Destruction runs backwards, so the sink goes before the engine whose log
    // it listens to.
    Engine engine;
    MemoryLogSink log{engine.GetLog(), LogLevel::Warning};
    Node* node = engine.CreateNode("screen");
    VideoPlayer* player = node->AddComponent<VideoPlayer>();
};

const Rgb RED{255, 0, 0}, BLUE{0, 0, 255}, LIME{0, 255, 0}, WHITE{255, 255, 255};

TEST_F(VideoPlayerTest, OpensTheTestVideoAndShowsItsFirstFrameUnderTheTargetKey) {
    EXPECT_FALSE(player->IsPrepared());
    // -1 stands for no frame at all, which keeps it apart from the first frame, 0.
    EXPECT_EQ(player->Frame(), -1);
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());

    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Info().width, 160);
    EXPECT_EQ(player->Info().height, 90);
    EXPECT_EQ(player->Info().frameRate, 10.0);
    EXPECT_EQ(player->Info().frameCount, 20);
    EXPECT_NEAR(player->Info().length, 2.0, 1e-9);
    EXPECT_EQ(player->Frame(), 0);
    ExpectHalves(RED, BLUE);

    std::shared_ptr<const LivePicture> shown = engine.GetResources().FindLivePicture(KEY);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown.get(), player->Picture());
    // The target key also works as a texture name, and the texture takes its size from the video.
    const TextureInfo* texture = engine.GetResources().LoadTexture(KEY);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 160);
    EXPECT_EQ(texture->height, 90);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

TEST_F(VideoPlayerTest, BytesInMemoryPlayLikeTheFile) {
    player->SetSourceBytes(ReadBytes(MPS_TEST_VIDEO));
    ASSERT_TRUE(player->Prepare());
    EXPECT_EQ(player->Info().frameCount, 20);
    ExpectHalves(RED, BLUE);
    player->Play();
    // Twelve steps reach 1.2 s, past the colour change at frame 10.
    Frames(12);
    EXPECT_EQ(player->Frame(), 12);
    ExpectHalves(LIME, WHITE);
}

TEST_F(VideoPlayerTest, FramesAdvanceWithGameTimeAndLoopToTheStart) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    Frames(3);
    EXPECT_EQ(player->Frame(), 0) << "nothing moves before Play";

    player->Play();
    uint64_t version = player->Picture()->version;
    // 45 steps cover two full loops and part of a third. Step 20 must show frame 0 with a loop
    // count of 1, and step 45 frame 5 with a count of 2, so a frame lost or repeated at the wrap
    // would shift every later check.
    for (int step = 1; step <= 45; ++step) {
        Frames(1);
        EXPECT_EQ(player->Frame(), step % 20) << "after " << step << " steps";
        EXPECT_EQ(player->LoopCount(), static_cast<uint32_t>(step / 20)) << "after " << step << " steps";
        EXPECT_GT(player->Picture()->version, version) << "a new frame is a new picture";
        version = player->Picture()->version;
        if (step % 20 == 5) ExpectHalves(RED, BLUE);
        if (step % 20 == 15) ExpectHalves(LIME, WHITE);
    }
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, AFrameBetweenPicturesDecodesNothingAndPauseHolds) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    engine.Step(0.1f);
    const uint64_t decoded = player->DecodedCount();
    const uint64_t version = player->Picture()->version;
    // The clock goes from 0.10 to 0.14 s, and frame 2 is not due until 0.20 s.
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(player->Frame(), 1);
    EXPECT_EQ(player->Picture()->version, version) << "no frame came due: the picture stays";
    EXPECT_EQ(player->DecodedCount(), decoded) << "the next picture was decoded already";

    player->Pause();
    // A whole second passes, enough for ten pictures if the pause did not hold.
    Frames(10);
    EXPECT_EQ(player->Frame(), 1);
    // Stop differs from Pause in going back to the start and showing the first picture again.
    player->Stop();
    EXPECT_EQ(player->Frame(), 0);
    ExpectHalves(RED, BLUE);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, APlayerFarBehindJumpsToTheKeyframeDueRatherThanDecodeEveryPicture) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    const uint64_t before = player->DecodedCount();
    // Keyframes lie at frames 0, 5, 10 and 15. At 1.55 s frame 15 is due and frame 16, at 1.6 s,
    // is not, so going straight to 15 costs two decodes where working through from the start would
    // cost well over ten.
    engine.Step(1.55f);
    // The keyframe at 1.5 s is due: it and the picture after it (not due yet) are decoded.
    EXPECT_EQ(player->Frame(), 15);
    EXPECT_LE(player->DecodedCount() - before, 2u);
    ExpectHalves(LIME, WHITE);
}

TEST_F(VideoPlayerTest, AFrameDecodesAtMostItsShareWhenBehindWithoutAKeyframeToJumpTo) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    // Half a second behind, not more: no jump; five pictures are due, four are decoded.
    const uint64_t before = player->DecodedCount();
    engine.Step(0.5f);
    EXPECT_EQ(player->DecodedCount() - before, static_cast<uint64_t>(VideoPlayer::MAX_DECODES_PER_FRAME));
    EXPECT_EQ(player->Frame(), 4);
    // The time not yet shown is kept, not dropped: the clock stands at 0.6 s after this step, so
    // the player goes from frame 4 to frame 6 in one frame.
    engine.Step(0.1f);
    EXPECT_EQ(player->Frame(), 6) << "caught up";
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsOnTheLastFrame) {
    player->isLooping = false;
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    // 2.5 s of game time for a 2 s video, so the end is passed and a looping player would have
    // wrapped.
    Frames(25);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), 19);
    EXPECT_EQ(player->LoopCount(), 0u);
    ExpectHalves(LIME, WHITE);
}

TEST_F(VideoPlayerTest, ATargetChangedLaterMovesThePicture) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->targetTexture = "Video/Other";
    // The new key is a plain field write, so the engine gets a frame in which the player can act
    // on it. After that the old key must be empty and the new one must hold the very picture the
    // player has.
    Frames(1);
    EXPECT_EQ(engine.GetResources().FindLivePicture(KEY), nullptr);
    EXPECT_EQ(engine.GetResources().FindLivePicture("Video/Other").get(), player->Picture());
    // The player goes with its node, so from here on only the resources are asked and the player
    // pointer must not be used.
    engine.Destroy(node);
    Frames(1);
    EXPECT_EQ(engine.GetResources().FindLivePicture("Video/Other"), nullptr) << "gone with its player";
}

struct BadSource {
    const char* name;
    std::vector<uint8_t> bytes;
};

TEST_F(VideoPlayerTest, BrokenSourcesAreRefusedWithAWarningAndShowNothing) {
    const std::vector<uint8_t> video = ReadBytes(MPS_TEST_VIDEO);
    // ReadBytes gives nothing for a missing file, and the damaged copies below would then test
    // nothing. The size also keeps the noise loop's start at 64 well below the middle of the file.
    ASSERT_GT(video.size(), 1000u);
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(20261224);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    // The muxer writes the pictures first and the index box after them: noise over the
    // pictures keeps a sound index to damaged frames, noise over the end loses the index.
    std::vector<uint8_t> noisyPictures = video;
    for (size_t i = 64; i < video.size() / 2; ++i) noisyPictures[i] = static_cast<uint8_t>(random());
    std::vector<uint8_t> noisyIndex = video;
    for (size_t i = video.size() * 3 / 4; i < video.size(); ++i) noisyIndex[i] = static_cast<uint8_t>(random());
    const std::string text = "<html>not a video</html>";
    const BadSource cases[] = {
        {"a truncated file", std::vector<uint8_t>(video.begin(), video.begin() + video.size() / 4)},
        {"random bytes", noise},
        {"a text page", std::vector<uint8_t>(text.begin(), text.end())},
        {"pictures turned to noise", noisyPictures},
        {"an index turned to noise", noisyIndex},
        {"a header with no frames", Y4m(160, 90, 0)},
    };
    // One player takes the sources in turn, so a refusal must also leave it fit for the next
    // source. The log is cleared each round so that the count of one warning belongs to that
    // source alone.
    for (const BadSource& bad : cases) {
        SCOPED_TRACE(bad.name);
        log.Clear();
        player->SetSourceBytes(bad.bytes);
        EXPECT_FALSE(player->Prepare());
        EXPECT_EQ(log.Count("VideoPlayer"), 1u);
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_EQ(player->Picture(), nullptr);
        EXPECT_EQ(engine.GetResources().FindLivePicture(KEY), nullptr) << "the panel stays blank";
        player->Play();
        // Play after a refused Prepare, and the frames that follow, must not start the player.
        Frames(2);
        EXPECT_FALSE(player->IsPlaying());
    }
}

TEST_F(VideoPlayerTest, DamageLaterInTheStreamStopsThePlayerOnItsLastGoodFrame) {
    std::vector<uint8_t> video = ReadBytes(MPS_TEST_VIDEO);
    // Half way through the pictures, which come before the index box.
    std::mt19937 random(7);
    for (size_t i = video.size() * 30 / 100; i < video.size() * 34 / 100; ++i) video[i] = static_cast<uint8_t>(random());
    player->SetSourceBytes(video);
    // Prepare must succeed here, as the damage begins only after the first 30% of the file and the
    // opening pictures are whole.
    ASSERT_TRUE(player->Prepare());
    player->Play();
    // Thirty steps would wrap a sound video past its 20 frames. Ending strictly between frames 0
    // and 19 shows that the player got going and then stopped at the damage.
    Frames(30);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(log.Count("VideoPlayer: a picture is damaged; the video stops"), 1u);
    EXPECT_GT(player->Frame(), 0);
    EXPECT_LT(player->Frame(), 19);
    const int64_t stopped = player->Frame();
    // More game time must not move a stopped player or make it try the damaged picture again.
    Frames(5);
    EXPECT_EQ(player->Frame(), stopped);
    EXPECT_NE(engine.GetResources().FindLivePicture(KEY), nullptr) << "the last good frame stays";
}

TEST_F(VideoPlayerTest, AMissingFileOrNoSourceIsRefused) {
    EXPECT_FALSE(player->Prepare());
    EXPECT_TRUE(log.Contains("no source"));
    player->SetSourceFile("/nonexistent/folder/promo.mp4");
    EXPECT_FALSE(player->Prepare());
    EXPECT_TRUE(log.Contains("cannot open '/nonexistent/folder/promo.mp4'"));
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, AHeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
    // A 10000x10000 frame would be 150 MB; only the header and the start of one are here.
    std::vector<uint8_t> huge = Y4m(10000, 10000, 0);
    const std::string mark = "FRAME\n";
    huge.insert(huge.end(), mark.begin(), mark.end());
    // With only 1000 bytes of the frame present, a refusal for missing data would also be
    // possible, which is why the text of the warning is checked and not just the failure.
    huge.insert(huge.end(), 1000, uint8_t{16});
    player->SetSourceBytes(huge);
    EXPECT_FALSE(player->Prepare());
    // Said by the check of the header's sizes, which runs before any stream is probed.
    EXPECT_TRUE(log.Contains("is 10000x10000, larger than the 2048x2048")) << log.Entries().size();

    // The same stream at a size that is allowed plays: the size was the reason.
    log.Clear();
    player->SetSourceBytes(Y4m(64, 32, 3));
    ASSERT_TRUE(player->Prepare());
    EXPECT_EQ(player->Info().width, 64);
    EXPECT_EQ(player->Info().frameRate, 10.0);
    const Rgb grey = PixelAt(10, 10);
    EXPECT_NEAR(grey.r, 128, 4);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

// The narrow ones are there for the converter, which works in whole vectors: under the
// address sanitizer a row written past its end is a finding.
TEST_F(VideoPlayerTest, SizesUpToTheLimitPlayAndLargerOnesAreRefusedOnEitherSide) {
    // Each side is tried at 2048, which is allowed, and at 2050, which is not. The other side
    // stays small to keep the frames cheap.
    const std::tuple<int, int, bool> cases[] = {{2048, 16, true}, {2050, 16, false}, {16, 2050, false},
                                                {1, 8, true},     {3, 2, true},      {2, 2048, true}};
    for (auto [w, h, ok] : cases) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        player->SetSourceBytes(Y4m(w, h, 2));
        ASSERT_EQ(player->Prepare(), ok);
        if (!ok) continue;
        EXPECT_EQ(player->Picture()->rgba.size(), static_cast<size_t>(w) * h * 4);
        // The last pixel of the last row shows that the conversion fills the picture right to its
        // corner, for 1x8 the pixel (0, 7).
        const Rgb grey = PixelAt(w - 1, h - 1);
        EXPECT_NEAR(grey.g, 128, 4);
        player->Play();
        // Two frames last 0.2 s, so three steps pass the end once.
        Frames(3);
        EXPECT_EQ(player->LoopCount(), 1u);
    }
}

TEST_F(VideoPlayerTest, TwentyLoopsKeepTheSameBuffersAndGrowNoMemory) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    Frames(40);  // two loops: every pool FFmpeg keeps has been filled
    ASSERT_EQ(player->LoopCount(), 2u);
    const size_t buffers = player->BufferBytes();
    const uint8_t* pixels = player->Picture()->rgba.data();
    const uint64_t decodedBefore = player->DecodedCount();
    // Taken after the warm-up loops, so buffers that are filled once and kept are not counted as
    // growth.
    const size_t heapBefore = mallinfo2().uordblks;

    // 400 steps are 40 s, or 20 loops of 20 frames: the loop count goes from 2 to 22, and each
    // step costs exactly one decode, also across the wraps.
    Frames(400);

    EXPECT_EQ(player->LoopCount(), 22u);
    EXPECT_EQ(player->DecodedCount() - decodedBefore, 400u);
    EXPECT_EQ(player->BufferBytes(), buffers);
    EXPECT_EQ(player->Picture()->rgba.data(), pixels) << "the picture is written in place";
    // FFmpeg allocates with malloc, which the heap's count sees (sanitizers keep their own).
    const size_t heapAfter = mallinfo2().uordblks;
    // A zero means that this heap is not the one in use, so there is nothing to compare. The
    // difference in the message cannot wrap below zero, as it is printed only when the heap has
    // grown by 16 KiB or more.
    if (heapBefore != 0) {
        EXPECT_LT(heapAfter, heapBefore + 16 * 1024) << "grew by " << (heapAfter - heapBefore) << " bytes";
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

TEST_F(VideoPlayerTest, PlayingFramesAndLoopsMakeNoAllocationOfTheGamesOwn) {
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    // The first wrap, at step 20, happens before counting starts, so whatever is set up once is
    // already in place. The counted steps 26 to 65 then hold the wraps at 40 and 60.
    Frames(25);
    size_t made = 0;
    {
        test_support::AllocationCounter allocations;
        Frames(40);  // new pictures every frame and two wraps to the start
        // Read inside the block and checked outside it, so that the test framework's own
        // allocations stay out of the count.
        made = allocations.Count();
    }
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(player->LoopCount(), 3u);
}

}  // namespace
}  // namespace engine
