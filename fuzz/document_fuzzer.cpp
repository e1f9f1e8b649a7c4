// Feeds arbitrary bytes to the scene-document reader, as a template and as a screen, with
// every game component type registered and a few templates on disk for instances to use.
// A document that validates is also placed live, cloned and destroyed again, so its
// components' lifecycle and the writer run on whatever the reader accepted.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>


#include "app/app.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

namespace {
namespace fs = std::filesystem;

// Templates the seed documents use: a nested instance, a variant and a cycle.
const char* const TEMPLATES[][2] = {
    {"Props/Cup.json", R"({"name": "Cup", "layer": "Layer_8",
      "components": [{"type": "BoxCollider", "fields": {"size": [1, 1]}}],
      "children": [{"name": "Body", "children": [{"name": "Sprite", "transform": {"position": [0, 0.25]}}]}]})"},
    {"Props/Tray.json", R"({"name": "Tray", "children": [
      {"template": "Props/Cup", "name": "Cup A", "transform": {"position": [-1, 0]}},
      {"template": "Props/Cup", "name": "Cup B", "overrides": {"Body/Sprite": {"active": false}}}]})"},
    {"Props/BigCup.json", R"({"template": "Props/Cup", "transform": {"scale": [2, 2]}})"},
    {"Cycle/A.json", R"({"name": "A", "children": [{"template": "Cycle/B"}]})"},
    {"Cycle/B.json", R"({"name": "B", "children": [{"template": "Cycle/A"}]})"},
};

struct Fixture {
    fs::path root;
    engine::Engine engine;
    engine::Documents documents{engine};

    Fixture() : root(fuzz::FreshScratchFolder("documents")) {
        app::RegisterComponents();
        for (const auto& t : TEMPLATES) {
            fs::path file = root / t[0];
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << t[1];
        }
        engine.GetResources().AddRoot(root);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Fixture& GetFixture() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GetFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = GetFixture();
    const std::string text(reinterpret_cast<const char*>(data), size);

    f.documents.ValidateText(text, "fuzz.json", engine::DocumentKind::Screen);
    if (f.documents.ValidateText(text, "fuzz.json", engine::DocumentKind::Template)) {
        return 0;
    }
    engine::LoadResult placed = f.documents.InstantiateText(text, "fuzz.json");
    fuzz::Check(placed.node != nullptr);  // validation said yes, so placing must too
    // A clone writes the live tree out and reads it back, so whatever loaded must write
    // back into a form that loads.
    engine::Node* copy = f.documents.Clone(*placed.node);
    fuzz::Check(copy != nullptr);
    f.engine.DestroyImmediate(copy);
    f.engine.DestroyImmediate(placed.node);
    return 0;
}
