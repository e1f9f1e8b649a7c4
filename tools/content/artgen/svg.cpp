/*
 * Builds the text of an SVG document from drawing calls. Path collects path data, Paint carries
 * fill and outline, and the Canvas shape methods format their numbers with Num and hand the
 * attributes to Element, which appends one tag to body_; Text writes its own tag. Output follows
 * call order, so later shapes paint over earlier ones. Begin and BeginClip open a group that End
 * must close, with clip outlines gathered apart in defs_. Document joins head, defs_ and body_
 * once no group is open.
 */
#include "svg.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace artgen {

namespace {

// Reads two hex digits of "#rrggbb", with index 0 to 2 for red, green and blue: index 1 of
// "#2b2038" starts at character 3 and reads "20", which is 32.
int Channel(const std::string& c, int index) {
  assert(c.size() == 7 && c[0] == '#');
  return static_cast<int>(std::strtol(c.substr(1 + 2 * index, 2).c_str(), nullptr, 16));
}

// Goes through the input once, so the ampersand of a replacement is not itself escaped again.
std::string Escape(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

}  // namespace

// Blends each channel on its own and rounds to the nearest: t = 0 gives a, t = 1 gives b, and
// black to white at 0.45 is 114.75, so 115 and "#737373". Keep t within 0 to 1, because nothing
// clamps a channel to the two digits buf has room for.
std::string Mix(const std::string& a, const std::string& b, double t) {
  char buf[8];
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    rgb[i] = static_cast<int>(std::lround(Channel(a, i) * (1 - t) + Channel(b, i) * t));
  }
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return buf;
}

std::string Num(double v) {
  char buf[32];
  // The fixed three decimals guarantee a point in the text, which stops the loop below before it
  // eats zeros of the whole part: "100.000" becomes "100." and then "100".
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0004 prints as "-0.000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// Upper-case commands take absolute coordinates, and returning *this lets calls chain: M(0,
// 0).L(1, 0) gives "M0 0L1 0".
Path& Path::M(double x, double y) { d_ += "M" + Num(x) + " " + Num(y); return *this; }
Path& Path::L(double x, double y) { d_ += "L" + Num(x) + " " + Num(y); return *this; }
Path& Path::Q(double cx, double cy, double x, double y) {
  d_ += "Q" + Num(cx) + " " + Num(cy) + " " + Num(x) + " " + Num(y);
  return *this;
}
Path& Path::C(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  d_ += "C" + Num(c1x) + " " + Num(c1y) + " " + Num(c2x) + " " + Num(c2y) + " " + Num(x) + " " + Num(y);
  return *this;
}
Path& Path::A(double rx, double ry, double rotation, bool large, bool sweep, double x, double y) {
  d_ += "A" + Num(rx) + " " + Num(ry) + " " + Num(rotation) + " " + (large ? "1" : "0") + " " +
        (sweep ? "1" : "0") + " " + Num(x) + " " + Num(y);
  return *this;
}
Path& Path::Z() { d_ += "Z"; return *this; }

Paint Fill(const std::string& fill, double width) { return Paint{fill, INK, width, 1.0}; }
// The empty stroke makes Element leave the outline out.
Paint Flat(const std::string& fill, double opacity) { return Paint{fill, "", 0, opacity}; }
Paint Stroke(const std::string& colour, double width) { return Paint{"", colour, width, 1.0}; }

Canvas::Canvas(double width, double height, double pivotX, double pivotY)
    : width_(width), height_(height), pivotX_(pivotX), pivotY_(pivotY) {
  // At 100 pixels per unit this allows 40.96 units a side.
  assert(width * PPU <= 4096 && height * PPU <= 4096);
}

// Turns y over, since the pivot is stored from the top: a Standing canvas of 2 by 3 has its pivot
// at (1, 3) and gives (0.5, 0).
Point Canvas::PivotFraction() const { return {pivotX_ / width_, 1.0 - pivotY_ / height_}; }

void Canvas::Element(const std::string& tag, const std::string& attrs, const Paint& paint) {
  std::string style;
  // SVG fills with black when no fill is given, so "none" has to be written out; a missing stroke
  // already means no outline.
  style += " fill=\"" + (paint.fill.empty() ? std::string("none") : paint.fill) + "\"";
  if (!paint.stroke.empty() && paint.width > 0) {
    style += " stroke=\"" + paint.stroke + "\" stroke-width=\"" + Num(paint.width) +
             "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
  }
  if (paint.opacity < 1.0) style += " opacity=\"" + Num(paint.opacity) + "\"";
  body_ += "<" + tag + " " + attrs + style + "/>\n";
}

void Canvas::Rect(double x, double y, double w, double h, double radius, const Paint& paint) {
  Element("rect",
          "x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
              "\" rx=\"" + Num(radius) + "\"",
          paint);
}

void Canvas::Circle(double cx, double cy, double r, const Paint& paint) {
  Element("circle", "cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\"", paint);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, const Paint& paint) {
  Element("ellipse",
          "cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) + "\"",
          paint);
}

void Canvas::Shape(const Path& path, const Paint& paint) { Element("path", "d=\"" + path.str() + "\"", paint); }

void Canvas::Poly(const std::vector<Point>& points, const Paint& paint, bool closed) {
  std::string pts;
  for (const Point& p : points) pts += Num(p.x) + "," + Num(p.y) + " ";
  Element(closed ? "polygon" : "polyline", "points=\"" + pts + "\"", paint);
}

void Canvas::Line(double x1, double y1, double x2, double y2, const std::string& colour, double width) {
  Element("line",
          "x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\"",
          Stroke(colour, width));
}

void Canvas::GroundShadow(double cx, double cy, double rx) {
  Ellipse(cx, cy, rx, rx * 0.12, Flat("#1c1030", 0.18));
}

void Canvas::Text(double x, double y, double size, const std::string& text, const std::string& colour) {
  body_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"" +
           Num(size) + "\" text-anchor=\"middle\" fill=\"" + colour + "\">" + Escape(text) + "</text>\n";
}

void Canvas::Begin(const std::string& transform) {
  body_ += "<g transform=\"" + transform + "\">\n";
  ++depth_;
}

void Canvas::BeginClip(double x, double y, double w, double h, double radius) {
  // Both BeginClip overloads draw on one counter, so an id is never used twice in a document.
  const std::string id = "clip" + std::to_string(clipCount_++);
  defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(h) + "\" rx=\"" + Num(radius) + "\"/></clipPath>\n";
  body_ += "<g clip-path=\"url(#" + id + ")\">\n";
  ++depth_;
}

void Canvas::BeginClip(const Path& path, bool evenOdd) {
  const std::string id = "clip" + std::to_string(clipCount_++);
  defs_ += "<clipPath id=\"" + id + "\"><path d=\"" + path.str() + "\"" +
           (evenOdd ? " clip-rule=\"evenodd\"" : "") + "/></clipPath>\n";
  body_ += "<g clip-path=\"url(#" + id + ")\">\n";
  ++depth_;
}

void Canvas::End() {
  assert(depth_ > 0);
  body_ += "</g>\n";
  --depth_;
}

std::string Canvas::Document() const {
  assert(depth_ == 0);
  const long pw = std::lround(width_ * PPU);
  const long ph = std::lround(height_ * PPU);
  // The viewBox starts at minus the pivot, which puts the pivot at 0 0: Standing(2, 3) gives 200
  // by 300 pixels and "-1 -3 2 3".
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pw) + "\" height=\"" +
                    std::to_string(ph) + "\" viewBox=\"" + Num(-pivotX_) + " " + Num(-pivotY_) + " " + Num(width_) +
                    " " + Num(height_) + "\">\n";
  if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
  out += body_;
  out += "</svg>\n";
  return out;
}

std::string Translate(double x, double y) { return "translate(" + Num(x) + " " + Num(y) + ")"; }
// With y pointing down, positive degrees turn clockwise.
std::string Rotate(double degrees, double cx, double cy) {
  return "rotate(" + Num(degrees) + " " + Num(cx) + " " + Num(cy) + ")";
}
std::string Scale(double sx, double sy) { return "scale(" + Num(sx) + " " + Num(sy) + ")"; }

}  // namespace artgen
