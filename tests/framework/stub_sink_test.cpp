/*
 * Installs a sink and a listener on Stub together, logs three events and compares what each
 * recorded, then clears both because they capture this test's locals by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/stub.h"

namespace {

TEST(StubSink, TheSinkAndTheListenerEachSeeEveryEventAndAnEmptySinkDropsThem) {
    std::vector<std::string> sunk, heard;
    Stub::SetSink([&](const std::string& name, const std::vector<std::string>& parameters) {
        sunk.push_back(name + ":" + std::to_string(parameters.size()));
    });
    Stub::SetListener([&](const std::string& name, const std::vector<std::string>&) { heard.push_back(name); });
    Stub::LogEvent(Stub::EVENT_PICKED_FROM_PALETTE, {Stub::KEY_NAME, "Pink Monster"});
    Stub::LogEvent("odd", {"one"});
    // The sink alone goes here; the listener stays, so the third event adds to `heard` and not to
    // `sunk`.
    Stub::SetSink(nullptr);
    Stub::LogEvent(Stub::EVENT_SWITCH_SCENE, {Stub::KEY_SCENE, "Jail"});
    Stub::SetListener(nullptr);
    EXPECT_EQ(sunk, (std::vector<std::string>{"Picked From Palette:2", "odd:1"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"Picked From Palette", "odd", "Switch Scene"}));
}

}  // namespace
