// Motifs that several sprites share: stars, hearts, badges, wood and metal colours.
#pragma once

#include <string>

#include "svg.h"

namespace artgen {

namespace colour {
inline constexpr const char* WOOD = "#d9935a";
inline constexpr const char* WOOD_DARK = "#b46f3c";
inline constexpr const char* METAL = "#b8c4d6";
inline constexpr const char* METAL_DARK = "#7f8ca3";
inline constexpr const char* NAVY = "#34459a";
inline constexpr const char* GOLD = "#ffd23f";
inline constexpr const char* WHITE = "#ffffff";
inline constexpr const char* CREAM = "#fff6e0";
inline constexpr const char* RED = "#ff5a4e";
inline constexpr const char* BLUE = "#4f9dff";
inline constexpr const char* GREEN = "#5cc95a";
inline constexpr const char* ORANGE = "#ffa23f";
inline constexpr const char* PINK = "#ff94c8";
inline constexpr const char* PURPLE = "#9a6cf0";
inline constexpr const char* GLASS = "#dff4ff";
inline constexpr const char* WATER = "#6ec8ff";
inline constexpr const char* LEAF = "#4cb85a";
inline constexpr const char* SCREEN = "#2f3e66";
}  // namespace colour

void Star(Canvas& c, double cx, double cy, double r, const Paint& paint, double inner = 0.45);
void Heart(Canvas& c, double cx, double cy, double size, const Paint& paint);
/// A police shield with a star, centred at (cx, cy), size = its height.
void Shield(Canvas& c, double cx, double cy, double size, const std::string& fill);
/// Rounded "tongue and groove" leaf pointing along the angle (degrees).
void Leaf(Canvas& c, double x, double y, double length, double angle, const std::string& fill);
/// A friendly round face (two eyes and a smile) for posters, screens and icons.
void Smiley(Canvas& c, double cx, double cy, double r, const std::string& fill);

}  // namespace artgen
