#pragma once

namespace Core::Enitites {

class IEntity;
class IObject;

/// How far `object` must move along x for its box to lie within the box of `member`'s
/// room: 0 when it does already, or when the room has no box. An object wider than the
/// room is aligned with its left end.
float ShiftIntoRoom(IEntity& member, IObject& object);

}  // namespace Core::Enitites
