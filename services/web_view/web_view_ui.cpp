/*
 * Builds a panel once, on waking, and then switches it on and off. OpenWebView acts at once, while
 * CloseWebView leaves a flag for Update, which hides the panel and tells the listeners. If no
 * canvas was found, webPanel is not filled here; opening and hiding skip an empty reference, but a
 * close is still announced.
 */
#include "services/web_view/web_view_ui.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace ToviPlugin {

namespace {

// Depth first, the node itself before its children; the first match wins, and null means none in
// this subtree.
engine::Node* FindNamed(engine::Node& node, std::string_view name) {
    if (node.Name() == name) return &node;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (engine::Node* found = FindNamed(*node.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

WebViewUI::WebViewUI(engine::Node& node) : engine::Component(node) {}

void WebViewUI::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("stripHeight", stripHeight);
    visitor.Field("webPanel", webPanel);
}

void WebViewUI::Awake() { CreatePanel(); }

void WebViewUI::CreatePanel() {
    engine::Engine& engine = GetEngine();
    engine::Scene& scene = engine.ActiveScene();
    engine::Node* canvasNode = nullptr;
    // Stops at the first node of that name. If that one carries no canvas, the search does not go
    // on to another, and the warning below follows.
    for (size_t i = 0; i < scene.RootCount() && !canvasNode; ++i) canvasNode = FindNamed(*scene.Root(i), CANVAS_NODE);
    engine::Canvas* found = canvasNode ? canvasNode->GetComponent<engine::Canvas>() : nullptr;
    if (!found) {
        engine.GetLog().Warning("WebViewUI: the scene has no node \"Canvas\" with a canvas; no web panel");
        return;
    }
    canvas = engine::Ref<engine::Canvas>(found);
    engine::Node* panel = engine.CreateNode(PANEL_NODE, canvasNode);
    auto* rect = engine::RectTransform::GetOrAdd(*panel);
    // The anchors stretch the panel over the canvas, then size and position make room for the
    // strip. With stripHeight 100 on a canvas 800 high, the panel is 700 high and its centre moves
    // down by 50, so it covers 0 to 700 and leaves the top 100 free.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, -static_cast<float>(stripHeight) / 2.0f};
    rect->sizeDelta = {0.0f, -static_cast<float>(stripHeight)};
    auto* image = panel->AddComponent<engine::Image>();
    image->color = engine::Color{0.0f, 1.0f, 1.0f, 1.0f};
    panel->SetActive(false);
    webPanel = engine::Ref<engine::Node>(panel);
}

void WebViewUI::OpenWebView() {
    if (engine::Node* panel = webPanel.Get()) panel->SetActive(true);
}

// Repeated calls before the next Update merge into one close, and an OpenWebView in between does
// not cancel it.
void WebViewUI::CloseWebView() { webViewClose = true; }

void WebViewUI::Update() {
    if (!webViewClose) return;
    if (engine::Node* panel = webPanel.Get()) panel->SetActive(false);
    // Cleared before the listeners run, so a listener that calls CloseWebView gets a new close on
    // a later Update instead of having its request wiped.
    webViewClose = false;
    if (!webViewClosed.Empty()) webViewClosed.Raise(true);
}

void RegisterWebViewComponents() {
    engine::TypeRegistry::Instance().RegisterComponent<WebViewUI>("WebViewUI");
    auto& operations = engine::OperationRegistry::Instance();
    // Templates bind to these strings, so a C++ method can be renamed freely while its string
    // stays the same.
    operations.Register<WebViewUI>("OpenWebView", &WebViewUI::OpenWebView);
    operations.Register<WebViewUI>("CloseWebView", &WebViewUI::CloseWebView);
}

}  // namespace ToviPlugin
