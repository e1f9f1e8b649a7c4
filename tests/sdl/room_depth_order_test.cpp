// Furniture, props and monsters of the real rooms are drawn in one depth order: a monster
// standing on the back floor behind a counter, a table or a shelf is drawn behind it, one
// standing on the floor in front of it is drawn in front, and one lifted by a finger is
// drawn over everything in the room.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/entities/i_floor.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/document.h"
#include "platform/engine/drawing/draw_list_builder.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "scenarios/screen_fixture.h"

namespace sdl {
namespace {

using Core::Systems::InteractiveSystem;

bool Within(const engine::Node* node, const engine::Node* root) {
    for (; node; node = node->Parent())
        if (node == root) return true;
    return false;
}

struct RoomCase {
    const char* screen;
    const char* room;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.room; }

class RoomDepthOrder : public testing::TestWithParam<RoomCase> {
protected:
    engine::Engine engine;
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    InteractiveSystem* room = nullptr;
    engine::Node* monster = nullptr;
    Core::Enitites::IFloor* backFloor = nullptr;
    Core::Enitites::IFloor* mainFloor = nullptr;

    void SetUp() override {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(scenarios::LoadScreen(engine, GetParam().screen));
        engine::Node* node = engine.ActiveScene().FindRoot(GetParam().room);
        ASSERT_NE(node, nullptr);
        room = node->GetComponent<InteractiveSystem>();
        ASSERT_NE(room, nullptr);
        engine::LoadResult made = engine::Documents(engine).Instantiate("Characters/Green Monster", node);
        ASSERT_TRUE(made);
        monster = made.node;
        backend.RunSeconds(1.0f);
        backFloor = Floor("Back Floor");
        mainFloor = Floor("Main Ground");
        ASSERT_TRUE(backFloor && mainFloor);
    }

    Core::Enitites::IFloor* Floor(const char* name) {
        engine::Node* node = room->GetNode()->FindPath(name);
        if (!node) return nullptr;
        for (size_t i = 0; i < node->ComponentCount(); ++i)
            if (auto* floor = dynamic_cast<Core::Enitites::IFloor*>(node->ComponentAt(i))) return floor;
        return nullptr;
    }

    /// The room's pieces of furniture: what the floor's depth rule placed, with a picture.
    std::vector<engine::Node*> Furniture() const {
        std::vector<engine::Node*> out;
        std::vector<engine::SpriteRenderer*> sprites;
        room->GetNode()->GetComponentsInChildren(sprites);
        for (engine::SpriteRenderer* sprite : sprites)
            for (engine::Node* n = sprite->GetNode(); n && n != room->GetNode(); n = n->Parent())
                if (n->CompareTag(InteractiveSystem::SORT_ON_INITIALIZE_TAG)) {
                    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
                    break;
                }
        return out;
    }

    /// Where in the camera's pass the monster's pictures and the furniture's pictures are
    /// drawn: the monster's first and last, the furniture's first and last.
    struct Places {
        int monsterFirst = -1, monsterLast = -1, furnitureFirst = -1, furnitureLast = -1;
    };
    Places Draw(const engine::Node* furniture) {
        engine::DrawListBuilder builder(engine);
        const engine::DrawList& list = builder.Build();
        Places at;
        if (list.passes.empty()) return at;
        const engine::DrawPass& pass = list.passes[0];
        for (uint32_t i = 0; i < pass.itemCount; ++i) {
            auto* component = dynamic_cast<engine::Component*>(engine::Object::Find(list.items[pass.firstItem + i].component));
            if (!component) continue;
            const int index = static_cast<int>(i);
            if (Within(component->GetNode(), monster)) {
                if (at.monsterFirst < 0) at.monsterFirst = index;
                at.monsterLast = index;
            } else if (Within(component->GetNode(), furniture)) {
                if (at.furnitureFirst < 0) at.furnitureFirst = index;
                at.furnitureLast = index;
            }
        }
        return at;
    }

    /// Stands the monster with its feet at (x, y), at the depth `floor` gives there, with
    /// the room's camera over it.
    void Stand(float x, float y, float z) {
        monster->SetPosition({x, y, z});
        engine::Node* eye = room->Camera()->GetNode();
        const engine::Vector3 p = eye->Position();
        eye->SetPosition({x, p.y, p.z});
    }
};

TEST_P(RoomDepthOrder, AMonsterBehindFurnitureIsDrawnBehindItAndOneInFrontInFront) {
    const std::vector<engine::Node*> furniture = Furniture();
    ASSERT_FALSE(furniture.empty());
    for (engine::Node* piece : furniture) {
        SCOPED_TRACE(piece->Name());
        const float x = piece->Position().x;

        Stand(x, -1.8f, backFloor->GetZOrder(-1.8f));
        Places behind = Draw(piece);
        ASSERT_GE(behind.monsterFirst, 0) << "the monster is drawn";
        ASSERT_GE(behind.furnitureFirst, 0) << "the furniture is drawn";
        EXPECT_LT(behind.monsterLast, behind.furnitureFirst) << "on the back floor: behind it";

        Stand(x, -4.6f, mainFloor->GetZOrder(-4.6f));
        Places front = Draw(piece);
        EXPECT_GT(front.monsterFirst, front.furnitureLast) << "at the front of the floor: in front of it";

        Stand(x, -1.8f, InteractiveSystem::DRAG_Z_ORDER);
        Places lifted = Draw(piece);
        EXPECT_GT(lifted.monsterFirst, lifted.furnitureLast) << "held by a finger: over it";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomDepthOrder,
                         testing::Values(RoomCase{"Scenes/FrontOffice", "Front Office"}, RoomCase{"Scenes/Jail", "Jail"},
                                         RoomCase{"Scenes/BreakRoom", "Break Room"},
                                         RoomCase{"Scenes/PhotoRoom", "Photo Room"},
                                         RoomCase{"Scenes/Garage", "Garage"}),
                         [](const testing::TestParamInfo<RoomCase>& info) {
                             std::string name = info.param.room;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

}  // namespace
}  // namespace sdl
