#pragma once

#include <cstdint>

namespace Core {

/// Type identifiers of the framework's entity kinds. Drop handling is decided on these
/// numbers alone; the scene's own table extends them. Never instantiated.
class ID {
public:
    ID() = delete;

    static constexpr int32_t GROUND = 3;
    static constexpr int32_t FRUIT = 4;
    static constexpr int32_t WALL = 5;
    static constexpr int32_t PALETTE = 6;
    static constexpr int32_t GROUNDSURFACE = 7;
    static constexpr int32_t SIMPLE = 8;
    static constexpr int32_t CHAIR = 9;
    static constexpr int32_t HAT = 10;
    static constexpr int32_t GLASSES = 11;
    static constexpr int32_t DUSTBIN = 20;
    static constexpr int32_t DUSTBIN_TOP = 21;
    static constexpr int32_t GLASS = 24;
    static constexpr int32_t COUNTER_SURFACE = 25;
    static constexpr int32_t CHARACTER = 100;
    static constexpr int32_t CHARACTER_HAND = 101;
    static constexpr int32_t CHARACTER_HEAD = 102;
    static constexpr int32_t CHARACTER_EYES = 103;
    static constexpr int32_t CHARACTER_MOUTH = 104;
};

}  // namespace Core
