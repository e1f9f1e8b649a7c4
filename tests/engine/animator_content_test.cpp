// The example animations of content/ played through the Animator as the props use them.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/animation/animator.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace engine {
namespace {

// Receives the operations named by clip events, which reach it through the OperationRegistry and
// not through a direct call. It asks for no updates, so its state changes only when an event
// fires. ToGoBack closes a loop: an event calls it, and it clears the flag that the running
// Animator reads to pick its next state.
class PaperCounter : public Component {
public:
    explicit PaperCounter(Node& node) : Component(node) {}
    void SwanPaper() { ++papers; }
    // The Animator has to sit on the same node, because the lookup result is used unchecked. Make
    // adds both.
    void ToGoBack() { GetNode()->GetComponent<Animator>()->SetBool("tap", false); }
    int papers = 0;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

class ContentAnimations : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 32.0f;

    // The registry is one instance shared by the whole process, so registering once per suite is
    // enough, though each test has its own engine.
    static void SetUpTestSuite() {
        OperationRegistry::Instance().Register<PaperCounter>("SwanPaper", &PaperCounter::SwanPaper);
        OperationRegistry::Instance().Register<PaperCounter>("ToGoBack", &PaperCounter::ToGoBack);
    }
    void SetUp() override { AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR); }

    // The node stays inactive until its children and controller are in place, because activation
    // is what makes the Animator load the controller and show the first pose. Children are created
    // by name so that the clips' paths can find them.
    Animator* Make(const char* controller, std::initializer_list<const char*> children) {
        node = engine.CreateNode("prop");
        node->SetActive(false);
        node->AddComponent<SpriteRenderer>();
        for (const char* child : children) engine.CreateNode(child, node)->AddComponent<SpriteRenderer>();
        counter = node->AddComponent<PaperCounter>();
        animator = node->AddComponent<Animator>();
        animator->controller = controller;
        node->SetActive(true);
        return animator;
    }
    // What a prop does on a tap: only once the current state has played through and no
    // transition runs.
    bool TapWhenFinished(const char* trigger) {
        // The comparison is strict: a state standing at exactly 1.0 still counts as playing.
        if (!(animator->NormalizedTime() > 1.0) || animator->IsInTransition()) return false;
        animator->SetTrigger(trigger);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(STEP);
    }

    Engine engine;
    MemoryLogSink log{engine.GetLog()};
    Node* node = nullptr;
    PaperCounter* counter = nullptr;
    Animator* animator = nullptr;
};

TEST_F(ContentAnimations, TheDeskLampShowsTheStateItIsToldToPlay) {
    Make("Animations/Desk Lamp", {});
    auto* sprite = node->GetComponent<SpriteRenderer>();
    // No frame has run yet, so the default state's sprite must come from activation alone.
    EXPECT_EQ(sprite->sprite, "Sprites/Props/Desk Lamp Off");
    ASSERT_TRUE(animator->Play("anim1"));
    EXPECT_EQ(sprite->sprite, "Sprites/Props/Desk Lamp On");
    ASSERT_TRUE(animator->Play("anim0"));
    EXPECT_EQ(sprite->sprite, "Sprites/Props/Desk Lamp Off");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

TEST_F(ContentAnimations, TheScannerScansOncePerTapAndIgnoresTapsMeanwhile) {
    Make("Animations/Scanner", {});
    EXPECT_FALSE(TapWhenFinished("tap"));  // the idle state has not played through yet
    // 33 frames are 1.03125 s, one frame more than a full second.
    Frames(33);
    ASSERT_TRUE(TapWhenFinished("tap"));
    Frames(1);
    ASSERT_EQ(animator->CurrentState(), "Scan");
    Frames(8);
    // A refused tap never sets the trigger, so nothing is left waiting to start a second scan and
    // the paper count below stays at 1.
    EXPECT_FALSE(TapWhenFinished("tap"));
    Frames(64);
    EXPECT_EQ(counter->papers, 1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(node->GetComponent<SpriteRenderer>()->sprite, "Sprites/Props/Scanner");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

TEST_F(ContentAnimations, TheCarDrivesWhileItsFlagIsSetAndParksItselfAtTheEnd) {
    Make("Animations/Car", {"Siren", "Wheel", "Back Wheel", "Body"});
    Node* siren = node->FindPath("Siren");
    EXPECT_FALSE(siren->ActiveSelf());
    Frames(40);
    ASSERT_TRUE(animator->NormalizedTime() > 1.0);
    animator->SetBool("tap", true);
    Frames(8);
    EXPECT_EQ(animator->CurrentState(), "Drive");
    EXPECT_TRUE(siren->ActiveSelf());
    Frames(64);  // the drive's last event sets the flag back and the car parks
    EXPECT_FALSE(animator->GetBool("tap"));
    Frames(16);
    EXPECT_EQ(animator->CurrentState(), "Parked");
    EXPECT_FALSE(siren->ActiveSelf());
    // Exact zeros: no angle from the drive may remain once the car is parked.
    EXPECT_EQ(node->FindPath("Wheel")->LocalRotation(), 0.0f);
    EXPECT_EQ(node->FindPath("Back Wheel")->LocalRotation(), 0.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace engine
