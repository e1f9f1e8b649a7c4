// The wall pictures that repeat side by side (each room's wall and wall with a window) join
// themselves without a seam: no mark of their patterns has an edge on the tile's edge, so
// the tile's last column continues into its first, and a mark cut by one edge must show
// its other part at the other edge. A mark drawn at one edge only shows as a half mark at
// every seam. (The floors are not checked this way: a check's edge lies on the tile's.)
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>


namespace {

struct TileCase {
    const char* room;
    const char* picture;
};

// One row's first and last pixels, 8-bit RGBA; far apart when one shows a mark and the
// other the plain wall or floor.
bool EdgesDisagree(const SDL_Surface& s, int y) {
    const auto* row = reinterpret_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
    const uint8_t* first = row;
    const uint8_t* last = row + static_cast<size_t>(s.w - 1) * 4;
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(first[c] - last[c]));
    return most > 24;
}

class RoomTileEdges : public ::testing::TestWithParam<TileCase> {};

TEST_P(RoomTileEdges, TheLastColumnMatchesTheFirst) {
    const std::string file =
        std::string(MPS_BUILD_CONTENT_DIR) + "/Sprites/Rooms/" + GetParam().room + "/" + GetParam().picture + ".png";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    int rows = 0;
    for (int y = 0; y < rgba->h; ++y) rows += EdgesDisagree(*rgba, y) ? 1 : 0;
    const int height = rgba->h;
    SDL_FreeSurface(rgba);
    // Antialiasing may part the two halves of a mark by a pixel row or two.
    EXPECT_LE(rows, height / 100) << file << ": " << rows << " of " << height << " rows end unlike they begin";
}

constexpr TileCase TILES[] = {
    {"Front Office", "Wall"}, {"Front Office", "Wall Window"}, {"Jail", "Wall"},   {"Jail", "Wall Window"},
    {"Break Room", "Wall"},   {"Break Room", "Wall Window"},   {"Photo Room", "Wall"}, {"Photo Room", "Wall Window"},
    {"Garage", "Wall"},       {"Garage", "Wall Window"},
};

INSTANTIATE_TEST_SUITE_P(Rooms, RoomTileEdges, ::testing::ValuesIn(TILES), [](const auto& info) {
    std::string name = std::string(info.param.room) + "_" + info.param.picture;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
