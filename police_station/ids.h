#pragma once

#include <cstdint>

#include "framework/core/id.h"

namespace ZirevuVuririz {

/// The police station's type identifiers, on top of the framework's. Three share a number
/// with a framework constant (21 DUSTBIN_TOP, 24 GLASS, 25 COUNTER_SURFACE): the number is
/// what drop handling compares, so those pairs are the same kind to every receiver. The
/// spellings are the table's own and kept. There is no 30 or 38. Never instantiated.
class IDS : public Core::ID {
public:
    IDS() = delete;

    static constexpr int32_t BURGER = 16;
    static constexpr int32_t DOOR = 17;
    static constexpr int32_t KEY = 18;
    static constexpr int32_t HANDLER_KEY = 19;
    static constexpr int32_t SHORTLENGHT = 21;
    static constexpr int32_t MIDLENGHT = 22;
    static constexpr int32_t SHORTBREADTH = 23;
    static constexpr int32_t MIDBREADTH = 24;
    static constexpr int32_t MIDSURFACE = 25;
    static constexpr int32_t SHORTSURFACE = 26;
    static constexpr int32_t HANGING = 27;
    static constexpr int32_t CUP = 28;
    static constexpr int32_t PLATE = 29;
    static constexpr int32_t HANDLER_TOOL = 31;
    static constexpr int32_t TOOL = 32;
    static constexpr int32_t FOLDER = 33;
    static constexpr int32_t CATCHER = 34;
    static constexpr int32_t HOLDER = 35;
    static constexpr int32_t MEDICAL_EATABLE = 36;
    static constexpr int32_t SIMPLEDRAG = 37;
    static constexpr int32_t COOKIES = 39;
    static constexpr int32_t WATER_PURIFIER = 40;
    static constexpr int32_t BOOK = 41;
    static constexpr int32_t BOOK_SHELF = 42;
    static constexpr int32_t VERYSHORTSURFACE = 43;
    static constexpr int32_t RADIO = 44;
    static constexpr int32_t BOWL = 45;
    static constexpr int32_t PAPER = 46;
    static constexpr int32_t MOVING_CAR = 47;

    static_assert(SHORTLENGHT == DUSTBIN_TOP && MIDBREADTH == GLASS && MIDSURFACE == COUNTER_SURFACE);
};

}  // namespace ZirevuVuririz
