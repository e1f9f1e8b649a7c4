#pragma once

namespace Core::Enitites {

/// Names of the physics layers the framework uses; the engine's layer table has both.
class Layer {
public:
    Layer() = delete;

    /// Every entity's own node.
    static constexpr const char* INTERACTABLE_8 = "Layer_8";
    /// The touch collider node of every draggable object; pointers look at this layer only.
    static constexpr const char* TOUCHABLE_9 = "Layer_9";
};

}  // namespace Core::Enitites
