#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "tests/world/world_room_fixture.h"

namespace {

using world_testing::Prop;

class MainGroundTest : public world_testing::WorldRoom {};

// The main floor brings a prop let go past the room's end back inside, flush with that
// end. A box need not be centred on its node: a turned key's box lies to one side of its
// pivot. The prop is placed by its box, not by its pivot.
TEST_F(MainGroundTest, APropLetGoPastTheRoomsEndComesBackFlushWithItWhereverItsBoxLies) {
    struct Case {
        const char* name;
        float offsetX;  // of its box from its node
        float x;        // its pivot when let go
    };
    const Case cases[] = {
        {"centred, left end", 0.0f, -19.9f},     {"box to the right, left end", 0.4f, -20.3f},
        {"box to the left, left end", -0.4f, -19.8f}, {"centred, right end", 0.0f, 19.9f},
        {"box to the right, right end", 0.4f, 19.6f}, {"box to the left, right end", -0.4f, 20.3f},
    };
    std::vector<Prop*> props;
    float z = 0.0f;
    for (const Case& c : cases) {
        props.push_back(AddAt<Prop>(nullptr, c.name, {0, -4, z}, {0.6f, 0.6f}, {c.offsetX, 0.3f}));
        z += 0.1f;
    }
    Start();
    const engine::Rect roomBox = roomNode->GetComponent<engine::BoxCollider>()->Bounds();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Prop* prop = props[i];
        ReleaseAt(prop, {cases[i].x, -4, prop->Position().z});
        EXPECT_GE(prop->Left(), roomBox.min.x - 1e-4f);
        EXPECT_LE(prop->Right(), roomBox.max.x + 1e-4f);
        EXPECT_NEAR(std::min(prop->Left() - roomBox.min.x, roomBox.max.x - prop->Right()), 0.0f, 1e-4f)
            << "against the end it was let go at";
        EXPECT_NEAR(prop->Bottom(), -4.0f, 1e-4f) << "on the floor where it was let go";
    }
}

}  // namespace
