// The catalogue of every sprite the art generator draws, by resource path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "svg.h"

namespace artgen {

struct SpriteDef {
  /// Resource path without extension, e.g. "Sprites/Props/Glass".
  std::string path;
  std::function<Canvas()> draw;
};

class Catalogue {
 public:
  void Add(std::string path, std::function<Canvas()> draw);
  const std::vector<SpriteDef>& Sprites() const { return sprites_; }

 private:
  std::vector<SpriteDef> sprites_;
};

/// Each part of the art set adds its sprites in a fixed order.
void AddCharacters(Catalogue& catalogue);
void AddFurniture(Catalogue& catalogue);
void AddSmallProps(Catalogue& catalogue);
void AddMachines(Catalogue& catalogue);
void AddRooms(Catalogue& catalogue);
void AddInterface(Catalogue& catalogue);

Catalogue BuildCatalogue();

}  // namespace artgen
