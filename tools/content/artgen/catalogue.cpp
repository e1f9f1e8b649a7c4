/*
 * Builds the sprite list by running each art group's Add function; entries hold drawing functions
 * to be called later.
 */
#include "catalogue.h"

#include <cassert>
#include <set>

namespace artgen {

void Catalogue::Add(std::string path, std::function<Canvas()> draw) {
  sprites_.push_back({std::move(path), std::move(draw)});
}

Catalogue BuildCatalogue() {
  Catalogue catalogue;
  AddCharacters(catalogue);
  AddFurniture(catalogue);
  AddSmallProps(catalogue);
  AddMachines(catalogue);
  AddRooms(catalogue);
  AddInterface(catalogue);
#ifndef NDEBUG
  // insert reports false for a repeated path, which stops debug builds.
  std::set<std::string> seen;
  for (const SpriteDef& s : catalogue.Sprites()) assert(seen.insert(s.path).second && "duplicate sprite path");
#endif
  return catalogue;
}

}  // namespace artgen
