#pragma once

#include <string>
#include <vector>

#include "characters/i_e_eyes.h"
#include "characters/i_e_hand.h"
#include "characters/i_e_head.h"
#include "characters/i_e_mouth.h"
#include "characters/i_o_character.h"
#include "characters/puppet.h"
#include "framework/core/id.h"
#include "framework/state_management/state_manager.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/content_check.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "tests/framework/object_fixture.h"
#include "world/props/i_o_eatable.h"
#include "world/props/i_o_hat.h"
#include "world/props/i_o_simple.h"
#include "world/props/i_o_glasses.h"

namespace characters_testing {

using namespace Core::Enitites;
using namespace Core::Enitites::Character;
using engine::Vector2;
using engine::Vector3;

/// The parts of one character built by CharacterRoom::AddCharacter.
struct Monster {
    engine::Node* node = nullptr;
    IOCharacter* character = nullptr;
    Puppet* puppet = nullptr;
    IEHand* left = nullptr;
    IEHand* right = nullptr;
    IEMouth* mouth = nullptr;
    IEHead* head = nullptr;
    IEEyes* eyes = nullptr;
    engine::Node* stand = nullptr;
    engine::Node* sit = nullptr;

    engine::Node* Find(const std::string& path) const { return node->FindPath(path); }
    bool Shown(const std::string& path) const { return Find(path)->ActiveSelf(); }
};

struct MonsterOptions {
    bool mouth = true;
    bool slots = true;
    /// False builds the puppet and the body parts without IOCharacter and its StateManager,
    /// so that nothing updates the hands.
    bool character = true;
};

/// A room at 60 frames per second with fixed steps of 0.02 s, the journaling main floor of
/// ObjectRoom far below, and characters built as the templates lay them out. With the
/// character's node at (x, y):
///   body box        x -1 .. 1,        y 0 .. 3
///   left hand box   x -1.5 .. -0.5,   y 0.5 .. 1.5   (node at (-1, 1.5), grip (0.3, -0.6))
///   right hand box  x 0.5 .. 1.5,     y 0.5 .. 1.5   (node at (1, 1.5), grip (-0.3, -0.6))
///   mouth box       x -0.3 .. 0.3,    y 1.75 .. 2.05
///   eyes box        x -0.6 .. 0.6,    y 2.2 .. 2.6
///   head box        x -0.8 .. 0.8,    y 2.7 .. 3.3   (hat rest point (0, 1.2, -0.1))
class CharacterRoom : public framework_testing::ObjectRoom {
public:
    static constexpr const char* EATING = "Audio/eating";
    static constexpr const char* DROP = "Audio/drop";

    CharacterRoom() {
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        auto& resources = engine.GetResources();
        for (const char* clip : {EATING, DROP, "Audio/drinking", IOCharacter::DEFAULT_PICK_CLIP,
                                 IOCharacter::DEFAULT_RELEASED_CLIP})
            resources.RegisterAudioClip(clip, 1.0);
    }

    engine::Node* Child(engine::Node* parent, const std::string& name, Vector3 local = {}, bool active = true) {
        engine::Node* node = engine.CreateNode(name, parent);
        node->SetLocalPosition(local);
        node->SetActive(active);
        return node;
    }
    engine::Node* Boxed(engine::Node* parent, const std::string& name, Vector3 local, Vector2 size,
                        Vector2 offset = {}) {
        engine::Node* node = Child(parent, name, local);
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetOffset(offset);
        return node;
    }

    Monster AddCharacter(const std::string& name, Vector3 position, MonsterOptions options = {}) {
        Monster m;
        m.node = Boxed(roomNode, name, position, {2, 3}, {0, 1.5f});
        if (options.character) {
            m.character = m.node->AddComponent<IOCharacter>();
            m.node->AddComponent<Core::StateManagement::StateManager>();
        }
        m.puppet = m.node->AddComponent<Puppet>();
        m.puppet->movementSpeed = 40;
        m.puppet->IdleRotation = 10;
        m.puppet->minRotation = 45;
        m.puppet->maxRotation = 5;
        engine::Node* body = Child(m.node, "Body");
        engine::Node* hands = Child(body, "Hands");
        for (bool left : {true, false}) {
            float side = left ? -1.0f : 1.0f;
            engine::Node* hand = Boxed(hands, left ? "Left" : "Right", {side, 1.5f, -0.2f}, {1, 1}, {0, -0.5f});
            auto* component = hand->AddComponent<IEHand>();
            component->restPoint = {-side * 0.3f, -0.6f};
            Child(hand, "Empty State");
            Child(hand, "Holding State", {}, false);
            if (options.slots) Child(hand, "Slot", {0, 0, -0.05f});
            (left ? m.left : m.right) = component;
        }
        engine::Node* torso = Child(body, "Torso");
        m.stand = Child(torso, "Stand State");
        m.sit = Child(torso, "Sit State", {}, false);
        engine::Node* head = Boxed(body, "Head", {0, 0, -0.1f}, {1.6f, 0.6f}, {0, 3.0f});
        m.head = head->AddComponent<IEHead>();
        m.head->hatRestPoint = {0, 1.2f, -0.1f};
        engine::Node* face = Child(head, "Face", {0, 0, -0.05f});
        engine::Node* eyes = Boxed(face, "Eyes", {0, 2.4f, -0.05f}, {1.2f, 0.4f});
        m.eyes = eyes->AddComponent<IEEyes>();
        Child(eyes, "Open State");
        Child(eyes, "Closed State", {}, false);
        engine::Node* mouth = options.mouth ? Boxed(face, "Mouth", {0, 1.9f, -0.05f}, {0.6f, 0.3f})
                                            : Child(face, "Mouth", {0, 1.9f, -0.05f});
        if (options.mouth) m.mouth = mouth->AddComponent<IEMouth>();
        Child(mouth, "Open State", {}, false);
        Child(mouth, "Closed State");
        engine::Node* eating = Child(mouth, "Eating Animation");
        eating->AddComponent<engine::SpriteRenderer>();
        eating->AddComponent<engine::Animator>()->controller = "Animations/Blue Monster Eating";
        return m;
    }

    /// A prop of class T with a box of `size` whose bottom is at the node, and a sprite.
    template <class T>
    T* AddProp(const std::string& name, Vector3 position, Vector2 size = {0.5f, 0.5f}) {
        engine::Node* node = Boxed(roomNode, name, position, size, {0, size.y * 0.5f});
        node->AddComponent<engine::SpriteRenderer>();
        auto* prop = node->AddComponent<T>();
        return prop;
    }

    /// Picks `object` up with `pointer` at its box centre, drags the pointer to `to` over
    /// `frames` frames and holds it still there for 20 more, so that the object (which
    /// trails the pointer) has caught up; the object stays held.
    void DragTo(IObject* object, Vector2 to, int pointer = 1, int frames = 30) {
        Vector2 from{(object->Left() + object->Right()) * 0.5f, (object->Bottom() + object->Top()) * 0.5f};
        object->OnPointerDown(from, pointer);
        for (int i = 1; i <= frames; ++i) {
            object->OnPointerDrag(from + (to - from) * (static_cast<float>(i) / frames), pointer);
            backend.RunFrame();
        }
        backend.RunFrames(20);
    }
    /// DragTo, then lets go and lets the object come to rest.
    void DropAt(IObject* object, Vector2 to, int pointer = 1) {
        DragTo(object, to, pointer);
        object->OnPointerUp(to, pointer);
        backend.RunSeconds(0.5f);
    }
    Vector2 Centre(IEntity* entity) {
        return {(entity->Left() + entity->Right()) * 0.5f, (entity->Bottom() + entity->Top()) * 0.5f};
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : events.lines)
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

}  // namespace characters_testing
