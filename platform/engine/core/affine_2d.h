#pragma once

#include <cmath>

#include "platform/engine/core/math.h"

namespace engine {

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty). The user interface and the draw
/// list chain element, canvas, world and screen spaces with it.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise, in degrees.
    static Affine2 Rotation(float degrees) {
        if (degrees == 0.0f) return {};
        const float r = degrees * DEG2RAD;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    /// The map through three images: of the origin, of (1, 0) and of (0, 1).
    static Affine2 FromBasis(Vector2 origin, Vector2 xAxisEnd, Vector2 yAxisEnd) {
        const Vector2 x = xAxisEnd - origin, y = yAxisEnd - origin;
        return {x.x, x.y, y.x, y.y, origin.x, origin.y};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }

    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    /// The inverse map into `out`; false (out untouched) when this one flattens the plane.
    bool Inverse(Affine2& out) const {
        const float det = Determinant();
        if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
        const float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }

    /// The axis-aligned bounds of a rectangle's four mapped corners.
    Rect Bounds(const Rect& r) const {
        const Vector2 p[4] = {Apply(r.min), Apply({r.max.x, r.min.y}), Apply({r.min.x, r.max.y}), Apply(r.max)};
        Rect out{p[0], p[0]};
        for (int i = 1; i < 4; ++i) {
            out.min = {std::fmin(out.min.x, p[i].x), std::fmin(out.min.y, p[i].y)};
            out.max = {std::fmax(out.max.x, p[i].x), std::fmax(out.max.y, p[i].y)};
        }
        return out;
    }
};

}  // namespace engine
