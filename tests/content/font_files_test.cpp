// The labels' font is built into the content folder and found by its resource path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/ui/text.h"

namespace fs = std::filesystem;

namespace {

// The first four bytes of a TrueType font: version 1.0 of the sfnt table directory.
bool IsTrueType(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  return in && head[0] == 0 && head[1] == 1 && head[2] == 0 && head[3] == 0;
}

TEST(FontFilesTest, TheLabelsFontAndItsBoldFaceResolveByResourcePath) {
  engine::Log log;
  engine::Resources resources(log);
  resources.AddRoot(MPS_BUILD_CONTENT_DIR);
  for (const std::string& path : {std::string(engine::Text::DEFAULT_FONT), std::string(engine::Text::DEFAULT_FONT) + "-Bold"}) {
    const auto file = resources.Find(path, engine::ResourceKind::Font);
    ASSERT_TRUE(file) << path << " is not in the built content";
    EXPECT_EQ(file->extension(), ".ttf");
    EXPECT_TRUE(IsTrueType(*file)) << *file << " is not a TrueType font";
    EXPECT_GT(fs::file_size(*file), 10000u);
  }
  EXPECT_FALSE(resources.Find("Fonts/Missing", engine::ResourceKind::Font));
}

}  // namespace
