#include "catalogue.h"

namespace artgen {

void AddRooms(Catalogue&) {}

}  // namespace artgen
