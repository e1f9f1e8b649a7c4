#include "platform/engine/frame_runner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/headless/headless_backend.h"

namespace engine {
namespace {

// Every stage of a frame writes into one log, so a test reads their order.
using Log = std::vector<std::string>;

// Queues the back key each frame and notes when it is asked.
class ScriptInput : public FrameInput {
public:
    explicit ScriptInput(Log* log) : log_(log) {}
    void Feed(Engine& engine) override {
        log_->push_back("input");
        QueueInput(engine, RecordedInput::Kind::BackKey, {});
    }

private:
    Log* log_;
};

class NoteAudio : public AudioSink {
public:
    explicit NoteAudio(Log* log) : log_(log) {}
    void Follow(const std::vector<AudioVoice>& voices) override {
        log_->push_back("audio " + std::to_string(voices.size()));
    }

private:
    Log* log_;
};

// Notes the x of the first item, in screen pixels.
class NoteDraw : public DrawSink {
public:
    explicit NoteDraw(Log* log) : log_(log) {}
    void Draw(const DrawList& list) override {
        log_->push_back(list.items.empty() ? "draw nothing" : "draw at " + std::to_string(int(list.items[0].center.x)));
    }

private:
    Log* log_;
};

// In its update: notes whether the back key is down, moves one unit right and starts a
// sound on its first frame.
class Walker : public Component {
public:
    Walker(Node& node, Log* log) : Component(node), log_(log) {}

protected:
    void Update() override {
        log_->push_back(GetEngine().BackKeyDown() ? "update, back key down" : "update");
        GetNode()->SetPosition(GetNode()->Position() + Vector3{1, 0, 0});
        if (GetEngine().Time().frameCount == 1) GetNode()->GetComponent<AudioSource>()->Play();
    }

private:
    Log* log_;
};

// A camera at (0, 0, -50) of size 5 on 1920 x 1080: 108 pixels per unit, x = 0 at 960.
class FrameRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetResources().RegisterTexture("Sprites/Card", 100, 100);
        engine.GetResources().RegisterAudioClip("Audio/drop", 0.5);
        Node* eye = engine.CreateNode("Main Camera");
        eye->SetPosition({0, 0, -50});
        eye->AddComponent<Camera>();
        walker = engine.CreateNode("walker");
        walker->AddComponent<SpriteRenderer>()->sprite = "Sprites/Card";
        auto* source = walker->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetClip("Audio/drop");
        walker->AddComponent<Walker>(&log);
    }

    Log log;
    Engine engine;
    Node* walker = nullptr;
    ScriptInput input{&log};
    NoteAudio audio{&log};
    NoteDraw draw{&log};
    FrameRunner frame{engine, input, audio, draw};
};

TEST_F(FrameRunnerTest, AFrameFeedsInputStepsThenHandsOnTheSoundAndTheDrawingItLeft) {
    frame.Run(0.25f, 3.0);
    frame.Run(0.25f, 3.5);
    EXPECT_EQ(log, (Log{"input", "update, back key down", "audio 1", "draw at 1068",  //
                        "input", "update, back key down", "audio 1", "draw at 1176"}));
    EXPECT_EQ(engine.Time().frameCount, 2);
    EXPECT_EQ(engine.Time().time, 0.5);
    EXPECT_EQ(engine.Time().realtimeSinceStartup, 3.5);
    EXPECT_EQ(frame.FramesRun(), 2);
    EXPECT_EQ(frame.LastDrawList().items.size(), 1u);

    // The clip of half a second started in frame 1 (at 0.25 s): frame 3 (0.75 s) hears nothing.
    log.clear();
    frame.Run(0.25f, 4.0);
    EXPECT_EQ(log[2], "audio 0");
}

TEST_F(FrameRunnerTest, DrawingAloneShowsTheSceneAsItStandsWithoutRunningAFrame) {
    EXPECT_TRUE(frame.LastDrawList().items.empty());
    const DrawList& shown = frame.Draw();
    EXPECT_EQ(log, (Log{"draw at 960"}));
    EXPECT_EQ(&shown, &frame.LastDrawList());
    EXPECT_EQ(engine.Time().frameCount, 0);
    EXPECT_EQ(frame.FramesRun(), 0);
}

TEST_F(FrameRunnerTest, AHeadlessRunKeepsTheFrameAWindowWouldShowAndHear) {
    headless::HeadlessBackend backend(engine, 0.25f);
    // Before any frame, the scene as it stands.
    EXPECT_EQ(backend.LastDrawList().items.at(0).center.x, 960.0f);
    EXPECT_TRUE(backend.Voices().empty());

    backend.RunFrame();
    ASSERT_EQ(backend.Voices().size(), 1u);
    EXPECT_EQ(backend.Voices()[0].clip, "Audio/drop");
    EXPECT_EQ(backend.Voices()[0].source, walker->GetComponent<AudioSource>()->GetInstanceID());
    backend.RunFrame();
    // What a window would be handed: the list of the scene as the last frame left it.
    DrawListBuilder fresh(engine);
    const DrawList& expected = fresh.Build();
    const DrawList& kept = backend.LastDrawList();
    ASSERT_EQ(kept.items.size(), expected.items.size());
    EXPECT_EQ(kept.items[0].center, expected.items[0].center);
    EXPECT_EQ(kept.items[0].center.x, 1176.0f);
    backend.RunFrame();
    EXPECT_TRUE(backend.Voices().empty()) << "the clip has ended by frame 3";
}

}  // namespace
}  // namespace engine
