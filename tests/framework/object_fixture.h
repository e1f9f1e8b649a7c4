#pragma once

#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/resources.h"
#include "tests/framework/room_fixture.h"

namespace framework_testing {

/// A draggable object with a filter given by the test, whose hover answers are scripted
/// and whose protected state the test can read.
class DragObject : public Core::Enitites::IObject {
public:
    explicit DragObject(engine::Node& node, std::vector<int32_t> accepts = {}) : IObject(node), accepts(accepts) {}
    std::vector<int32_t> accepts;
    /// Names of the interactors OnHover was asked about, in order.
    std::vector<std::string> hovered;
    /// The name of the interactor whose hover this object claims; empty claims none.
    std::string claimHover;

    void Init() override {
        id = Core::ID::SIMPLE;
        onReleaseFilter.AddInteractors(accepts);
    }
    bool OnHover(IEntity* interactor) override {
        hovered.push_back(interactor->GetNode()->Name());
        return interactor->GetNode()->Name() == claimHover;
    }

    using IObject::currPos;
    using IObject::draggingPointerId;
    using IObject::groundHitClip;
    using IObject::isStatic;
    using IObject::offset;
    using IObject::pickClip;
    using IObject::prevPos;
    using IObject::releasedClip;
    using IObject::speed;
    using IObject::touchPoint;

    /// The names GetCastedInteractors yields now, in order.
    std::vector<std::string> Candidates() {
        std::vector<std::string> names;
        for (IEntity* e : GetCastedInteractors()) names.push_back(e->GetNode()->Name());
        return names;
    }
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// An entity that may take or obstruct a dropped object, and journals every question.
class Taker : public Core::Enitites::IEntity {
public:
    Taker(engine::Node& node, std::vector<std::string>* journal, int32_t kind, bool accepts = true)
        : IEntity(node), journal(journal), kind(kind), accepts(accepts) {}
    std::vector<std::string>* journal;
    int32_t kind;
    bool accepts;
    bool obstructs = false;

    void Init() override { id = kind; }
    bool OnHandleInteractee(Core::Enitites::IObject* interactee) override {
        journal->push_back("ask " + GetNode()->Name());
        if (accepts) interactee->SetParent(this);
        return accepts;
    }
    bool OnObstructInteractee(Core::Enitites::IObject*) override {
        journal->push_back("obstruct? " + GetNode()->Name());
        return obstructs;
    }
};

/// A main floor that journals being asked and takes every object where it is.
class RecordingFloor : public ProbeFloor {
public:
    RecordingFloor(engine::Node& node, std::vector<std::string>* journal) : ProbeFloor(node), journal(journal) {}
    std::vector<std::string>* journal;
    bool OnHandleInteractee(Core::Enitites::IObject*) override {
        journal->push_back("floor");
        return true;
    }
};

/// Records every analytics event as "name: k=v, k=v".
class EventLog {
public:
    EventLog() {
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>& parameters) {
            std::string line = name + ":";
            for (size_t i = 0; i + 1 < parameters.size(); i += 2)
                line += (i ? ", " : " ") + parameters[i] + "=" + parameters[i + 1];
            lines.push_back(line);
        });
    }
    ~EventLog() { Stub::SetListener({}); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    std::vector<std::string> lines;
};

/// A room at 60 frames per second whose main floor journals, with the three clips an
/// object plays registered as one-second sounds.
class ObjectRoom : public RoomFixture {
public:
    static constexpr const char* PICK = "Audio/pick";
    static constexpr const char* RELEASED = "Audio/released";
    static constexpr const char* GROUND_HIT = "Audio/ground_hit";

    RecordingFloor* recordingFloor = nullptr;
    EventLog events;

    ObjectRoom() {
        backend.SetStep(1.0f / 60.0f);
        auto& resources = engine.GetResources();
        for (const char* clip : {PICK, RELEASED, GROUND_HIT}) resources.RegisterAudioClip(clip, 1.0);
        // Far below the room, so that it is never among an object's candidates.
        engine::Node* node = AddNode("Main Floor", {0, -30, 0});
        recordingFloor = node->AddComponent<RecordingFloor>(&journal);
        room->mainGround = recordingFloor;
    }

    DragObject* AddObject(const std::string& name, engine::Vector3 position, std::vector<int32_t> accepts = {}) {
        auto* object = Add<DragObject>(name, position, accepts);
        object->pickClip = PICK;
        object->releasedClip = RELEASED;
        return object;
    }
    Taker* AddTaker(const std::string& name, engine::Vector3 position, int32_t kind, bool accepts = true) {
        return Add<Taker>(name, position, &journal, kind, accepts);
    }
    /// Goes live and runs the first frame, in which every object settles once; then forgets
    /// what that settling journaled.
    void Start() {
        GoLive();
        backend.RunFrame();
        journal.clear();
        events.lines.clear();
    }
};

}  // namespace framework_testing
