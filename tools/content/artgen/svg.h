// A small SVG writer for flat cartoon sprites.
//
// A Canvas is measured in world units and rendered at 100 pixels per unit. Shapes are placed
// relative to the sprite's pivot, with SVG's y axis (down is positive), so a sprite that stands
// on its bottom centre draws upwards with negative y.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace artgen {

/// Pixels per world unit of every sprite.
inline constexpr double PPU = 100.0;
/// Outline colour and widths shared by the whole art set.
inline constexpr const char* INK = "#2b2038";
inline constexpr double LINE = 0.05;
inline constexpr double THIN = 0.035;

struct Point {
  double x = 0;
  double y = 0;
};

/// Colour helpers on "#rrggbb" strings.
std::string Mix(const std::string& a, const std::string& b, double t);
inline std::string Lighter(const std::string& c, double t = 0.45) { return Mix(c, "#ffffff", t); }
inline std::string Darker(const std::string& c, double t = 0.25) { return Mix(c, "#1c1030", t); }

/// Number formatting used in every attribute (three decimals, no trailing zeros).
std::string Num(double v);

/// Builder for path data, in the same pivot-relative units as the canvas.
class Path {
 public:
  Path& M(double x, double y);
  Path& L(double x, double y);
  Path& Q(double cx, double cy, double x, double y);
  Path& C(double c1x, double c1y, double c2x, double c2y, double x, double y);
  Path& A(double rx, double ry, double rotation, bool large, bool sweep, double x, double y);
  Path& Z();
  const std::string& str() const { return d_; }

 private:
  std::string d_;
};

/// Fill and outline of one shape; an empty fill or stroke means none.
struct Paint {
  std::string fill;
  std::string stroke = INK;
  double width = LINE;
  double opacity = 1.0;
};

Paint Fill(const std::string& fill, double width = LINE);
Paint Flat(const std::string& fill, double opacity = 1.0);
Paint Stroke(const std::string& colour = INK, double width = LINE);

class Canvas {
 public:
  /// Width and height in world units; pivot measured from the top-left corner in world units.
  Canvas(double width, double height, double pivotX, double pivotY);
  /// The usual sprite: pivot at the bottom centre.
  static Canvas Standing(double width, double height) { return Canvas(width, height, width / 2, height); }
  /// Pivot at the centre (face parts, panels, buttons, flashes).
  static Canvas Centred(double width, double height) { return Canvas(width, height, width / 2, height / 2); }

  double Width() const { return width_; }
  double Height() const { return height_; }
  /// Pivot as a fraction of the picture, measured from its bottom-left corner.
  Point PivotFraction() const;
  /// Left, top, right and bottom edges of the canvas in pivot-relative units.
  double Left() const { return -pivotX_; }
  double Top() const { return -pivotY_; }
  double Right() const { return width_ - pivotX_; }
  double Bottom() const { return height_ - pivotY_; }

  void Rect(double x, double y, double w, double h, double radius, const Paint& paint);
  void Circle(double cx, double cy, double r, const Paint& paint);
  void Ellipse(double cx, double cy, double rx, double ry, const Paint& paint);
  void Shape(const Path& path, const Paint& paint);
  void Poly(const std::vector<Point>& points, const Paint& paint, bool closed = true);
  void Line(double x1, double y1, double x2, double y2, const std::string& colour = INK, double width = LINE);
  /// Soft shadow ellipse on which a standing thing rests.
  void GroundShadow(double cx, double cy, double rx);
  void Text(double x, double y, double size, const std::string& text, const std::string& colour = INK);

  /// Groups with an SVG transform (in canvas units), closed in order.
  void Begin(const std::string& transform);
  void End();
  /// Rectangle clip for the shapes drawn until End().
  void BeginClip(double x, double y, double w, double h, double radius);
  /// Clip to a path; with even-odd filling, inner sub-paths cut holes.
  void BeginClip(const Path& path, bool evenOdd);

  std::string Document() const;

 private:
  void Element(const std::string& tag, const std::string& attrs, const Paint& paint);

  double width_;
  double height_;
  double pivotX_;
  double pivotY_;
  std::string body_;
  std::string defs_;
  int clipCount_ = 0;
  int depth_ = 0;
};

/// Handy transforms for Begin().
std::string Translate(double x, double y);
std::string Rotate(double degrees, double cx = 0, double cy = 0);
std::string Scale(double sx, double sy);

}  // namespace artgen
