#pragma once

#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "world/props/i_o_simple.h"

namespace engine {
class SpriteRenderer;
}

namespace ZirevuVuririz {

class ILiquidFiller;

/// A prop that holds liquid: a glass or a bottle. It is full exactly while the tint of the
/// drawing on its child "filler" differs from the empty colour (0, 0, 0, 0); there is no
/// other liquid state.
class IOLiquidCarrier : public Core::Enitites::IOSimple {
public:
    /// The tint that means empty.
    static constexpr engine::Color EMPTY_COLOR{0, 0, 0, 0};
    static constexpr const char* FILLER_NODE = "filler";
    static constexpr float MOVE_DOWN_DISTANCE = 2.0f;
    static constexpr float MOVE_DOWN_SECONDS = 0.5f;

    explicit IOLiquidCarrier(engine::Node& node);

    /// As a simple prop; finds the "filler" drawing and empties it.
    void Init() override;
    /// Starts filling from `liquidFiller`: the carrier turns full once it has stayed over the
    /// filler's box for `waitTime` seconds, and stays as it was if it leaves earlier. Ignored
    /// for no filler or while a fill runs.
    void FillLiquid(ILiquidFiller* liquidFiller, float waitTime);
    /// True while a fill runs.
    bool IsFilling() const { return filling; }
    /// Slides the carrier MOVE_DOWN_DISTANCE straight down and releases it
    /// MOVE_DOWN_SECONDS later, so that it lands on whatever lies there. Nothing in the
    /// station starts it yet.
    engine::Task MoveDownwards();
    /// The liquid drawing, or null when the node has no child "filler".
    engine::SpriteRenderer* Filler() const;

protected:
    /// A carrier going inactive stops its tasks; the fill they ran is over then.
    void OnDisable() override;
    engine::Task FillLiquidCoroutine(float waitTime);

    /// The filler of the fill in progress, held by its entity so that a filler removed
    /// meanwhile reads as none; empty when no fill runs.
    engine::Ref<Core::Enitites::IEntity> liquidFiller;

private:
    engine::Ref<engine::SpriteRenderer> filler;
    /// True from an accepted FillLiquid until its task ends, even if the filler vanished.
    bool filling = false;
};

}  // namespace ZirevuVuririz
