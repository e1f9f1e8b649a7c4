// The nine monsters: their looks, their parts and where the parts meet.
#pragma once

#include <string>
#include <vector>

#include "svg.h"

namespace artgen {

enum class Crown { Horns, Unicorn, Antennae, BunnyEars, RoundEars, Spikes, Tuft, JailerCap, Curls };

struct Monster {
  std::string name;
  std::string body;
  std::string belly;
  std::string accent;    // horns, ears, antennae
  std::string backdrop;  // portrait background
  double scale;          // 1 = about 3.5 units tall
  double girth;          // body width factor
  int eyes;              // 1, 2 or 3
  Crown crown;
  bool spots;
  bool tooth;
};

const std::vector<Monster>& Monsters();

/// Where the parts of a monster meet, in world units from the torso's pivot (bottom centre),
/// y up. The right side mirrors the left.
struct MonsterLayout {
  Point eyes;          // centre of the eyes sprite
  Point mouth;         // centre of the mouth and eating sprites
  Point leftShoulder;  // pivot of the left arm sprites
  Point leftGrip;      // held prop's rest point, from the left shoulder
  Point hatRest;       // top of the head
  double seat;         // height of the seated body's underside
  double height;       // top of the head above the feet
};
MonsterLayout LayoutOf(const Monster& m);

/// A whole standing monster with its feet at (x, y), for screens and posters.
void DrawWholeMonster(Canvas& c, const Monster& m, double x, double y, double size, bool happy = true);

}  // namespace artgen
