/*
 * Supplies the document tests with component types to load, a journal to read back and a scratch
 * folder for content. A test registers the types first; each type then lists its values to a
 * FieldVisitor through Fields, and its lifecycle hooks append lines to one journal shared by the
 * whole process. The order of those lines is what shows which hook ran when, so a test that
 * compares the journal has to start from a known content.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/type_registry.h"

namespace engine::testing {

/// Lines "<node>:<type>:Awake" and the like, written by the document test types.
inline std::vector<std::string>& DocumentJournal() {
    // Being a local static of an inline function, this is one vector for all files that include
    // the header. Nothing here empties it, so lines from an earlier test stay until a caller
    // clears them.
    static std::vector<std::string> journal;
    return journal;
}

/// A floor: the target of component references.
class TestGround : public Component {
public:
    explicit TestGround(Node& node) : Component(node) {}
    float startZ = 0.0f;
    // Starts at 1 while startZ starts at 0, so a depth that was left out differs from one given as
    // 0.
    float depth = 1.0f;
    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("startZ", startZ);
        v.Field("depth", depth);
    }

protected:
    void Awake() override { DocumentJournal().push_back(GetNode()->Name() + ":TestGround:Awake"); }
    void OnDestroy() override { DocumentJournal().push_back(GetNode()->Name() + ":TestGround:OnDestroy"); }
};

enum class TestMode : int32_t { Idle = 0, Busy = 1, Asleep = 2 };

/// A room with one field of every kind.
class TestRoom : public Component {
public:
    explicit TestRoom(Node& node) : Component(node) {}
    bool flag = false;
    int32_t count = 0;
    float speed = 0.0f;
    std::string label;
    Vector2 offset;
    Vector3 home;
    Color tint;
    std::vector<int32_t> ids;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<Vector2> points;
    TestMode mode = TestMode::Idle;
    Ref<TestGround> mainGround;
    Ref<Node> camera;
    std::vector<Ref<Node>> items;

    void Fields(FieldVisitor& v) override {
        // The base class lists its own fields first; without this call they would be missing from
        // what the visitor sees.
        Component::Fields(v);
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("home", home);
        v.Field("tint", tint);
        v.Field("ids", ids);
        v.Field("weights", weights);
        v.Field("names", names);
        v.Field("points", points);
        v.Field("mode", mode);
        v.Field("mainGround", mainGround);
        v.Field("camera", camera);
        v.Field("items", items);
    }

protected:
    // For a node named Hall with mainGround set, the line is "Hall:TestRoom:Awake:ground".
    void Awake() override {
        // Records whether the references were in place before anything ran.
        DocumentJournal().push_back(GetNode()->Name() + ":TestRoom:Awake" + (mainGround ? ":ground" : ":no ground"));
    }
    // Of the three types this one alone records being disabled, which lets a test check where that
    // falls relative to OnDestroy.
    void OnDisable() override { DocumentJournal().push_back(GetNode()->Name() + ":TestRoom:OnDisable"); }
    void OnDestroy() override { DocumentJournal().push_back(GetNode()->Name() + ":TestRoom:OnDestroy"); }
};

/// A prop with a plain field, a text and a reference to a room.
class TestProp : public Component {
public:
    explicit TestProp(Node& node) : Component(node) {}
    float size = 1.0f;
    std::string kind = "prop";
    Ref<TestRoom> room;
    Ref<Node> holder;
    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("size", size);
        v.Field("kind", kind);
        v.Field("room", room);
        v.Field("holder", holder);
    }

protected:
    void Awake() override { DocumentJournal().push_back(GetNode()->Name() + ":TestProp:Awake"); }
};

// The strings are the names the types are registered under, and the journal lines repeat them by
// hand, so a rename has to touch both.
inline void RegisterDocumentTestTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.RegisterComponent<TestGround>("TestGround");
    registry.RegisterComponent<TestRoom>("TestRoom");
    registry.RegisterComponent<TestProp>("TestProp");
}

/// A content folder of its own under the temporary folder, removed afterwards.
class TempContent {
public:
    explicit TempContent(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / ("mps-" + name + "-" + std::to_string(::getpid()))) {
        // The process id keeps parallel runs apart, but two objects with the same name in one
        // process share a folder, and the second empties it.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempContent() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& Root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read at once. Binary mode keeps line endings as given.
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace engine::testing
