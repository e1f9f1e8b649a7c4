/*
 * Defines small props that differ mainly in what Init sets: the id they carry and the ids added to
 * their release filter. IOBooks, IOFolder, IOSmallThings, IOSimpleMidLen and IOTool run
 * IOSimple::Init first and then set their id. IOSimpleMid and IOSimpleShort do not call it, so
 * they rely on their own two settings alone.
 */
#include "police_station/props/plain_props.h"

#include "platform/engine/core/fields.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

using Core::Enitites::IObject;
using Core::Enitites::IOSimple;

IOBooks::IOBooks(engine::Node& node) : IOSimple(node) {}
void IOBooks::Init() {
    IOSimple::Init();
    id = IDS::BOOK;
    onReleaseFilter.AddInteractors({IDS::BOOK_SHELF, IDS::MIDSURFACE});
}

IOFolder::IOFolder(engine::Node& node) : IOSimple(node) {}
void IOFolder::Init() {
    IOSimple::Init();
    id = IDS::FOLDER;
    onReleaseFilter.AddInteractors({IDS::MIDSURFACE, IDS::SHORTSURFACE});
}

IOSmallThings::IOSmallThings(engine::Node& node) : IOSimple(node) {}
void IOSmallThings::Init() {
    IOSimple::Init();
    // IOSimpleShort carries this id too, so a filter naming it, such as IOSimpleMidLen's, cannot
    // tell the two apart by id.
    id = IDS::SHORTLENGHT;
    onReleaseFilter.AddInteractors({IDS::MIDSURFACE, IDS::SHORTSURFACE, IDS::CHARACTER});
}

IOSimpleMidLen::IOSimpleMidLen(engine::Node& node) : IOSimple(node) {}
void IOSimpleMidLen::Init() {
    IOSimple::Init();
    id = IDS::MIDLENGHT;
    onReleaseFilter.AddInteractors(
        {IDS::PLATE, IDS::MIDSURFACE, IDS::SHORTBREADTH, IDS::SHORTLENGHT, IDS::VERYSHORTSURFACE});
}

IOTool::IOTool(engine::Node& node) : IOSimple(node) {}
void IOTool::Init() {
    IOSimple::Init();
    id = IDS::TOOL;
    // Pairs with IOToolHandler, which carries HANDLER_TOOL and names TOOL in its own filter;
    // change both sides together.
    onReleaseFilter.AddInteractors({IDS::HANDLER_TOOL});
}

IOSimpleMid::IOSimpleMid(engine::Node& node) : IOSimple(node) {}
void IOSimpleMid::Init() {
    id = IDS::MIDBREADTH;
    onReleaseFilter.AddInteractors(
        {IDS::WALL, IDS::GROUNDSURFACE, IDS::PLATE, IDS::MIDSURFACE, IDS::CHARACTER_HAND});
}

IOSimpleShort::IOSimpleShort(engine::Node& node) : IOSimple(node) {}
void IOSimpleShort::Init() {
    id = IDS::SHORTLENGHT;
    onReleaseFilter.AddInteractors(
        {IDS::WALL, IDS::GROUNDSURFACE, IDS::SHORTSURFACE, IDS::PLATE, IDS::CHARACTER_HAND, IDS::MIDSURFACE});
}

IOSimpleRes::IOSimpleRes(engine::Node& node) : IObject(node) {}
void IOSimpleRes::Init() {
    id = IDS::SIMPLEDRAG;
    onReleaseFilter.AddInteractors({IDS::GROUND, IDS::WALL, IDS::GROUNDSURFACE, IDS::FRUIT});
}

IOSimpleTilt::IOSimpleTilt(engine::Node& node) : IOSimple(node) {}
void IOSimpleTilt::Fields(engine::FieldVisitor& visitor) {
    // Without the base call, the fields IOSimple visits would be left out for this prop.
    IOSimple::Fields(visitor);
    visitor.Field("angles", angles);
}

IOMyChair::IOMyChair(engine::Node& node) : IObject(node) {}
// Deliberately does nothing when called: id and release filter stay as they were before Init.
void IOMyChair::Init() {}

}  // namespace ZirevuVuririz
