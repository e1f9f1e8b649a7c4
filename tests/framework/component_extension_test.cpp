/*
 * Checks that an analytics name is built by going from a component's node up through its parents
 * and joining the node names with dots, topmost first.
 */
#include <gtest/gtest.h>

#include "framework/library/component_extension.h"
#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"

namespace {

using engine::Node;
using Library::Extensions::ComponentExtension;

// Has no behaviour of its own: the name depends on the node, so a bare component is enough to ask
// with.
class Marker : public engine::Component {
public:
    explicit Marker(Node& node) : engine::Component(node) {}
};

TEST(ComponentExtension, AnalyticsNameIsTheDottedPathFromTheTopmostAncestor) {
    engine::Engine engine;
    Node* station = engine.CreateNode("Station");
    Node* room = engine.CreateNode("Front Office", station);
    Node* shelf = engine.CreateNode("Shelf", room);
    Node* cup = engine.CreateNode("Cup", shelf);
    // An inactive ancestor still counts: Shelf stays in the middle of the first expected name.
    shelf->SetActive(false);

    EXPECT_EQ(ComponentExtension::GetAnalyticsName(cup->AddComponent<Marker>()), "Station.Front Office.Shelf.Cup");
    EXPECT_EQ(ComponentExtension::GetAnalyticsName(room->AddComponent<Marker>()), "Station.Front Office");

    // Reparenting changes the name: it is read from the tree at the time of the call.
    cup->SetParent(room);
    EXPECT_EQ(ComponentExtension::GetAnalyticsName(cup->GetComponent<Marker>()), "Station.Front Office.Cup");
}

TEST(ComponentExtension, AnalyticsNameOfARootIsItsOwnName) {
    engine::Engine engine;
    Node* root = engine.CreateNode("Blue Monster");
    EXPECT_EQ(ComponentExtension::GetAnalyticsName(root->AddComponent<Marker>()), "Blue Monster");
    // A null component has no node to start from, so the call must return without reading one.
    EXPECT_EQ(ComponentExtension::GetAnalyticsName(static_cast<const engine::Component*>(nullptr)), "");
}

}  // namespace
