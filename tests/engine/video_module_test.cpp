/*
 * Checks how the video decoder module is found, opened and refused, and what a VideoPlayer does
 * with and without it. The choice of module is shared by the whole process: UseFile changes where
 * it is looked for, Shared hands out the one opened copy, and Prepare on a player depends on it. A
 * test that points UseFile elsewhere would therefore reach into the next one, and the test of late
 * loading can only judge a process that has not loaded FFmpeg yet.
 */
#include "platform/engine/video/video_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/video/video_player.h"

namespace engine {
namespace {

// Linux lists in this file what is mapped into the process, so finding the name there tells
// whether FFmpeg's codec library is loaded, by whatever route. A list that cannot be opened reads
// as empty text and gives false.
bool FfmpegIsLoaded() {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), {}};
    return text.find("libavcodec") != std::string::npos;
}

/// Puts the shared module back to the usual places whatever a test asked for.
class VideoModuleTest : public ::testing::Test {
protected:
    void TearDown() override { VideoModule::UseFile({}); }
};

TEST_F(VideoModuleTest, TheModuleIsFoundBesideTheProgramAndDecodes) {
    const auto places = VideoModule::Candidates();
    ASSERT_EQ(places.size(), 2u);
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    // The first place is found from where the program is, never from a folder built in.
    EXPECT_TRUE(places[0].is_absolute());
    EXPECT_EQ(places[0].filename(), VIDEO_MODULE_FILE);
    // lexically_relative compares the names alone and gives an empty path when there is no
    // relative route, as between an absolute and a relative path.
    EXPECT_FALSE(places[0].lexically_relative(program.parent_path()).empty()) << places[0];
    EXPECT_TRUE(std::filesystem::exists(places[0])) << places[0];
    EXPECT_EQ(places[1], std::filesystem::path(VIDEO_MODULE_FILE)) << "then the loader's own search, by name";

    std::string why;
    const VideoModule* module = VideoModule::Shared(why);
    ASSERT_NE(module, nullptr) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(VideoModule::Shared(why), module) << "opened once for the run";
    EXPECT_NE(module->CreateDecoder(), nullptr);
}

TEST_F(VideoModuleTest, FilesThatAreNotTheModuleAreRefusedWithTheReason) {
    const std::filesystem::path text = std::filesystem::temp_directory_path() / "mps-not-a-module.so";
    // The temporary stream is destroyed at the end of this statement, so the text is written out
    // before Open tries the file.
    std::ofstream(text) << "not a shared object\n";
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {"/nonexistent/folder/libmps_video_ffmpeg.so", "/nonexistent/folder/libmps_video_ffmpeg.so"},
        {text, text.string()},
        // A real shared object, without the module's entry points.
        {"libm.so.6", "libm.so.6 is not the video module"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(VideoModule::Open(c.file, why), nullptr) << c.file;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    }
    std::filesystem::remove(text);
}

TEST_F(VideoModuleTest, FfmpegLoadsOnlyWhenTheFirstVideoIsPrepared) {
    // ctest runs every test in a process of its own; run together, an earlier test has
    // already loaded it.
    if (FfmpegIsLoaded()) GTEST_SKIP() << "a video was prepared earlier in this process";
    Engine engine;
    Node* node = engine.CreateNode("screen");
    auto* player = node->AddComponent<VideoPlayer>();
    player->SetSourceFile(MPS_TEST_VIDEO);
    // One frame runs with a source set but no Prepare, so neither adding the component nor
    // stepping it may pull the library in.
    engine.Step(0.1f);
    EXPECT_FALSE(FfmpegIsLoaded()) << "a player that prepares nothing loads nothing";
    ASSERT_TRUE(player->Prepare());
    EXPECT_TRUE(FfmpegIsLoaded());
}

TEST_F(VideoModuleTest, WithoutTheModuleAPlayerRefusesWithAWarningAndTheGameRunsOn) {
    Engine engine;
    MemoryLogSink log{engine.GetLog(), LogLevel::Warning};
    Node* node = engine.CreateNode("screen");
    auto* player = node->AddComponent<VideoPlayer>();
    player->targetTexture = "Video/Test";
    player->SetSourceFile(MPS_TEST_VIDEO);

    VideoModule::UseFile("/nonexistent/folder/libmps_video_ffmpeg.so");
    EXPECT_FALSE(player->Prepare());
    EXPECT_TRUE(log.Contains("VideoPlayer: the video decoder cannot be loaded: /nonexistent/folder/libmps_video_ffmpeg.so"));
    // Counted before Play, so the one warning belongs to the refused Prepare.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->Picture(), nullptr);
    EXPECT_EQ(engine.GetResources().FindLivePicture("Video/Test"), nullptr) << "a blank panel";
    // Play after a refusal must leave the player stopped while the engine goes on stepping.
    player->Play();
    engine.Step(0.1f);
    EXPECT_FALSE(player->IsPlaying());

    // The module found again, the same player plays.
    VideoModule::UseFile({});
    ASSERT_TRUE(player->Prepare());
    EXPECT_NE(engine.GetResources().FindLivePicture("Video/Test"), nullptr);
}

}  // namespace
}  // namespace engine
