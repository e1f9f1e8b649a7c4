/*
 * Checks how Stub hands logged events to its listener. The fixture installs a listener that copies
 * what it receives into `calls`; the tests log events and compare that record, one after removing
 * the listener and one after swapping it. Stub is used through static calls, so a listener
 * outlasts its test unless TearDown clears it, and this one captures the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/stub.h"

namespace {

struct Call {
    std::string name;
    std::vector<std::string> parameters;
    bool operator==(const Call&) const = default;
};

class StubTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>& parameters) {
            calls.push_back({name, parameters});
        });
    }
    void TearDown() override { Stub::SetListener(nullptr); }

    std::vector<Call> calls;
};

TEST_F(StubTest, ListenerSeesEveryEventUnchangedWhateverItsShape) {
    Stub::LogEvent(Stub::EVENT_OBJECT_SELECTED, {Stub::KEY_NAME, "Cup", Stub::KEY_HIERARCHY, "Room.Shelf.Cup"});
    Stub::LogEvent("", {});
    Stub::LogEvent(Stub::EVENT_TAPPED, {"Name", "Cup", "Hierarchy"});  // odd length
    // The trailing space in "Tapped " belongs to the event name and has to match.
    EXPECT_EQ(calls, (std::vector<Call>{
                         {"Object_Selected", {"Name", "Cup", "Hierarchy", "Room.Shelf.Cup"}},
                         {"", {}},
                         {"Tapped ", {"Name", "Cup", "Hierarchy"}},
                     }));
}

TEST_F(StubTest, WithoutAListenerNothingIsReported) {
    Stub::SetListener(nullptr);
    Stub::LogEvent(Stub::EVENT_SWITCH_SCENE, {Stub::KEY_SCENE, "Jail"});
    Stub::LogEvent("odd", {"one"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(StubTest, AListenerMayReplaceItselfDuringACall) {
    std::vector<std::string> second;
    Stub::SetListener([&](const std::string& name, const std::vector<std::string>&) {
        calls.push_back({name, {}});
        // The swap happens inside the first call: "first" ends up in `calls`, and "second" reaches
        // the new listener alone.
        Stub::SetListener([&second](const std::string& n, const std::vector<std::string>&) { second.push_back(n); });
    });
    Stub::LogEvent("first", {});
    Stub::LogEvent("second", {});
    EXPECT_EQ(calls, (std::vector<Call>{{"first", {}}}));
    EXPECT_EQ(second, (std::vector<std::string>{"second"}));
}

}  // namespace
