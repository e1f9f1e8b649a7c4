/*
 * Exercises name lookups over node trees: a deep search for one or for several descendants, a
 * search of direct children, and a walk down a list of names. The fixture rebuilds one tree for
 * each of its tests, with several nodes named "Slot" at different depths and an inactive branch,
 * so the node that comes back reveals the search order. The last test builds a tree of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/library/transform_extension.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"

namespace {

using engine::Node;
using Library::Extensions::TransformExtension;

// Gives each hit as its path below `root`, so slots under different parents can be told apart and
// a failed comparison prints readable text.
std::vector<std::string> Paths(const std::vector<Node*>& nodes, const Node* root) {
    std::vector<std::string> paths;
    for (Node* n : nodes) paths.push_back(n->PathFrom(root));
    return paths;
}

class TransformExtensionTest : public ::testing::Test {
protected:
    // Hand
    //   Arm (inactive)
    //     Wrist
    //       Slot        <- deeper, under the first child
    //   Palm
    //     Slot          <- shallower, under the second child
    //     Slot          <- a second "Slot" under the same parent
    //   Finger
    //     Slot
    //       Slot        <- "Slot" below a "Slot"
    void SetUp() override {
        hand = engine.CreateNode("Hand");
        arm = engine.CreateNode("Arm", hand);
        wrist = engine.CreateNode("Wrist", arm);
        deepSlot = engine.CreateNode("Slot", wrist);
        palm = engine.CreateNode("Palm", hand);
        palmSlot = engine.CreateNode("Slot", palm);
        engine.CreateNode("Slot", palm);
        finger = engine.CreateNode("Finger", hand);
        fingerSlot = engine.CreateNode("Slot", finger);
        engine.CreateNode("Slot", fingerSlot);
        // Arm is the first branch visited, so a search that skipped inactive nodes would return
        // palmSlot instead of deepSlot.
        arm->SetActive(false);
    }

    engine::Engine engine;
    Node* hand = nullptr;
    Node* arm = nullptr;
    Node* wrist = nullptr;
    Node* deepSlot = nullptr;
    Node* palm = nullptr;
    Node* palmSlot = nullptr;
    Node* finger = nullptr;
    Node* fingerSlot = nullptr;
};

// From Hand the search goes through Arm and Wrist down to the third level before it looks inside
// Palm, whose slot is only two levels down. A breadth-first search would return palmSlot.
TEST_F(TransformExtensionTest, FindDeepChildSearchesEachChildsSubtreeBeforeTheNext) {
    EXPECT_EQ(TransformExtension::FindDeepChild(hand, "Slot"), deepSlot) << "inactive first subtree wins";
    EXPECT_EQ(TransformExtension::FindDeepChild(palm, "Slot"), palmSlot) << "first of equal siblings";
    EXPECT_EQ(TransformExtension::FindDeepChild(hand, "Wrist"), wrist);
}

TEST_F(TransformExtensionTest, FindDeepChildPrefersADirectChildAndNeverReturnsTheStart) {
    // Created last, after Finger, yet it wins over the slot below Arm: the start's direct children
    // are compared before a subtree is entered.
    Node* direct = engine.CreateNode("Slot", hand);
    EXPECT_EQ(TransformExtension::FindDeepChild(hand, "Slot"), direct);
    EXPECT_EQ(TransformExtension::FindDeepChild(deepSlot, "Slot"), nullptr);
    EXPECT_EQ(TransformExtension::FindDeepChild(hand, "Hand"), nullptr);
    EXPECT_EQ(TransformExtension::FindDeepChild(hand, "Thumb"), nullptr);
    EXPECT_EQ(TransformExtension::FindDeepChild(nullptr, "Slot"), nullptr);
}

// The tree holds five slots but gives four hits, since a parent contributes one match and Palm has
// two. The search also continues below a match, which is how "Finger/Slot/Slot" follows
// "Finger/Slot".
TEST_F(TransformExtensionTest, FindAllDeepChildrenTakesOneHitPerParentInVisitOrder) {
    EXPECT_EQ(Paths(TransformExtension::FindAllDeepChildren(hand, "Slot"), hand),
              (std::vector<std::string>{"Arm/Wrist/Slot", "Palm/Slot", "Finger/Slot", "Finger/Slot/Slot"}));

    // A direct hit of the start comes before everything found below its children.
    engine.CreateNode("Slot", hand);
    EXPECT_EQ(Paths(TransformExtension::FindAllDeepChildren(hand, "Slot"), hand),
              (std::vector<std::string>{"Slot", "Arm/Wrist/Slot", "Palm/Slot", "Finger/Slot", "Finger/Slot/Slot"}));
    EXPECT_TRUE(TransformExtension::FindAllDeepChildren(hand, "Thumb").empty());
    EXPECT_TRUE(TransformExtension::FindAllDeepChildren(nullptr, "Slot").empty());
}

TEST_F(TransformExtensionTest, FindChildIncludingInactiveComparesNamesExactly) {
    EXPECT_EQ(TransformExtension::FindChildIncludingInactive(hand, "Arm"), arm);
    EXPECT_EQ(TransformExtension::FindChildIncludingInactive(hand, "arm"), nullptr);
    EXPECT_EQ(TransformExtension::FindChildIncludingInactive(hand, "Arm "), nullptr);
    EXPECT_EQ(TransformExtension::FindChildIncludingInactive(hand, "Slot"), nullptr) << "direct children only";
    EXPECT_EQ(TransformExtension::FindChildIncludingInactive(palm, "Slot"), palmSlot);
    EXPECT_EQ(TransformExtension::FindChildIncludingInactive(nullptr, "Arm"), nullptr);
}

// Each name is looked up among the direct children of the node reached so far, and a miss gives
// nullptr for the whole walk. An empty list takes no step and returns the start.
TEST(TransformExtensionHierarchy, FindByHierarchyFollowsOneLevelPerName) {
    engine::Engine engine;
    Node* character = engine.CreateNode("Character");
    Node* body = engine.CreateNode("Body", character);
    engine.CreateNode("Head", body);  // a "Head" that skipping the missing "Torso" would find
    Node* hands = engine.CreateNode("Hands", body);
    // An inactive node on the way must not stop the walk to "Empty State".
    hands->SetActive(false);
    Node* left = engine.CreateNode("Left", hands);
    Node* empty = engine.CreateNode("Empty State", left);

    EXPECT_EQ(TransformExtension::FindByHierarchy(character, {"Body", "Hands", "Left", "Empty State"}), empty);
    EXPECT_EQ(TransformExtension::FindByHierarchy(character, {"Body", "Torso", "Head"}), nullptr);
    EXPECT_EQ(TransformExtension::FindByHierarchy(character, {"Body", "Hands", "Right"}), nullptr);
    EXPECT_EQ(TransformExtension::FindByHierarchy(character, {"Left"}), nullptr) << "no deep search";
    EXPECT_EQ(TransformExtension::FindByHierarchy(character, {}), character);
    EXPECT_EQ(TransformExtension::FindByHierarchy(nullptr, {"Body"}), nullptr);
}

}  // namespace
