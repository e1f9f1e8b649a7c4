#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {
class BoxCollider;
class Camera;
class Text;
}  // namespace engine

namespace Mimsy::UI {

class Section;

/// The credits: one long rich-text label that scrolls up by itself and comes round again
/// from the bottom once it has left the view at the top (and the other way round when a
/// finger drags it down past the bottom). It sits on a node scaled 1/100, so a hundred of
/// the label's units make one world unit.
class Credits : public engine::Component {
public:
    /// World units the text rises each frame while no pointer is down.
    static constexpr float AUTO_SCROLL_STEP = 0.01f;
    /// The label's units per world unit.
    static constexpr float LABEL_UNITS_PER_WORLD_UNIT = 100.0f;
    /// Height of a line as a multiple of its letters' size: the shipped font's ascent,
    /// descent and gap.
    static constexpr float LINE_HEIGHT = 1.25f;
    /// World units between the top of the view and the title when the screen opens.
    static constexpr float TOP_MARGIN = 0.6f;

    explicit Credits(engine::Node& node);

    /// A node with a rich-text label, cloned to show the credits ("titlePrefab").
    std::string titlePrefab;
    /// The label of the clone.
    engine::Ref<engine::Text> TMP;
    /// The main camera, taken before the first frame.
    engine::Ref<engine::Camera> camera;
    /// The text's box in the label's units, about the label's centre; refreshed each frame.
    engine::Rect bounds;
    /// The camera's y plus its half-height: the top edge of the view (the name is kept).
    float bottomLimit = 0.0f;
    /// The camera's y minus its half-height: the bottom edge of the view.
    float topLimit = 0.0f;

    /// The credits of this game, as one section.
    static Section Content();
    /// The height of a label's text in its own units: the sum of its lines, each as tall
    /// as its largest letters.
    static float TextHeight(const engine::Text& label);

    void Move(float dy);
    /// A drag of `dy` world units.
    void OnDrag(float dy);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    void RefreshBounds();
    float OrthographicSize() const;
};

/// Turns drags of one finger (or the mouse) anywhere on the credits screen into scrolling:
/// its box, 100 by 100 world units, catches every touch; a second finger is ignored while
/// the first one is followed.
class CreditsScroller : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float BOX_SIZE = 100.0f;

    explicit CreditsScroller(engine::Node& node);

    /// The text to scroll ("credits").
    engine::Ref<Credits> credits;
    engine::Ref<engine::BoxCollider> collider2D;
    engine::Ref<engine::Camera> camera;
    /// The followed pointer, or -999.
    int pId = -999;
    /// World y of that pointer at its previous event.
    float start = 0.0f;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    float WorldY(const engine::PointerEventData& data) const;
};

}  // namespace Mimsy::UI
