#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "world/props/i_o_simple.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace ZirevuVuririz {

/// A scanner that can be carried like a simple prop. A tap plays its scanning sound and,
/// unless a scan is running, its scanning animation, which calls SwanPaper at the moment a
/// sheet comes out.
class IOScanningMachine : public Core::Enitites::IOSimple {
public:
    static constexpr const char* SCAN_TRIGGER = "tap";

    explicit IOScanningMachine(engine::Node& node);

    // --- scene data -----------------------------------------------------------------------
    /// Resource path of the paper's template, whose root carries an IOPaper ("paper").
    std::string paper;
    /// Where the paper comes out, by its world position ("pos"); the machine's own
    /// position when it is missing.
    engine::Ref<engine::Node> pos;
    /// The scanning sound ("scanning").
    std::string scanning;

    /// The animation player on the machine's own node, found in Init; null for none.
    engine::Animator* Animator() const { return anim.Get(); }

    // --- operations, in the order they happen ----------------------------------------------
    void Init() override;
    /// Plays the scanning sound from its start, then the scan if none is running.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Fires the scan once the current animation state has played through and no
    /// transition runs; otherwise does nothing, so a running scan is never restarted.
    void OnTapPlayAnimationIfThere();
    /// Makes one sheet from `paper` at `pos`, unturned, as a child of the machine; it joins
    /// the room as a paper. The scanning animation's event calls it.
    void SwanPaper();

    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Animator> anim;
};

}  // namespace ZirevuVuririz
