// The rooms of the police station. Each room has a wall tile and a floor tile, both 6 units wide
// and seamless side by side, a window whose panes are clear so that the room's parallax view
// outside shows through, and that view: a 24-unit strip that tiles sideways.
#include <cmath>
#include <utility>

#include "catalogue.h"
#include "shapes.h"

namespace artgen {

namespace {

using namespace colour;

// Wall and floor patterns repeat at pitches that fit 6 a whole number of times (0.5, 1, 1.5, 2 and
// 3). A new tile width or pitch has to keep that, or the pattern jumps at the seam.
constexpr double TILE = 6.0;
constexpr double WALL_HEIGHT = 10.0;
constexpr double FLOOR_HEIGHT = 3.0;
constexpr double VIEW_WIDTH = 24.0;
constexpr double VIEW_HEIGHT = 6.0;

enum class WallPattern { Stripes, Bricks, Dots, Stars, Panels };
enum class FloorPattern { Planks, Tiles, Checks, Carpet, Concrete };
enum class View { Town, Hills, Park, Seaside, City };

// The string fields other than name are colours. The name becomes a folder in the sprites'
// resource paths, so renaming a room also changes which lines the list file must hold. Marks,
// joints and panel edges are mixed from wall, wainscot and floor while drawing, so a new base
// colour carries them along.
struct Room {
  std::string name;
  std::string wall;
  std::string wainscot;
  std::string trim;
  WallPattern wallPattern;
  std::string floor;
  FloorPattern floorPattern;
  std::string frame;
  View view;
};

// The vector is static because AddRooms stores lambdas that refer to its elements and run after
// AddRooms has returned. Returning a temporary or a copy here would leave them dangling.
const std::vector<Room>& Rooms() {
  static const std::vector<Room> rooms = {
      {"Front Office", "#bfe0ff", "#f3f7ff", "#4f6fd6", WallPattern::Stripes, "#d9935a", FloorPattern::Planks, "#4f6fd6", View::Town},
      {"Jail", "#d3cde3", "#b8b0cf", "#7f74a8", WallPattern::Bricks, "#9fb0c8", FloorPattern::Tiles, "#7f74a8", View::Hills},
      {"Break Room", "#ffe9a8", "#b7efe6", "#ff9f5a", WallPattern::Dots, "#8fd0c7", FloorPattern::Checks, "#ff9f5a", View::Park},
      {"Photo Room", "#ffd6e6", "#d9935a", "#b46f3c", WallPattern::Stars, "#a88be8", FloorPattern::Carpet, "#d9468f", View::Seaside},
      {"Garage", "#d5d9e0", "#aab3c2", "#ffcf4a", WallPattern::Panels, "#9aa3b0", FloorPattern::Concrete, "#5b6b8f", View::City},
  };
  return rooms;
}

// Where the window hole of a "Wall Window" tile lies: its centre above the tile's bottom centre
// and its side. The room's Window sprite (pivot at its centre) goes exactly there.
constexpr double WINDOW_CENTRE_Y = 6.6;
// With the centre at 6.6 the hole runs from 5.3 to 7.9 above the floor. Window draws its pane and
// frame with literal numbers for this size, so both must change together.
constexpr double WINDOW_HOLE = 2.6;

// Paints from back to front: wall colour, pattern, wainscot, rail and skirting. Up is negative y,
// with 0 at the tile's foot, so patterns may run a little below -2.6 because the wainscot hides
// the excess.
Canvas Wall(const Room& r, bool window) {
  Canvas c = Canvas::Standing(TILE, WALL_HEIGHT);
  const double l = -TILE / 2;
  if (window) {
    const double h = WINDOW_HOLE / 2;
    // The outer rectangle and the inner square wind in the same direction, so an even-odd rule is
    // needed to leave the square out. The clip stays open across the painting of the wall and is
    // closed near the end.
    Path holed;
    holed.M(l, -WALL_HEIGHT).L(l + TILE, -WALL_HEIGHT).L(l + TILE, 0).L(l, 0).Z();
    holed.M(-h, -WINDOW_CENTRE_Y - h).L(h, -WINDOW_CENTRE_Y - h).L(h, -WINDOW_CENTRE_Y + h).L(-h, -WINDOW_CENTRE_Y + h).Z();
    c.BeginClip(holed, true);
  }
  c.Rect(l, -WALL_HEIGHT, TILE, WALL_HEIGHT, 0, Flat(r.wall));
  const std::string mark = Mix(r.wall, "#ffffff", 0.35);
  switch (r.wallPattern) {
    case WallPattern::Stripes:
      // Stripes 0.5 wide start 0.25 in from the edge, so the gap across a seam is 0.25 + 0.25 =
      // 0.5, the same as inside the tile.
      for (int i = 0; i < 6; ++i) c.Rect(l + i * 1.0 + 0.25, -WALL_HEIGHT, 0.5, WALL_HEIGHT - 2.6, 0, Flat(mark));
      break;
    case WallPattern::Bricks:
      c.BeginClip(l, -WALL_HEIGHT, TILE, WALL_HEIGHT, 0);
      for (int row = 0; row < 16; ++row) {
        // Odd rows shift by half a brick. There, column -1 spans -3.46 to -2.54 and column 5 spans
        // 2.54 to 3.46; the clip cuts both at the tile's edges, and the two parts make one brick
        // across the seam.
        for (int col = -1; col < 6; ++col) {
          const double x = l + col * 1.0 + (row % 2) * 0.5 + 0.04;
          c.Rect(x, -WALL_HEIGHT + row * 0.5 + 0.04, 0.92, 0.42, 0.1, Flat(mark));
        }
      }
      c.End();
      break;
    // The shifted rows have a mark on the tile's edges: it is drawn at both, so that its
    // halves meet across the seam between two tiles.
    case WallPattern::Dots:
      for (int row = 0; row < 9; ++row) {
        const bool shifted = row % 2 == 1;
        // In a shifted row column -1 lands on -3 + 0.75 - 1.5 + 0.75 = -3 and column 3 on 3, which
        // are the two edges. The stars below use the same scheme with a pitch of 2.
        for (int col = shifted ? -1 : 0; col < 4; ++col) {
          c.Circle(l + 0.75 + col * 1.5 + (shifted ? 0.75 : 0.0), -WALL_HEIGHT + 0.5 + row * 0.85, 0.14, Flat(mark));
        }
      }
      break;
    case WallPattern::Stars:
      for (int row = 0; row < 5; ++row) {
        const bool shifted = row % 2 == 1;
        for (int col = shifted ? -1 : 0; col < 3; ++col) {
          Star(c, l + 1.0 + col * 2.0 + (shifted ? 1.0 : 0.0), -WALL_HEIGHT + 0.8 + row * 1.5, 0.2, Flat(mark));
        }
      }
      break;
    case WallPattern::Panels:
      for (int i = 0; i < 2; ++i) c.Rect(l + 0.15 + i * 3.0, -WALL_HEIGHT + 0.3, 2.7, 6.6, 0.1, Paint{mark, Darker(r.wall, 0.1), 0.04, 1});
      break;
  }
  // Wainscot with its rail, and the skirting board that meets the floor.
  c.Rect(l, -2.6, TILE, 2.6, 0, Flat(r.wainscot));
  // The Panels pattern also decides the wainscot: a striped band replaces the three framed panels
  // that the other patterns get.
  if (r.wallPattern == WallPattern::Panels) {
    // Slanted stripes: the thirteenth is the next tile's first, whose foot reaches back
    // into this one.
    for (int i = 0; i <= 12; ++i) {
      // Twelve steps of 0.5 fill the tile, and 12 is even, so the stripe at i = 12 has the same
      // colour as the one at i = 0 and the alternation carries on across the seam.
      c.Poly({{l + i * 0.5, -2.6}, {l + i * 0.5 + 0.25, -2.6}, {l + i * 0.5 - 0.25, -2.2}, {l + i * 0.5 - 0.5, -2.2}},
             Flat(i % 2 ? NAVY : GOLD));
    }
  } else {
    for (int i = 0; i < 3; ++i) c.Rect(l + 0.2 + i * 2.0, -2.25, 1.6, 1.7, 0.1, Paint{"", Darker(r.wainscot, 0.12), 0.04, 1});
  }
  c.Rect(l, -2.75, TILE, 0.2, 0, Paint{r.trim, "", 0, 1});
  c.Rect(l, -0.3, TILE, 0.3, 0, Paint{Darker(r.wainscot, 0.15), "", 0, 1});
  // The horizontal edges are inked as separate lines. An outline round the rectangles would also
  // draw upright strokes at x = -3 and 3, which would show at each seam.
  c.Line(l, -2.75, l + TILE, -2.75, INK, 0.03);
  c.Line(l, -2.55, l + TILE, -2.55, INK, 0.03);
  c.Line(l, -0.3, l + TILE, -0.3, INK, 0.03);
  if (window) {
    // The clip has to end before the shadow is drawn, since the shadow lies inside the hole that
    // the clip masks out.
    c.End();
    // A shadow inside the hole's top edge, so the opening reads as deep.
    c.Rect(-WINDOW_HOLE / 2, -WINDOW_CENTRE_Y - WINDOW_HOLE / 2, WINDOW_HOLE, 0.12, 0, Flat("#1c1030", 0.2));
  }
  return c;
}

Canvas Floor(const Room& r) {
  Canvas c = Canvas::Standing(TILE, FLOOR_HEIGHT);
  const double l = -TILE / 2;
  const double top = -FLOOR_HEIGHT;
  c.Rect(l, top, TILE, FLOOR_HEIGHT, 0, Flat(r.floor));
  const std::string line = Darker(r.floor, 0.15);
  const std::string light = Lighter(r.floor, 0.25);
  switch (r.floorPattern) {
    case FloorPattern::Planks:
      for (int row = 0; row < 6; ++row) {
        const double y = top + row * 0.5;
        c.Line(l, y, l + TILE, y, line, 0.03);
        for (int k = 0; k < 2; ++k) {
          // Joints are 3 apart: at -2 and 1 in even rows, at -0.5 and 2.5 in odd ones. The next
          // tile's first joint in an even row is at 4, again 3 further on.
          const double x = l + 1.0 + k * 3.0 + (row % 2) * 1.5;
          c.Line(x, y, x, y + 0.5, line, 0.03);
        }
      }
      break;
    case FloorPattern::Tiles:
      for (int i = 1; i < 6; ++i) c.Line(l + i * 1.0, top, l + i * 1.0, 0, line, 0.03);
      for (int i = 1; i < 3; ++i) c.Line(l, top + i * 1.0, l + TILE, top + i * 1.0, line, 0.03);
      break;
    case FloorPattern::Checks:
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col) {
          // Eight columns of 0.75 make 6 units. The even count makes a light square meet a dark
          // one across the seam.
          if ((row + col) % 2 == 0) c.Rect(l + col * 0.75, top + row * 0.75, 0.75, 0.75, 0, Flat(light));
        }
      }
      break;
    case FloorPattern::Carpet:
      for (int row = 0; row < 5; ++row) {
        // Even rows start at -2.75 and odd rows at -2.25, so dots stay at least 0.25 from the
        // edges and need no second copy there, unlike the wall's dots.
        for (int col = 0; col < 6; ++col) c.Circle(l + 0.5 + col * 1.0 + (row % 2) * 0.5 - 0.25, top + 0.3 + row * 0.6, 0.08, Flat(light));
      }
      break;
    case FloorPattern::Concrete:
      c.Rect(l, top + 1.3, TILE, 0.18, 0, Flat(GOLD));
      for (auto [x, y] : {std::pair{-2.1, -2.5}, {0.7, -2.2}, {2.2, -0.6}, {-1.2, -0.9}}) c.Ellipse(x, y, 0.25, 0.06, Flat(line, 0.6));
      break;
  }
  // A soft band where the floor meets the wall.
  c.Rect(l, top, TILE, 0.12, 0, Flat(Darker(r.floor, 0.25), 0.6));
  return c;
}

// The frame's outer edge is at 1.4 and its inner edge at 1.24, so it covers the rim of the wall's
// hole at 1.3. The sill sets the canvas size: it is 2.9 wide and reaches down to 1.5, half the
// height of 3.0.
Canvas Window(const Room& r) {
  // Pivot at the centre; the glass is nearly clear so the view outside shows through.
  Canvas c = Canvas::Centred(2.9, 3.0);
  c.Rect(-1.3, -1.3, 2.6, 2.6, 0.05, Paint{"#ffffff", "", 0, 0.12});
  c.Line(-0.9, -0.9, -0.5, -1.2, WHITE, 0.06);
  c.Line(0.4, 0.2, 0.9, -0.2, WHITE, 0.05);
  // Frame, mullions and sill.
  const Paint frame = Fill(r.frame);
  c.Rect(-1.4, -1.4, 2.8, 0.16, 0.05, frame);
  c.Rect(-1.4, 1.24, 2.8, 0.16, 0.05, frame);
  c.Rect(-1.4, -1.4, 0.16, 2.8, 0.05, frame);
  c.Rect(1.24, -1.4, 0.16, 2.8, 0.05, frame);
  c.Rect(-0.06, -1.28, 0.12, 2.56, 0.03, frame);
  c.Rect(-1.28, -0.06, 2.56, 0.12, 0.03, frame);
  c.Rect(-1.45, 1.3, 2.9, 0.2, 0.08, Fill(Lighter(r.frame, 0.3)));
  return c;
}

double HillY(double x, double base, double amplitude, int waves, double phase) {
  return base - amplitude * (0.5 + 0.5 * std::cos(2 * M_PI * waves * x / VIEW_WIDTH + phase));
}

void Hills(Canvas& c, double base, double amplitude, int waves, double phase, const std::string& fill) {
  Path p;
  const double l = -VIEW_WIDTH / 2;
  p.M(l, 0);
  // 96 steps of 0.25 units. The loop includes 96 so that the outline reaches the right edge before
  // it drops to the ground at y = 0.
  for (int i = 0; i <= 96; ++i) {
    const double x = l + VIEW_WIDTH * i / 96;
    p.L(x, HillY(x - l, base, amplitude, waves, phase));
  }
  p.L(l + VIEW_WIDTH, 0).Z();
  c.Shape(p, Flat(fill));
}

// Three overlapping white shapes without outlines, so they merge into one. (x, y) is the centre of
// the flat base, not of the whole cloud.
void Cloud(Canvas& c, double x, double y, double s) {
  c.Ellipse(x, y, 0.7 * s, 0.3 * s, Flat(WHITE));
  c.Circle(x - 0.25 * s, y - 0.22 * s, 0.3 * s, Flat(WHITE));
  c.Circle(x + 0.2 * s, y - 0.3 * s, 0.38 * s, Flat(WHITE));
}

// (x, y) is the foot of the trunk and s scales the whole tree, which ends 1.5 * s above it. The
// crown is drawn after the trunk to hide its top.
void Tree(Canvas& c, double x, double y, double s) {
  c.Rect(x - 0.08 * s, y - 0.7 * s, 0.16 * s, 0.7 * s, 0.05, Fill(WOOD_DARK, THIN));
  c.Circle(x, y - 1.0 * s, 0.5 * s, Fill(LEAF, THIN));
  c.Circle(x - 0.15 * s, y - 1.15 * s, 0.15 * s, Flat(Lighter(LEAF, 0.3)));
}

// (x, y) is the middle of the foot. The roof rises 0.45 * w above the walls, while door and window
// keep a fixed size whatever w and h are.
void House(Canvas& c, double x, double y, double w, double h, const std::string& fill) {
  c.Rect(x - w / 2, y - h, w, h, 0.05, Fill(fill, THIN));
  c.Poly({{x - w / 2 - 0.15, y - h}, {x, y - h - w * 0.45}, {x + w / 2 + 0.15, y - h}}, Fill("#ff7a6b", THIN));
  c.Rect(x - 0.18, y - 0.6, 0.36, 0.6, 0.05, Fill(WOOD, THIN));
  c.Rect(x - w / 2 + 0.2, y - h + 0.3, 0.4, 0.4, 0.05, Fill("#fff6a8", THIN));
}

void Tower(Canvas& c, double x, double y, double w, double h, const std::string& fill) {
  c.Rect(x - w / 2, y - h, w, h, 0.08, Fill(fill, THIN));
  // Window counts are rounded down, and one row is dropped to leave the ground floor blank. A
  // tower 1.6 wide and 2.2 high gets 3 - 1 = 2 rows of 3 windows; one lower than 1.4 gets none.
  for (int row = 0; row < static_cast<int>(h / 0.7) - 1; ++row) {
    for (int col = 0; col < static_cast<int>(w / 0.5); ++col) {
      c.Rect(x - w / 2 + 0.15 + col * 0.5, y - h + 0.3 + row * 0.7, 0.25, 0.35, 0.04, Flat("#fff6a8", 0.9));
    }
  }
}

// Layers go from far to near: sky, clouds, then the scenery of the chosen view. Later shapes cover
// earlier ones, so the order of calls within a case sets the depth.
Canvas Outside(const Room& r) {
  Canvas c = Canvas::Standing(VIEW_WIDTH, VIEW_HEIGHT);
  const double l = -VIEW_WIDTH / 2;
  const std::string sky = r.view == View::City ? "#9fd4ff" : r.view == View::Seaside ? "#aee2ff" : "#a8dcff";
  c.Rect(l, -VIEW_HEIGHT, VIEW_WIDTH, VIEW_HEIGHT, 0, Flat(sky));
  c.Rect(l, -VIEW_HEIGHT, VIEW_WIDTH, 1.5, 0, Flat(Darker(sky, 0.06)));
  for (int i = 0; i < 4; ++i) Cloud(c, l + 3 + i * 6 + (i % 2) * 1.3, -5.0 + (i % 2) * 0.6, 0.9 + 0.2 * (i % 3));
  if (r.view == View::Park) c.Circle(l + 20, -4.8, 0.6, Fill(GOLD, THIN));
  switch (r.view) {
    case View::Town:
      Hills(c, -1.2, 1.0, 2, 0.0, "#9ee08a");
      for (int i = 0; i < 6; ++i) House(c, l + 2 + i * 4, -1.2, 1.6, 1.4, i % 2 ? "#ffe08a" : "#ffc2d8");
      for (int i = 0; i < 6; ++i) Tree(c, l + 4 + i * 4, -1.0, 0.9);
      c.Rect(l, -1.0, VIEW_WIDTH, 1.0, 0, Flat("#8a94a8"));
      c.Rect(l, -0.55, VIEW_WIDTH, 0.08, 0, Flat(WHITE));
      break;
    case View::Hills:
      // The pale far ridge comes first and the stronger near one covers its foot. Different wave
      // counts and phases keep the two from running parallel.
      Hills(c, -1.5, 2.2, 2, 1.0, "#b6e89f");
      Hills(c, -0.5, 1.2, 3, 2.0, "#8fd67a");
      for (int i = 0; i < 8; ++i) Tree(c, l + 1.5 + i * 3, -0.4 - (i % 2) * 0.5, 0.8);
      break;
    case View::Park:
      Hills(c, -0.8, 0.8, 2, 0.5, "#9ee08a");
      for (int i = 0; i < 8; ++i) Tree(c, l + 1.5 + i * 3, -0.5, 1.0 + (i % 2) * 0.25);
      for (int i = 0; i < 12; ++i) c.Circle(l + 1 + i * 2, -0.25, 0.07, Fill(i % 2 ? PINK : GOLD, THIN));
      break;
    case View::Seaside:
      c.Rect(l, -1.8, VIEW_WIDTH, 1.8, 0, Flat("#4fb3e8"));
      for (int i = 0; i < 12; ++i) {
        Path wave;
        const double x = l + 0.5 + i * 2;
        wave.M(x, -1.3).Q(x + 0.3, -1.45, x + 0.6, -1.3);
        c.Shape(wave, Stroke(WHITE, 0.05));
      }
      // The sand is painted over the lowest 0.6 of the sea, which is why the sea rectangle can
      // reach down to 0.
      c.Rect(l, -0.6, VIEW_WIDTH, 0.6, 0, Flat("#ffe2a0"));
      for (int i = 0; i < 3; ++i) {
        const double x = l + 4 + i * 8;
        c.Poly({{x - 0.5, -1.9}, {x + 0.5, -1.9}, {x + 0.35, -1.7}, {x - 0.35, -1.7}}, Fill(RED, THIN));
        c.Poly({{x, -1.9}, {x, -2.8}, {x + 0.45, -1.95}}, Fill(WHITE, THIN));
      }
      break;
    case View::City:
      // Widths repeat after three towers and heights after four, so no two of the eight share
      // both. The widest is 2.2 at a pitch of 3, which keeps them apart, also across the seam.
      for (int i = 0; i < 8; ++i) Tower(c, l + 1.5 + i * 3, -0.8, 1.6 + (i % 3) * 0.3, 2.2 + ((i * 5) % 4) * 0.6,
                                         i % 3 == 0 ? "#c3b8ff" : i % 3 == 1 ? "#ffc2a8" : "#b7efe6");
      c.Rect(l, -0.8, VIEW_WIDTH, 0.8, 0, Flat("#8a94a8"));
      // The last dash ends 0.6 before the right edge and the first starts 0.5 after the left one,
      // so the gap across the seam is 1.1, as between the others.
      for (int i = 0; i < 12; ++i) c.Rect(l + 0.5 + i * 2, -0.44, 0.9, 0.08, 0, Flat(WHITE));
      break;
  }
  return c;
}

Canvas GarageDoor() {
  Canvas c = Canvas::Standing(5.4, 4.4);
  c.Rect(-2.6, -4.3, 5.2, 4.27, 0.1, Fill("#5b6b8f"));
  // Slats 0.38 high at a pitch of 0.44 leave 0.06 of the dark backing visible as grooves. The
  // ninth ends at -0.2, and the handle is then drawn over it.
  for (int i = 0; i < 9; ++i) c.Rect(-2.4, -4.1 + i * 0.44, 4.8, 0.38, 0.05, Fill(i % 2 ? "#d5d9e0" : "#e6e9ee", THIN));
  c.Rect(-0.5, -0.6, 1.0, 0.14, 0.06, Fill(METAL_DARK, THIN));
  return c;
}

}  // namespace

// Drawing is deferred: what is registered is a path and a function, so listing the paths draws
// nothing. The lambdas capture r by reference, which holds because it refers to an element of the
// static vector in Rooms.
void AddRooms(Catalogue& catalogue) {
  for (const Room& r : Rooms()) {
    const std::string base = "Sprites/Rooms/" + r.name + "/";
    catalogue.Add(base + "Wall", [&r] { return Wall(r, false); });
    catalogue.Add(base + "Wall Window", [&r] { return Wall(r, true); });
    catalogue.Add(base + "Floor", [&r] { return Floor(r); });
    catalogue.Add(base + "Window", [&r] { return Window(r); });
    catalogue.Add(base + "Outside", [&r] { return Outside(r); });
  }
  catalogue.Add("Sprites/Rooms/Garage/Garage Door", GarageDoor);
}

}  // namespace artgen
