/*
 * Checks that decoding many pictures on worker threads gives the same result as SDL_image loading
 * them one at a time. Each test turns file names into jobs and passes them to DecodeAll together,
 * which leaves in each job either a surface, for the caller to free, or an error text. Results are
 * compared as raw pixels and as textures drawn by a software renderer, and files that cannot be
 * read are mixed in with good ones.
 */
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

// Gives PNG files from the built content's sprite folders in whatever order the file system lists
// them, and fewer than count when there are not that many.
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
    // Only the bytes of the pixels are compared: a row may end in padding up to the pitch, whose
    // content means nothing.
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

// Draws `texture` stretched over a grey, half-tinted target and gives the target's pixels.
std::vector<uint32_t> Drawn(SDL_Renderer* renderer, SDL_Surface* target, SDL_Texture* texture) {
    // Clearing wipes what the last call drew, so two results differ only by their textures. The
    // grey shows through wherever a picture is transparent, which brings alpha into the
    // comparison.
    SDL_SetRenderDrawColor(renderer, 90, 120, 150, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(texture, 255, 200, 160);
    const SDL_Rect place{7, 5, 150, 90};
    SDL_RenderCopy(renderer, texture, nullptr, &place);
    SDL_RenderPresent(renderer);
    const auto* pixels = static_cast<const uint32_t*>(target->pixels);
    // A copy, because the next call draws over the target. Taking w * h pixels in one run relies
    // on rows without padding: 160 four-byte pixels make a pitch of 640.
    return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(target->w) * target->h);
}

TEST(PictureDecoderTest, TexturesMadeFromPicturesDecodedOnWorkersDrawAsThoseSdlLoadsItself) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 160, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<std::string> files = ContentPictures(12);
    // An opaque picture (24-bit pixels, which SDL converts when it makes the texture) among
    // pictures with alpha.
    const std::string opaque = std::string(MPS_BUILD_CONTENT_DIR) + "/Sprites/UI/Home Background.png";
    files.push_back(opaque);
    std::vector<PictureJob> jobs;
    for (const std::string& file : files) jobs.push_back({file, nullptr, {}});
    PictureDecoder::DecodeAll(jobs);
    for (PictureJob& job : jobs) {
        ASSERT_NE(job.surface, nullptr) << job.file << ": " << job.error;
        SDL_Texture* ours = SDL_CreateTextureFromSurface(renderer, job.surface);
        SDL_Texture* sdls = IMG_LoadTexture(renderer, job.file.c_str());
        ASSERT_NE(ours, nullptr) << job.file;
        ASSERT_NE(sdls, nullptr) << job.file;
        uint32_t ourFormat = 0, sdlFormat = 0;
        SDL_QueryTexture(ours, &ourFormat, nullptr, nullptr, nullptr);
        SDL_QueryTexture(sdls, &sdlFormat, nullptr, nullptr, nullptr);
        EXPECT_EQ(SDL_GetPixelFormatName(ourFormat), std::string(SDL_GetPixelFormatName(sdlFormat))) << job.file;
        EXPECT_TRUE(Drawn(renderer, target, ours) == Drawn(renderer, target, sdls)) << job.file;
        SDL_DestroyTexture(ours);
        SDL_DestroyTexture(sdls);
        SDL_FreeSurface(job.surface);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(PictureDecoderTest, AFileThatCannotBeReadFailsAloneWithItsReason) {
    const std::filesystem::path broken = std::filesystem::temp_directory_path() / "mps-broken-picture.png";
    {
        // The PNG signature is right and the rest is not, so the file looks like a PNG until it is
        // decoded. The block closes the stream, so the bytes are written out before the workers
        // read them.
        std::ofstream out(broken, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n" << "not the rest of a picture";
    }
    std::vector<std::string> files = ContentPictures(6);
    ASSERT_EQ(files.size(), 6u);
    // Each position counts in the list as it then stands. The second goes in behind the first and
    // does not move it, so the final indices are 2 and 4 of 8.
    files.insert(files.begin() + 2, "/nonexistent/folder/picture.png");
    files.insert(files.begin() + 4, broken.string());
    std::vector<PictureJob> jobs;
    for (const std::string& file : files) jobs.push_back({file, nullptr, {}});
    PictureDecoder::DecodeAll(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const bool bad = i == 2 || i == 4;
        // Jobs keep their places, and one that fails does not stop its neighbours: just these two
        // have no surface, and just these two have an error.
        EXPECT_EQ(jobs[i].surface == nullptr, bad) << jobs[i].file;
        EXPECT_EQ(jobs[i].error.empty(), !bad) << jobs[i].file << ": " << jobs[i].error;
        if (jobs[i].surface) SDL_FreeSurface(jobs[i].surface);
    }
    EXPECT_NE(jobs[2].error.find("picture.png"), std::string::npos) << jobs[2].error;
    std::vector<PictureJob> none;
    // An empty list must be accepted; nothing is checked but that the call returns.
    PictureDecoder::DecodeAll(none);
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace sdl
