#pragma once

#include "framework/entities/i_object.h"

namespace Core::Enitites {

/// A bare fruit. Its filter stays empty, so no hand, shelf or chair ever takes it: it
/// always comes to rest through the room's main floor, where it was let go.
class IOFruit : public IObject {
public:
    explicit IOFruit(engine::Node& node);

    void Init() override;
};

}  // namespace Core::Enitites
