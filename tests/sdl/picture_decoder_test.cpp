#include "platform/sdl/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sdl {
namespace {

std::vector<std::string> ContentPictures(size_t count) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(MPS_BUILD_CONTENT_DIR) + "/Sprites")) {
        if (entry.path().extension() == ".png") files.push_back(entry.path().string());
        if (files.size() == count) break;
    }
    return files;
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format || a->pitch != b->pitch) return false;
    const size_t row = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + static_cast<size_t>(y) * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + static_cast<size_t>(y) * b->pitch, row) != 0) {
            return false;
        }
    }
    return true;
}

TEST(PictureDecoderTest, PicturesDecodedOnWorkersAreThoseDecodedOneByOne) {
    const std::vector<std::string> files = ContentPictures(40);
    ASSERT_GE(files.size(), 20u) << "the built content has its sprites";
    std::vector<PictureJob> jobs;
    for (const std::string& file : files) jobs.push_back({file, nullptr, {}});
    PictureDecoder::DecodeAll(jobs);
    for (PictureJob& job : jobs) {
        ASSERT_NE(job.surface, nullptr) << job.file << ": " << job.error;
        SDL_Surface* alone = IMG_Load(job.file.c_str());
        ASSERT_NE(alone, nullptr) << job.file;
        EXPECT_TRUE(SamePixels(job.surface, alone)) << job.file;
        SDL_FreeSurface(alone);
        SDL_FreeSurface(job.surface);
    }
}

TEST(PictureDecoderTest, AFileThatCannotBeReadFailsAloneWithItsReason) {
    const std::filesystem::path broken = std::filesystem::temp_directory_path() / "mps-broken-picture.png";
    {
        std::ofstream out(broken, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n" << "not the rest of a picture";
    }
    std::vector<std::string> files = ContentPictures(6);
    ASSERT_EQ(files.size(), 6u);
    files.insert(files.begin() + 2, "/nonexistent/folder/picture.png");
    files.insert(files.begin() + 4, broken.string());
    std::vector<PictureJob> jobs;
    for (const std::string& file : files) jobs.push_back({file, nullptr, {}});
    PictureDecoder::DecodeAll(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const bool bad = i == 2 || i == 4;
        EXPECT_EQ(jobs[i].surface == nullptr, bad) << jobs[i].file;
        EXPECT_EQ(jobs[i].error.empty(), !bad) << jobs[i].file << ": " << jobs[i].error;
        if (jobs[i].surface) SDL_FreeSurface(jobs[i].surface);
    }
    EXPECT_NE(jobs[2].error.find("picture.png"), std::string::npos) << jobs[2].error;
    std::vector<PictureJob> none;
    PictureDecoder::DecodeAll(none);
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace sdl
