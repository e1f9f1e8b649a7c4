#pragma once

#include <cstdint>

#include "framework/entities/i_object.h"
#include "world/props/i_o_simple.h"

// The plain props: each differs from a simple prop only in its type identifier and in
// where it may be put down, so they share one file pair rather than one each.

namespace ZirevuVuririz {

/// A book: also on book shelves and mid-height surfaces.
class IOBooks : public Core::Enitites::IOSimple {
public:
    explicit IOBooks(engine::Node& node);
    void Init() override;
};

/// A folder: also on mid-height and short surfaces.
class IOFolder : public Core::Enitites::IOSimple {
public:
    explicit IOFolder(engine::Node& node);
    void Init() override;
};

/// A small thing (a stamp, a whistle): also on mid-height and short surfaces and on a
/// character.
class IOSmallThings : public Core::Enitites::IOSimple {
public:
    explicit IOSmallThings(engine::Node& node);
    void Init() override;
};

/// A mid-length thing: also on plates, mid-height surfaces, short-breadth and short-length
/// things, and very short surfaces.
class IOSimpleMidLen : public Core::Enitites::IOSimple {
public:
    explicit IOSimpleMidLen(engine::Node& node);
    void Init() override;
};

/// A tool: also goes back to a tool holder.
class IOTool : public Core::Enitites::IOSimple {
public:
    explicit IOTool(engine::Node& node);
    void Init() override;
};

/// A mid-breadth thing; its receivers replace the simple prop's (no floor, no chair).
class IOSimpleMid : public Core::Enitites::IOSimple {
public:
    explicit IOSimpleMid(engine::Node& node);
    void Init() override;
};

/// A short thing; its receivers replace the simple prop's (no floor, no chair).
class IOSimpleShort : public Core::Enitites::IOSimple {
public:
    explicit IOSimpleShort(engine::Node& node);
    void Init() override;
};

/// A draggable thing that is no simple prop: no hand reaches for it and it is never
/// thrown away; it goes on floors, walls, shelves and fruit.
class IOSimpleRes : public Core::Enitites::IObject {
public:
    explicit IOSimpleRes(engine::Node& node);
    void Init() override;
};

/// A simple prop with a tilt angle for the scene ("angles"), which nothing reads.
class IOSimpleTilt : public Core::Enitites::IOSimple {
public:
    explicit IOSimpleTilt(engine::Node& node);
    int32_t angles = 90;
    void Fields(engine::FieldVisitor& visitor) override;
};

/// A chair-like thing with no receivers: let go, it always goes to the room's main floor.
/// Its type identifier is the scene's.
class IOMyChair : public Core::Enitites::IObject {
public:
    explicit IOMyChair(engine::Node& node);
    void Init() override;
};

}  // namespace ZirevuVuririz
