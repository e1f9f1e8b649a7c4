#include "tools/soak/recording_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/engine/input/input_recording.h"

namespace {

using soak::RecordingFile;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::PointerEvent EventAt(size_t i) {
    engine::PointerEvent event;
    event.type = i % 3 == 0 ? engine::PointerEvent::Type::Down
                 : i % 3 == 1 ? engine::PointerEvent::Type::Move
                              : engine::PointerEvent::Type::Up;
    event.pointerId = static_cast<int32_t>(i % 11) - 1;
    event.screenPosition = {static_cast<float>(i % 1920), static_cast<float>((i * 7) % 1080)};
    return event;
}

// The file written a chunk at a time is the text of the whole recording, byte for byte, on
// both sides of every chunk's edge, and reads back as the same inputs.
TEST(RecordingFile, WritesTheSameTextAsTheWholeRecordingAcrossItsChunks) {
    constexpr size_t CHUNK = RecordingFile::CHUNK_INPUTS;
    const size_t counts[] = {0, 1, CHUNK - 1, CHUNK, CHUNK + 1, 2 * CHUNK + 5};
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("recording-file-test-" + std::to_string(::getpid()) + ".json");
    for (size_t count : counts) {
        SCOPED_TRACE(count);
        engine::InputRecording whole;
        whole.screen = "Scenes/MainScene";
        whole.screenSize = {1920.0f, 1080.0f};
        {
            RecordingFile file(path, whole.screen, whole.screenSize);
            for (size_t i = 0; i < count; ++i) {
                const double time = static_cast<double>(i / 4) / 60.0;
                whole.Add(time, EventAt(i));
                file.Add(time, EventAt(i));
            }
            ASSERT_TRUE(file.Finish());
            const std::string expected = engine::WriteInputRecording(whole);
            EXPECT_EQ(file.Bytes(), expected.size());
            EXPECT_EQ(ReadAll(path), expected);
        }
        engine::InputRecording back;
        ASSERT_FALSE(engine::ReadInputRecordingFile(path, back).has_value());
        EXPECT_EQ(back.inputs.size(), count);
    }
    std::filesystem::remove(path);
}

TEST(RecordingFile, AFileThatCannotBeMadeIsReportedAtTheEnd) {
    RecordingFile file("/nonexistent-folder/replay.json", "Scenes/MainScene", {1920.0f, 1080.0f});
    file.Add(0.0, EventAt(0));
    EXPECT_FALSE(file.Finish());
}

}  // namespace
