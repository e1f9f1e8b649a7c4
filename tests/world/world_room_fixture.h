#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "world/ground/i_e_main_ground.h"
#include "world/props/i_o_simple.h"

namespace world_testing {

/// A simple prop whose protected state and sound player the test can read.
class Prop : public Core::Enitites::IOSimple {
public:
    using IOSimple::IOSimple;
    using IOSimple::releasedClip;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// A prop that may also be handed to `extra` kinds of entity, and whose OnTrashed agrees
/// (destroying the prop) or refuses as told, counting the calls.
class KindProp : public Prop {
public:
    KindProp(engine::Node& node, std::vector<int32_t> extra, bool agreesToTrash = false)
        : Prop(node), extra(std::move(extra)), agreesToTrash(agreesToTrash) {}
    std::vector<int32_t> extra;
    bool agreesToTrash;
    /// When set, the identifier Init gives instead of the simple prop's.
    int32_t kind = 0;
    int trashed = 0;

    void Init() override {
        IOSimple::Init();
        if (kind) id = kind;
        onReleaseFilter.AddInteractors(extra);
    }
    bool OnTrashed() override {
        ++trashed;
        if (agreesToTrash) GetEngine().Destroy(GetNode());
        return agreesToTrash;
    }
};

/// A room built in code at 60 frames per second on a 1920 x 1080 screen: its box 40 wide
/// and 10 high centred on the origin, the camera at the origin with orthographic size 5,
/// and a main floor band from y -5 to -2 with depth 10 (so z 0 at its top edge, -10 at its
/// bottom). Props are given a box `size` whose bottom is on their pivot, as the art's are.
class WorldRoom : public ::testing::Test {
protected:
    static constexpr const char* GROUND_HIT = "Audio/ground_hit";
    static constexpr const char* DROP = "Audio/drop";
    static constexpr const char* TRASH = "Audio/trash";

    std::vector<std::string> analytics;  // outlives the engine
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    engine::MemoryLogSink log{engine.GetLog()};
    std::unique_ptr<engine::Node> detached = engine.CreateDetachedNode("Room");
    engine::Node* roomNode = detached.get();
    Core::Systems::InteractiveSystem* room = nullptr;
    Restaurant::IEMainGround* mainGround = nullptr;

    WorldRoom() {
        engine.SetScreenSize({1920, 1080});
        for (const char* clip : {GROUND_HIT, DROP, TRASH}) engine.GetResources().RegisterAudioClip(clip, 0.5);
        roomNode->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        engine::Node* cam = engine.CreateNode("Camera", roomNode);
        cam->SetLocalPosition({0, 0, -50});
        cam->AddComponent<engine::Camera>()->orthographicSize = 5;
        mainGround = Add<Restaurant::IEMainGround>("Main Ground", {0, -3.5f, 0}, {1, 1});
        mainGround->width = 40;
        mainGround->height = 3;
        mainGround->depth = 10;
        room = roomNode->AddComponent<Core::Systems::InteractiveSystem>();
        room->mainGround = mainGround;
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>&) { analytics.push_back(name); });
    }
    ~WorldRoom() override { Stub::SetListener({}); }

    /// A node at local `position` under `parent` (the room by default) with a box of `size`
    /// and offset `offset`, carrying a T made with `args`.
    template <class T, class... Args>
    T* AddAt(engine::Node* parent, const std::string& name, engine::Vector3 position, engine::Vector2 size,
             engine::Vector2 offset, Args&&... args) {
        engine::Node* node = engine.CreateNode(name, parent ? parent : roomNode);
        node->SetLocalPosition(position);
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetOffset(offset);
        return node->AddComponent<T>(std::forward<Args>(args)...);
    }
    /// An entity under the room with its box centred on its node.
    template <class T, class... Args>
    T* Add(const std::string& name, engine::Vector3 position, engine::Vector2 size, Args&&... args) {
        return AddAt<T>(nullptr, name, position, size, {0, 0}, std::forward<Args>(args)...);
    }
    /// A prop under the room standing on its pivot.
    template <class T = Prop, class... Args>
    T* AddProp(const std::string& name, engine::Vector3 position, engine::Vector2 size = {0.6f, 0.6f},
               Args&&... args) {
        return AddAt<T>(nullptr, name, position, size, {0, size.y * 0.5f}, std::forward<Args>(args)...);
    }

    /// Goes live and runs the first frame, in which every object settles once; then runs
    /// on until those settling motions are over.
    void Start() {
        engine.Adopt(std::move(detached));
        backend.RunSeconds(1.0f);
        analytics.clear();
    }
    /// Runs frames until the object's motion ends; returns how many it took.
    int Settle(Core::Enitites::IObject* object, int limit = 200) {
        int frames = 0;
        while (object->MoveCoroutine().IsRunning() && frames < limit) {
            backend.RunFrame();
            ++frames;
        }
        return frames;
    }
    /// Puts the object at world `position` at once, as a finger lets go of it there.
    static void Put(Core::Enitites::IObject* object, engine::Vector3 position) {
        object->GetNode()->SetPosition(position);
    }
    /// Lets the object go at world `position` and runs until it has come to rest.
    void ReleaseAt(Core::Enitites::IObject* object, engine::Vector3 position) {
        Put(object, position);
        object->OnReleased();
        Settle(object);
    }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
    void Down(int finger, engine::Vector2 world) { backend.PointerDown(finger, Screen(world)); }
    void Move(int finger, engine::Vector2 world) { backend.PointerMove(finger, Screen(world)); }
    void Up(int finger, engine::Vector2 world) { backend.PointerUp(finger, Screen(world)); }
};

}  // namespace world_testing
