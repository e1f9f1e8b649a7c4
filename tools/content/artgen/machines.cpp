// Machines and vehicles with several pictures: the water purifier, camera, scanner, computer,
// walkie-talkie, radio, car and trolley.
#include <cmath>

#include "catalogue.h"
#include "characters.h"
#include "shapes.h"

namespace artgen {

namespace {

using namespace colour;

// ---- Water purifier. A glass stands on the tray 0.62 units above the floor, under the spout
// at 1.5 units; the LEDs sit at (0.36, 1.78).

Canvas WaterPurifier() {
  // On a standing canvas y = 0 is the floor and heights are negative, so the top of the jug at
  // -2.92 is 2.92 units up. Parts are painted from back to front.
  Canvas c = Canvas::Standing(1.5, 3.0);
  c.GroundShadow(0, -0.05, 0.65);
  c.Rect(-0.55, -2.05, 1.1, 2.0, 0.14, Fill("#f3f7ff"));
  c.Rect(-0.42, -1.42, 0.84, 0.82, 0.1, Fill("#c9d8ee"));  // niche for the glass
  c.Rect(-0.46, -0.64, 0.92, 0.08, 0.04, Fill(METAL_DARK, THIN));
  for (double x : {-0.3, -0.1, 0.1, 0.3}) c.Line(x, -0.62, x, -0.58, INK, 0.02);
  c.Rect(-0.1, -1.6, 0.2, 0.14, 0.04, Fill(BLUE, THIN));  // spout
  c.Rect(-0.04, -1.5, 0.08, 0.06, 0.02, Fill(METAL, THIN));
  // The panel is left blank because the lights are separate pictures. Its centre is (0.36, -1.78),
  // and its 0.24 width holds the 0.2 canvas of Led. If it moves, the position used for the lights
  // has to move with it.
  c.Rect(0.24, -1.9, 0.24, 0.24, 0.06, Fill("#dde6f3", THIN));  // LED panel
  c.Rect(-0.48, -0.45, 0.96, 0.3, 0.08, Fill("#e3ecfa", THIN));
  c.Rect(-0.55, -2.1, 1.1, 0.14, 0.06, Fill(BLUE));
  // The big water jug on top.
  Path jug;
  // The outline starts at the narrow neck, goes up the left side and mirrors itself down the
  // right. The two upper curves meet level at (0, -2.92), so the top has no corner.
  jug.M(-0.12, -2.12).L(-0.12, -2.25).Q(-0.45, -2.28, -0.45, -2.5).L(-0.45, -2.72).Q(-0.45, -2.92, 0, -2.92)
      .Q(0.45, -2.92, 0.45, -2.72).L(0.45, -2.5).Q(0.45, -2.28, 0.12, -2.25).L(0.12, -2.12).Z();
  c.Shape(jug, Paint{"#8fd3ff", INK, LINE, 0.85});
  // The outline is stroked again by itself, without the 0.85 opacity of the paint above, so the
  // edge stays firm around the see-through jug.
  c.Shape(jug, Stroke());
  c.Line(-0.3, -2.8, -0.3, -2.45, WHITE, 0.05);
  c.Circle(0.15, -2.55, 0.05, Stroke(WHITE, 0.025));
  c.Circle(0.05, -2.7, 0.035, Stroke(WHITE, 0.02));
  return c;
}

// The green and red lights differ only in colour and share one canvas, so one can replace the
// other in the same place.
Canvas Led(const std::string& colour) {
  Canvas c = Canvas::Centred(0.2, 0.2);
  c.Circle(0, 0, 0.07, Fill(colour, THIN));
  c.Circle(-0.02, -0.02, 0.02, Flat(WHITE, 0.8));
  return c;
}

Canvas Pour(int frame) {
  // Pivot at the spout (top centre); the stream falls to the glass below.
  // The stream ends inside a glass on the tray, whose rim is 0.2 units below the spout.
  Canvas c(0.4, 0.8, 0.2, 0);
  // Frame 1 is the stream on its way down and the other frames have it at full length. From the
  // spout at 1.5, a length of 0.6 ends 0.9 above the floor, which is 0.28 above the tray.
  const double length = frame == 1 ? 0.3 : 0.6;
  c.Rect(-0.04, 0, 0.08, length, 0.04, Paint{WATER, "", 0, 0.9});
  // A loose drop runs ahead of the short stream, at y = 0.4.
  if (frame == 1) c.Circle(0, length + 0.1, 0.035, Flat(WATER));
  // Only the last frame has splashes. They sit at 0.13 and 0.16 below the spout, just above the
  // rim of the glass.
  if (frame == 3) {
    c.Circle(-0.12, 0.16, 0.03, Flat(WATER));
    c.Circle(0.12, 0.13, 0.025, Flat(WATER));
  }
  c.Line(-0.015, 0.03, -0.015, length - 0.05, WHITE, 0.02);
  return c;
}

// ---- Camera on its tripod, and its flash.

Canvas Camera() {
  Canvas c = Canvas::Standing(1.4, 2.5);
  c.GroundShadow(0, -0.05, 0.6);
  // Each leg is a wide dark line with a narrower metal one on top, which leaves 0.03 of outline on
  // either side. The legs meet at y = -1.55, slightly above the bottom of the camera body at
  // -1.52, so the body painted later hides the joint.
  c.Line(0, -1.55, -0.5, -0.08, INK, 0.12);
  c.Line(0, -1.55, -0.5, -0.08, METAL_DARK, 0.06);
  c.Line(0, -1.55, 0.5, -0.08, INK, 0.12);
  c.Line(0, -1.55, 0.5, -0.08, METAL_DARK, 0.06);
  c.Line(0, -1.55, 0, -0.2, INK, 0.12);
  c.Line(0, -1.55, 0, -0.2, METAL, 0.06);
  c.Rect(-0.22, -2.42, 0.3, 0.16, 0.05, Fill(GOLD, THIN));  // flash
  c.Rect(-0.58, -2.3, 1.16, 0.78, 0.16, Fill(RED));
  // The darker band is painted before the lens, which covers its middle.
  c.Rect(-0.58, -2.0, 1.16, 0.14, 0, Flat(Darker(RED, 0.2)));
  c.Circle(0, -1.9, 0.3, Fill(INK));
  c.Circle(0, -1.9, 0.2, Fill("#4a5a8a"));
  c.Circle(-0.06, -1.96, 0.06, Flat(WHITE, 0.8));
  c.Rect(0.32, -2.38, 0.18, 0.1, 0.04, Fill(INK, THIN));
  return c;
}

Canvas Flash(int frame) {
  Canvas c = Canvas::Centred(1.4, 1.4);
  // The burst grows from 0.35 to 0.62 on an unchanged canvas, so both frames keep the same centre.
  // The halo of the larger one reaches 0.651, inside the half-size of 0.7.
  const double r = frame == 1 ? 0.35 : 0.62;
  c.Circle(0, 0, r * 1.05, Flat("#fffbe0", 0.55));
  Star(c, 0, 0, r, Paint{"#fff6a8", "#ffd23f", THIN, 1.0}, 0.5);
  c.Circle(0, 0, r * 0.3, Flat(WHITE));
  return c;
}

// ---- Scanner.

Canvas Scanner(int light) {
  Canvas c = Canvas::Standing(1.6, 0.9);
  c.Rect(-0.72, -0.62, 1.44, 0.58, 0.12, Fill("#e9eef8"));
  c.Rect(-0.76, -0.8, 1.52, 0.2, 0.08, Fill("#9fb3c8"));
  c.Rect(-0.5, -0.44, 0.9, 0.1, 0.05, Fill(INK, THIN));  // paper slot
  // Zero means idle, with a grey lamp and nothing in the slot. Other values turn the lamp green
  // and light a spot in the slot.
  c.Circle(0.56, -0.4, 0.06, Fill(light ? GREEN : "#c8d0dc", THIN));
  if (light) {
    // The spot is at the left for 1 and further right for 2, so showing the two pictures in turn
    // makes the light travel. The fainter rectangle around it is a glow, 0.04 wider at each side.
    const double x = light == 1 ? -0.35 : 0.2;
    c.Rect(x, -0.43, 0.18, 0.08, 0.03, Flat("#9dff8a"));
    c.Rect(x - 0.04, -0.48, 0.26, 0.18, 0.05, Flat("#9dff8a", 0.35));
  }
  return c;
}

// ---- Computer with its screen pictures.

Canvas Computer(int screen) {
  Canvas c = Canvas::Standing(1.8, 1.7);
  // The post goes first, so that the foot covers its lower end and the case its upper end.
  c.Rect(-0.12, -0.5, 0.24, 0.3, 0.04, Fill(METAL_DARK));
  c.Rect(-0.45, -0.22, 0.9, 0.14, 0.06, Fill(METAL));
  c.Rect(-0.85, -1.6, 1.7, 1.12, 0.12, Fill("#5b6b8f"));
  c.Rect(-0.74, -1.5, 1.48, 0.92, 0.06, Fill(screen == 0 ? "#26304d" : "#bfe8ff"));
  c.Circle(0.72, -0.54, 0.03, Flat(screen == 0 ? "#8a94a8" : "#7dff6a"));
  // The clip repeats the rectangle and corner radius of the screen, so pictures cannot spill onto
  // the case. The two must be changed together. The End after the branches closes it for each of
  // the screens.
  c.BeginClip(-0.74, -1.5, 1.48, 0.92, 0.06);
  if (screen == 0) {
    c.Line(-0.55, -1.35, -0.3, -1.1, WHITE, 0.04);
  } else if (screen == 1) {
    // The monster is placed at y = -0.45, below the lower edge of the screen at -0.58, so the clip
    // cuts it off there.
    DrawWholeMonster(c, Monsters()[2], 0, -0.45, 0.3);
    Star(c, -0.5, -1.3, 0.1, Fill(GOLD, THIN));
    Star(c, 0.5, -1.25, 0.08, Fill(GOLD, THIN));
  } else if (screen == 2) {
    // The map and the fish tank each paint over the plain lit background first, because they need
    // a colour of their own.
    c.Rect(-0.74, -1.5, 1.48, 0.92, 0, Flat("#c8f0b4"));
    Path road;
    road.M(-0.74, -0.8).Q(-0.2, -1.4, 0.2, -0.9).Q(0.5, -0.6, 0.74, -1.2);
    c.Shape(road, Stroke("#f7f2e0", 0.12));
    c.Rect(-0.5, -1.35, 0.2, 0.2, 0.03, Fill(PINK, THIN));
    c.Rect(0.35, -0.9, 0.2, 0.2, 0.03, Fill(BLUE, THIN));
    Star(c, 0.05, -1.15, 0.1, Fill(RED, THIN));
  } else {
    c.Rect(-0.74, -1.5, 1.48, 0.92, 0, Flat("#8fd3ff"));
    for (int i = 0; i < 3; ++i) {
      // The fish are at x = -0.4, 0 and 0.4, with the middle one 0.3 lower. The tail is on the
      // right and the eye on the left, so they swim to the left.
      const double x = -0.4 + i * 0.4, y = -1.2 + (i % 2) * 0.3;
      c.Ellipse(x, y, 0.14, 0.09, Fill(i == 1 ? ORANGE : GOLD, THIN));
      c.Poly({{x + 0.13, y}, {x + 0.24, y - 0.08}, {x + 0.24, y + 0.08}}, Fill(i == 1 ? ORANGE : GOLD, THIN));
      c.Circle(x - 0.07, y - 0.02, 0.02, Flat(INK));
    }
    c.Circle(0.5, -1.35, 0.04, Stroke(WHITE, 0.02));
    c.Circle(0.55, -1.25, 0.03, Stroke(WHITE, 0.02));
  }
  c.End();
  return c;
}

// ---- Walkie-talkie and radio, with their "talking" and "playing" pictures.

Canvas WalkieTalkie(bool talking) {
  Canvas c = Canvas::Standing(0.8, 1.0);
  // The aerial is painted before the body, which covers its lowest 0.07 and makes it seem to come
  // out from behind.
  c.Rect(0.06, -0.98, 0.07, 0.35, 0.03, Fill(INK, THIN));
  c.Rect(-0.17, -0.7, 0.34, 0.66, 0.08, Fill(GOLD));
  c.Rect(-0.11, -0.62, 0.22, 0.16, 0.03, Fill(talking ? "#9dff8a" : "#5f7a5a", THIN));
  for (int i = 0; i < 3; ++i) c.Line(-0.09, -0.38 + i * 0.08, 0.09, -0.38 + i * 0.08, INK, 0.03);
  c.Circle(0.1, -0.74, 0.04, Fill(talking ? RED : "#aa3333", THIN));
  if (talking) {
    for (int i = 1; i <= 2; ++i) {
      Path wave;
      // Both arcs are centred on y = -0.5 and grow with i. The outer one, with r = 0.24, bulges to
      // about x = 0.388, just inside the canvas edge at 0.4.
      const double r = 0.12 * i;
      wave.M(0.22 + r * 0.3, -0.55 - r).Q(0.22 + r * 1.1, -0.5, 0.22 + r * 0.3, -0.45 + r);
      c.Shape(wave, Stroke(INK, 0.035));
    }
  }
  return c;
}

// The point (x, y) is the centre of the note's head. The stem rises 0.22 from there, so callers
// must allow for that height above y.
void Note(Canvas& c, double x, double y, const std::string& fill) {
  c.Ellipse(x, y, 0.07, 0.05, Fill(fill, THIN));
  c.Line(x + 0.06, y, x + 0.06, y - 0.22, INK, 0.03);
  c.Line(x + 0.06, y - 0.22, x + 0.14, y - 0.17, INK, 0.03);
}

Canvas Radio(bool playing) {
  Canvas c = Canvas::Standing(1.2, 1.1);
  c.Line(0.2, -0.62, 0.45, -1.0, INK, 0.04);
  c.Rect(-0.5, -0.65, 1.0, 0.62, 0.14, Fill("#ff8a5c"));
  c.Circle(-0.2, -0.33, 0.17, Fill("#ffe0c8"));
  // The rings have radii of 0.04, 0.085 and 0.13, which keeps them within the speaker's 0.17.
  for (int i = 0; i < 3; ++i) c.Circle(-0.2, -0.33, 0.04 + i * 0.045, Stroke(Darker("#ff8a5c", 0.2), 0.02));
  c.Rect(0.08, -0.52, 0.32, 0.14, 0.04, Fill(playing ? "#fff6a8" : CREAM, THIN));
  c.Circle(0.16, -0.22, 0.06, Fill(GOLD, THIN));
  c.Circle(0.34, -0.22, 0.06, Fill(GOLD, THIN));
  if (playing) {
    Note(c, -0.42, -0.82, PINK);
    Note(c, 0.0, -0.95, BLUE);
  }
  return c;
}

// ---- Car (wheels at x = -1.55 and 1.45, 0.42 above the ground, radius 0.4) and trolley.

void Wheel(Canvas& c, double x, double y) {
  // Car and CarWheel share this drawing, so the separate wheel picture matches the wheels painted
  // on the car in size and colour.
  c.Circle(x, y, 0.4, Fill("#3b3350"));
  c.Circle(x, y, 0.2, Fill(METAL));
  c.Circle(x, y, 0.06, Flat(METAL_DARK));
}

Canvas Car() {
  Canvas c = Canvas::Standing(5.4, 2.5);
  c.GroundShadow(0, -0.05, 2.5);
  Path body;
  // The outline starts at the lower left, follows the boot, roof and bonnet, and closes along the
  // bottom. The car faces right, with the yellow lamp at that end and the red one at the left.
  body.M(-2.5, -0.45).L(-2.55, -1.05).Q(-2.5, -1.35, -2.1, -1.4).L(-1.3, -1.45).Q(-0.9, -2.1, -0.3, -2.1).L(0.75, -2.1)
      .Q(1.3, -2.1, 1.65, -1.45).L(2.3, -1.35).Q(2.6, -1.25, 2.6, -0.95).L(2.55, -0.45).Z();
  c.Shape(body, Fill(WHITE));
  Path lower;
  // The navy part goes over the white body and follows its sides from y = -0.95 down. Changing the
  // lower corners of the body means changing these points too.
  lower.M(-2.52, -0.45).L(-2.54, -0.95).L(2.58, -0.95).L(2.55, -0.45).Z();
  c.Shape(lower, Fill(NAVY));
  c.Poly({{-1.1, -1.45}, {-0.75, -1.95}, {-0.05, -1.95}, {-0.05, -1.45}}, Fill("#8fd3ff"));
  c.Poly({{0.1, -1.45}, {0.1, -1.95}, {0.75, -1.95}, {1.4, -1.45}}, Fill("#8fd3ff"));
  Shield(c, 0.0, -1.18, 0.38, GOLD);
  c.Rect(2.35, -1.25, 0.22, 0.16, 0.06, Fill(GOLD, THIN));
  c.Rect(-2.55, -1.22, 0.16, 0.16, 0.05, Fill(RED, THIN));
  c.Rect(-0.45, -2.3, 0.9, 0.22, 0.08, Fill(METAL, THIN));
  // The two lights are centred at x = -0.22 and 0.22, at y = -2.32. Siren is drawn to lie on these
  // spots, so its size and placing depend on these numbers.
  c.Rect(-0.42, -2.42, 0.4, 0.2, 0.08, Fill(RED, THIN));
  c.Rect(0.02, -2.42, 0.4, 0.2, 0.08, Fill(BLUE, THIN));
  Wheel(c, -1.55, -0.42);
  Wheel(c, 1.45, -0.42);
  return c;
}

Canvas CarWheel() {
  Canvas c = Canvas::Centred(0.9, 0.9);
  Wheel(c, 0, 0);
  // The circles look the same at any angle, so this bar across the hub is what makes a turn of the
  // wheel visible.
  c.Line(0, -0.2, 0, 0.2, METAL_DARK, 0.04);
  return c;
}

Canvas Siren(const std::string& colour) {
  // Glow over one half of the roof light; pivot at the light's centre (0.22 units from the
  // car's centre line, 2.32 above the ground).
  Canvas c = Canvas::Centred(1.2, 0.8);
  c.Ellipse(0, 0, 0.5, 0.3, Flat(colour, 0.35));
  // The bright cap has the same size and corner radius as a light on the car's roof, so it covers
  // that light exactly, while the translucent glow spreads around it.
  c.Rect(-0.2, -0.1, 0.4, 0.2, 0.08, Fill(Lighter(colour, 0.35), THIN));
  return c;
}

Canvas Trolley() {
  Canvas c = Canvas::Standing(1.8, 1.6);
  c.GroundShadow(0, -0.05, 0.8);
  // Each pass draws a wheel and then the post above it, so the post covers the top of its wheel.
  // The shelves come after the loop and pass in front of both posts.
  for (double x : {-0.62, 0.62}) {
    c.Circle(x, -0.13, 0.11, Fill(INK, THIN));
    c.Rect(x - 0.05, -1.25, 0.1, 1.1, 0.04, Fill(METAL));
  }
  c.Rect(-0.8, -0.55, 1.6, 0.14, 0.06, Fill("#6fb6ff"));
  c.Rect(-0.8, -1.25, 1.6, 0.14, 0.06, Fill("#6fb6ff"));
  Path handle;
  handle.M(0.62, -1.25).Q(0.7, -1.55, 0.95, -1.5);
  c.Shape(handle, Stroke(INK, 0.1));
  c.Shape(handle, Stroke(METAL, 0.05));
  return c;
}

}  // namespace

void AddMachines(Catalogue& catalogue) {
  const std::string p = "Sprites/Props/";
  catalogue.Add(p + "Water Purifier", WaterPurifier);
  catalogue.Add(p + "Water Purifier LED Green", [] { return Led("#5cff6a"); });
  catalogue.Add(p + "Water Purifier LED Red", [] { return Led("#ff6a5c"); });
  // The frames count from 1, as the tests in Pour expect, and the same number ends the picture's
  // name. Capturing i by value gives each entry its own frame.
  for (int i = 1; i <= 3; ++i) catalogue.Add(p + "Water Purifier Pour " + std::to_string(i), [i] { return Pour(i); });
  catalogue.Add(p + "Camera", Camera);
  catalogue.Add(p + "Camera Flash 1", [] { return Flash(1); });
  catalogue.Add(p + "Camera Flash 2", [] { return Flash(2); });
  catalogue.Add(p + "Scanner", [] { return Scanner(0); });
  catalogue.Add(p + "Scanner Scan 1", [] { return Scanner(1); });
  catalogue.Add(p + "Scanner Scan 2", [] { return Scanner(2); });
  // Screen 0 is the dark one and has its own name, so the loop below starts at 1.
  catalogue.Add(p + "Computer Off", [] { return Computer(0); });
  for (int i = 1; i <= 3; ++i) catalogue.Add(p + "Computer Screen " + std::to_string(i), [i] { return Computer(i); });
  catalogue.Add(p + "Walkie Talkie", [] { return WalkieTalkie(false); });
  catalogue.Add(p + "Walkie Talkie Talking", [] { return WalkieTalkie(true); });
  catalogue.Add(p + "Radio", [] { return Radio(false); });
  catalogue.Add(p + "Radio Playing", [] { return Radio(true); });
  catalogue.Add(p + "Car", Car);
  catalogue.Add(p + "Car Wheel", CarWheel);
  catalogue.Add(p + "Car Siren Red", [] { return Siren("#ff3b3b"); });
  catalogue.Add(p + "Car Siren Blue", [] { return Siren("#3b7bff"); });
  catalogue.Add(p + "Trolley", Trolley);
}

}  // namespace artgen
