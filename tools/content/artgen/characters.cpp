/*
 * Draws monsters from simple vector shapes, both as separate part sprites and as one assembled
 * picture. AddCharacters registers fourteen sprites per entry of Monsters(), each a callback that
 * draws its canvas when called. Torso, Arm and the face parts open a canvas sized by the monster's
 * scale and pass it to the Draw functions, which work in unscaled body units; Portrait and
 * DrawWholeMonster go through DrawAssembled instead. LayoutOf reports attachment points, mostly
 * from the same constants, with y up instead of down.
 */
#include "characters.h"

#include <cmath>

#include "catalogue.h"

namespace artgen {

namespace {

// Geometry of a monster of scale 1, y down from the feet. Every part is drawn in this space
// inside a Scale(s) group, with outline widths divided by s so every monster has the same line.
constexpr double BODY_TOP = -3.2;
// Also the seat height in LayoutOf; the standing legs bridge the gap from here to the feet at 0.
constexpr double BODY_BOTTOM = -0.45;
constexpr double BODY_HALF = 1.08;
constexpr double EYES_Y = -2.5;
constexpr double MOUTH_Y = -2.0;
// Holds for girth 1. DrawAssembled and LayoutOf both multiply it by girth, so the arms stay at the
// side of a wider body.
constexpr double SHOULDER_X = 0.9;
constexpr double SHOULDER_Y = -1.85;
constexpr double ARM_LENGTH = 0.95;
constexpr const char* MOUTH_DARK = "#6a1f3d";
constexpr const char* TONGUE = "#ff7f9e";
constexpr const char* BLUSH = "#ff8fb0";

struct Pen {
  double w;  // outline width in monster space
  Paint fill(const std::string& colour) const { return Fill(colour, w); }
};

// Girth stretches x only, so the fixed heights of eyes, mouth and shoulders suit every monster.
// The sides are widest at y -1.65: girth 1.12 gives a half-width of 1.08 * 1.12, about 1.21.
Path BodyOutline(double girth) {
  const double h = BODY_HALF * girth;
  Path p;
  p.M(0, BODY_TOP)
      .C(h * 0.72, BODY_TOP, h, -2.55, h, -1.65)
      .C(h, -0.85, h * 0.65, BODY_BOTTOM, 0, BODY_BOTTOM)
      .C(-h * 0.65, BODY_BOTTOM, -h, -0.85, -h, -1.65)
      .C(-h, -2.55, -h * 0.72, BODY_TOP, 0, BODY_TOP)
      .Z();
  return p;
}

// Must run before DrawBody: these crowns start below the top of the head, and the body painted
// over them hides their roots.
void DrawCrownBack(Canvas& c, const Monster& m, const Pen& pen) {
  switch (m.crown) {
    case Crown::Horns:
      for (int side : {-1, 1}) {
        Path p;
        p.M(side * 0.35, -3.05).Q(side * 0.42, -3.55, side * 0.72, -3.7).Q(side * 0.62, -3.3, side * 0.7, -2.95).Z();
        c.Shape(p, pen.fill(m.accent));
      }
      break;
    case Crown::Unicorn: {
      Path p;
      p.M(-0.2, -3.12).L(0.05, -3.95).L(0.22, -3.12).Z();
      c.Shape(p, pen.fill(m.accent));
      // The stripes end on the horn's slanted edges, so moving the tip or base means moving them
      // too. At y -3.35 the left edge is at x -0.13.
      c.Line(-0.12, -3.35, 0.17, -3.45, INK, pen.w * 0.7);
      c.Line(-0.05, -3.6, 0.12, -3.68, INK, pen.w * 0.7);
      break;
    }
    case Crown::Antennae:
      for (int side : {-1, 1}) {
        Path stalk;
        stalk.M(side * 0.3, -3.1).Q(side * 0.35, -3.55, side * 0.62, -3.7);
        // An open curve has no fill to outline, so it is stroked twice. Ink 2.2 wide under colour
        // 0.9 wide leaves an edge of 0.65 pen widths on each side.
        c.Shape(stalk, Stroke(INK, pen.w * 2.2));
        c.Shape(stalk, Stroke(Darker(m.body, 0.15), pen.w * 0.9));
        c.Circle(side * 0.64, -3.72, 0.14, pen.fill(m.accent));
        c.Circle(side * 0.6, -3.77, 0.04, Flat("#ffffff", 0.8));
      }
      break;
    case Crown::BunnyEars:
      for (int side : {-1, 1}) {
        // Turns the ear about its root at y -3.0, so the tip leans outwards while the root stays
        // behind the head.
        c.Begin(Rotate(side * 14, side * 0.45, -3.0));
        c.Ellipse(side * 0.45, -3.45, 0.2, 0.5, pen.fill(m.body));
        c.Ellipse(side * 0.45, -3.42, 0.1, 0.36, Flat(m.accent));
        c.End();
      }
      break;
    case Crown::RoundEars:
      for (int side : {-1, 1}) {
        c.Circle(side * 0.78, -2.95, 0.3, pen.fill(m.body));
        c.Circle(side * 0.78, -2.95, 0.17, Flat(m.accent));
      }
      break;
    case Crown::Spikes:
      for (int i = -1; i <= 1; ++i) {
        const double x = i * 0.42;
        // Follows the curve of the head: the middle spike has its base at -3.08, the outer two at
        // -2.96.
        const double base = BODY_TOP + 0.12 + std::abs(i) * 0.12;
        Path p;
        p.M(x - 0.2, base + 0.05).L(x, base - 0.42).L(x + 0.2, base + 0.05).Z();
        c.Shape(p, pen.fill(m.accent));
      }
      break;
    case Crown::Curls:
      for (int side : {-1, 1}) {
        Path p;
        p.M(side * 0.45, -3.05).Q(side * 0.55, -3.5, side * 0.9, -3.45).Q(side * 1.05, -3.2, side * 0.82, -3.15);
        c.Shape(p, Stroke(INK, pen.w * 2.4));
        c.Shape(p, Stroke(m.accent, pen.w * 1.2));
      }
      break;
    // DrawCrownFront draws these two, because they sit over the head.
    case Crown::Tuft:
    case Crown::JailerCap:
      break;
  }
}

// Must run after DrawBody. Crowns other than the tuft and the cap draw nothing here.
void DrawCrownFront(Canvas& c, const Monster& m, const Pen& pen) {
  if (m.crown == Crown::Tuft) {
    Path p;
    p.M(-0.35, -3.12)
        .Q(-0.45, -3.55, -0.12, -3.5)
        .Q(-0.05, -3.8, 0.2, -3.6)
        .Q(0.5, -3.65, 0.38, -3.12)
        .Z();
    c.Shape(p, pen.fill(m.accent));
  }
  if (m.crown == Crown::JailerCap) {
    const std::string navy = "#34459a";
    Path crown;
    crown.M(-0.72, -2.98).Q(-0.8, -3.55, 0, -3.62).Q(0.8, -3.55, 0.72, -2.98).Z();
    c.Shape(crown, pen.fill(navy));
    // Painted over the dome's lower edge at -2.98; the brim then overlaps the bottom of this band.
    c.Rect(-0.8, -3.06, 1.6, 0.2, 0.1, pen.fill(Darker(navy, 0.3)));
    Path brim;
    brim.M(-0.6, -2.88).Q(0, -2.62, 0.6, -2.88).Z();
    c.Shape(brim, pen.fill("#222a55"));
    // Gold star badge.
    std::vector<Point> star;
    // Ten corners 36 degrees apart alternate between the outer and inner radius. With y down, -90
    // degrees points up, so the first corner is the top tip at (0, -3.47).
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double r = i % 2 == 0 ? 0.17 : 0.075;
      star.push_back({r * std::cos(a), -3.3 + r * std::sin(a)});
    }
    c.Poly(star, Fill("#ffd23f", pen.w * 0.7));
  }
}

void DrawBody(Canvas& c, const Monster& m, const Pen& pen) {
  c.Shape(BodyOutline(m.girth), pen.fill(m.body));
  // Belly patch and a soft highlight on the head.
  c.Ellipse(0, -1.2, 0.62 * m.girth, 0.5, Flat(m.belly));
  c.Ellipse(-0.45 * m.girth, -2.85, 0.22, 0.12, Flat("#ffffff", 0.35));
  // Spot centres move outwards with girth while their radii stay fixed, which keeps them on the
  // body without stretching them.
  if (m.spots) {
    const std::string spot = Darker(m.body, 0.18);
    c.Circle(0.68 * m.girth, -2.2, 0.11, Flat(spot));
    c.Circle(0.8 * m.girth, -1.85, 0.07, Flat(spot));
    c.Circle(-0.72 * m.girth, -1.4, 0.1, Flat(spot));
    c.Circle(-0.62 * m.girth, -2.95, 0.07, Flat(spot));
  }
}

// Drawn before the body, which covers the leg tops between -0.75 and its lower edge at -0.45. Leg
// positions ignore girth.
void DrawStandingLegs(Canvas& c, const Monster& m, const Pen& pen) {
  const std::string leg = Darker(m.body, 0.12);
  for (int side : {-1, 1}) {
    c.Rect(side * 0.45 - 0.22, -0.75, 0.44, 0.65, 0.2, pen.fill(leg));
    c.Ellipse(side * 0.5, -0.13, 0.36, 0.15, pen.fill(leg));
  }
}

void DrawSittingLegs(Canvas& c, const Monster& m, const Pen& pen) {
  // Knees forward: short shins and round soles facing the viewer.
  const std::string leg = Darker(m.body, 0.12);
  for (int side : {-1, 1}) {
    c.Rect(side * 0.42 - 0.21, -0.7, 0.42, 0.42, 0.2, pen.fill(leg));
    c.Ellipse(side * 0.46, -0.3, 0.27, 0.24, pen.fill(Lighter(leg, 0.15)));
    c.Ellipse(side * 0.46, -0.26, 0.15, 0.12, Flat(m.belly));
    for (int toe = -1; toe <= 1; ++toe) {
      c.Circle(side * 0.46 + toe * 0.11, -0.46, 0.05, Flat(m.belly));
    }
  }
}

// Paint order gives the depth: back crown, standing legs, body, sitting legs, front crown. Sitting
// legs come after the body because the knees point at the viewer.
void DrawTorso(Canvas& c, const Monster& m, const Pen& pen, bool sitting) {
  DrawCrownBack(c, m, pen);
  if (!sitting) DrawStandingLegs(c, m, pen);
  DrawBody(c, m, pen);
  if (sitting) DrawSittingLegs(c, m, pen);
  DrawCrownFront(c, m, pen);
}

// Arms are drawn for the screen-left side, shoulder at the origin; the right arm is the mirror
// image. The hanging arm points 20 degrees outwards, so that at rest its hand shows beside the
// body that hides the upper arm.
constexpr double ARM_SPREAD = 20;

// The caller's transform puts the origin on the shoulder. After the rotation the hand's centre
// lies about 0.32 outwards and 0.89 below it.
void DrawHangingArm(Canvas& c, const Monster& m, const Pen& pen) {
  c.Begin(Rotate(ARM_SPREAD));
  Path arm;
  arm.M(-0.12, 0).Q(-0.2, 0.45, -0.1, ARM_LENGTH - 0.1).L(0.12, ARM_LENGTH - 0.1).Q(0.2, 0.45, 0.12, 0).Z();
  c.Shape(arm, pen.fill(m.body));
  c.Circle(0, 0, 0.14, pen.fill(m.body));
  // Mitten with the thumb towards the body.
  c.Circle(0.11, ARM_LENGTH - 0.12, 0.09, pen.fill(m.body));
  c.Ellipse(0, ARM_LENGTH, 0.19, 0.17, pen.fill(m.body));
  c.End();
}

void DrawHoldingArm(Canvas& c, const Monster& m, const Pen& pen) {
  Path upper;
  upper.M(-0.12, 0).Q(-0.22, 0.35, -0.08, 0.62).L(0.16, 0.56).Q(0.08, 0.3, 0.12, 0).Z();
  c.Shape(upper, pen.fill(m.body));
  c.Circle(0, 0, 0.14, pen.fill(m.body));
  Path fore;
  fore.M(-0.06, 0.7).Q(0.2, 0.78, 0.42, 0.66).L(0.36, 0.44).Q(0.18, 0.52, 0.06, 0.5).Z();
  c.Shape(fore, pen.fill(m.body));
  // Has no outline on purpose: it paints over the ink where the two arm pieces meet, so the elbow
  // reads as one limb.
  c.Circle(0.0, 0.6, 0.13, Flat(m.body));
  // Open palm, cupped upwards, with the thumb raised.
  c.Ellipse(0.5, 0.56, 0.2, 0.15, pen.fill(m.body));
  c.Ellipse(0.5, 0.5, 0.11, 0.05, Flat(Lighter(m.body, 0.3)));
  c.Ellipse(0.36, 0.42, 0.06, 0.11, pen.fill(m.body));
}

// All offsets are fractions of r, so eyes of different sizes look alike. The pupil is shifted the
// same way in each eye, so the eyes look in one direction, and it stays inside the white: its far
// edge is about 0.71 r from the centre.
void DrawEye(Canvas& c, double x, double y, double r, const Pen& pen) {
  c.Circle(x, y, r, pen.fill("#ffffff"));
  c.Circle(x + r * 0.12, y + r * 0.15, r * 0.52, Flat(INK));
  c.Circle(x - r * 0.1, y - r * 0.12, r * 0.2, Flat("#ffffff"));
  c.Circle(x + r * 0.3, y + r * 0.38, r * 0.08, Flat("#ffffff"));
}

// The lid is a quadratic curve, so it sags half as far as its control point: r 0.28 gives 0.105. A
// lash rises from each end.
void DrawClosedEye(Canvas& c, double x, double y, double r, const Pen& pen) {
  Path p;
  p.M(x - r * 0.8, y).Q(x, y + r * 0.75, x + r * 0.8, y);
  c.Shape(p, Stroke(INK, pen.w * 1.4));
  c.Line(x - r * 0.8, y, x - r, y - r * 0.22, INK, pen.w);
  c.Line(x + r * 0.8, y, x + r, y - r * 0.22, INK, pen.w);
}

struct EyeSpot {
  double x, y, r;
};

// Positions are relative to the centre of the eyes and are not widened by girth. Any count other
// than 1 or 3 gets the two-eye layout.
std::vector<EyeSpot> EyeSpots(const Monster& m) {
  switch (m.eyes) {
    case 1: return {{0, 0, 0.4}};
    case 3: return {{-0.44, 0.06, 0.22}, {0, -0.08, 0.25}, {0.44, 0.06, 0.22}};
    default: return {{-0.33, 0, 0.28}, {0.33, 0, 0.28}};
  }
}

void DrawEyes(Canvas& c, const Monster& m, const Pen& pen, bool open) {
  for (const EyeSpot& e : EyeSpots(m)) {
    if (open) {
      DrawEye(c, e.x, e.y, e.r, pen);
    } else {
      DrawClosedEye(c, e.x, e.y, e.r, pen);
    }
  }
}

// The tooth has separate coordinates for the two shapes, since it hangs from the upper lip when
// open and from the smile line when closed. Reshaping either mouth means moving its tooth.
void DrawMouth(Canvas& c, const Monster& m, const Pen& pen, bool open) {
  if (open) {
    Path p;
    p.M(-0.3, -0.1).Q(0, -0.16, 0.3, -0.1).Q(0.3, 0.26, 0, 0.26).Q(-0.3, 0.26, -0.3, -0.1).Z();
    c.Shape(p, pen.fill(MOUTH_DARK));
    c.Ellipse(0.02, 0.15, 0.15, 0.08, Flat(TONGUE));
    if (m.tooth) c.Poly({{-0.16, -0.12}, {-0.04, -0.13}, {-0.1, 0.0}}, Fill("#ffffff", pen.w * 0.6));
  } else {
    Path p;
    p.M(-0.26, -0.04).Q(0, 0.2, 0.26, -0.04);
    c.Shape(p, Stroke(INK, pen.w * 1.3));
    if (m.tooth) c.Poly({{-0.13, 0.06}, {-0.02, 0.08}, {-0.08, 0.17}}, Fill("#ffffff", pen.w * 0.6));
  }
}

// Spread moves the crumbs sideways only; their heights and sizes stay the same.
void DrawCrumbs(Canvas& c, const Pen& pen, double spread) {
  const std::string crumb = "#d8a25e";
  c.Circle(-0.38 * spread, 0.18, 0.045, pen.fill(crumb));
  c.Circle(0.42 * spread, 0.1, 0.035, pen.fill(crumb));
  c.Circle(0.3 * spread, 0.3, 0.04, pen.fill(crumb));
}

// Meant to lie over a Mouth sprite at the same centre, so the skin patch must stay larger than
// both mouths. The open one reaches 0.3 to each side, inside the patch's 0.42. Frame 1 is wide
// open, 2 chews with full cheeks, and any other value is half open.
void DrawEatingFrame(Canvas& c, const Monster& m, const Pen& pen, int frame) {
  // A patch of skin covers the plain mouth drawn underneath.
  c.Ellipse(0, 0.04, 0.42, 0.27, Flat(m.body));
  c.Circle(-0.42, 0.0, 0.13, Flat(BLUSH, 0.6));
  c.Circle(0.42, 0.0, 0.13, Flat(BLUSH, 0.6));
  if (frame == 1) {
    c.Ellipse(0, 0.05, 0.24, 0.2, pen.fill(MOUTH_DARK));
    c.Ellipse(0, 0.14, 0.12, 0.06, Flat(TONGUE));
    DrawCrumbs(c, pen, 1.0);
  } else if (frame == 2) {
    Path p;
    p.M(-0.26, 0.02).Q(-0.13, 0.14, 0, 0.02).Q(0.13, 0.14, 0.26, 0.02);
    c.Shape(p, Stroke(INK, pen.w * 1.3));
    c.Circle(-0.5, -0.02, 0.16, pen.fill(Lighter(m.body, 0.15)));
    c.Circle(0.5, -0.02, 0.16, pen.fill(Lighter(m.body, 0.15)));
  } else {
    c.Ellipse(0, 0.05, 0.18, 0.1, pen.fill(MOUTH_DARK));
    DrawCrumbs(c, pen, 0.8);
  }
}

Pen PenFor(const Monster& m) { return Pen{LINE / m.scale}; }

// Shared by both poses, so they have the same size. The height of 4.15 leaves room for the tallest
// crown, whose tip is at 3.95.
Canvas TorsoCanvas(const Monster& m) { return Canvas::Standing(2.7 * m.scale, 4.15 * m.scale); }

Canvas Torso(const Monster& m, bool sitting) {
  Canvas c = TorsoCanvas(m);
  c.Begin(Scale(m.scale, m.scale));
  DrawTorso(c, m, PenFor(m), sitting);
  c.End();
  return c;
}

// The pivot offsets of left and right add up to the canvas width (0.3 + 0.75 = 1.05 and 0.62 +
// 0.28 = 0.9), so the mirrored arm fits as the left one does. Change a width and its two offsets
// together.
Canvas Arm(const Monster& m, bool left, bool holding) {
  const double s = m.scale;
  // Shoulder pivot; the holding arm reaches forwards towards the body's middle.
  Canvas c = holding ? Canvas(1.05 * s, 1.0 * s, (left ? 0.3 : 0.75) * s, 0.22 * s)
                     : Canvas(0.9 * s, 1.35 * s, (left ? 0.62 : 0.28) * s, 0.2 * s);
  // The negative x scale mirrors the arm about the shoulder, which is the origin.
  c.Begin(Scale(left ? s : -s, s));
  if (holding) {
    DrawHoldingArm(c, m, PenFor(m));
  } else {
    DrawHangingArm(c, m, PenFor(m));
  }
  c.End();
  return c;
}

// A centred face part of the given size in body units, scaled with the monster.
template <typename Draw>
Canvas FacePart(const Monster& m, double width, double height, Draw draw) {
  Canvas c = Canvas::Centred(width * m.scale, height * m.scale);
  c.Begin(Scale(m.scale, m.scale));
  draw(c, PenFor(m));
  c.End();
  return c;
}

Canvas Eyes(const Monster& m, bool open) {
  // FacePart calls the callback before it returns, so capturing by reference is enough here.
  return FacePart(m, 1.4, 0.8, [&](Canvas& c, const auto& pen) { DrawEyes(c, m, pen, open); });
}

Canvas Mouth(const Monster& m, bool open) {
  return FacePart(m, 0.8, 0.6, [&](Canvas& c, const auto& pen) { DrawMouth(c, m, pen, open); });
}

Canvas Eating(const Monster& m, int frame) {
  return FacePart(m, 1.4, 0.8, [&](Canvas& c, const auto& pen) { DrawEatingFrame(c, m, pen, frame); });
}

// Draws a standing figure in body units with the feet at the origin; callers set position and
// size. Arms go first so that the torso hides their upper ends, and the face goes last.
void DrawAssembled(Canvas& c, const Monster& m, const Pen& pen, bool happy) {
  for (int side : {-1, 1}) {
    // The scale acts before the translation, so the arm is mirrored about its own shoulder. Side
    // -1 gives a scale of 1, the arm as drawn; side 1 flips it.
    c.Begin(Translate(side * SHOULDER_X * m.girth, SHOULDER_Y) + " " + Scale(-side, 1));
    DrawHangingArm(c, m, pen);
    c.End();
  }
  DrawTorso(c, m, pen, false);
  c.Begin(Translate(0, EYES_Y));
  DrawEyes(c, m, pen, true);
  c.End();
  c.Begin(Translate(0, MOUTH_Y));
  DrawMouth(c, m, pen, happy);
  c.End();
}

Canvas Portrait(const Monster& m) {
  // Square picture that fills the instant-photo window: head and shoulders on a sunny backdrop.
  const double side = 0.86;
  Canvas c = Canvas::Centred(side, side);
  c.Rect(-side / 2, -side / 2, side, side, 0, Flat(m.backdrop));
  c.BeginClip(-side / 2, -side / 2, side, side, 0);
  // Stepping by two leaves six rays of 30 degrees with equal gaps. Their length of 1 exceeds the
  // window's half-diagonal of about 0.61, so they reach the corners and the clip trims them.
  for (int i = 0; i < 12; i += 2) {
    const double a0 = i * M_PI / 6;
    const double a1 = (i + 1) * M_PI / 6;
    c.Poly({{0, 0}, {std::cos(a0), std::sin(a0)}, {std::cos(a1), std::sin(a1)}}, Flat("#ffffff", 0.25));
  }
  c.Rect(-side / 2, 0.22, side, 0.3, 0, Flat(Darker(m.backdrop, 0.12)));
  // The head sits in the middle of the window whatever the monster's height.
  const double k = 0.22;
  // Uses k in place of the monster's own scale. The eyes at -2.5 land at 0.47 - 2.5 * 0.22 =
  // -0.08, just above the centre.
  c.Begin(Translate(0, 0.47) + " " + Scale(k, k));
  // Dividing by k cancels the group's scale, so the outline comes out 0.022 wide.
  DrawAssembled(c, m, Pen{0.022 / k}, true);
  // Closes the scaled group; the next End closes the clip.
  c.End();
  c.End();
  return c;
}

}  // namespace

const std::vector<Monster>& Monsters() {
  // Built once and kept for the program's life, which the references held by AddCharacters'
  // callbacks rely on. Names become part of the sprite paths, so renaming a monster moves its
  // sprites.
  static const std::vector<Monster> monsters = {
      {"Blue Monster", "#4f9dff", "#bfe0ff", "#fff1c9", "#ffe08a", 1.0, 1.0, 2, Crown::Horns, false, true},
      {"Dark Pink Monster", "#d9468f", "#f7b5d5", "#ffd23f", "#9ee6c9", 0.95, 1.0, 3, Crown::Antennae, false, false},
      {"Green Monster", "#5cc95a", "#c8f0b4", "#ffb347", "#b9d9ff", 1.0, 1.05, 1, Crown::Spikes, true, true},
      {"Jailer Monster", "#3dbdb0", "#b7efe6", "#ffd23f", "#ffc2a8", 1.1, 1.08, 2, Crown::JailerCap, false, false},
      {"Pink Monster", "#ff94c8", "#ffe0ef", "#ffc0dc", "#c8f08f", 0.9, 1.12, 2, Crown::BunnyEars, false, true},
      {"Purple Monster", "#9a6cf0", "#dccbff", "#ffe27a", "#ffd9a0", 1.05, 0.95, 2, Crown::Unicorn, true, false},
      {"Red Monster 1", "#ff5a4e", "#ffc4b8", "#fff1c9", "#a8e4ff", 1.0, 1.0, 2, Crown::Curls, true, false},
      {"Red Monster 2", "#ff6b3d", "#ffc7a8", "#ffd23f", "#ffe9a0", 0.85, 1.1, 1, Crown::Tuft, false, true},
      {"Yellow Monster", "#ffd23f", "#fff3b8", "#ff9bc2", "#c3b8ff", 0.8, 1.05, 3, Crown::RoundEars, true, true},
  };
  return monsters;
}

// Negates the drawing's y, so heights here are positive above the feet. For scale 1.1 and girth
// 1.08, the left shoulder is at about (-1.07, 2.04) and the height is 3.52, crown not counted.
MonsterLayout LayoutOf(const Monster& m) {
  const double s = m.scale;
  MonsterLayout l;
  l.eyes = {0, -EYES_Y * s};
  l.mouth = {0, -MOUTH_Y * s};
  l.leftShoulder = {-SHOULDER_X * m.girth * s, -SHOULDER_Y * s};
  // Measured from the shoulder, not the feet. It repeats the palm centre (0.5, 0.56) in
  // DrawHoldingArm, so the two must change together.
  l.leftGrip = {0.5 * s, -0.56 * s};
  l.hatRest = {0, -BODY_TOP * s};
  l.seat = -BODY_BOTTOM * s;
  l.height = -BODY_TOP * s;
  return l;
}

// Places the feet at (x, y). Size replaces the monster's own scale, so a caller wanting natural
// proportions between monsters must include that scale in size.
void DrawWholeMonster(Canvas& c, const Monster& m, double x, double y, double size, bool happy) {
  c.Begin(Translate(x, y) + " " + Scale(size, size));
  DrawAssembled(c, m, Pen{LINE / size}, happy);
  c.End();
}

void AddCharacters(Catalogue& catalogue) {
  for (const Monster& m : Monsters()) {
    const std::string base = "Sprites/Characters/" + m.name + "/";
    // Capturing m by reference is valid after the loop because it refers to an element of the
    // static list, not to a local copy.
    catalogue.Add(base + "Torso Stand", [&m] { return Torso(m, false); });
    catalogue.Add(base + "Torso Sit", [&m] { return Torso(m, true); });
    catalogue.Add(base + "Arm Left", [&m] { return Arm(m, true, false); });
    catalogue.Add(base + "Arm Left Holding", [&m] { return Arm(m, true, true); });
    catalogue.Add(base + "Arm Right", [&m] { return Arm(m, false, false); });
    catalogue.Add(base + "Arm Right Holding", [&m] { return Arm(m, false, true); });
    catalogue.Add(base + "Eyes Open", [&m] { return Eyes(m, true); });
    catalogue.Add(base + "Eyes Closed", [&m] { return Eyes(m, false); });
    catalogue.Add(base + "Mouth Open", [&m] { return Mouth(m, true); });
    catalogue.Add(base + "Mouth Closed", [&m] { return Mouth(m, false); });
    for (int frame = 1; frame <= 3; ++frame) {
      // The frame number is captured by value, since the loop variable is gone by the time the
      // callback runs.
      catalogue.Add(base + "Eating " + std::to_string(frame), [&m, frame] { return Eating(m, frame); });
    }
    catalogue.Add("Sprites/" + m.name + " Photo", [&m] { return Portrait(m); });
  }
}

}  // namespace artgen
