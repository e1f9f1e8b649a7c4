#pragma once

#include <cstdint>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "services/plugin/atomic_listener_list.h"

namespace engine {
class Canvas;
class Node;
}  // namespace engine

namespace ToviPlugin {

/// A self-contained in-game panel that hosts a web page area: a cyan "WebPanel" filling the
/// canvas of the scene node named "Canvas", hidden until OpenWebView. Closing is a flag that
/// the next frame acts on: the panel hides and webViewClosed(true) is raised. Nothing in the
/// game creates one; a screen may carry it.
class WebViewUI : public engine::Component {
public:
    static constexpr const char* CANVAS_NODE = "Canvas";
    static constexpr const char* PANEL_NODE = "WebPanel";

    explicit WebViewUI(engine::Node& node);

    /// Height of a strip kept free at the top of the panel for a button strip, in canvas
    /// units ("stripHeight"); 0 lets the panel fill the canvas.
    int32_t stripHeight = 0;
    engine::Ref<engine::Canvas> canvas;
    /// The page area ("webPanel"); made by CreatePanel.
    engine::Ref<engine::Node> webPanel;
    bool webViewClose = false;
    AtomicListenerList<bool> webViewClosed;

    /// Makes the hidden page area under the "Canvas" node's canvas; nothing (with a Warning)
    /// when the scene has no such canvas. Runs when the component wakes.
    void CreatePanel();
    /// Shows the page area.
    void OpenWebView();
    /// Asks for the page area to close on the next frame.
    void CloseWebView();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }
};

/// Registers WebViewUI and the operations a template may bind ("WebViewUI.OpenWebView",
/// "WebViewUI.CloseWebView").
void RegisterWebViewComponents();

}  // namespace ToviPlugin
