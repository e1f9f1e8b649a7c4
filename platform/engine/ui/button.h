#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/listener_list.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class Node;

/// A pressable user-interface control. A pointer that goes down on it (on its node or a
/// graphic beneath it) and comes up over it again clicks it, when it is interactable.
///
/// A click calls, in order, the authored bindings and then the listeners added in code. A
/// binding is "Type.Operation": the first component whose registered type name is Type on
/// the binding's target node (`onClickTargets[i]` when set, otherwise the button's own node
/// or the nearest ancestor that has one) is called with the operation of that name from the
/// OperationRegistry, when its type answers it.
class Button final : public Selectable {
public:
    explicit Button(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Operations to call on a click ("onClick"), each "Type.Operation".
    std::vector<std::string> onClick;
    /// The node of each binding ("onClickTargets"); missing or none: search upwards.
    std::vector<Ref<Node>> onClickTargets;

    // --- listeners ------------------------------------------------------------------
    /// Adds a typed click listener, called after the bindings; returns its id (0 for an
    /// empty function).
    ListenerId AddClickListener(std::function<void()> listener);
    bool RemoveClickListener(ListenerId id);
    void RemoveAllClickListeners();
    size_t ClickListenerCount() const { return listeners_.Count(); }

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnClick() override;

private:
    void CallBindings();

    ListenerList<> listeners_;
};

}  // namespace engine
