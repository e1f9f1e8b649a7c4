/*
 * Small value types for positions, colours and rectangles, with angle factors and a tolerance
 * compare. Operators work on copies, apart from the compound assignments, which change the left
 * side and return it. Rect leans on the Vector2 operators and expects min to be no greater than
 * max on both axes.
 */
#pragma once

#include <cmath>

namespace engine {

/// 2D vector of single-precision world units (x to the right, y up).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so s must be nonzero.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact memberwise compare: 0 equals -0, and a NaN component makes a vector unequal even to
    // itself.
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, for comparing against a squared distance: (3, 4) gives 25 where
    // Length gives 5.
    constexpr float SqrLength() const { return x * x + y * y; }
};

/// 3D vector: a 2D position plus depth z (smaller z is nearer the camera).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 never turns into a point at depth 0 unnoticed.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

/// Colour of four floats from 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

/// Axis-aligned rectangle given by its minimum and maximum corners.
struct Rect {
    Vector2 min;
    Vector2 max;

    constexpr Vector2 Center() const { return (min + max) * 0.5f; }
    constexpr Vector2 Size() const { return max - min; }
    // Edges count as inside, so a point on the border shared by two touching rectangles is in
    // both.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// True when the interiors overlap; rectangles that only touch do not.
    constexpr bool Overlaps(const Rect& o) const {
        return o.min.x < max.x && o.max.x > min.x && o.min.y < max.y && o.max.y > min.y;
    }
    // Centre (5, 5) with size (4, 2) gives min (3, 4) and max (7, 6). A negative size swaps the
    // corners, and Contains then fails for every point.
    static constexpr Rect FromCenter(Vector2 c, Vector2 size) {
        return {c - size * 0.5f, c + size * 0.5f};
    }
};

constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;
constexpr float RAD2DEG = 180.0f / 3.14159265358979323846f;

// The tolerance is absolute. Near 1000 neighbouring floats are about 6e-5 apart, so the default
// eps accepts only equal values there.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

}  // namespace engine
