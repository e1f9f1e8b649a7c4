#include "catalogue.h"

namespace artgen {

void AddInterface(Catalogue&) {}

}  // namespace artgen
