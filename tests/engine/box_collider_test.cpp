/*
 * Checks how a box collider turns its size, its offset and its node's transform into a world
 * rectangle, and how that rectangle reaches point queries. Most tests change the collider or its
 * node, then read the result twice: directly from the collider and through the engine's physics,
 * which has to have noticed the change by itself. Bad input arrives by three routes, namely
 * setters, a field visitor and JSON text, and in the first two the old value has to survive. The
 * last test covers the registry that lets documents create components by type name.
 */
#include "platform/engine/physics/box_collider.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/core/camera.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/physics/physics_2d.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/data/document.h"
#include "tests/engine/expect_geometry.h"

namespace engine {
namespace {

using testing::ExpectRect;

// Reads fields from a map of 2D vectors by name and records the names visited.
class VectorFields : public FieldVisitor {
public:
    // Input of the visitor: a field whose name is missing here is left as the component had it.
    std::map<std::string, Vector2> values;
    // Names in the order the component offered them, so a test can compare the order as well as
    // the set.
    std::vector<std::string> visited;
    std::vector<std::string> refused;

    // Keeps the field name and drops the reason, since the test using it asks just which field was
    // turned down.
    void Refuse(const char* name, const std::string&) override { refused.push_back(name); }
    void Field(const char* name, Vector2& value) override {
        visited.push_back(name);
        // The lookup goes before the write because operator[] would insert a zero vector for an
        // unknown name and overwrite the component's value with it.
        if (auto it = values.find(name); it != values.end()) value = it->second;
    }
    void Field(const char* name, bool&) override { visited.push_back(name); }
    void Field(const char* name, int32_t&) override { visited.push_back(name); }
    void Field(const char* name, float&) override { visited.push_back(name); }
    void Field(const char* name, std::string&) override { visited.push_back(name); }
    void Field(const char* name, Vector3&) override { visited.push_back(name); }
    void Field(const char* name, Color&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<int32_t>&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<float>&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<std::string>&) override { visited.push_back(name); }
    void Field(const char* name, std::vector<Vector2>&) override { visited.push_back(name); }
    void RefField(const char* name, RefSlot) override { visited.push_back(name); }
    void RefListField(const char* name, std::vector<RefSlot>, const std::function<std::vector<RefSlot>(size_t)>&) override {
        visited.push_back(name);
    }
};

// The initialisers run in declaration order: the node needs the engine and the collider needs the
// node, so the three members cannot be reordered. Destruction runs backwards, and the engine goes
// last.
class BoxColliderTest : public ::testing::Test {
protected:
    Engine engine;
    Node* node = engine.CreateNode("box");
    BoxCollider* box = node->AddComponent<BoxCollider>();
};

TEST_F(BoxColliderTest, BoundsFollowSizeOffsetAndTheNodesTransform) {
    // A fresh collider is one unit wide and high, centred on its node.
    ExpectRect(box->Bounds(), {-0.5f, -0.5f}, {0.5f, 0.5f});
    box->SetSize({2, 4});
    box->SetOffset({1, 0.5f});
    node->SetPosition({10, 20, 3});
    // The centre is position plus offset, (10 + 1, 20 + 0.5) = (11, 20.5), and half the size is
    // (1, 2), which gives x 10 to 12 and y 18.5 to 22.5.
    ExpectRect(box->Bounds(), {10, 18.5f}, {12, 22.5f});

    Node* parent = engine.CreateNode("parent");
    parent->SetLocalScale({2, 0.5f, 1});
    parent->SetLocalPosition({-1, 0, 0});
    node->SetParent(parent, false);
    // Set after the reparenting, so the expected numbers depend on the parent's transform alone.
    node->SetLocalPosition({0, 0, 0});
    // Offset and size scale with the parent: x from -1 + 2*(1-1) to -1 + 2*(1+1), y from 0.5*(0.5-2) to 0.5*(0.5+2).
    ExpectRect(box->Bounds(), {-1, -0.75f}, {3, 1.25f});
    // Depth comes from the node's world z: the 3 set earlier has been replaced by 0 under a parent
    // at z 0.
    EXPECT_FLOAT_EQ(box->Depth(), 0.0f);
}

TEST_F(BoxColliderTest, ARotatedNodesBoxGrowsToItsAxisAlignedBounds) {
    box->SetSize({2, 1});
    node->SetLocalRotation(90.0f);
    // A quarter turn swaps the sides, so the 2 x 1 box covers 1 x 2.
    ExpectRect(box->Bounds(), {-0.5f, -1}, {0.5f, 1});
    node->SetLocalRotation(45.0f);
    // The half sides 1 and 0.5 each contribute their length times cos 45 degrees: 1.5 * 0.7071 is
    // about 1.06.
    const float h = (2.0f + 1.0f) * 0.5f * std::sqrt(0.5f);  // half of the rotated box's extent
    ExpectRect(box->Bounds(), {-h, -h}, {h, h});
    EXPECT_TRUE(box->OverlapPoint({h - 0.01f, h - 0.01f}));  // a corner of the AABB, outside the rotated box
    EXPECT_EQ(engine.Physics().OverlapPoint({h - 0.01f, h - 0.01f}), box);
}

TEST_F(BoxColliderTest, OverlapPointIsTheCollidersOwnTestEdgesIncluded) {
    box->SetSize({2, 2});
    node->SetPosition({3, 3, 0});
    EXPECT_TRUE(box->OverlapPoint({3, 3}));
    // The box spans 2 to 4 on both axes, so this is its lower right corner and both comparisons
    // have to include equality.
    EXPECT_TRUE(box->OverlapPoint({4, 2}));
    EXPECT_FALSE(box->OverlapPoint({4.01f, 3}));
    EXPECT_FALSE(box->OverlapPoint({0, 0}));
}

TEST_F(BoxColliderTest, BadSizesAndOffsetsAreRefusedAndKeepTheOldValue) {
    MemoryLogSink log(engine.GetLog());
    box->SetSize({2, 3});
    box->SetOffset({1, 1});
    // One bad component is enough to refuse the whole vector; the valid partner must not be stored
    // either.
    const Vector2 badSizes[] = {{-1, 1}, {1, -0.1f}, {NAN, 1}, {1, INFINITY}};
    for (Vector2 bad : badSizes) box->SetSize(bad);
    box->SetOffset({NAN, 0});
    EXPECT_EQ(box->Size(), (Vector2{2, 3}));
    EXPECT_EQ(box->Offset(), (Vector2{1, 1}));
    // Four sizes and one offset, with one warning for each refused call.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 5u);
    // The kept box spans y from 1 - 1.5 to 1 + 1.5, so 2.4 is inside only if the queries also
    // still use the height of 3.
    EXPECT_EQ(engine.Physics().OverlapPoint({1, 2.4f}), box);
}

TEST_F(BoxColliderTest, FieldsAreSizeAndOffsetAndLoadingThemRefits) {
    // Querying before the load shows the collider is already found at the origin, so the later
    // miss there proves that it moved.
    EXPECT_EQ(engine.Physics().OverlapPoint({0, 0}), box);
    VectorFields fields;
    fields.values["size"] = {1, 1};
    fields.values["offset"] = {5, 0};
    // Writes straight through references instead of the setters, so the collider has to refit
    // itself once the visitor has finished.
    box->Fields(fields);
    EXPECT_EQ(fields.visited, (std::vector<std::string>{"size", "offset"}));
    EXPECT_EQ(box->Offset(), (Vector2{5, 0}));
    EXPECT_EQ(engine.Physics().OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(engine.Physics().OverlapPoint({5, 0}), box);
}

TEST_F(BoxColliderTest, ADocumentWithANegativeSizeIsRefusedAtTheField) {
    // Documents name their components by type, so the types have to be registered before any text
    // is checked or loaded.
    RegisterEngineComponents();
    struct Case {
        const char* size;
        bool accepted;
    };
    // Zero is the lowest accepted size, and -0.001 shows that there is no tolerance below it.
    const Case cases[] = {{"[0, 0]", true}, {"[2.5, 1]", true}, {"[-1, 1]", false}, {"[1, -0.001]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string text = std::string(R"({"name": "Desk", "components": [{"type": "BoxCollider", "fields": {"size": )") +
                                 c.size + "}}]}";
        Documents documents(engine);
        std::optional<DocumentError> error = documents.ValidateText(text, "Templates/Desk.json");
        LoadResult loaded = documents.InstantiateText(text, "Templates/Desk.json");
        EXPECT_EQ(!error, c.accepted);
        EXPECT_EQ(bool(loaded), c.accepted) << "loading and checking agree";
        if (c.accepted) continue;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->file, "Templates/Desk.json");
        // The path leads to the exact field inside the first component, not just to the component.
        EXPECT_EQ(error->jsonPath, "/components/0/fields/size");
        EXPECT_NE(error->message.find("must be finite and not negative"), std::string::npos) << error->message;
    }
}

TEST_F(BoxColliderTest, ReadingANegativeSizeKeepsTheOldOne) {
    box->SetSize({2, 3});
    VectorFields fields;
    fields.values["size"] = {-1, 1};
    box->Fields(fields);
    EXPECT_EQ(box->Size(), (Vector2{2, 3}));
    // With a visitor the refusal is reported to the visitor itself, which is how a document loader
    // can attach a position to it.
    EXPECT_EQ(fields.refused, (std::vector<std::string>{"size"}));
}

TEST_F(BoxColliderTest, ANonFiniteTransformLeavesTheQueriesUntilItIsSoundAgain) {
    MemoryLogSink log(engine.GetLog());
    node->SetPosition({INFINITY, 0, 0});
    EXPECT_EQ(engine.Physics().OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("not finite"));
    // No other call is needed to bring the collider back: the next finite position is enough.
    node->SetPosition({0, 0, 0});
    EXPECT_EQ(engine.Physics().OverlapPoint({0, 0}), box);
}

TEST(EngineComponentsTest, RegistersTheEngineTypesByTheirDocumentNames) {
    RegisterEngineComponents();
    RegisterEngineComponents();  // twice changes nothing
    Engine engine;
    Node* node = engine.CreateNode("n");
    struct Case {
        const char* name;
        bool (*isType)(Component*);
    };
    const Case cases[] = {
        {"BoxCollider", [](Component* c) { return dynamic_cast<BoxCollider*>(c) != nullptr; }},
        {"Camera", [](Component* c) { return dynamic_cast<Camera*>(c) != nullptr; }},
        {"SpriteRenderer", [](Component* c) { return dynamic_cast<SpriteRenderer*>(c) != nullptr; }},
        {"AudioSource", [](Component* c) { return dynamic_cast<AudioSource*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The caller owns the created component through the unique_ptr; the node is passed for its
        // constructor and is not asked for the component here.
        std::unique_ptr<Component> made = TypeRegistry::Instance().Create(c.name, *node);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_TRUE(c.isType(made.get())) << c.name;
        EXPECT_EQ(made->TypeName(), c.name);
    }
}

}  // namespace
}  // namespace engine
