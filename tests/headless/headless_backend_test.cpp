/*
 * Checks at which frame, and in which order, the headless backend delivers scripted input. Input
 * waits in the backend until its frame runs; lower frame numbers go first, and equal ones keep the
 * order in which they were scheduled. A Listener on a room in front of the camera writes down what
 * it hears with the engine's frame count, so a test can compare one list of strings.
 */
#include "platform/headless/headless_backend.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/core/camera.h"
#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/box_collider.h"

namespace headless {
namespace {

using Kind = ScriptedInput::Kind;

// Notes every input it hears as "<what>@<frame>": pointer downs by pointer id, the back
// key, pause and resume.
class Listener : public engine::Component, public engine::PointerHandler {
public:
    Listener(engine::Node& node, std::vector<std::string>* heard) : Component(node), heard_(heard) {}
    void OnPointerDown(const engine::PointerEventData& data) override { Note("p" + std::to_string(data.pointerId)); }

protected:
    // The back key is asked for in each update, while the other inputs arrive through handlers.
    void Update() override {
        if (GetEngine().BackKeyDown()) Note("back");
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

private:
    void Note(const std::string& what) {
        heard_->push_back(what + "@" + std::to_string(GetEngine().Time().frameCount));
    }
    std::vector<std::string>* heard_;
};

// A camera over a room-wide collider whose handler hears every finger that goes down.
class HeadlessBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Node* eye = engine.CreateNode("Main Camera");
        eye->SetPosition({0, 0, -50});
        eye->AddComponent<engine::Camera>();
        engine::Node* room = engine.CreateNode("room");
        room->AddComponent<engine::BoxCollider>()->SetSize({40, 10});
        room->AddComponent<Listener>(&heard);
    }

    static ScriptedInput Down(int frame, int pointer) {
        ScriptedInput input;
        input.frame = frame;
        // All fingers touch the same point, so only the pointer id tells them apart in the notes.
        input.pointer = {engine::PointerEvent::Type::Down, pointer, {960, 540}};
        return input;
    }
    static ScriptedInput Other(int frame, Kind kind) {
        ScriptedInput input;
        input.frame = frame;
        input.kind = kind;
        return input;
    }

    engine::Engine engine;
    HeadlessBackend backend{engine, 0.05f};
    std::vector<std::string> heard;
};

TEST_F(HeadlessBackendTest, ScriptedInputGoesToItsFrameInFrameOrderAndEqualFramesKeepTheirTurn) {
    // Scheduled out of frame order, and in two batches.
    backend.Schedule({Down(3, 1), Down(2, 2), Other(4, Kind::Pause), Down(3, 3)});
    backend.Schedule({Down(2, 4), Other(5, Kind::Resume), Other(5, Kind::BackKey), Down(3, 5)});
    EXPECT_EQ(backend.PendingInputCount(), 8u);

    backend.RunFrame();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(backend.PendingInputCount(), 8u) << "nothing is due at frame 1";
    // Frame 2 takes pointers 2 and 4, one from each batch, which leaves 8 - 2 = 6. Frames 3, 4 and
    // 5 then take three, one and two.
    backend.RunFrame();
    EXPECT_EQ(backend.PendingInputCount(), 6u);
    backend.RunFrames(3);
    EXPECT_EQ(backend.PendingInputCount(), 0u);
    EXPECT_EQ(heard, (std::vector<std::string>{"p2@2", "p4@2", "p1@3", "p3@3", "p5@3", "pause@4", "resume@5",
                                               "back@5"}));
}

TEST_F(HeadlessBackendTest, InputDueAtAFrameAlreadyRunGoesToTheNextFrameAfterInputGivenByCalls) {
    backend.RunFrames(3);
    // Three frames have run, so the next is frame 4. Pointer 2 was due at frame 1 and is delivered
    // late, but still ahead of pointer 1 because its frame number is lower.
    backend.Schedule({Down(4, 1), Down(1, 2), Down(9, 3)});
    backend.PointerDown(4, {960, 540});  // given for the next frame, before it runs
    backend.RunFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"p4@4", "p2@4", "p1@4"}));
    EXPECT_EQ(backend.PendingInputCount(), 1u);

    // Scheduled while others wait: it takes its place among them.
    backend.Schedule(Down(6, 5));
    // Runs frames 5 to 9. Pointer 5, scheduled last but due at 6, overtakes pointer 3, which waits
    // for 9.
    backend.RunFrames(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"p4@4", "p2@4", "p1@4", "p5@6", "p3@9"}));
}

}  // namespace
}  // namespace headless
