#pragma once

#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "tests/framework/room_fixture.h"

namespace framework_testing {

/// A listener that writes every pointer call into a journal and takes or refuses each kind
/// as told. It stays where it is: no drag update, no release.
class RecordingListener : public Core::Enitites::IObject {
public:
    RecordingListener(engine::Node& node, std::vector<std::string>* journal) : IObject(node), journal(journal) {}
    std::vector<std::string>* journal;
    bool takeDown = true, takeDrag = true, takeUp = true, useTap = false;
    /// When set, every drag it takes asks the input system to auto-scroll, as a held prop does.
    bool autoScrollOnDrag = false;
    std::vector<engine::Vector2> dragPoints;
    engine::Vector2 tapPoint;

    void Init() override { id = 8; }
    void IUpdate() override {}
    void OnReleased() override {}
    IObject* OnPointerDown(engine::Vector2, int32_t pointerId) override {
        Note("down", pointerId);
        return takeDown ? this : nullptr;
    }
    IObject* OnPointerDrag(engine::Vector2 point, int32_t pointerId) override {
        Note("drag", pointerId);
        if (!takeDrag) return nullptr;
        dragPoints.push_back(point);
        if (autoScrollOnDrag) GetISystem()->InputSystem()->AutoScroll(pointerId);
        return this;
    }
    IObject* OnPointerUp(engine::Vector2, int32_t pointerId) override {
        Note("up", pointerId);
        return takeUp ? this : nullptr;
    }
    bool OnTap(engine::Vector2 point, int32_t pointerId) override {
        Note("tap", pointerId);
        tapPoint = point;
        return useTap;
    }

private:
    void Note(const char* what, int32_t pointerId) {
        if (journal) journal->push_back(std::string(what) + " " + GetNode()->Name() + " " + std::to_string(pointerId));
    }
};

/// The room fixture at 60 frames per second on a 1920 x 1080 screen, live, with its
/// scrolling view made, and pointers given in world units.
class PointerRoom : public RoomFixture {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> events;

    PointerRoom() {
        backend.SetStep(1.0f / 60.0f);
        engine.SetScreenSize({1920, 1080});
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>& parameters) {
            events.emplace_back(name, parameters);
        });
    }
    ~PointerRoom() { Stub::SetListener({}); }

    RecordingListener* AddListener(const std::string& name, engine::Vector3 position, engine::Vector2 size = {1, 1}) {
        engine::Node* node = AddNode(name, position);
        node->GetComponent<engine::BoxCollider>()->SetSize(size);
        return node->AddComponent<RecordingListener>(&journal);
    }
    /// Goes live and runs the first frame, which makes the scrolling view.
    void Start() {
        GoLive();
        backend.RunFrame();
    }
    Core::Systems::IInputSystem& Input() { return *room->InputSystem(); }
    Core::Systems::IOScrollingObject& View() { return *room->ScrollingListner(); }

    engine::Vector2 Screen(engine::Vector2 world) const {
        return camera->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
    void Down(int id, engine::Vector2 world) { backend.PointerDown(id, Screen(world)); }
    void Move(int id, engine::Vector2 world) { backend.PointerMove(id, Screen(world)); }
    void Up(int id, engine::Vector2 world) { backend.PointerUp(id, Screen(world)); }
    /// Screen pixels, for the tests that count pixels.
    void DownPx(int id, engine::Vector2 px) { backend.PointerDown(id, px); }
    void MovePx(int id, engine::Vector2 px) { backend.PointerMove(id, px); }
    void UpPx(int id, engine::Vector2 px) { backend.PointerUp(id, px); }

    size_t EventCount(const std::string& name) const {
        size_t n = 0;
        for (auto& [event, parameters] : events) n += event == name ? 1 : 0;
        return n;
    }
};

}  // namespace framework_testing
