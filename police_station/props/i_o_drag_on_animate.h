#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/ref.h"
#include "world/props/i_o_simple.h"

namespace engine {
class Animator;
}

namespace ZirevuVuririz {

/// A gadget that comes alive: the walkie-talkie. Unless `OnTapAnim` is set it animates
/// while carried (the animation flag "tap" is up from pick-up to let-go); a tap always
/// plays its sound and fires the animation trigger "tap1".
class IODragOnAnimate : public Core::Enitites::IOSimple {
public:
    static constexpr const char* CARRY_FLAG = "tap";
    static constexpr const char* TAP_TRIGGER = "tap1";
    static constexpr const char* TAP_SOUND = "Audio/walkie talkie sound";

    explicit IODragOnAnimate(engine::Node& node);

    /// True: only taps animate it, carrying does not ("OnTapAnim").
    bool OnTapAnim = false;
    /// Played on every tap; set in Init.
    std::string tapSound;

    /// The first animation player on the node or below it, found in Init; null for none.
    engine::Animator* Animator() const { return anim.Get(); }

    void Init() override;
    /// The object's pick-up; when it took the pointer, the carrying animation starts.
    IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// The object's let-go; when it held the pointer, the carrying animation stops. Always
    /// none, so that the objects under the finger are offered the pointer-up too.
    IObject* OnPointerUp(engine::Vector2 worldPoint, int32_t pointerId) override;
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    engine::Ref<engine::Animator> anim;
};

/// The radio: a walkie-talkie of its own kind that also goes on book shelves.
class IORadio : public IODragOnAnimate {
public:
    explicit IORadio(engine::Node& node);
    void Init() override;
};

}  // namespace ZirevuVuririz
