/*
 * Draws the motifs that sprites share, from coordinates relative to a given centre or root, so
 * that one function serves many sizes. Most build a path and hand it to the canvas with the
 * caller's paint or colour. Shield adds a star on top of its own outline, and Leaf works inside a
 * rotated group that it opens and closes itself.
 */
#include "shapes.h"

#include <cmath>
#include <vector>

namespace artgen {

void Star(Canvas& c, double cx, double cy, double r, const Paint& paint, double inner) {
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which points up because y grows downwards, and steps by 36. Even
    // points lie at r, odd ones at r * inner: 0.2 and 0.09 for r = 0.2 with the default.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double k = i % 2 == 0 ? r : r * inner;
    points.push_back({cx + k * std::cos(a), cy + k * std::sin(a)});
  }
  c.Poly(points, paint);
}

void Heart(Canvas& c, double cx, double cy, double size, const Paint& paint) {
  const double s = size / 2;
  Path p;
  p.M(cx, cy + s)
      .C(cx - s * 1.6, cy - s * 0.1, cx - s * 0.9, cy - s * 1.3, cx, cy - s * 0.45)
      .C(cx + s * 0.9, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s)
      .Z();
  c.Shape(p, paint);
}

void Shield(Canvas& c, double cx, double cy, double size, const std::string& fill) {
  const double h = size / 2;
  const double w = size * 0.42;
  Path p;
  p.M(cx, cy - h)
      .Q(cx + w * 0.6, cy - h * 0.7, cx + w, cy - h * 0.8)
      .Q(cx + w * 1.05, cy + h * 0.1, cx, cy + h)
      .Q(cx - w * 1.05, cy + h * 0.1, cx - w, cy - h * 0.8)
      .Q(cx - w * 0.6, cy - h * 0.7, cx, cy - h)
      .Z();
  c.Shape(p, Fill(fill));
  Star(c, cx, cy - h * 0.05, size * 0.24, Fill(colour::GOLD, THIN));
}

void Leaf(Canvas& c, double x, double y, double length, double angle, const std::string& fill) {
  // The leaf is drawn along the x axis from the origin, and the group moves and turns it. Negative
  // angles tilt it upwards.
  c.Begin(Translate(x, y) + " " + Rotate(angle));
  Path p;
  p.M(0, 0).Q(length * 0.5, -length * 0.32, length, 0).Q(length * 0.5, length * 0.32, 0, 0).Z();
  c.Shape(p, Fill(fill, THIN));
  c.Line(length * 0.1, 0, length * 0.75, 0, Darker(fill, 0.3), THIN * 0.7);
  c.End();
}

void Smiley(Canvas& c, double cx, double cy, double r, const std::string& fill) {
  c.Circle(cx, cy, r, Fill(fill));
  c.Circle(cx - r * 0.35, cy - r * 0.2, r * 0.13, Flat(INK));
  c.Circle(cx + r * 0.35, cy - r * 0.2, r * 0.13, Flat(INK));
  Path smile;
  smile.M(cx - r * 0.45, cy + r * 0.2).Q(cx, cy + r * 0.7, cx + r * 0.45, cy + r * 0.2);
  c.Shape(smile, Stroke(INK, LINE));
}

}  // namespace artgen
