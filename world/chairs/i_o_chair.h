#pragma once

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"

namespace Core::Enitites {

/// A movable seat for one thing. A character dropped on it sits down and goes wherever the
/// chair is dragged; some chairs take characters only.
///
/// Who sits is read from the node tree: the sitter is a child node of the chair, so lifting
/// it off frees the chair at once and dragging the chair carries it along.
class IOChair : public IObject {
public:
    explicit IOChair(engine::Node& node);

    /// Takes only characters when set ("characterOnly").
    bool characterOnly = false;
    /// The seat in the chair's local space: its y is the height on which the sitter's
    /// bottom rests, its x and z are the sitter's local x and z ("restPoint").
    engine::Vector3 restPoint;

    void Init() override;
    /// Seats the object on a free chair: it becomes the chair's child and slides onto the
    /// seat (less its RestPoint, if it has one), and the chair's sound plays. Refuses when
    /// the chair is taken, or when it takes characters only and the object is none.
    bool OnHandleInteractee(IObject* interactee) override;
    /// A static chair lets the touch pass to whatever is under it; any other is picked up.
    IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;

    /// True while a direct child node (active or not) carries a draggable object.
    bool IsOccupied() const;

    void Fields(engine::FieldVisitor& visitor) override;
    void StateFields(engine::FieldVisitor& visitor) override;
};

}  // namespace Core::Enitites
