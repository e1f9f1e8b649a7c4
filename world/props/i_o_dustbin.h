#pragma once

#include <string>

#include "platform/engine/core/math.h"
#include "world/props/i_o_simple.h"

namespace Core::Enitites {

/// A dustbin with a lid. While open it takes every prop that reaches it (only those whose
/// filter lists the bin do) and asks it to dispose of itself; a lid dropped on it settles
/// on the rim and closes it, and a closed bin refuses everything. A finger never moves it.
class IODustbin : public IOSimple {
public:
    /// How much nearer than the rim point the lid is drawn.
    static constexpr float LID_Z_OFFSET = 0.01f;
    /// How much nearer than the bin a prop that refused to be thrown away is drawn.
    static constexpr float REFUSED_Z_OFFSET = 0.02f;

    explicit IODustbin(engine::Node& node);

    /// The rim in the bin's local space: its y is the height on which the lid's bottom
    /// rests, its x and z (less LID_Z_OFFSET) the lid's local x and z ("baseLine").
    engine::Vector3 baseLine;
    /// The lid is on ("isClosed").
    bool isClosed = false;

    void Init() override;
    /// Closed: refuses. Open: a lid goes onto the rim and closes the bin; any other prop is
    /// asked to dispose of itself (the trash sound plays when it agrees) and is taken all
    /// the same.
    bool OnHandleInteractee(IObject* interactee) override;
    /// Lets the touch pass to whatever is under the bin.
    IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    /// Sound of a prop going into the bin.
    std::string trashClip;
};

}  // namespace Core::Enitites
