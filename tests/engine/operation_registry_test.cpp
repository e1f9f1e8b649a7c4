#include "platform/engine/core/operation_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Notes its calls as "label:Operation"; `onFlash` lets a call change the node under the walk.
class Lamp : public Component {
public:
    Lamp(Node& node, Journal* journal, std::string label)
        : Component(node), journal_(journal), label_(std::move(label)) {}
    void Flash() {
        journal_->push_back(label_ + ":Flash");
        if (onFlash) onFlash();
    }
    void Dim() { journal_->push_back(label_ + ":Dim"); }
    std::function<void()> onFlash;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    Journal* journal_;
    std::string label_;
};

class BlinkingLamp : public Lamp {
public:
    BlinkingLamp(Node& node, Journal* journal, std::string label) : Lamp(node, journal, std::move(label)) {}
    void Blink() { Dim(); }
};

class Bell : public Component {
public:
    explicit Bell(Node& node) : Component(node) {}
    void Ring() { ++rings; }
    int rings = 0;

protected:
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

class OperationRegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        OperationRegistry& operations = OperationRegistry::Instance();
        operations.Register<Lamp>("Flash", &Lamp::Flash);
        // The subclass declares the name too: a blinking lamp is still called once.
        operations.Register<BlinkingLamp>("Flash", &BlinkingLamp::Flash);
        operations.Register<Bell>("Ring", &Bell::Ring);
    }

    void SetUp() override {
        node = engine.CreateNode("desk");
        lamp = node->AddComponent<Lamp>(&journal, "lamp");
        bell = node->AddComponent<Bell>();
        blinking = node->AddComponent<BlinkingLamp>(&journal, "blinking");
    }

    OperationRegistry& operations = OperationRegistry::Instance();
    Engine engine;
    Journal journal;
    Node* node = nullptr;
    Lamp* lamp = nullptr;
    Bell* bell = nullptr;
    BlinkingLamp* blinking = nullptr;
};

TEST_F(OperationRegistryTest, InvokeOnCallsThatComponentAloneWhenItsTypeAnswers) {
    EXPECT_TRUE(operations.InvokeOn(*blinking, "Flash"));
    EXPECT_EQ(journal, (Journal{"blinking:Flash"}));
    EXPECT_TRUE(operations.InvokeOn(*bell, "Ring"));
    EXPECT_EQ(bell->rings, 1);

    EXPECT_FALSE(operations.InvokeOn(*bell, "Flash"));  // declared, but not by a bell
    EXPECT_FALSE(operations.InvokeOn(*lamp, "Ring"));
    EXPECT_FALSE(operations.InvokeOn(*lamp, "Vanish"));
    EXPECT_FALSE(operations.Has("Vanish"));
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(bell->rings, 1);

    engine.Destroy(lamp);  // waits for the end of the frame: already answers nothing
    EXPECT_FALSE(operations.InvokeOn(*lamp, "Flash"));
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(OperationRegistryTest, InvokeCallsEachAnsweringComponentOfTheNodeOnceInOrder) {
    EXPECT_EQ(operations.Invoke(*node, "Flash"), 2u);
    EXPECT_EQ(journal, (Journal{"lamp:Flash", "blinking:Flash"}));
    EXPECT_EQ(bell->rings, 0);
    EXPECT_EQ(operations.Invoke(*node, "Vanish"), 0u);

    // The first call destroys a lamp not yet visited and adds another: neither is called now.
    journal.clear();
    lamp->onFlash = [this] {
        lamp->onFlash = nullptr;
        engine.DestroyImmediate(blinking);
        node->AddComponent<Lamp>(&journal, "new");
    };
    EXPECT_EQ(operations.Invoke(*node, "Flash"), 1u);
    EXPECT_EQ(journal, (Journal{"lamp:Flash"}));
    EXPECT_EQ(operations.Invoke(*node, "Flash"), 2u);
    EXPECT_EQ(journal, (Journal{"lamp:Flash", "lamp:Flash", "new:Flash"}));
}

TEST_F(OperationRegistryTest, DeclaringANameAgainForTheSameTypeReplacesTheEarlierCall) {
    // As when a layer's registration runs once per test or per start.
    operations.Register<Lamp>("Switch", &Lamp::Flash);
    operations.Register<Lamp>("Switch", &Lamp::Dim);
    operations.Register<Lamp>("Switch", &Lamp::Dim);
    EXPECT_EQ(operations.Invoke(*node, "Switch"), 2u);
    EXPECT_EQ(journal, (Journal{"lamp:Dim", "blinking:Dim"}));
    EXPECT_TRUE(operations.InvokeOn(*lamp, "Switch"));
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(OperationRegistryTest, ASubclassDeclaringTheNameAnswersWithItsOwnOperation) {
    // The base declares first, as when its layer registers before the subclass's.
    operations.Register<Lamp>("Signal", &Lamp::Flash);
    operations.Register<BlinkingLamp>("Signal", &BlinkingLamp::Blink);
    EXPECT_EQ(operations.Invoke(*node, "Signal"), 2u);
    EXPECT_EQ(journal, (Journal{"lamp:Flash", "blinking:Dim"}));
    EXPECT_TRUE(operations.InvokeOn(*blinking, "Signal"));
    EXPECT_EQ(journal.back(), "blinking:Dim");
    EXPECT_EQ(journal.size(), 3u);
}

}  // namespace
}  // namespace engine
