// Things a child picks up: drinks, snacks, medicine, dishes, keys, badges, papers, hats,
// spectacles, books, folders, desk things and tools.
#include <cmath>
#include <tuple>
#include <utility>

#include "catalogue.h"
#include "shapes.h"

namespace artgen {

namespace {

using namespace colour;

// ---- Drinks. A carrier and its "filler" share canvas and pivot so the liquid lines up.

Canvas GlassCanvas() { return Canvas::Standing(0.5, 0.65); }
// The outline is a function because Glass uses it twice. As in the other standing sprites, y = 0
// is the foot and up is negative, so -0.6 is the rim.
Path GlassShape() {
  Path p;
  p.M(-0.2, -0.6).L(0.2, -0.6).L(0.16, -0.05).Q(0.16, -0.02, 0.12, -0.02).L(-0.12, -0.02).Q(-0.16, -0.02, -0.16, -0.05).Z();
  return p;
}

Canvas Glass() {
  Canvas c = GlassCanvas();
  c.Shape(GlassShape(), Paint{GLASS, INK, THIN, 0.75});
  // The first pass paints the translucent body; this one inks the same outline again so that the
  // edge stays strong.
  c.Shape(GlassShape(), Stroke(INK, THIN));
  c.Line(-0.11, -0.5, -0.09, -0.15, WHITE, 0.04);
  return c;
}

// The liquid must stay inside GlassShape. At its surface, y = -0.42, the glass is about 0.187 wide
// on either side and the liquid 0.175. A change to the glass's taper has to be repeated here.
Canvas GlassFiller() {
  Canvas c = GlassCanvas();
  Path p;
  p.M(-0.175, -0.42).L(0.175, -0.42).L(0.145, -0.06).L(-0.145, -0.06).Z();
  c.Shape(p, Flat(WATER, 0.9));
  c.Rect(-0.15, -0.42, 0.3, 0.04, 0.02, Flat(WHITE, 0.5));
  return c;
}

Canvas BottleCanvas() { return Canvas::Standing(0.42, 0.9); }
Path BottleShape() {
  Path p;
  p.M(-0.06, -0.85).L(0.06, -0.85).L(0.06, -0.7).Q(0.17, -0.62, 0.17, -0.5).L(0.17, -0.06).Q(0.17, -0.02, 0.13, -0.02)
      .L(-0.13, -0.02).Q(-0.17, -0.02, -0.17, -0.06).L(-0.17, -0.5).Q(-0.17, -0.62, -0.06, -0.7).Z();
  return p;
}

Canvas Bottle() {
  Canvas c = BottleCanvas();
  c.Shape(BottleShape(), Paint{GLASS, INK, THIN, 0.7});
  c.Shape(BottleShape(), Stroke(INK, THIN));
  // The cap reaches from -0.89 to -0.81, so it covers the open top of the neck at -0.85.
  c.Rect(-0.075, -0.89, 0.15, 0.08, 0.03, Fill(BLUE, THIN));
  c.Rect(-0.17, -0.38, 0.34, 0.14, 0, Fill(Lighter(BLUE, 0.3), THIN));
  c.Line(-0.1, -0.55, -0.1, -0.12, WHITE, 0.035);
  return c;
}

// The surface stays at -0.52, where the bottle has nearly its full half width of 0.17. Higher up
// the shoulders narrow, and at -0.6 this straight shape, 0.15 on either side, would already stick
// out.
Canvas BottleFiller() {
  Canvas c = BottleCanvas();
  Path p;
  p.M(-0.15, -0.52).L(0.15, -0.52).L(0.15, -0.06).L(-0.15, -0.06).Z();
  c.Shape(p, Flat(WATER, 0.85));
  return c;
}

Canvas Mug() {
  Canvas c = Canvas::Standing(0.65, 0.55);
  // The handle is a ring stroked twice: ink 0.1 wide, then colour 0.05 wide, which leaves 0.025 of
  // ink on both sides. The body comes afterwards and hides the ring's left half.
  c.Circle(0.2, -0.27, 0.12, Stroke(INK, 0.1));
  c.Circle(0.2, -0.27, 0.12, Stroke("#ff7a6b", 0.05));
  c.Rect(-0.25, -0.5, 0.45, 0.48, 0.1, Fill("#ff7a6b"));
  Heart(c, -0.03, -0.26, 0.18, Fill(WHITE, THIN));
  return c;
}

// ---- Snacks and medicine.

Canvas Cookie(bool chocolate) {
  Canvas c = Canvas::Standing(0.6, 0.6);
  const std::string dough = chocolate ? "#a0623a" : "#e8b06a";
  c.Circle(0, -0.29, 0.26, Fill(dough));
  const std::string chip = chocolate ? "#fff1d6" : "#6b3a1f";
  // The first element spells out std::pair so that the list's type can be deduced; the bare braces
  // after it are converted to that type. Removing it from the first element stops the loop from
  // compiling.
  for (auto [x, y] : {std::pair{-0.1, -0.38}, {0.08, -0.4}, {0.1, -0.22}, {-0.07, -0.18}, {0.0, -0.29}}) {
    c.Circle(x, y, 0.035, Flat(chip));
  }
  return c;
}

Canvas Donut() {
  Canvas c = Canvas::Standing(0.65, 0.45);
  c.Ellipse(0, -0.2, 0.3, 0.17, Fill("#e8b06a"));
  Path icing;
  icing.M(-0.27, -0.24).Q(-0.25, -0.37, 0, -0.37).Q(0.25, -0.37, 0.27, -0.24).Q(0.15, -0.16, 0.05, -0.2).Q(-0.1, -0.14, -0.27, -0.24).Z();
  c.Shape(icing, Fill(PINK, THIN));
  // The hole is an ellipse in the dough's colour painted over the icing, so it is not transparent.
  // It has to follow the icing.
  c.Ellipse(0, -0.26, 0.08, 0.04, Fill("#e8b06a", THIN));
  for (auto [x, y, col] : {std::tuple{-0.16, -0.3, BLUE}, {0.14, -0.31, GOLD}, {0.04, -0.34, GREEN}, {-0.06, -0.2, GOLD}}) {
    c.Rect(x - 0.025, y - 0.01, 0.05, 0.02, 0.01, Flat(col));
  }
  return c;
}

Canvas Apple() {
  Canvas c = Canvas::Standing(0.6, 0.65);
  Path p;
  p.M(0, -0.48).Q(0.28, -0.6, 0.27, -0.3).Q(0.25, -0.02, 0, -0.04).Q(-0.25, -0.02, -0.27, -0.3).Q(-0.28, -0.6, 0, -0.48).Z();
  c.Shape(p, Fill(RED));
  c.Line(0, -0.48, 0.03, -0.6, WOOD_DARK, 0.05);
  // The leaf starts on the stalk and points up to the right, since negative angles turn upwards.
  Leaf(c, 0.03, -0.56, 0.18, -30, LEAF);
  c.Ellipse(-0.13, -0.36, 0.05, 0.08, Flat(WHITE, 0.5));
  return c;
}

Canvas Banana() {
  Canvas c = Canvas::Standing(0.8, 0.45);
  Path p;
  p.M(-0.35, -0.32).Q(-0.1, -0.02, 0.36, -0.2).Q(0.35, -0.1, 0.2, -0.06).Q(-0.15, 0.0, -0.36, -0.26).Z();
  c.Shape(p, Fill("#ffe066"));
  c.Line(-0.37, -0.3, -0.39, -0.36, WOOD_DARK, 0.06);
  return c;
}

Canvas Orange() {
  Canvas c = Canvas::Standing(0.6, 0.6);
  c.Circle(0, -0.27, 0.25, Fill(ORANGE));
  // The root at -0.51 lies just inside the fruit, whose top is at -0.52, so no gap shows between
  // them.
  Leaf(c, 0, -0.51, 0.16, -40, LEAF);
  c.Circle(-0.1, -0.36, 0.05, Flat(WHITE, 0.45));
  return c;
}

Canvas Strawberry() {
  Canvas c = Canvas::Standing(0.5, 0.6);
  Path p;
  p.M(-0.2, -0.45).Q(0, -0.52, 0.2, -0.45).Q(0.22, -0.2, 0, -0.03).Q(-0.22, -0.2, -0.2, -0.45).Z();
  c.Shape(p, Fill("#ff4f6a"));
  for (auto [x, y] : {std::pair{-0.08, -0.36}, {0.08, -0.34}, {0.0, -0.24}, {-0.06, -0.15}, {0.07, -0.18}}) {
    c.Ellipse(x, y, 0.015, 0.025, Flat(GOLD));
  }
  // The angles are -150, -90 and -30 degrees: a fan of three with the middle leaf straight up.
  for (int i = 0; i < 3; ++i) Leaf(c, 0, -0.47, 0.13, -150 + i * 60, LEAF);
  return c;
}

// Layers are stacked from the bottom up, and each next one overlaps the one before. The lettuce's
// straight upper edge at -0.28 disappears behind the red slice, which leaves its wavy lower edge
// in view.
Canvas Sandwich() {
  Canvas c = Canvas::Standing(0.8, 0.5);
  c.Rect(-0.36, -0.2, 0.72, 0.16, 0.07, Fill("#f2c98a"));
  Path lettuce;
  lettuce.M(-0.38, -0.24).Q(-0.28, -0.18, -0.19, -0.24).Q(-0.1, -0.18, 0, -0.24).Q(0.1, -0.18, 0.19, -0.24).Q(0.28, -0.18, 0.38, -0.24)
      .L(0.38, -0.28).L(-0.38, -0.28).Z();
  c.Shape(lettuce, Fill(GREEN, THIN));
  c.Rect(-0.34, -0.31, 0.68, 0.06, 0.03, Fill("#ff7a6b", THIN));
  c.Rect(-0.36, -0.45, 0.72, 0.15, 0.07, Fill("#f2c98a"));
  return c;
}

Canvas Burger() {
  Canvas c = Canvas::Standing(0.75, 0.6);
  c.Rect(-0.32, -0.16, 0.64, 0.13, 0.06, Fill("#e8a65a"));
  c.Rect(-0.33, -0.25, 0.66, 0.1, 0.05, Fill("#8a4b2a"));
  // The corners at -0.2 and -0.19 are the cheese's drips over the patty. Its flat top is covered
  // by the green layer drawn next.
  c.Poly({{-0.34, -0.27}, {0.34, -0.27}, {0.2, -0.2}, {0.05, -0.25}, {-0.12, -0.19}}, Fill(GOLD, THIN));
  c.Rect(-0.35, -0.32, 0.7, 0.06, 0.03, Fill(GREEN, THIN));
  Path bun;
  bun.M(-0.32, -0.32).Q(-0.32, -0.56, 0, -0.56).Q(0.32, -0.56, 0.32, -0.32).Z();
  c.Shape(bun, Fill("#e8a65a"));
  for (double x : {-0.12, 0.02, 0.15}) c.Ellipse(x, -0.45, 0.025, 0.012, Flat(CREAM));
  return c;
}

Canvas Cupcake() {
  Canvas c = Canvas::Standing(0.55, 0.65);
  Path wrap;
  wrap.M(-0.2, -0.3).L(0.2, -0.3).L(0.15, -0.03).L(-0.15, -0.03).Z();
  c.Shape(wrap, Fill("#8fd0ff"));
  // The pleats are 1.3 times as far apart at the top as at the foot, which follows the wrapper's
  // taper from 0.2 to 0.15.
  for (double x : {-0.08, 0.0, 0.08}) c.Line(x * 1.3, -0.28, x, -0.05, Darker("#8fd0ff", 0.2), 0.025);
  Path cream;
  cream.M(-0.24, -0.3).Q(-0.3, -0.45, -0.12, -0.45).Q(-0.1, -0.6, 0.05, -0.55).Q(0.2, -0.56, 0.14, -0.43).Q(0.3, -0.42, 0.24, -0.3).Z();
  c.Shape(cream, Fill("#ffd0e6"));
  c.Circle(0.02, -0.6, 0.05, Fill(RED, THIN));
  return c;
}

Canvas MedicineBottle() {
  Canvas c = Canvas::Standing(0.45, 0.7);
  c.Rect(-0.17, -0.5, 0.34, 0.48, 0.08, Fill("#ffb35c"));
  c.Rect(-0.12, -0.65, 0.24, 0.16, 0.05, Fill(WHITE));
  c.Rect(-0.17, -0.36, 0.34, 0.2, 0, Fill(WHITE, THIN));
  // Two bars, both 0.14 long and centred on y = -0.26, the middle of the label, form the cross.
  // They have no outline, so no line shows where they overlap.
  c.Rect(-0.025, -0.33, 0.05, 0.14, 0.01, Flat(RED));
  c.Rect(-0.07, -0.285, 0.14, 0.05, 0.01, Flat(RED));
  return c;
}

Canvas Pill() {
  Canvas c = Canvas::Standing(0.55, 0.3);
  // The turn is about (0, -0.13), the capsule's own centre, so it tilts in place. Bandage does the
  // same about its centre.
  c.Begin(Rotate(-15, 0, -0.13));
  c.Rect(-0.22, -0.22, 0.44, 0.18, 0.09, Fill(WHITE));
  Path half;
  // The arc's radius of 0.09 is half the capsule's height, and its end at 0.13 + 0.09 = 0.22
  // matches the white shape below. A different capsule size needs new numbers here too.
  half.M(0, -0.22).L(0.13, -0.22).A(0.09, 0.09, 0, false, true, 0.13, -0.04).L(0, -0.04).Z();
  c.Shape(half, Fill(PINK));
  c.End();
  return c;
}

Canvas Bandage() {
  Canvas c = Canvas::Standing(0.7, 0.3);
  c.Begin(Rotate(-10, 0, -0.12));
  c.Rect(-0.3, -0.2, 0.6, 0.16, 0.08, Fill("#ffc99a"));
  c.Rect(-0.09, -0.19, 0.18, 0.14, 0.03, Fill("#fff0e0", THIN));
  c.End();
  return c;
}

// ---- Dishes.

Canvas Plate() {
  Canvas c = Canvas::Standing(1.0, 0.25);
  c.Ellipse(0, -0.1, 0.47, 0.09, Fill(WHITE));
  c.Ellipse(0, -0.12, 0.3, 0.05, Flat("#e3eefc"));
  return c;
}

Canvas Bowl() {
  Canvas c = Canvas::Standing(0.95, 0.5);
  Path p;
  p.M(-0.44, -0.38).Q(-0.42, -0.02, 0, -0.02).Q(0.42, -0.02, 0.44, -0.38).Z();
  c.Shape(p, Fill("#8fd0c7"));
  // The rim has the body's half width, 0.44, and is centred on its flat upper edge, so it hides
  // that edge and makes the bowl look open.
  c.Ellipse(0, -0.38, 0.44, 0.07, Fill(Lighter("#8fd0c7", 0.3)));
  c.Ellipse(-0.1, -0.2, 0.05, 0.05, Flat(WHITE, 0.7));
  c.Ellipse(0.12, -0.2, 0.05, 0.05, Flat(WHITE, 0.7));
  return c;
}

// ---- Keys, badges and their holder.

Canvas Keys() {
  Canvas c = Canvas::Standing(0.6, 0.65);
  c.Circle(0, -0.5, 0.11, Stroke(INK, 0.07));
  c.Circle(0, -0.5, 0.11, Stroke(METAL, 0.035));
  // One key is drawn twice, turned 18 degrees either way about a point near the bottom of the
  // ring. It is turned, not mirrored, so the teeth stay on the same side of both shafts.
  for (int side : {-1, 1}) {
    c.Begin(Rotate(side * 18, 0, -0.4));
    c.Circle(0, -0.33, 0.08, Fill(GOLD, THIN));
    c.Circle(0, -0.33, 0.03, Fill(WHITE, THIN * 0.6));
    c.Rect(-0.03, -0.26, 0.06, 0.24, 0.02, Fill(GOLD, THIN));
    c.Rect(0.02, -0.12, 0.07, 0.04, 0.01, Fill(GOLD, THIN));
    c.Rect(0.02, -0.06, 0.05, 0.04, 0.01, Fill(GOLD, THIN));
    c.End();
  }
  return c;
}

Canvas BadgeHolder() {
  // Pivot at the centre: the two pegs where badges hang are 0.5 units above and below it.
  Canvas c = Canvas::Centred(1.0, 1.8);
  c.Rect(-0.4, -0.85, 0.8, 1.7, 0.12, Fill(WOOD));
  c.Rect(-0.3, -0.75, 0.6, 1.5, 0.08, Flat(Lighter(WOOD, 0.2)));
  // y is where a badge's centre goes; the peg is drawn 0.25 higher, at -0.75 and 0.25. That meets
  // the upper tip of BadgeStar, which is 0.25 above that sprite's pivot.
  for (double y : {-0.5, 0.5}) {
    c.Circle(0, y - 0.25, 0.05, Fill(METAL, THIN));
  }
  return c;
}

Canvas BadgeStar() {
  Canvas c = Canvas::Centred(0.6, 0.6);
  // The star sits 0.02 low because its tip reaches further from the centre than its two feet do.
  // The inner ratio of 0.55 makes it plumper than the default.
  Star(c, 0, 0.02, 0.27, Fill(GOLD), 0.55);
  c.Circle(0, 0.02, 0.08, Fill(Lighter(GOLD, 0.4), THIN));
  return c;
}

Canvas BadgeShield() {
  Canvas c = Canvas::Centred(0.6, 0.6);
  Shield(c, 0, 0, 0.52, BLUE);
  return c;
}

// ---- Papers and photos.

Canvas PhotoFrame() {
  // Pivot at the centre. The portrait shows through the open window, 0.19 units above it.
  Canvas c = Canvas::Centred(1.05, 1.43);
  // The window is a square of 1.0 - 2 * 0.08 = 0.84. It runs from -0.61 to 0.23, so its centre is
  // at -0.19, where the portrait has to be placed.
  const double w = 1.0, h = 1.38, b = 0.08, win = w - 2 * b;
  const double top = -h / 2;
  const Paint paper = Flat(CREAM);
  // Four strips surround the window so that it stays unpainted. They carry no outline, which would
  // show at their joins; the two strokes below add the outer and inner edges instead.
  c.Rect(-w / 2, top, w, b, 0, paper);
  c.Rect(-w / 2, top + b + win, w, h - b - win, 0, paper);
  c.Rect(-w / 2, top + b, b, win, 0, paper);
  c.Rect(w / 2 - b, top + b, b, win, 0, paper);
  c.Rect(-w / 2, top, w, h, 0.04, Stroke(INK, LINE));
  c.Rect(-win / 2, top + b, win, win, 0, Stroke(INK, THIN));
  Heart(c, 0.32, 0.5, 0.14, Fill(PINK, THIN));
  return c;
}

Canvas Paper(bool print) {
  Canvas c = Canvas::Standing(0.65, 0.85);
  c.Poly({{-0.28, -0.8}, {0.16, -0.8}, {0.28, -0.68}, {0.28, -0.03}, {-0.28, -0.03}}, Fill(WHITE));
  // The sheet's upper right corner is cut off, and this triangle fills part of the cut as the
  // folded-over corner. Its points must match those of the sheet.
  c.Poly({{0.16, -0.8}, {0.16, -0.68}, {0.28, -0.68}}, Fill("#dde6f3", THIN));
  if (print) {
    // A big monster paw print: the scanner's picture.
    c.Ellipse(0, -0.3, 0.12, 0.1, Flat(PURPLE));
    // Three toes 0.1 apart, with the middle one raised by 0.03 to give the paw its arch.
    for (int i = -1; i <= 1; ++i) c.Circle(i * 0.1, -0.47 - (i == 0 ? 0.03 : 0), 0.045, Flat(PURPLE));
  } else {
    for (int i = 0; i < 4; ++i) {
      Path wave;
      const double y = -0.62 + i * 0.14;
      // Wavy strokes stand for writing, so the sheet shows no words that could be read.
      wave.M(-0.18, y).Q(-0.1, y - 0.04, 0, y).Q(0.1, y + 0.04, 0.18, y);
      c.Shape(wave, Stroke("#9fb3c8", 0.03));
    }
  }
  return c;
}

// ---- Bin.

Canvas Dustbin() {
  Canvas c = Canvas::Standing(1.0, 1.15);
  // The shadow goes first so that the bin stands on it.
  c.GroundShadow(0, -0.04, 0.45);
  Path p;
  p.M(-0.42, -1.02).L(0.42, -1.02).L(0.34, -0.04).L(-0.34, -0.04).Z();
  c.Shape(p, Fill(GREEN));
  // The ribs draw closer towards the foot, by a factor of 0.85, to follow the bin's sloping sides.
  for (double x : {-0.18, 0.0, 0.18}) c.Line(x, -0.88, x * 0.85, -0.18, Darker(GREEN, 0.25), 0.05);
  c.Rect(-0.46, -1.1, 0.92, 0.12, 0.06, Fill(Darker(GREEN, 0.15)));
  return c;
}

// The lid is a sprite of its own with its pivot at the bottom centre. At 0.48 on either side it
// overhangs the bin's rim, which has 0.46.
Canvas DustbinLid() {
  Canvas c = Canvas::Standing(1.05, 0.35);
  Path p;
  p.M(-0.48, -0.04).Q(-0.45, -0.24, 0, -0.24).Q(0.45, -0.24, 0.48, -0.04).Z();
  c.Shape(p, Fill(Lighter(GREEN, 0.15)));
  c.Rect(-0.12, -0.32, 0.24, 0.1, 0.05, Fill(Darker(GREEN, 0.15), THIN));
  return c;
}

// ---- Hats (pivot at the bottom centre, on the head) and spectacles (pivot at the centre).

Canvas PoliceHat() {
  Canvas c = Canvas::Standing(1.4, 0.8);
  Path crown;
  crown.M(-0.55, -0.25).Q(-0.7, -0.72, 0, -0.75).Q(0.7, -0.72, 0.55, -0.25).Z();
  c.Shape(crown, Fill(NAVY));
  c.Rect(-0.58, -0.33, 1.16, 0.18, 0.08, Fill(Darker(NAVY, 0.3)));
  Path brim;
  // The control point at y = 0.02 lies below the pivot, but the curve goes only halfway towards it
  // and ends at -0.07, still above the bottom of the canvas.
  brim.M(-0.48, -0.16).Q(0, 0.02, 0.48, -0.16).Z();
  c.Shape(brim, Fill("#222a55"));
  Shield(c, 0, -0.52, 0.3, GOLD);
  return c;
}

Canvas PartyHat() {
  Canvas c = Canvas::Standing(0.8, 1.0);
  c.Poly({{-0.32, -0.06}, {0, -0.85}, {0.32, -0.06}}, Fill(PURPLE));
  // The stripe's two left points and its right one lie on the sides of the cone, so it looks
  // wrapped around. Changing the cone means fitting them again.
  c.Poly({{-0.2, -0.35}, {0, -0.85}, {0.05, -0.72}, {-0.12, -0.3}}, Flat(GOLD, 0.8));
  c.Circle(0, -0.88, 0.09, Fill(PINK, THIN));
  c.Ellipse(0, -0.06, 0.34, 0.05, Fill(GOLD, THIN));
  return c;
}

Canvas TopHat() {
  Canvas c = Canvas::Standing(1.1, 0.9);
  c.Rect(-0.3, -0.82, 0.6, 0.72, 0.06, Fill("#3b3350"));
  c.Rect(-0.3, -0.3, 0.6, 0.12, 0, Fill(RED, THIN));
  // The brim comes last because it hides the crown's lower edge at -0.1.
  c.Ellipse(0, -0.08, 0.5, 0.06, Fill("#3b3350"));
  return c;
}

Canvas CowboyHat() {
  Canvas c = Canvas::Standing(1.5, 0.75);
  // The brim's path is built first but drawn last, over the crown and the band, so that it passes
  // in front of them.
  Path brim;
  brim.M(-0.7, -0.3).Q(-0.4, -0.02, 0, -0.06).Q(0.4, -0.02, 0.7, -0.3).Q(0.4, -0.14, 0, -0.16).Q(-0.4, -0.14, -0.7, -0.3).Z();
  Path crown;
  crown.M(-0.32, -0.15).Q(-0.36, -0.68, -0.12, -0.62).Q(0, -0.52, 0.12, -0.62).Q(0.36, -0.68, 0.32, -0.15).Z();
  c.Shape(crown, Fill("#d9935a"));
  c.Rect(-0.33, -0.28, 0.66, 0.1, 0.03, Fill(WOOD_DARK, THIN));
  c.Shape(brim, Fill("#e8a86a"));
  return c;
}

Canvas Crown() {
  Canvas c = Canvas::Standing(0.9, 0.6);
  c.Poly({{-0.38, -0.06}, {-0.4, -0.5}, {-0.2, -0.3}, {0, -0.55}, {0.2, -0.3}, {0.4, -0.5}, {0.38, -0.06}}, Fill(GOLD));
  // Comparing with 0 is exact here, because x is the literal 0.0 from the list and not a computed
  // value.
  for (double x : {-0.2, 0.0, 0.2}) c.Circle(x, -0.16, 0.05, Fill(x == 0 ? RED : BLUE, THIN));
  return c;
}

// Kinds 1, 2 and 3 select sunglasses, stars and hearts; any other value, such as the 0 used for
// the round ones, gives round red frames.
Canvas Spectacles(int kind) {
  Canvas c = Canvas::Centred(1.3, 0.6);
  const std::string frame = kind == 1 ? "#3b3350" : kind == 2 ? GOLD : kind == 3 ? PINK : RED;
  for (int side : {-1, 1}) {
    const double x = side * 0.33;
    if (kind == 2) {
      Star(c, x, 0.02, 0.26, Fill(frame), 0.55);
      c.Circle(x, 0.03, 0.11, Paint{"#bfe0ff", INK, THIN, 0.8});
    } else if (kind == 3) {
      Heart(c, x, 0.0, 0.45, Fill(frame));
      Heart(c, x, 0.0, 0.28, Paint{"#ffe0ef", INK, THIN, 0.85});
    } else {
      // The frame is a filled disc with a smaller lens on top, which leaves a ring of 0.22 - 0.16
      // = 0.06.
      c.Circle(x, 0, 0.22, Fill(frame));
      c.Circle(x, 0, 0.16, kind == 1 ? Fill("#4a4a6a", THIN) : Paint{"#dff4ff", INK, THIN, 0.7});
      if (kind == 1) c.Line(x - 0.08, -0.07, x - 0.02, -0.1, WHITE, 0.03);
    }
  }
  Path bridge;
  // The bridge ends at 0.12, just past the round frames' inner edge at 0.33 - 0.22 = 0.11, so it
  // joins them without a gap. It is drawn after both lenses to cover their outlines there.
  bridge.M(-0.12, -0.02).Q(0, -0.1, 0.12, -0.02);
  c.Shape(bridge, Stroke(INK, 0.07));
  c.Shape(bridge, Stroke(frame, 0.035));
  return c;
}

// ---- Books, folders and desk things.

Canvas Book(const std::string& cover) {
  Canvas c = Canvas::Standing(0.45, 0.85);
  c.Rect(-0.18, -0.8, 0.36, 0.77, 0.05, Fill(cover));
  c.Rect(-0.18, -0.68, 0.36, 0.06, 0, Flat(GOLD));
  c.Rect(-0.18, -0.2, 0.36, 0.06, 0, Flat(GOLD));
  Star(c, 0, -0.42, 0.08, Fill(GOLD, THIN * 0.7));
  return c;
}

Canvas Folder(const std::string& cover) {
  Canvas c = Canvas::Standing(0.85, 0.7);
  c.Rect(-0.38, -0.62, 0.25, 0.1, 0.04, Fill(Darker(cover, 0.1)));
  // Drawn between the tab and the front cover, so that just the top 0.05 of the sheets peeks out
  // above the cover at -0.55.
  c.Rect(-0.3, -0.6, 0.6, 0.12, 0.02, Fill(WHITE, THIN));
  c.Rect(-0.38, -0.55, 0.76, 0.52, 0.05, Fill(cover));
  c.Circle(0, -0.3, 0.08, Fill(Lighter(cover, 0.4), THIN));
  return c;
}

Canvas PenCup() {
  Canvas c = Canvas::Standing(0.5, 0.7);
  // Each pen is an ink line with a thinner coloured one on top, which leaves an outline of 0.02.
  // The pens come before the cup, whose rim at -0.38 hides their lower ends at -0.35.
  c.Line(-0.06, -0.35, -0.12, -0.62, INK, 0.08);
  c.Line(-0.06, -0.35, -0.12, -0.62, RED, 0.04);
  c.Line(0.04, -0.35, 0.08, -0.66, INK, 0.08);
  c.Line(0.04, -0.35, 0.08, -0.66, BLUE, 0.04);
  c.Line(0.1, -0.35, 0.18, -0.56, INK, 0.08);
  c.Line(0.1, -0.35, 0.18, -0.56, GOLD, 0.04);
  c.Rect(-0.18, -0.38, 0.36, 0.36, 0.06, Fill(PURPLE));
  return c;
}

Canvas Stapler() {
  Canvas c = Canvas::Standing(0.75, 0.35);
  c.Rect(-0.33, -0.1, 0.66, 0.08, 0.04, Fill("#3b3350"));
  Path top;
  top.M(-0.33, -0.1).L(-0.3, -0.24).Q(0.2, -0.3, 0.34, -0.18).L(0.3, -0.1).Z();
  c.Shape(top, Fill(RED));
  return c;
}

Canvas Stamp() {
  Canvas c = Canvas::Standing(0.4, 0.6);
  c.Rect(-0.16, -0.14, 0.32, 0.12, 0.03, Fill("#3b3350"));
  c.Rect(-0.04, -0.38, 0.08, 0.25, 0.02, Fill(WOOD));
  c.Circle(0, -0.45, 0.1, Fill(RED));
  return c;
}

Canvas Magnifier() {
  Canvas c = Canvas::Standing(0.6, 0.7);
  // The handle starts inside the lens's frame, about 0.18 from its centre against a radius of 0.2,
  // and the frame drawn afterwards covers that end.
  c.Line(0.06, -0.32, 0.22, -0.06, INK, 0.12);
  c.Line(0.06, -0.32, 0.22, -0.06, WOOD, 0.07);
  c.Circle(-0.06, -0.45, 0.2, Fill(GOLD));
  c.Circle(-0.06, -0.45, 0.14, Paint{"#dff4ff", INK, THIN, 0.8});
  return c;
}

Canvas Flashlight() {
  Canvas c = Canvas::Standing(0.8, 0.35);
  c.Rect(-0.35, -0.24, 0.45, 0.18, 0.07, Fill(BLUE));
  // The head begins at x = 0.1, where the barrel ends, and widens from 0.2 to 0.28.
  c.Poly({{0.1, -0.26}, {0.32, -0.3}, {0.32, -0.02}, {0.1, -0.06}}, Fill(GOLD));
  c.Rect(-0.15, -0.27, 0.12, 0.05, 0.02, Fill(RED, THIN));
  return c;
}

Canvas Whistle() {
  Canvas c = Canvas::Standing(0.55, 0.35);
  c.Circle(-0.08, -0.14, 0.12, Fill(GOLD));
  // The mouthpiece's top at -0.26 is level with the top of the round chamber, so the two share a
  // flat upper line.
  c.Rect(-0.05, -0.26, 0.32, 0.1, 0.03, Fill(GOLD));
  c.Circle(-0.08, -0.14, 0.04, Flat(INK));
  return c;
}

// ---- Tools (they hang by their top on the tool holder).

Canvas Hammer() {
  Canvas c = Canvas::Standing(0.55, 0.9);
  c.Rect(-0.05, -0.66, 0.1, 0.64, 0.05, Fill(WOOD));
  // The head is drawn over the handle, whose top at -0.66 reaches just inside it.
  c.Rect(-0.24, -0.85, 0.48, 0.2, 0.06, Fill(METAL_DARK));
  return c;
}

Canvas Wrench() {
  Canvas c = Canvas::Standing(0.45, 0.95);
  c.Rect(-0.05, -0.72, 0.1, 0.62, 0.05, Fill(METAL));
  c.Circle(0, -0.1, 0.08, Fill(METAL));
  Path head;
  // The dip to -0.82 between x = -0.06 and 0.06 is part of the outline, so the jaw's opening stays
  // transparent.
  head.M(-0.16, -0.74).Q(-0.2, -0.92, -0.06, -0.92).L(-0.06, -0.82).L(0.06, -0.82).L(0.06, -0.92).Q(0.2, -0.92, 0.16, -0.74).Q(0, -0.66, -0.16, -0.74).Z();
  c.Shape(head, Fill(METAL));
  return c;
}

Canvas Screwdriver() {
  Canvas c = Canvas::Standing(0.3, 0.9);
  c.Rect(-0.025, -0.85, 0.05, 0.45, 0.02, Fill(METAL, THIN));
  c.Rect(-0.09, -0.42, 0.18, 0.38, 0.08, Fill(ORANGE));
  return c;
}

}  // namespace

// Functions without parameters are passed as they are; those that draw several variants are
// wrapped in a lambda that fixes the argument. The path identifies the sprite: the svg command
// fails if the list file lacks one or names one that is not drawn, so adding or renaming an entry
// means refreshing that list.
void AddSmallProps(Catalogue& catalogue) {
  const std::string p = "Sprites/Props/";
  catalogue.Add(p + "Glass", Glass);
  catalogue.Add(p + "Glass filler", GlassFiller);
  catalogue.Add(p + "Bottle", Bottle);
  catalogue.Add(p + "Bottle filler", BottleFiller);
  catalogue.Add(p + "Mug", Mug);
  catalogue.Add(p + "Cookie", [] { return Cookie(false); });
  catalogue.Add(p + "Chocolate Cookie", [] { return Cookie(true); });
  catalogue.Add(p + "Donut", Donut);
  catalogue.Add(p + "Apple", Apple);
  catalogue.Add(p + "Banana", Banana);
  catalogue.Add(p + "Orange", Orange);
  catalogue.Add(p + "Strawberry", Strawberry);
  catalogue.Add(p + "Sandwich", Sandwich);
  catalogue.Add(p + "Burger", Burger);
  catalogue.Add(p + "Cupcake", Cupcake);
  catalogue.Add(p + "Medicine Bottle", MedicineBottle);
  catalogue.Add(p + "Pill", Pill);
  catalogue.Add(p + "Bandage", Bandage);
  catalogue.Add(p + "Plate", Plate);
  catalogue.Add(p + "Bowl", Bowl);
  catalogue.Add(p + "Keys", Keys);
  catalogue.Add(p + "Badge Holder", BadgeHolder);
  catalogue.Add(p + "Badge Star", BadgeStar);
  catalogue.Add(p + "Badge Shield", BadgeShield);
  catalogue.Add(p + "Photo Frame", PhotoFrame);
  catalogue.Add(p + "Paper", [] { return Paper(false); });
  catalogue.Add(p + "Paper Paw Print", [] { return Paper(true); });
  catalogue.Add(p + "Dustbin", Dustbin);
  catalogue.Add(p + "Dustbin Lid", DustbinLid);
  catalogue.Add(p + "Police Hat", PoliceHat);
  catalogue.Add(p + "Party Hat", PartyHat);
  catalogue.Add(p + "Top Hat", TopHat);
  catalogue.Add(p + "Cowboy Hat", CowboyHat);
  catalogue.Add(p + "Crown", Crown);
  catalogue.Add(p + "Round Glasses", [] { return Spectacles(0); });
  catalogue.Add(p + "Sunglasses", [] { return Spectacles(1); });
  catalogue.Add(p + "Star Glasses", [] { return Spectacles(2); });
  catalogue.Add(p + "Heart Glasses", [] { return Spectacles(3); });
  catalogue.Add(p + "Book Red", [] { return Book(RED); });
  catalogue.Add(p + "Book Blue", [] { return Book(BLUE); });
  catalogue.Add(p + "Book Green", [] { return Book(GREEN); });
  catalogue.Add(p + "Folder Yellow", [] { return Folder("#ffcf4a"); });
  catalogue.Add(p + "Folder Blue", [] { return Folder("#6fb6ff"); });
  catalogue.Add(p + "Pen Cup", PenCup);
  catalogue.Add(p + "Stapler", Stapler);
  catalogue.Add(p + "Stamp", Stamp);
  catalogue.Add(p + "Magnifier", Magnifier);
  catalogue.Add(p + "Flashlight", Flashlight);
  catalogue.Add(p + "Whistle", Whistle);
  catalogue.Add(p + "Hammer", Hammer);
  catalogue.Add(p + "Wrench", Wrench);
  catalogue.Add(p + "Screwdriver", Screwdriver);
}

}  // namespace artgen
