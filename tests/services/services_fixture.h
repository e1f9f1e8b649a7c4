#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/android/java_registry.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform_android/person_presenter.h"
#include "platform_android/registered_plugin.h"
#include "services/consent/consent_dialog.h"
#include "services/plugin/local_date_time.h"
#include "services/plugin/plugin_manager.h"

namespace testing_support {

/// A folder of its own for one test, removed afterwards: preference files and settings
/// files that take precedence over content/.
class TestFolder {
public:
    TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("mps-services-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() { std::filesystem::remove_all(path); }

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << text;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path path;
};

/// One run of the game: an engine whose preferences live in the test's folder and whose
/// resources are the test's folder first, then content/ and the built content.
class GameRun {
public:
    /// Without `builtContent` the pictures and sounds the build makes are not found.
    explicit GameRun(const TestFolder& folder, bool builtContent = true) : backend(engine, 1.0f / 60.0f) {
        engine::RegisterEngineComponents();
        ToviPlugin::RegisterPluginComponents();
        ToviPlugin::RegisterConsentComponents();
        engine.GetResources().AddRoot(folder.path);
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        if (builtContent) engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine.Prefs().Load(folder.path / "prefs.json");
    }

    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend;
};

/// Runs frames until the condition holds or `limit` frames have run; true when it held.
template <class Condition>
bool RunUntil(GameRun& run, Condition condition, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        run.backend.RunFrame();
    }
    return condition();
}

/// Runs frames, a millisecond apart so that a real server has time to answer, until the
/// condition holds; false after ten seconds.
template <class Condition>
bool RunUntilInRealTime(GameRun& run, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        run.backend.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// The root of the active scene with this name, or null.
inline engine::Node* SceneRoot(engine::Engine& engine, const std::string& name) {
    return engine.ActiveScene().FindRoot(name);
}

/// A fixed launch clock for the life of the object.
class LaunchClock {
public:
    explicit LaunchClock(ToviPlugin::LocalDateTime time) { Set(time); }
    ~LaunchClock() { ToviPlugin::PluginManager::SetLaunchClock({}); }
    void Set(ToviPlugin::LocalDateTime time) {
        ToviPlugin::PluginManager::SetLaunchClock([time] { return time; });
    }
};

using NativePlugin = RegisteredPlugin;

}  // namespace testing_support
