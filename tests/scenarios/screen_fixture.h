#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/headless/headless_backend.h"

namespace scenarios {

/// Points the engine at content/ and the built art and sounds, the way the program does,
/// and loads one screen document. Returns false (with a test failure) when it is refused.
inline bool LoadScreen(engine::Engine& engine, const std::string& screen) {
    app::RegisterComponents();
    engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
    engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
    engine.Screens().SetBuildList({screen});
    bool loaded = engine.Screens().LoadScreen(0);
    EXPECT_TRUE(loaded) << screen;
    return loaded;
}

/// A finger taps the middle of a user-interface node: down in one frame, up in the next.
inline void TapInterface(headless::HeadlessBackend& backend, engine::Node* node) {
    ASSERT_NE(node, nullptr);
    auto* rect = node->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << node->Name();
    const engine::Vector2 at = rect->ScreenRect().Center();
    backend.PointerDown(0, at);
    backend.RunFrame();
    backend.PointerUp(0, at);
    backend.RunFrame();
}

/// Taps `digits` on the keys of an open parental gate.
inline void TapGateDigits(headless::HeadlessBackend& backend, engine::Node* gate, const std::string& digits) {
    for (char d : digits) TapInterface(backend, gate->FindPath("Panel/Keys/" + std::string(1, d)));
}

}  // namespace scenarios
