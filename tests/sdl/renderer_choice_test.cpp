/*
 * Checks by entry names in a scratch folder when a graphics device is reported, and goes through
 * all four combinations of the two flags that pick a renderer.
 */
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sdl {
namespace {

TEST(RendererChoiceTest, AGraphicsDeviceIsADrmCardOrRenderNode) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "mps-renderer-choice";
    struct Case {
        std::vector<std::string> entries;
        bool device;
    };
    const Case cases[] = {
        {{}, false},
        {{"by-path"}, false},
        {{"by-path", "card0"}, true},
        {{"renderD128"}, true},
        {{"controlD64x"}, false},
    };
    for (const Case& c : cases) {
        // Emptied first, so that a card0 left by an earlier case or an earlier run cannot answer
        // for this one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // Plain empty files are enough: the expected results differ by name alone.
        for (const std::string& entry : c.entries) std::ofstream(root / entry) << "";
        EXPECT_EQ(HasGraphicsDevice(root), c.device) << ::testing::PrintToString(c.entries);
    }
    // Cleans up and also sets up the missing folder asked about next.
    std::filesystem::remove_all(root);
    EXPECT_FALSE(HasGraphicsDevice(root)) << "no folder, no device";
}

TEST(RendererChoiceTest, SoftwareOnlyWithoutADeviceAndWithoutADriverNamed) {
    EXPECT_EQ(ChooseRenderer(true, false), RendererKind::Accelerated);
    EXPECT_EQ(ChooseRenderer(true, true), RendererKind::Accelerated);
    EXPECT_EQ(ChooseRenderer(false, true), RendererKind::Accelerated) << "SDL_RENDER_DRIVER is followed";
    EXPECT_EQ(ChooseRenderer(false, false), RendererKind::Software);
}

}  // namespace
}  // namespace sdl
