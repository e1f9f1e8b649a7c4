/*
 * A ground surface that differs from its base in the type identifier alone, assigned after the
 * base Init so that it stays.
 */
#include "police_station/surfaces/i_o_books_shelf.h"

#include "police_station/ids.h"

namespace ZirevuVuririz {

IOBooks_Shelf::IOBooks_Shelf(engine::Node& node) : IEGroundSurface(node) {}

void IOBooks_Shelf::Init() {
    IEGroundSurface::Init();
    id = IDS::BOOK_SHELF;
}

}  // namespace ZirevuVuririz
