// User-interface pictures: buttons, screens, the character strip, the parental gate, the
// rate-us and consent panels, the lock's error pop-up and the development advert. Every one of
// them has its pivot at its centre. Nothing needs reading: buttons carry symbols, and the gate's
// digit keys draw their digits as strokes, so no font is involved.
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "characters.h"
#include "shapes.h"

namespace artgen {

namespace {

using namespace colour;

// Full-screen pictures use this size, close to 16:9. With the pivot at the centre, the visible
// area runs from -8.9 to 8.9 across and from -5 to 5 down, with y growing downwards.
constexpr double SCREEN_W = 17.8;
constexpr double SCREEN_H = 10.0;

// Paints from back to front: a darker disc 0.06 lower that shows as a rim, the face, then a
// translucent gloss at the upper left. The canvas must reach past r + 0.06 with room for the
// outline; the gate key has r = 0.55 on a half-size of 0.65, which leaves 0.04.
void RoundButton(Canvas& c, double r, const std::string& fill) {
  c.Circle(0, 0.06, r, Fill(Darker(fill, 0.25)));
  c.Circle(0, 0, r, Fill(fill));
  c.Ellipse(-r * 0.3, -r * 0.5, r * 0.35, r * 0.18, Flat(WHITE, 0.35));
}

// A corner radius of h / 2 turns the short ends into half circles, so w should be at least h. The
// gloss is inset by 0.4 h at each end: a 3.0 by 1.05 button gets one 2.16 wide starting at x =
// -1.08.
void PillButton(Canvas& c, double w, double h, const std::string& fill) {
  c.Rect(-w / 2, -h / 2 + 0.08, w, h, h / 2, Fill(Darker(fill, 0.25)));
  c.Rect(-w / 2, -h / 2, w, h, h / 2, Fill(fill));
  c.Rect(-w / 2 + h * 0.4, -h / 2 + 0.1, w - h * 0.8, h * 0.18, h * 0.09, Flat(WHITE, 0.35));
}

// Callers pass the size of their canvas, and the insets here keep the outline inside it. The
// border ends 0.1 above the bottom edge and the shadow 0.05 above it, so a 0.05 sliver of shadow
// shows below. The fill then leaves an even border band 0.2 wide on each side.
void Panel(Canvas& c, double w, double h, const std::string& fill, const std::string& border) {
  c.Rect(-w / 2 + 0.1, -h / 2 + 0.15, w - 0.2, h - 0.2, 0.5, Flat("#1c1030", 0.18));
  c.Rect(-w / 2 + 0.05, -h / 2 + 0.05, w - 0.1, h - 0.15, 0.5, Fill(border, 0.07));
  c.Rect(-w / 2 + 0.25, -h / 2 + 0.25, w - 0.5, h - 0.55, 0.35, Fill(fill));
}

// Strokes drawn white on a dark outline, for symbols on buttons.
void Glyph(Canvas& c, const Path& p, double width = 0.16) {
  // The same path is stroked twice, and the dark pass must come first. At the default width of
  // 0.16 the white line is 0.088 wide, which leaves 0.036 of dark on either side.
  c.Shape(p, Stroke(INK, width));
  c.Shape(p, Stroke(WHITE, width * 0.55));
}

// The scale s changes the size of the mark but not the thickness of its line, which is set
// separately by width.
void Tick(Canvas& c, double s, double width = 0.16) {
  Path p;
  p.M(-0.3 * s, 0.0).L(-0.08 * s, 0.24 * s).L(0.32 * s, -0.22 * s);
  Glyph(c, p, width);
}

// Both strokes belong to one path, so Glyph lays down the whole dark outline before any white.
// Drawn as two glyphs, the second outline would cut across the white of the first.
void Cross(Canvas& c, double s) {
  Path p;
  p.M(-0.2 * s, -0.2 * s).L(0.2 * s, 0.2 * s).M(0.2 * s, -0.2 * s).L(-0.2 * s, 0.2 * s);
  Glyph(c, p);
}

// Flipping the sign of k mirrors the mark vertically. As y grows downwards, k = 1 puts the tip at
// -0.13 s, above the two ends.
void Chevron(Canvas& c, double s, bool up) {
  Path p;
  const double k = up ? 1 : -1;
  p.M(-0.25 * s, 0.12 * s * k).L(0, -0.13 * s * k).L(0.25 * s, 0.12 * s * k);
  Glyph(c, p);
}

// k mirrors the arrow horizontally. The head starts a new subpath and passes through the tip, so
// shaft and head meet at one point: with s = 1.2 and left set, that point is x = -0.336.
void Arrow(Canvas& c, double s, bool left) {
  const double k = left ? -1 : 1;
  Path p;
  p.M(-0.28 * s * k, 0).L(0.28 * s * k, 0).M(0.04 * s * k, -0.24 * s).L(0.28 * s * k, 0).L(0.04 * s * k, 0.24 * s);
  Glyph(c, p, 0.18);
}

// Each digit is made of centre lines about 0.5 wide and 0.8 high around the origin, to be stroked
// by Glyph and not filled. Whatever is not 0 to 8 falls through to the shape of 9.
Path DigitPath(int digit) {
  Path p;
  switch (digit) {
    case 0: p.M(0, -0.38).Q(0.24, -0.38, 0.24, 0).Q(0.24, 0.38, 0, 0.38).Q(-0.24, 0.38, -0.24, 0).Q(-0.24, -0.38, 0, -0.38).Z(); break;
    case 1: p.M(-0.12, -0.24).L(0.04, -0.38).L(0.04, 0.38); break;
    case 2: p.M(-0.2, -0.2).Q(-0.18, -0.4, 0.01, -0.4).Q(0.22, -0.4, 0.21, -0.18).Q(0.19, 0, -0.21, 0.38).L(0.23, 0.38); break;
    case 3: p.M(-0.2, -0.3).Q(0, -0.46, 0.17, -0.3).Q(0.26, -0.1, -0.02, -0.02).Q(0.27, 0.04, 0.2, 0.26).Q(0.04, 0.46, -0.21, 0.3); break;
    // One unbroken stroke: up the stem from its foot, down the slope to the left, then back across
    // the stem to end 0.15 beyond it.
    case 4: p.M(0.1, 0.38).L(0.1, -0.38).L(-0.23, 0.14).L(0.25, 0.14); break;
    case 5: p.M(0.2, -0.38).L(-0.14, -0.38).L(-0.18, -0.04).Q(0.2, -0.14, 0.22, 0.14).Q(0.22, 0.4, -0.21, 0.33); break;
    case 6: p.M(0.15, -0.38).Q(-0.22, -0.26, -0.21, 0.14).Q(-0.2, 0.38, 0, 0.38).Q(0.21, 0.38, 0.21, 0.15).Q(0.21, -0.06, 0, -0.06).Q(-0.18, -0.06, -0.21, 0.1); break;
    case 7: p.M(-0.22, -0.38).L(0.23, -0.38).L(-0.04, 0.38); break;
    case 8:
      // The path starts at the waist, goes round the upper loop, comes back to the waist and goes
      // round the lower one. The lower loop is slightly wider, 0.23 against 0.2 from the middle,
      // so the digit does not look top-heavy.
      p.M(0, -0.02).Q(-0.2, -0.06, -0.2, -0.21).Q(-0.2, -0.38, 0, -0.38).Q(0.2, -0.38, 0.2, -0.21).Q(0.2, -0.06, 0, -0.02)
          .Q(-0.23, 0.02, -0.23, 0.19).Q(-0.23, 0.38, 0, 0.38).Q(0.23, 0.38, 0.23, 0.19).Q(0.23, 0.02, 0, -0.02).Z();
      break;
    // These are the points of 6 with both signs reversed, which is a half turn about the origin. A
    // change to the shape of one has to be repeated in the other to keep them a pair.
    default: p.M(-0.15, 0.38).Q(0.22, 0.26, 0.21, -0.14).Q(0.2, -0.38, 0, -0.38).Q(-0.21, -0.38, -0.21, -0.15).Q(-0.21, 0.06, 0, 0.06).Q(0.18, 0.06, 0.21, -0.1); break;
  }
  return p;
}

// The digit must be from 0 to 9, because it is used directly as an index into the ten fills.
Canvas GateKey(int digit) {
  Canvas c = Canvas::Centred(1.3, 1.3);
  static const char* fills[] = {"#ff7a6b", "#ffa23f", "#ffcf4a", "#7fd66b", "#3dbdb0", "#4f9dff", "#7f74e8", "#b06cf0", "#ff6fb0", "#5cc9e8"};
  RoundButton(c, 0.55, fills[digit]);
  Glyph(c, DigitPath(digit), 0.2);
  return c;
}

Canvas Padlock() {
  Canvas c = Canvas::Centred(0.7, 0.85);
  Path shackle;
  // The feet of the shackle end at y = -0.05, just below the top of the body at -0.08. The body is
  // painted afterwards and hides the open ends.
  shackle.M(-0.17, -0.05).L(-0.17, -0.2).Q(-0.17, -0.38, 0, -0.38).Q(0.17, -0.38, 0.17, -0.2).L(0.17, -0.05);
  c.Shape(shackle, Stroke(INK, 0.14));
  c.Shape(shackle, Stroke(METAL, 0.07));
  c.Rect(-0.28, -0.08, 0.56, 0.46, 0.1, Fill(GOLD));
  c.Circle(0, 0.1, 0.06, Flat(INK));
  c.Rect(-0.025, 0.1, 0.05, 0.13, 0.02, Flat(INK));
  return c;
}

Canvas PaletteStrip() {
  Canvas c = Canvas::Centred(SCREEN_W, 3.2);
  // The strip fills the canvas down to its lower edge at 1.6 and leaves 0.2 free at the top. Its
  // paint is slightly translucent, so a little of what lies behind it shows through.
  c.Rect(-SCREEN_W / 2, -1.4, SCREEN_W, 3.0, 0.5, Paint{"#c3b8ff", INK, LINE, 0.92});
  c.Rect(-SCREEN_W / 2 + 0.3, -1.2, SCREEN_W - 0.6, 0.18, 0.09, Flat(WHITE, 0.35));
  // Twelve stars at steps of 1.5 run from x = -8.1 to 8.4, which spans the strip. A change of
  // SCREEN_W moves the first star but does not alter their number or spacing.
  for (int i = 0; i < 12; ++i) Star(c, -SCREEN_W / 2 + 0.8 + i * 1.5, 1.15, 0.12, Flat(WHITE, 0.5));
  return c;
}

Canvas PaletteButton(bool open) {
  Canvas c = Canvas::Centred(1.5, 1.5);
  RoundButton(c, 0.62, "#9a6cf0");
  // A little monster face above the chevron.
  c.Circle(0, -0.08, 0.3, Fill("#5cc95a", THIN));
  c.Poly({{-0.22, -0.25}, {-0.3, -0.42}, {-0.1, -0.33}}, Fill("#ffe27a", THIN));
  c.Poly({{0.22, -0.25}, {0.3, -0.42}, {0.1, -0.33}}, Fill("#ffe27a", THIN));
  c.Circle(-0.1, -0.12, 0.07, Fill(WHITE, THIN * 0.7));
  c.Circle(0.1, -0.12, 0.07, Fill(WHITE, THIN * 0.7));
  // Both pupils sit 0.01 to the right of and below the centres of their eyes, so the two eyes look
  // the same way.
  c.Circle(-0.09, -0.11, 0.03, Flat(INK));
  c.Circle(0.11, -0.11, 0.03, Flat(INK));
  // The chevron is drawn around its own origin, so the translation carries it below the face. The
  // matching End is needed, or later shapes would be shifted as well.
  c.Begin(Translate(0, 0.36));
  Chevron(c, 0.8, open);
  c.End();
  return c;
}

Canvas BackButton() {
  Canvas c = Canvas::Centred(1.4, 1.4);
  RoundButton(c, 0.58, "#ffa23f");
  Arrow(c, 1.2, true);
  return c;
}

Canvas ArrowButton(bool left) {
  Canvas c = Canvas::Centred(1.4, 1.4);
  RoundButton(c, 0.58, "#4f9dff");
  Arrow(c, 1.2, left);
  return c;
}

Canvas PlayButton() {
  Canvas c = Canvas::Centred(3.0, 3.0);
  RoundButton(c, 1.3, "#5cc95a");
  Path tri;
  // The triangle is placed by its centre of mass, (-0.35 - 0.35 + 0.6) / 3 = -0.033, and not by
  // the middle of its width. Centring the width would make it look pushed to the left.
  tri.M(-0.35, -0.55).L(0.6, 0).L(-0.35, 0.55).Z();
  c.Shape(tri, Fill(WHITE, 0.09));
  return c;
}

// The gradient is ten flat bands, each one unit high. Each is 0.01 taller than its step so that no
// hairline shows between neighbours. Dividing by 9.0 makes the mix run from exactly 0 in the first
// band to exactly 1 in the last, and keeps the division out of integers.
void Sky(Canvas& c, const std::string& top, const std::string& bottom) {
  for (int i = 0; i < 10; ++i) {
    c.Rect(-SCREEN_W / 2, -SCREEN_H / 2 + i * SCREEN_H / 10, SCREEN_W, SCREEN_H / 10 + 0.01, 0, Flat(Mix(top, bottom, i / 9.0)));
  }
}

Canvas HomeBackground() {
  Canvas c = Canvas::Centred(SCREEN_W, SCREEN_H);
  Sky(c, "#7cc8ff", "#d6f0ff");
  // The clouds stand at x = -7, -2.4, 2.2 and 6.8, alternately 0.7 lower. Their three parts have
  // no outline, so they merge into one white shape.
  for (int i = 0; i < 4; ++i) {
    const double x = -7 + i * 4.6, y = -3.6 + (i % 2) * 0.7;
    c.Ellipse(x, y, 1.1, 0.4, Flat(WHITE));
    c.Circle(x - 0.3, y - 0.3, 0.45, Flat(WHITE));
    c.Circle(x + 0.3, y - 0.4, 0.55, Flat(WHITE));
  }
  Path hills;
  // The sides run to 9, a little past the screen edge at 8.9, so no sky shows at the left or right
  // border.
  hills.M(-9, 2.5).Q(-5, 0.2, -1, 2.0).Q(3, 0.0, 9, 1.8).L(9, 5).L(-9, 5).Z();
  c.Shape(hills, Flat("#9ee08a"));
  // The police station.
  c.Rect(-4.2, -1.6, 8.4, 4.4, 0.1, Fill("#bfe0ff"));
  c.Poly({{-4.6, -1.6}, {0, -3.6}, {4.6, -1.6}}, Fill(NAVY));
  Shield(c, 0, -2.15, 1.1, "#4f6fd6");
  for (int i = 0; i < 4; ++i) {
    const double x = -3.4 + i * (i < 2 ? 1.5 : 1.5) + (i >= 2 ? 3.8 : 0);
    c.Rect(x, -1.0, 1.0, 1.0, 0.1, Fill("#fff6a8"));
    c.Line(x + 0.5, -1.0, x + 0.5, 0.0, INK, 0.04);
  }
  c.Rect(-1.0, 0.6, 2.0, 2.2, 0.15, Fill("#4f6fd6"));
  c.Circle(0.7, 1.7, 0.09, Fill(GOLD, THIN));
  c.Rect(-0.4, -1.3, 0.8, 0.35, 0.1, Fill(RED, THIN));
  // The road starts at y = 2.8, exactly where the wall and the door end, so the station stands on
  // its far edge. Moving one of them means moving the others.
  c.Rect(-8.9, 2.8, SCREEN_W, 2.2, 0, Flat("#8a94a8"));
  for (int i = 0; i < 9; ++i) c.Rect(-8.5 + i * 2, 3.85, 1.1, 0.12, 0, Flat(WHITE));
  // The monsters are picked by position in the list, so reordering that list changes who appears
  // here. Index 8 requires at least nine entries.
  const auto& m = Monsters();
  DrawWholeMonster(c, m[0], -6.2, 3.4, 0.75);
  DrawWholeMonster(c, m[4], -3.6, 3.6, 0.68);
  DrawWholeMonster(c, m[3], 4.0, 3.5, 0.75);
  DrawWholeMonster(c, m[8], 6.6, 3.7, 0.7);
  return c;
}

Canvas HomeTitle() {
  Canvas c = Canvas::Centred(9.0, 4.4);
  // Two monsters peek over the banner from behind it.
  const auto& m = Monsters();
  DrawWholeMonster(c, m[6], -2.6, -0.2, 0.5);
  DrawWholeMonster(c, m[5], 2.6, -0.15, 0.5);
  Path banner;
  // Both long edges bow upwards. A quadratic curve passes halfway between its control point and
  // the middle of its ends, so the top reaches -1.2 in the middle and the bottom 0.75.
  banner.M(-4.3, -0.9).Q(0, -1.5, 4.3, -0.9).L(4.1, 1.0).Q(0, 0.5, -4.1, 1.0).Z();
  c.Shape(banner, Fill(NAVY, 0.08));
  Path inner;
  // A smaller copy of the banner, set in by about 0.2 all round, leaves the navy showing as a
  // border. If one curve changes, the other must follow to keep the border even.
  inner.M(-4.0, -0.7).Q(0, -1.25, 4.0, -0.7).L(3.85, 0.78).Q(0, 0.3, -3.85, 0.78).Z();
  c.Shape(inner, Flat("#4f6fd6"));
  // The row is symmetrical about the middle, from x = -3.3 to 3.3. The fourth star falls at x = 0,
  // where the shield is painted over it next.
  for (int i = 0; i < 7; ++i) Star(c, -3.3 + i * 1.1, -0.2 + (i % 2) * 0.25, 0.22, Fill(GOLD, THIN));
  Shield(c, 0, -0.15, 2.6, "#34459a");
  // Siren lights at both ends.
  c.Rect(-4.45, -1.55, 0.7, 0.6, 0.25, Fill("#ff5a5a"));
  c.Rect(3.75, -1.55, 0.7, 0.6, 0.25, Fill("#5a8cff"));
  c.Ellipse(-4.1, -1.35, 0.15, 0.1, Flat(WHITE, 0.6));
  c.Ellipse(4.1, -1.35, 0.15, 0.1, Flat(WHITE, 0.6));
  return c;
}

Canvas LoadingScreen() {
  Canvas c = Canvas::Centred(SCREEN_W, SCREEN_H);
  Sky(c, "#5b4fc9", "#9a8cf0");
  for (int i = 0; i < 28; ++i) {
    // The remainder of a fixed step scatters the stars without a random generator, so the picture
    // comes out the same on each run. For i = 4, 21.48 wraps to 4.48 and gives x = -4.02.
    const double x = -8.5 + std::fmod(i * 5.37, 17.0);
    const double y = -4.6 + std::fmod(i * 3.11, 6.5);
    Star(c, x, y, 0.1 + 0.06 * (i % 3), Flat(WHITE, 0.7));
  }
  c.Circle(6.2, -3.2, 0.9, Flat("#fff6c8"));
  // This disc covers part of the moon and leaves a crescent. It is paint and not a hole, so its
  // colour has to be chosen again if the sky colours change.
  c.Circle(5.85, -3.4, 0.75, Flat("#7a6ee0"));
  Path ground;
  ground.M(-9, 3.0).Q(0, 1.8, 9, 3.0).L(9, 5).L(-9, 5).Z();
  c.Shape(ground, Flat("#6fc26b"));
  DrawWholeMonster(c, Monsters()[7], -1.2, 3.4, 0.8);
  DrawWholeMonster(c, Monsters()[1], 1.2, 3.3, 0.8);
  return c;
}

Canvas LoadingSpinner() {
  Canvas c = Canvas::Centred(1.6, 1.6);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    // The dots grow clockwise from 0.08 to 0.185, which shows a direction of turn. The largest
    // reaches 0.735 from the centre, inside the half-size of 0.8.
    c.Circle(0.55 * std::cos(a), 0.55 * std::sin(a), 0.08 + 0.015 * i, Fill(i % 2 ? GOLD : WHITE, THIN));
  }
  Star(c, 0, 0, 0.3, Fill(GOLD, THIN));
  return c;
}

Canvas GatePanel() {
  Canvas c = Canvas::Centred(9.4, 6.8);
  Panel(c, 9.4, 6.8, CREAM, NAVY);
  Shield(c, 0, -3.0, 1.0, "#4f6fd6");
  return c;
}

Canvas Field(double w, double h, const std::string& fill) {
  Canvas c = Canvas::Centred(w + 0.1, h + 0.1);
  c.Rect(-w / 2, -h / 2, w, h, h * 0.3, Fill(fill));
  c.Rect(-w / 2 + h * 0.3, -h / 2 + 0.09, w - h * 0.6, 0.08, 0.04, Flat(Darker(fill, 0.08)));
  return c;
}

Canvas CloseButton(double r) {
  Canvas c = Canvas::Centred(2 * r + 0.3, 2 * r + 0.3);
  RoundButton(c, r, "#ff6a5c");
  Cross(c, r * 2);
  return c;
}

Canvas ConsentPanel() {
  Canvas c = Canvas::Centred(10.4, 6.8);
  Panel(c, 10.4, 6.8, WHITE, "#3dbdb0");
  Shield(c, 0, -2.95, 1.0, "#3dbdb0");
  return c;
}

// Both states use the same canvas and box, so swapping one picture for the other does not shift
// the box.
Canvas CheckBox(bool on) {
  Canvas c = Canvas::Centred(0.9, 0.9);
  c.Rect(-0.35, -0.35, 0.7, 0.7, 0.14, Fill(on ? "#5cc95a" : WHITE, 0.06));
  if (on) Tick(c, 1.0, 0.14);
  return c;
}

Canvas AcceptButton() {
  Canvas c = Canvas::Centred(3.2, 1.3);
  PillButton(c, 3.0, 1.05, "#5cc95a");
  Tick(c, 1.4);
  return c;
}

Canvas PrivacyButton() {
  Canvas c = Canvas::Centred(2.4, 1.1);
  PillButton(c, 2.2, 0.85, "#4f9dff");
  Shield(c, -0.25, -0.02, 0.55, "#34459a");
  Path lock;
  lock.M(0.28, -0.05).L(0.28, -0.14).Q(0.28, -0.26, 0.4, -0.26).Q(0.52, -0.26, 0.52, -0.14).L(0.52, -0.05);
  c.Shape(lock, Stroke(INK, 0.08));
  c.Rect(0.22, -0.07, 0.36, 0.28, 0.06, Fill(GOLD, THIN));
  return c;
}

Canvas RateBackground() {
  Canvas c = Canvas::Centred(8.4, 5.8);
  Panel(c, 8.4, 5.8, "#fff6e0", "#ff94c8");
  // The row runs from x = -0.8 to 2.4, off centre to the right because the monster takes the left
  // side. The middle star is raised by 0.15.
  for (int i = 0; i < 5; ++i) Star(c, -1.6 + i * 0.8 + 0.8, -1.55 - (i == 2 ? 0.15 : 0), 0.36, Fill(GOLD));
  DrawWholeMonster(c, Monsters()[4], -2.7, 1.6, 0.62);
  Heart(c, -1.7, -0.1, 0.45, Fill("#ff6fb0", THIN));
  return c;
}

Canvas RateButton() {
  Canvas c = Canvas::Centred(3.2, 1.3);
  PillButton(c, 3.0, 1.05, "#5cc95a");
  Star(c, 0, 0.0, 0.38, Fill(GOLD, 0.06));
  return c;
}

Canvas LaterButton() {
  Canvas c = Canvas::Centred(3.2, 1.3);
  PillButton(c, 3.0, 1.05, "#8fa8d8");
  c.Circle(0, 0, 0.34, Fill(WHITE));
  c.Line(0, 0, 0, -0.22, INK, 0.06);
  c.Line(0, 0, 0.16, 0.06, INK, 0.06);
  return c;
}

Canvas LockError() {
  Canvas c = Canvas::Centred(6.4, 4.4);
  Panel(c, 6.4, 4.4, WHITE, "#ffa23f");
  // A sleepy little screen under a rain cloud: the advert is not available right now.
  c.Rect(-1.1, -0.5, 2.2, 1.5, 0.2, Fill("#8fa8d8"));
  c.Rect(-0.9, -0.32, 1.8, 1.1, 0.12, Fill("#dfe8f8"));
  Path e1, e2, mouth;
  e1.M(-0.5, 0.1).Q(-0.35, 0.22, -0.2, 0.1);
  e2.M(0.2, 0.1).Q(0.35, 0.22, 0.5, 0.1);
  // The control point lies above the ends, so the mouth curves down at its corners. The eyes do
  // the opposite and sag in the middle, like closed lids.
  mouth.M(-0.15, 0.45).Q(0, 0.38, 0.15, 0.45);
  c.Shape(e1, Stroke(INK, 0.06));
  c.Shape(e2, Stroke(INK, 0.06));
  c.Shape(mouth, Stroke(INK, 0.06));
  c.Ellipse(0.2, -1.35, 0.9, 0.35, Fill("#c9d3e6", 0.05));
  c.Circle(-0.15, -1.55, 0.4, Fill("#c9d3e6", 0.05));
  c.Circle(0.45, -1.6, 0.45, Fill("#c9d3e6", 0.05));
  // An ellipse without an outline goes on last, in the same grey, to paint over the lines where
  // the parts of the cloud overlap.
  c.Ellipse(0.2, -1.25, 0.82, 0.28, Flat("#c9d3e6"));
  for (double x : {-0.3, 0.2, 0.7}) c.Ellipse(x, -0.85, 0.06, 0.1, Fill(WATER, THIN));
  return c;
}

Canvas AdvertPanel() {
  Canvas c = Canvas::Centred(SCREEN_W, SCREEN_H);
  c.Rect(-SCREEN_W / 2, -SCREEN_H / 2, SCREEN_W, SCREEN_H, 0, Flat("#f1ecff"));
  // The slanted stripes start and end well outside the screen, so they are clipped to it. Their
  // lower ends lie 6 units to the left of the upper ones, which is why the loop goes on past the
  // right edge: the last stripe starts at x = 13.9 and reaches the bottom at 7.9.
  c.BeginClip(-SCREEN_W / 2, -SCREEN_H / 2, SCREEN_W, SCREEN_H, 0);
  for (int i = -10; i < 20; ++i) {
    const double x = -SCREEN_W / 2 + i * 1.2;
    c.Poly({{x, -SCREEN_H / 2}, {x + 0.6, -SCREEN_H / 2}, {x + 0.6 - 6, SCREEN_H / 2}, {x - 6, SCREEN_H / 2}}, Flat("#e2d9ff"));
  }
  c.End();
  c.Rect(-4.5, -3.0, 9.0, 5.6, 0.4, Fill("#5b6b8f", 0.08));
  c.Rect(-4.1, -2.6, 8.2, 4.8, 0.25, Fill("#26304d"));
  c.Circle(0, -0.2, 1.3, Fill("#ff6fb0", 0.07));
  Path tri;
  tri.M(-0.4, -0.8).L(0.7, -0.2).L(-0.4, 0.4).Z();
  c.Shape(tri, Fill(WHITE, 0.07));
  c.Rect(-3.6, 1.5, 7.2, 0.3, 0.15, Fill("#3b4a72", 0.04));
  // The gold part covers 2.6 of the 7.2 units of the track beneath it, like a video a little over
  // a third played.
  c.Rect(-3.6, 1.5, 2.6, 0.3, 0.15, Fill(GOLD, 0.04));
  return c;
}

// The cross-promotion video's card: a screen of 16:9 at the top, a strip for the app's name
// under it.
Canvas VideoPanel() {
  Canvas c = Canvas::Centred(4.6, 3.6);
  Panel(c, 4.6, 3.6, CREAM, NAVY);
  // 4.0 by 2.25 is exactly 16:9, so both numbers must change together.
  c.Rect(-2.0, -1.5, 4.0, 2.25, 0.12, Fill("#26304d"));
  c.Rect(-2.0, 0.85, 4.0, 0.55, 0.27, Fill(WHITE, 0.04));
  Star(c, -2.05, -1.55, 0.22, Flat(GOLD));
  Star(c, 2.05, -1.55, 0.22, Flat(GOLD));
  return c;
}

Canvas CreditsBackground() {
  Canvas c = Canvas::Centred(SCREEN_W, SCREEN_H);
  Sky(c, "#ffe0ef", "#fff6d6");
  static const char* confetti[] = {"#ff94c8", "#4f9dff", "#ffd23f", "#5cc95a", "#9a6cf0", "#ffa23f"};
  for (int i = 0; i < 40; ++i) {
    const double x = -8.6 + std::fmod(i * 4.73, 17.2);
    const double y = -4.7 + std::fmod(i * 2.39, 7.0);
    // Multiples of three leave only 0 or 3 as the remainder by six, so stars take just the first
    // and fourth colours. The dots share the other four.
    if (i % 3 == 0) {
      Star(c, x, y, 0.16, Flat(confetti[i % 6], 0.8));
    } else {
      c.Circle(x, y, 0.1, Flat(confetti[i % 6], 0.8));
    }
  }
  const auto& m = Monsters();
  // Nine monsters stand two units apart from x = -8 to 8, so the list must hold at least nine.
  // They are placed at y = 5.5, half a unit below the bottom edge.
  for (int i = 0; i < 9; ++i) DrawWholeMonster(c, m[i], -8.0 + i * 2.0, 5.0 + 0.5, 0.55);
  return c;
}

}  // namespace

// Each entry pairs a picture's name with a function that takes no arguments and returns its
// canvas. Drawing functions with parameters are therefore wrapped in lambdas that fix the values.
void AddInterface(Catalogue& catalogue) {
  const std::string ui = "Sprites/UI/";
  catalogue.Add(ui + "Palette Strip", PaletteStrip);
  catalogue.Add(ui + "Palette Button", [] { return PaletteButton(true); });
  catalogue.Add(ui + "Palette Button Close", [] { return PaletteButton(false); });
  catalogue.Add(ui + "Back Button", BackButton);
  catalogue.Add(ui + "Play Button", PlayButton);
  catalogue.Add(ui + "Arrow Left", [] { return ArrowButton(true); });
  catalogue.Add(ui + "Arrow Right", [] { return ArrowButton(false); });
  catalogue.Add(ui + "Home Background", HomeBackground);
  catalogue.Add(ui + "Home Title", HomeTitle);
  catalogue.Add(ui + "Loading Screen", LoadingScreen);
  catalogue.Add(ui + "Loading Spinner", LoadingSpinner);
  catalogue.Add(ui + "Padlock", Padlock);
  catalogue.Add(ui + "Gate Panel", GatePanel);
  catalogue.Add(ui + "Gate Question Area", [] { return Field(6.0, 1.3, WHITE); });
  catalogue.Add(ui + "Gate Answer Area", [] { return Field(4.0, 1.2, "#dff0ff"); });
  // The digit is captured by value, so each key keeps its own number after the loop has moved on.
  // The range must match the ten fills in GateKey.
  for (int d = 0; d <= 9; ++d) catalogue.Add(ui + "Gate Key " + std::to_string(d), [d] { return GateKey(d); });
  catalogue.Add(ui + "Gate Exit", [] { return CloseButton(0.45); });
  catalogue.Add(ui + "Consent Panel", ConsentPanel);
  catalogue.Add(ui + "Consent Check Off", [] { return CheckBox(false); });
  catalogue.Add(ui + "Consent Check On", [] { return CheckBox(true); });
  catalogue.Add(ui + "Consent Accept", AcceptButton);
  catalogue.Add(ui + "Consent Privacy", PrivacyButton);
  catalogue.Add(ui + "Lock Error", LockError);
  catalogue.Add(ui + "Advert Panel", AdvertPanel);
  catalogue.Add(ui + "Advert Close", [] { return CloseButton(0.5); });
  catalogue.Add(ui + "Video Panel", VideoPanel);
  catalogue.Add(ui + "Credits Background", CreditsBackground);
  // The rate-us pictures have a folder of their own and do not use the ui prefix.
  catalogue.Add("RateUsAssets/background", RateBackground);
  catalogue.Add("RateUsAssets/rate", RateButton);
  catalogue.Add("RateUsAssets/later", LaterButton);
}

}  // namespace artgen
