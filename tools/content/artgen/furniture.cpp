// Furniture and fixtures of the police station: tables, chairs, shelves, the jail cell, doors,
// lamps, blinds and wall decorations.
#include <cmath>

#include "catalogue.h"
#include "characters.h"
#include "shapes.h"

namespace artgen {

namespace {

using namespace colour;

// x is the middle of the leg. Up is negative here, so top must be the smaller number: -2.3 to
// -0.05 gives a leg 2.25 long.
void Legs(Canvas& c, double x, double top, double bottom, double w, const std::string& fill) {
  c.Rect(x - w / 2, top, w, bottom - top, w / 3, Fill(fill));
}

// Like the other drawings here, it paints from back to front, so the order of the calls decides
// what hides what. The desktop comes last and reaches down to -2.2, over the upper ends of the
// drawer block (-2.25) and the leg (-2.3).
Canvas Desk() {
  Canvas c = Canvas::Standing(3.5, 2.6);
  c.GroundShadow(0, -0.05, 1.6);
  c.Rect(-1.55, -2.25, 1.2, 2.2, 0.08, Fill(WOOD));  // drawers
  // Fronts 0.58 high at steps of 0.7 leave gaps of 0.12; the last ends at -0.12, just inside the
  // block's lower edge at -0.05. The handle shares the front's middle, x = -0.95.
  for (int i = 0; i < 3; ++i) {
    c.Rect(-1.45, -2.1 + i * 0.7, 1.0, 0.58, 0.06, Fill(Lighter(WOOD, 0.2)));
    c.Rect(-1.07, -1.86 + i * 0.7, 0.24, 0.09, 0.045, Fill(METAL, THIN));
  }
  Legs(c, 1.35, -2.3, -0.05, 0.2, WOOD_DARK);
  c.Rect(-0.35, -2.2, 1.6, 0.35, 0.06, Fill(WOOD_DARK));
  c.Rect(-1.7, -2.5, 3.4, 0.3, 0.12, Fill(Lighter(WOOD, 0.1)));
  return c;
}

Canvas Table() {
  Canvas c = Canvas::Standing(3.1, 2.4);
  c.GroundShadow(0, -0.05, 1.4);
  Legs(c, -1.2, -2.1, -0.05, 0.2, WOOD_DARK);
  Legs(c, 1.2, -2.1, -0.05, 0.2, WOOD_DARK);
  c.Rect(-1.35, -2.1, 2.7, 0.2, 0.06, Fill(WOOD_DARK));
  // Reaches down to -2.05, so it overlaps the legs and the rail, which start at -2.1, and no gap
  // shows at the joint.
  c.Rect(-1.5, -2.35, 3.0, 0.3, 0.14, Fill(WOOD));
  c.Rect(-1.3, -2.29, 1.0, 0.06, 0.03, Flat("#ffffff", 0.35));
  return c;
}

Canvas SmallTable() {
  Canvas c = Canvas::Standing(1.9, 1.5);
  c.GroundShadow(0, -0.05, 0.85);
  Legs(c, -0.65, -1.25, -0.05, 0.16, WOOD_DARK);
  Legs(c, 0.65, -1.25, -0.05, 0.16, WOOD_DARK);
  // The top spans -1.45 to -1.2 and covers the leg ends at -1.25. Anything set on this table rests
  // 1.45 above the pivot.
  c.Rect(-0.9, -1.45, 1.8, 0.25, 0.12, Fill("#8fd0c7"));
  return c;
}

Canvas Counter() {
  Canvas c = Canvas::Standing(4.2, 2.7);
  c.GroundShadow(0, -0.05, 2.0);
  c.Rect(-1.95, -2.35, 3.9, 2.3, 0.1, Fill("#5c7fd6"));
  c.Rect(-1.75, -2.1, 1.6, 1.85, 0.1, Fill(Lighter("#5c7fd6", 0.2)));
  c.Rect(0.15, -2.1, 1.6, 1.85, 0.1, Fill(Lighter("#5c7fd6", 0.2)));
  // Sits over the 0.3 gap between the two panels and must follow them, as it is wide enough to
  // overlap both.
  Shield(c, 0, -1.2, 0.9, NAVY);
  c.Rect(-2.1, -2.62, 4.2, 0.32, 0.14, Fill(WOOD));
  return c;
}

Canvas WallShelf() {
  Canvas c = Canvas::Standing(2.7, 0.6);
  // Multiplying x by -1 or 1 mirrors one bracket about the middle. The board is drawn afterwards
  // and hides the bracket tops by 0.02.
  for (int side : {-1, 1}) {
    c.Poly({{side * 0.95, -0.35}, {side * 0.95, 0 - 0.05}, {side * 0.65, -0.35}}, Fill(WOOD_DARK, THIN));
  }
  c.Rect(-1.3, -0.55, 2.6, 0.22, 0.08, Fill(WOOD));
  return c;
}

Canvas BookShelf() {
  Canvas c = Canvas::Standing(2.5, 3.5);
  c.GroundShadow(0, -0.05, 1.2);
  c.Rect(-1.2, -3.4, 2.4, 3.35, 0.12, Fill(WOOD_DARK));
  c.Rect(-1.05, -3.25, 2.1, 3.05, 0.06, Fill("#8a5630"));
  // Shelf surfaces at 0.35, 1.35 and 2.35 units above the pivot.
  for (int i = 1; i <= 2; ++i) c.Rect(-1.1, -0.35 - i * 1.0, 2.2, 0.16, 0.05, Fill(WOOD));
  // Continues the loop's spacing as step 0, but 0.3 thick instead of 0.16, so it reaches down to
  // the case's lower edge at -0.05.
  c.Rect(-1.1, -0.35, 2.2, 0.3, 0.05, Fill(WOOD));
  return c;
}

Canvas FilingCabinet() {
  Canvas c = Canvas::Standing(1.3, 2.1);
  c.GroundShadow(0, -0.05, 0.6);
  c.Rect(-0.6, -2.0, 1.2, 1.95, 0.1, Fill("#9fb3c8"));
  // Three fronts of 0.54 at steps of 0.62 end at -0.12. A fourth would run past the cabinet's
  // lower edge at -0.05, so another drawer needs a smaller step or a taller body.
  for (int i = 0; i < 3; ++i) {
    c.Rect(-0.5, -1.9 + i * 0.62, 1.0, 0.54, 0.06, Fill("#b9cadb"));
    c.Rect(-0.18, -1.7 + i * 0.62, 0.36, 0.1, 0.05, Fill(METAL_DARK, THIN));
  }
  return c;
}

Canvas Lockers() {
  Canvas c = Canvas::Standing(1.8, 3.1);
  c.GroundShadow(0, -0.05, 0.85);
  for (int i = 0; i < 2; ++i) {
    // The doors start at -0.85 and 0, so they meet in the middle. Slots and knob are placed from x
    // and move along with their door.
    const double x = -0.85 + i * 0.85;
    c.Rect(x, -3.0, 0.85, 2.95, 0.06, Fill(i == 0 ? "#ffb347" : "#ff9f5a"));
    for (int k = 0; k < 3; ++k) c.Rect(x + 0.2, -2.8 + k * 0.12, 0.45, 0.05, 0.025, Flat(INK, 0.5));
    c.Circle(x + 0.68, -1.6, 0.06, Fill(METAL, THIN));
  }
  return c;
}

Canvas Chair() {
  Canvas c = Canvas::Standing(1.3, 2.1);
  c.GroundShadow(0, -0.05, 0.6);
  Legs(c, -0.48, -1.0, -0.05, 0.14, WOOD_DARK);
  Legs(c, 0.48, -1.0, -0.05, 0.14, WOOD_DARK);
  // The back posts end where the front legs begin, at -1.0. The seat, drawn later from -1.05 to
  // -0.83, hides that joint.
  Legs(c, -0.45, -2.0, -1.0, 0.14, WOOD_DARK);
  Legs(c, 0.45, -2.0, -1.0, 0.14, WOOD_DARK);
  c.Rect(-0.55, -2.0, 1.1, 0.6, 0.2, Fill("#ff7a6b"));
  c.Rect(-0.62, -1.05, 1.24, 0.22, 0.1, Fill("#ff7a6b"));
  return c;
}

Canvas RollingChair() {
  Canvas c = Canvas::Standing(1.5, 2.2);
  c.GroundShadow(0, -0.05, 0.7);
  for (double x : {-0.55, 0.0, 0.55}) c.Circle(x, -0.12, 0.1, Fill(INK, THIN));
  c.Poly({{-0.6, -0.2}, {0, -0.34}, {0.6, -0.2}, {0, -0.26}}, Fill(METAL_DARK, THIN));
  // The column starts inside the foot piece and ends under the seat. The second post, at -1.5, is
  // drawn after the seat and has its upper end hidden by the backrest, which reaches down to -1.4.
  c.Rect(-0.07, -0.95, 0.14, 0.68, 0.05, Fill(METAL));
  c.Rect(-0.65, -1.1, 1.3, 0.24, 0.12, Fill("#4f6fd6"));
  c.Rect(-0.07, -1.5, 0.14, 0.45, 0.05, Fill(METAL));
  c.Rect(-0.55, -2.1, 1.1, 0.7, 0.3, Fill("#4f6fd6"));
  c.Rect(-0.4, -1.98, 0.8, 0.12, 0.06, Flat("#ffffff", 0.3));
  return c;
}

Canvas Bench() {
  Canvas c = Canvas::Standing(2.7, 1.0);
  c.GroundShadow(0, -0.05, 1.25);
  Legs(c, -1.05, -0.7, -0.05, 0.16, METAL_DARK);
  Legs(c, 1.05, -0.7, -0.05, 0.16, METAL_DARK);
  // Spans -0.9 to -0.64 and so covers the leg tops at -0.7.
  c.Rect(-1.3, -0.9, 2.6, 0.26, 0.1, Fill(WOOD));
  return c;
}

// Uses the same canvas size and pivot as JailFront, so the two line up when placed at one position
// with something between them.
Canvas JailBack() {
  Canvas c = Canvas::Standing(5.2, 4.6);
  c.Rect(-2.5, -4.5, 5.0, 4.45, 0.08, Fill("#c9c3d9"));
  for (int row = 0; row < 9; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Odd rows move right by 0.41, half of the 0.82 step, which staggers the joints like real
      // brickwork.
      const double x = -2.4 + col * 0.82 + (row % 2) * 0.41;
      // Drops the last brick of the odd rows: it would start at 2.11 and end at 2.85, beyond the
      // wall's edge at 2.5. Even rows end with a brick at 1.7 and keep all six.
      if (x > 2.0) continue;
      c.Rect(x, -4.4 + row * 0.48, 0.74, 0.4, 0.1, Flat(Lighter("#c9c3d9", 0.25)));
    }
  }
  c.Rect(-0.7, -3.9, 1.4, 1.0, 0.12, Fill("#8fd3ff"));
  for (double x : {-0.35, 0.0, 0.35}) c.Line(x, -3.9, x, -2.9, METAL_DARK, 0.07);
  return c;
}

// count is the number of gaps, so count + 1 bars are drawn, one at each end. It must be at least
// 1, as it is the divisor. From 0.1 to 1.75 with 4 gaps the bars stand 0.4125 apart. The rails
// come last, to cover the bar ends, and stick out 0.04 past the outer bars.
void Bars(Canvas& c, double left, double right, double top, double bottom, int count) {
  for (int i = 0; i <= count; ++i) {
    const double x = left + (right - left) * i / count;
    c.Rect(x - 0.06, top, 0.12, bottom - top, 0.06, Fill(METAL, THIN));
  }
  c.Rect(left - 0.1, top, right - left + 0.2, 0.16, 0.08, Fill(METAL_DARK, THIN));
  c.Rect(left - 0.1, bottom - 0.16, right - left + 0.2, 0.16, 0.08, Fill(METAL_DARK, THIN));
}

Canvas JailFront() {
  // Bars on the left 3.2 units; the door opening (1.9 units) is on the right.
  Canvas c = Canvas::Standing(5.2, 4.6);
  Bars(c, -2.45, 0.6, -4.3, -0.05, 6);
  c.Rect(2.4, -4.45, 0.16, 4.4, 0.08, Fill(METAL_DARK, THIN));
  // The beam runs over both the bars and the opening, tying the right post to the rest. It covers
  // the post's top, which starts at -4.45.
  c.Rect(-2.58, -4.56, 5.16, 0.26, 0.1, Fill(METAL_DARK));
  for (double x : {-2.2, -0.8, 0.6, 2.0}) c.Circle(x, -4.43, 0.04, Flat(METAL));
  return c;
}

// The two states have canvases of different width but the same pivot and height, so swapping them
// keeps the hinge in place.
Canvas JailDoor(bool open) {
  // Pivot at the bottom of the hinge side (left edge).
  if (!open) {
    Canvas c(1.9, 4.3, 0.05, 4.3);
    Bars(c, 0.1, 1.75, -4.2, -0.05, 4);
    c.Rect(1.25, -2.45, 0.48, 0.6, 0.1, Fill(GOLD));
    c.Circle(1.49, -2.2, 0.07, Flat(INK));
    c.Rect(1.47, -2.2, 0.04, 0.18, 0.02, Flat(INK));
    return c;
  }
  Canvas c(0.8, 4.3, 0.05, 4.3);
  // Squeezes only x, which shows the door nearly edge-on. The first bar lands at 0.3 * 0.35 =
  // 0.105, close to the closed door's 0.1, and the last at about 0.61, inside the narrower canvas.
  c.Begin(Scale(0.35, 1));
  Bars(c, 0.3, 1.75, -4.2, -0.05, 4);
  c.End();
  // Drawn after End so that the squeeze does not apply to it; its width of 0.2 is already the
  // narrowed one. The height matches the closed door's lock.
  c.Rect(0.42, -2.45, 0.2, 0.6, 0.06, Fill(GOLD, THIN));
  return c;
}

// Frame and canvas are common to both states, and the dark opening has the same rectangle as the
// closed leaf, so a swap changes nothing but the leaf.
Canvas RoomDoor(bool open, const std::string& paint) {
  Canvas c = Canvas::Standing(2.3, 3.8);
  c.Rect(-1.1, -3.75, 2.2, 3.72, 0.12, Fill(Darker(paint, 0.25)));  // frame
  if (open) {
    c.Rect(-0.95, -3.6, 1.9, 3.57, 0.06, Fill("#3a2e4f"));
    c.Rect(-0.95, -0.7, 1.9, 0.67, 0, Flat("#ffe9a8", 0.35));
    // The free edge is taller than the hinge edge, 3.85 against 3.57, so the leaf seems to swing
    // towards the viewer.
    c.Poly({{-0.95, -3.6}, {-0.45, -3.75}, {-0.45, 0.1}, {-0.95, -0.03}}, Fill(paint));
    c.Circle(-0.55, -1.8, 0.07, Fill(GOLD, THIN));
  } else {
    c.Rect(-0.95, -3.6, 1.9, 3.57, 0.06, Fill(paint));
    c.Rect(-0.7, -3.3, 1.4, 1.2, 0.1, Fill(Lighter(paint, 0.2)));
    c.Rect(-0.7, -1.8, 1.4, 1.45, 0.1, Fill(Lighter(paint, 0.2)));
    c.Circle(0.72, -1.9, 0.1, Fill(GOLD));
  }
  return c;
}

Canvas CeilingLamp(bool on) {
  // Pivot at the top centre, where the cord meets the ceiling.
  Canvas c(1.6, 1.8, 0.8, 0);
  // The glow goes first to stay behind cord and shade. It reaches down to 1.77, just inside the
  // canvas height of 1.8, so a larger radius needs a taller canvas.
  if (on) c.Circle(0, 1.15, 0.62, Flat("#fff3a0", 0.5));
  c.Line(0, 0, 0, 0.7, INK, 0.04);
  Path shade;
  shade.M(-0.5, 1.15).Q(-0.45, 0.7, 0, 0.68).Q(0.45, 0.7, 0.5, 1.15).Z();
  // Must come before the shade, which ends at 1.15 and hides the upper part of the bulb; only the
  // piece down to 1.33 peeks out.
  c.Circle(0, 1.17, 0.16, Fill(on ? "#fff6b0" : "#e4e4ea"));
  c.Shape(shade, Fill("#7ed1c4"));
  return c;
}

Canvas DeskLamp(bool on) {
  Canvas c = Canvas::Standing(1.1, 1.2);
  if (on) {
    // The light is painted first so that the base and arm stay crisp on top of it.
    c.Poly({{-0.05, -0.75}, {-0.5, -0.08}, {0.4, -0.08}, {0.25, -0.75}}, Flat("#fff3a0", 0.55));
  }
  c.Ellipse(0, -0.08, 0.35, 0.08, Fill("#ff7a6b"));
  // A line has a single colour, so each arm part is drawn twice: 0.1 wide in ink, then 0.05 in red
  // on the same points, which leaves an outline of 0.025 on either side.
  c.Line(0, -0.1, -0.15, -0.65, INK, 0.1);
  c.Line(0, -0.1, -0.15, -0.65, "#ff7a6b", 0.05);
  c.Line(-0.15, -0.65, 0.15, -0.95, INK, 0.1);
  c.Line(-0.15, -0.65, 0.15, -0.95, "#ff7a6b", 0.05);
  // Turns about the end of the upper arm, so the shade tilts without leaving its joint. The points
  // up to End describe an upright shade.
  c.Begin(Rotate(25, 0.15, -0.95));
  Path shade;
  shade.M(-0.1, -0.75).L(0.45, -0.75).L(0.3, -1.1).L(0.05, -1.1).Z();
  c.Shape(shade, Fill("#ff7a6b"));
  c.Ellipse(0.17, -0.75, 0.14, 0.05, Fill(on ? "#fff6b0" : "#d8d8e0", THIN));
  c.End();
  return c;
}

Canvas Blinds(bool closed) {
  // Same size and centre pivot as the rooms' windows.
  Canvas c = Canvas::Centred(2.8, 2.8);
  c.Rect(-1.4, -1.4, 2.8, 0.22, 0.08, Fill("#f2f2f7"));
  if (closed) {
    // Ten slats of 0.22 at steps of 0.25 leave slits of 0.03 and end at 1.29, within the window's
    // 1.4.
    for (int i = 0; i < 10; ++i) c.Rect(-1.3, -1.18 + i * 0.25, 2.6, 0.22, 0.06, Fill("#fff4d6", THIN));
    c.Line(1.1, -1.2, 1.1, 1.35, INK, 0.025);
    c.Circle(1.1, 1.38, 0.05, Fill(WOOD, THIN));
  } else {
    // The raised slats are stacked without gaps and end at -0.91. The cord starts right below and
    // is shorter than in the closed state.
    for (int i = 0; i < 3; ++i) c.Rect(-1.3, -1.18 + i * 0.09, 2.6, 0.09, 0.04, Fill("#fff4d6", THIN));
    c.Line(1.1, -0.9, 1.1, 0.3, INK, 0.025);
    c.Circle(1.1, 0.33, 0.05, Fill(WOOD, THIN));
  }
  return c;
}

// Gives the posters one empty canvas, 0.05 larger on each side than the sheet that PosterPaper
// draws.
Canvas PosterFrame() { return Canvas::Centred(1.7, 2.1); }

// Has to be called before the motif, since the sheet would cover anything already drawn.
void PosterPaper(Canvas& c, const std::string& paper) {
  c.Rect(-0.8, -1.0, 1.6, 2.0, 0.08, Fill(paper));
  c.Circle(0, -0.92, 0.05, Fill(RED, THIN));
}

Canvas PosterBadge() {
  Canvas c = PosterFrame();
  PosterPaper(c, "#bfe0ff");
  Shield(c, 0, 0, 1.3, NAVY);
  return c;
}

Canvas PosterMonster() {
  Canvas c = PosterFrame();
  PosterPaper(c, "#fff1b8");
  // Takes the first monster of the table, which must not be empty; reordering that table changes
  // this poster. The feet stand at 0.85, a little above the sheet's lower edge at 1.0.
  DrawWholeMonster(c, Monsters()[0], 0, 0.85, 0.42);
  Star(c, -0.55, -0.65, 0.14, Fill(GOLD, THIN));
  Star(c, 0.55, -0.55, 0.1, Fill(GOLD, THIN));
  return c;
}

Canvas PosterCar() {
  Canvas c = PosterFrame();
  PosterPaper(c, "#c8f0b4");
  c.Rect(-0.62, -0.05, 1.24, 0.4, 0.15, Fill(WHITE));
  c.Rect(-0.38, -0.35, 0.76, 0.35, 0.12, Fill(WHITE));
  c.Rect(-0.3, -0.28, 0.26, 0.22, 0.05, Fill("#8fd3ff", THIN));
  c.Rect(0.04, -0.28, 0.26, 0.22, 0.05, Fill("#8fd3ff", THIN));
  // The stripe spans the full body width and follows the body, while the wheels come later and
  // overlap the body's lower edge at 0.35.
  c.Rect(-0.62, 0.08, 1.24, 0.12, 0, Fill(NAVY, THIN));
  c.Circle(-0.35, 0.38, 0.14, Fill(INK));
  c.Circle(0.35, 0.38, 0.14, Fill(INK));
  c.Rect(-0.08, -0.47, 0.16, 0.12, 0.04, Fill(RED, THIN));
  return c;
}

Canvas PosterStar() {
  Canvas c = PosterFrame();
  PosterPaper(c, "#ffd0e6");
  Star(c, 0, 0.05, 0.62, Fill(GOLD));
  c.Circle(-0.18, 0.0, 0.06, Flat(INK));
  c.Circle(0.18, 0.0, 0.06, Flat(INK));
  Path smile;
  // y grows downwards, so the control point at 0.3 pulls the middle down into a smile. The curve
  // itself gets only halfway there, to 0.225.
  smile.M(-0.15, 0.15).Q(0, 0.3, 0.15, 0.15);
  c.Shape(smile, Stroke());
  return c;
}

Canvas PlantBig() {
  Canvas c = Canvas::Standing(1.4, 2.6);
  c.GroundShadow(0, -0.05, 0.5);
  // Angles are in degrees with -90 pointing straight up. The fan runs from -160 to -22 in steps of
  // 23, and odd leaves are 0.25 longer and darker, so neighbours stay distinguishable. The pot is
  // drawn later and hides the common base at -0.9.
  for (int i = 0; i < 7; ++i) Leaf(c, 0, -0.9, 0.9 + (i % 2) * 0.25, -160 + i * 23, i % 2 ? LEAF : Lighter(LEAF, 0.15));
  Leaf(c, 0, -0.9, 1.55, -90, Lighter(LEAF, 0.1));
  Path pot;
  pot.M(-0.42, -0.95).L(0.42, -0.95).L(0.32, -0.05).L(-0.32, -0.05).Z();
  c.Shape(pot, Fill("#ff8a5c"));
  c.Rect(-0.48, -1.05, 0.96, 0.18, 0.08, Fill("#ff9f75"));
  return c;
}

Canvas PlantSmall() {
  Canvas c = Canvas::Standing(0.8, 0.95);
  // Five leaves from -150 to -30, even about the vertical. Their base at -0.42 lies just below the
  // pot's rim at -0.45 and is covered by it.
  for (int i = 0; i < 5; ++i) Leaf(c, 0, -0.42, 0.42, -150 + i * 30, LEAF);
  Path pot;
  pot.M(-0.25, -0.45).L(0.25, -0.45).L(0.2, -0.03).L(-0.2, -0.03).Z();
  c.Shape(pot, Fill("#ffd23f"));
  return c;
}

Canvas Cactus() {
  Canvas c = Canvas::Standing(0.8, 1.05);
  c.Rect(-0.08 - 0.25, -0.7, 0.2, 0.35, 0.1, Fill("#6fc26b"));
  c.Rect(0.2, -0.78, 0.2, 0.3, 0.1, Fill("#6fc26b"));
  c.Rect(-0.18, -0.98, 0.36, 0.6, 0.18, Fill("#6fc26b"));
  c.Circle(0, -0.98, 0.07, Fill(PINK, THIN));
  Path pot;
  pot.M(-0.28, -0.42).L(0.28, -0.42).L(0.22, -0.03).L(-0.22, -0.03).Z();
  // Drawn last, so the trunk, which reaches down to -0.38, appears to stand inside the pot, whose
  // rim is at -0.42.
  c.Shape(pot, Fill("#9a6cf0"));
  return c;
}

Canvas WallClock() {
  Canvas c = Canvas::Centred(1.0, 1.0);
  c.Circle(0, 0, 0.45, Fill("#ff7a6b"));
  c.Circle(0, 0, 0.36, Fill(CREAM));
  for (int i = 0; i < 12; ++i) {
    // A twelfth of a turn per mark, 30 degrees. The first mark is at three o'clock, which makes no
    // difference as the twelve look alike.
    const double a = i * M_PI / 6;
    c.Line(0.28 * std::cos(a), 0.28 * std::sin(a), 0.33 * std::cos(a), 0.33 * std::sin(a), INK, 0.03);
  }
  c.Line(0, 0, 0, -0.24, INK, 0.05);
  c.Line(0, 0, 0.17, 0.05, INK, 0.05);
  // Covers the point where the two hands meet, so it has to follow them.
  c.Circle(0, 0, 0.04, Flat(INK));
  return c;
}

Canvas FireExtinguisher() {
  Canvas c = Canvas::Standing(0.6, 1.2);
  c.Rect(-0.22, -0.95, 0.44, 0.9, 0.2, Fill(RED));
  c.Rect(-0.22, -0.6, 0.44, 0.2, 0, Fill(CREAM, THIN));
  // Overlaps the top of the bottle by 0.03, so the valve looks attached.
  c.Rect(-0.08, -1.1, 0.16, 0.18, 0.04, Fill(INK, THIN));
  c.Line(0.05, -1.05, 0.25, -1.12, INK, 0.05);
  return c;
}

Canvas TrafficCone() {
  Canvas c = Canvas::Standing(0.8, 1.0);
  c.Rect(-0.38, -0.14, 0.76, 0.12, 0.04, Fill("#ff8a3d"));
  Path cone;
  cone.M(-0.28, -0.14).L(-0.06, -0.95).L(0.06, -0.95).L(0.28, -0.14).Z();
  c.Shape(cone, Fill("#ff8a3d"));
  // The band's corners follow the slope of the cone: at -0.42 its half width is about 0.204 and at
  // -0.57 about 0.163, against 0.2 and 0.16 here. Moving the band means working out new corners.
  c.Poly({{-0.2, -0.42}, {0.2, -0.42}, {0.16, -0.57}, {-0.16, -0.57}}, Flat(WHITE));
  return c;
}

Canvas ToolHolder() {
  // A small pegboard for the wall; pivot at its centre. The tool hangs from the peg.
  Canvas c = Canvas::Centred(1.0, 1.0);
  c.Rect(-0.45, -0.45, 0.9, 0.9, 0.1, Fill("#e0b27a"));
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) c.Circle(-0.28 + i * 0.28, -0.28 + k * 0.28, 0.03, Flat(WOOD_DARK));
  }
  // The peg spans -0.2 to 0.05 and covers the middle hole at (0, 0), so it must come after the
  // holes.
  c.Rect(-0.06, -0.2, 0.12, 0.25, 0.05, Fill(METAL_DARK, THIN));
  return c;
}

Canvas KeyHook() {
  Canvas c = Canvas::Centred(0.6, 0.6);
  c.Rect(-0.26, -0.26, 0.52, 0.52, 0.1, Fill(WOOD));
  Path hook;
  hook.M(0, -0.1).L(0, 0.08).Q(0, 0.18, 0.1, 0.16);
  // The same path is stroked twice, wide in ink and then narrow in gold, to give the open curve an
  // outline. The screw head drawn next hides its upper end.
  c.Shape(hook, Stroke(INK, 0.09));
  c.Shape(hook, Stroke(GOLD, 0.045));
  c.Circle(0, -0.12, 0.05, Fill(METAL, THIN));
  return c;
}

}  // namespace

// Hands over the drawing functions themselves, not finished canvases. Functions with parameters
// are wrapped in lambdas, so that each entry can be drawn without arguments.
void AddFurniture(Catalogue& catalogue) {
  const std::string p = "Sprites/Props/";
  catalogue.Add(p + "Desk", Desk);
  catalogue.Add(p + "Table", Table);
  catalogue.Add(p + "Small Table", SmallTable);
  catalogue.Add(p + "Counter", Counter);
  catalogue.Add(p + "Wall Shelf", WallShelf);
  catalogue.Add(p + "Book Shelf", BookShelf);
  catalogue.Add(p + "Filing Cabinet", FilingCabinet);
  catalogue.Add(p + "Lockers", Lockers);
  catalogue.Add(p + "Chair", Chair);
  catalogue.Add(p + "Rolling Chair", RollingChair);
  catalogue.Add(p + "Bench", Bench);
  catalogue.Add(p + "Jail Cell Back", JailBack);
  catalogue.Add(p + "Jail Cell Front", JailFront);
  catalogue.Add(p + "Jail Door Closed", [] { return JailDoor(false); });
  catalogue.Add(p + "Jail Door Open", [] { return JailDoor(true); });
  // Both states name the same paint; change the two together, or the door changes colour when it
  // opens.
  catalogue.Add(p + "Door Closed", [] { return RoomDoor(false, "#6fb6ff"); });
  catalogue.Add(p + "Door Open", [] { return RoomDoor(true, "#6fb6ff"); });
  catalogue.Add(p + "Ceiling Lamp On", [] { return CeilingLamp(true); });
  catalogue.Add(p + "Ceiling Lamp Off", [] { return CeilingLamp(false); });
  catalogue.Add(p + "Desk Lamp On", [] { return DeskLamp(true); });
  catalogue.Add(p + "Desk Lamp Off", [] { return DeskLamp(false); });
  // The flag means closed here, so the open blinds pass false, the reverse of the doors above.
  catalogue.Add(p + "Blinds Open", [] { return Blinds(false); });
  catalogue.Add(p + "Blinds Closed", [] { return Blinds(true); });
  catalogue.Add(p + "Poster Badge", PosterBadge);
  catalogue.Add(p + "Poster Monster", PosterMonster);
  catalogue.Add(p + "Poster Car", PosterCar);
  catalogue.Add(p + "Poster Star", PosterStar);
  catalogue.Add(p + "Plant Big", PlantBig);
  catalogue.Add(p + "Plant Small", PlantSmall);
  catalogue.Add(p + "Cactus", Cactus);
  catalogue.Add(p + "Wall Clock", WallClock);
  catalogue.Add(p + "Fire Extinguisher", FireExtinguisher);
  catalogue.Add(p + "Traffic Cone", TrafficCone);
  catalogue.Add(p + "Tool Holder", ToolHolder);
  catalogue.Add(p + "Key Hook", KeyHook);
}

}  // namespace artgen
