#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/data/screen_loader.h"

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

}  // namespace scenarios
