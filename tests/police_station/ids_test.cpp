#include <gtest/gtest.h>

#include "police_station/ids.h"

namespace {

using ZirevuVuririz::IDS;

// Drop handling compares numbers only, so a station constant that shares a framework
// constant's number must stay that number: props of those kinds rely on it.
TEST(IDSTest, SharedNumbersAreTheFrameworksOwn) {
    EXPECT_EQ(IDS::SHORTLENGHT, IDS::DUSTBIN_TOP);
    EXPECT_EQ(IDS::MIDBREADTH, IDS::GLASS);
    EXPECT_EQ(IDS::MIDSURFACE, IDS::COUNTER_SURFACE);
}

TEST(IDSTest, NoStationConstantTakesAnyOtherFrameworkNumber) {
    const int station[] = {IDS::BURGER, IDS::DOOR, IDS::KEY, IDS::HANDLER_KEY, IDS::MIDLENGHT, IDS::SHORTBREADTH,
                           IDS::SHORTSURFACE, IDS::HANGING, IDS::CUP, IDS::PLATE, IDS::HANDLER_TOOL, IDS::TOOL,
                           IDS::FOLDER, IDS::CATCHER, IDS::HOLDER, IDS::MEDICAL_EATABLE, IDS::SIMPLEDRAG,
                           IDS::COOKIES, IDS::WATER_PURIFIER, IDS::BOOK, IDS::BOOK_SHELF, IDS::VERYSHORTSURFACE,
                           IDS::RADIO, IDS::BOWL, IDS::PAPER, IDS::MOVING_CAR};
    const int framework[] = {IDS::GROUND, IDS::FRUIT, IDS::WALL, IDS::PALETTE, IDS::GROUNDSURFACE, IDS::SIMPLE,
                             IDS::CHAIR, IDS::HAT, IDS::GLASSES, IDS::DUSTBIN, IDS::CHARACTER,
                             IDS::CHARACTER_HAND, IDS::CHARACTER_HEAD, IDS::CHARACTER_EYES, IDS::CHARACTER_MOUTH};
    for (int s : station) {
        for (int f : framework) EXPECT_NE(s, f) << s;
        EXPECT_NE(s, 30);
        EXPECT_NE(s, 38);
    }
}

}  // namespace
