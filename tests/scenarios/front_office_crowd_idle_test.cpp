#include <gtest/gtest.h>

#include <string>

#include "characters/i_o_character.h"
#include "front_office_fixture.h"
#include "platform/engine/data/document.h"
#include "support/allocation_counter.h"

namespace scenario_testing {
namespace {

// The front office with one monster of each of the nine templates standing about: once
// they have come to rest, their idle swinging and blinking allocate nothing.
TEST_F(FrontOffice, AnIdleFrameWithNineMonstersAllocatesNothing) {
    const char* const others[] = {"Dark Pink Monster", "Green Monster", "Jailer Monster", "Purple Monster",
                                  "Red Monster 1",     "Red Monster 2", "Yellow Monster"};
    engine::Documents documents(engine);
    std::vector<engine::Node*> added;
    float x = -14.0f;
    for (const char* name : others) {
        engine::LoadResult made = documents.Instantiate(std::string("Characters/") + name, room->GetNode());
        ASSERT_TRUE(made) << name;
        made.node->SetLocalPosition({x, -4.4f, 0});
        added.push_back(made.node);
        x += 4.5f;
    }
    backend.RunFrame();
    for (engine::Node* node : added) node->GetComponent<Core::Enitites::IObject>()->OnReleased();
    backend.RunSeconds(2.0f);
    int characters = 0;
    for (auto& [key, ref] : room->iObjects)
        if (dynamic_cast<Core::Enitites::Character::IOCharacter*>(ref.Get())) ++characters;
    ASSERT_EQ(characters, 9);

    // Long enough for every monster to blink at least once.
    test_support::AllocationCounter allocations;
    backend.RunSeconds(6.0f);
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace scenario_testing
