// Every prop picture the art tool draws is used by some room, template or animation: a
// picture nobody places is a prop the child never gets to play with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PropPictures, EveryPropPictureIsPlacedBySomeDocument) {
    const fs::path content = MPS_CONTENT_DIR;
    std::string documents;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") documents += ReadAll(entry.path());
    }
    std::ifstream list(content / "art" / "sprites.txt");
    ASSERT_TRUE(list) << "no picture list";
    std::vector<std::string> unused;
    int props = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.rfind("Sprites/Props/", 0) != 0) continue;
        ++props;
        if (documents.find('"' + line + '"') == std::string::npos) unused.push_back(line);
    }
    EXPECT_GT(props, 100);
    std::string names;
    for (const std::string& name : unused) names += "\n  " + name;
    EXPECT_TRUE(unused.empty()) << unused.size() << " prop pictures are placed nowhere:" << names;
}

}  // namespace
