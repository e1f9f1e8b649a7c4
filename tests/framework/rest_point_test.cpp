/*
 * Checks that a rest target is the anchor minus the node's marked offset in x and y, with the
 * anchor's z kept, and that the marker component survives loading from a scene document and
 * cloning.
 */
#include <gtest/gtest.h>

#include "framework/core/register_library.h"
#include "framework/core/rest_point.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class RestPointTest : public ::testing::Test {
protected:
    // The loading test names the component by its type string, so the library's types must be
    // registered before a document is instantiated.
    void SetUp() override { Core::RegisterLibraryComponents(); }
    engine::Engine engine;
};

TEST_F(RestPointTest, TargetPutsTheMarkedPointOnTheAnchorKeepingTheAnchorDepth) {
    engine::Node* cup = engine.CreateNode("Cup");
    cup->AddComponent<Core::RestPoint>()->restPoint = Vector2(0.25f, -0.5f);
    // x is 1 - 0.25 = 0.75 and y is 2 - (-0.5) = 2.5, so a negative offset raises the origin above
    // the anchor.
    EXPECT_EQ(Core::RestTarget(*cup, Vector3(1, 2, -3)), Vector3(0.75f, 2.5f, -3));

    engine::Node* plain = engine.CreateNode("Cookie");
    EXPECT_EQ(Core::RestTarget(*plain, Vector3(1, 2, -3)), Vector3(1, 2, -3)) << "no marker: origin on the anchor";
}

TEST_F(RestPointTest, MarkerLoadsFromSceneDataByItsRegisteredName) {
    engine::Documents documents(engine);
    engine::LoadResult result = documents.InstantiateText(
        R"({"name": "Hat", "components": [{"type": "RestPoint", "fields": {"restPoint": [0.125, 0.625]}}]})", "hat.json");
    // Stops here on a failed load, since the lines below dereference the loaded node.
    ASSERT_TRUE(result) << result.error->ToString();
    auto* marker = result.node->GetComponent<Core::RestPoint>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->TypeName(), "RestPoint");
    EXPECT_EQ(marker->restPoint, Vector2(0.125f, 0.625f));
    EXPECT_EQ(Core::RestTarget(*result.node, Vector3(0, 3, 1)), Vector3(-0.125f, 2.375f, 1));

    // A clone carries the authored offset.
    engine::Node* copy = documents.Clone(*result.node);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Core::RestPoint>()->restPoint, Vector2(0.125f, 0.625f));
}

}  // namespace
