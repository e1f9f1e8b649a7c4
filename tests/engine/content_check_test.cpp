/*
 * Runs ValidateContentFolder over small content folders written to a temporary place and checks
 * which files it reports, in what order, at which JSON path and with what message. The tests that
 * write content put good documents beside the broken ones, so the exact size of the error list
 * also shows that the good ones were accepted. Component types have to be registered before the
 * validating call, because documents name them as strings. The last test passes a folder that does
 * not exist.
 */
#include "platform/engine/content_check.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "tests/engine/document_test_types.h"

namespace engine {
namespace {

using testing::TempContent;

TEST(ContentCheck, ReportsEveryBrokenSceneAndTemplateAndSkipsOtherJson) {
    testing::RegisterDocumentTestTypes();
    TempContent content("content-check");
    content.Write("Scenes/Home.json", R"({"name": "Home", "children": [{"template": "Props/Cup"}]})");
    content.Write("Scenes/MainScene.json", R"({"name": "MainScene", "children": [{"template": "Props/Nope"}]})");
    // The position is well formed, yet the expected path is /transform as a whole: what is refused
    // is a scene root having a transform at all.
    content.Write("Scenes/Credits.json", R"({"name": "Credits", "transform": {"position": [1, 0]}, "children": []})");
    content.Write("Templates/Props/Cup.json", R"({"name": "Cup", "components": [{"type": "TestProp"}]})");
    content.Write("Templates/RateUs.json", R"({"name": "RateUs", "components": [{"type": "TestProp", "fields": {"size": "big"}}]})");
    content.Write("Templates/Props/Broken JSON.json", "{\"name\": ");
    content.Write("Templates/Notes.txt", "not a document");
    content.Write("Animations/Walk.json", R"({"kind": "clip", "duration": 1, "tracks": [{"property": "tint"}]})");
    content.Write("Animations/Blink.json", R"({"kind": "clip", "duration": 0.5})");
    content.Write("Data/Feed.json", R"({"items": []})");

    Engine engine;
    std::vector<DocumentError> errors = ValidateContentFolder(engine, content.Root());
    ASSERT_EQ(errors.size(), 5u);
    auto relative = [&](const DocumentError& e) {
        return std::filesystem::path(e.file).lexically_relative(content.Root()).generic_string();
    };
    // Errors come grouped as Scenes, Templates, Animations, and by path within a group, so
    // Props/Broken JSON.json precedes RateUs.json. The indexes below rely on that order. Home,
    // Cup, Blink, Notes.txt and Data/Feed.json add nothing, which leaves five.
    EXPECT_EQ(relative(errors[0]), "Scenes/Credits.json");
    EXPECT_EQ(errors[0].jsonPath, "/transform");
    EXPECT_EQ(relative(errors[1]), "Scenes/MainScene.json");
    EXPECT_EQ(errors[1].jsonPath, "/children/0/template");
    EXPECT_EQ(relative(errors[2]), "Templates/Props/Broken JSON.json");
    EXPECT_NE(errors[2].message.find("bad JSON at line 1"), std::string::npos);
    EXPECT_EQ(relative(errors[3]), "Templates/RateUs.json");
    EXPECT_EQ(errors[3].jsonPath, "/components/0/fields/size");
    EXPECT_EQ(relative(errors[4]), "Animations/Walk.json");
    EXPECT_EQ(errors[4].jsonPath, "/tracks/0/property");
}

TEST(ContentCheck, ADocumentWhoseAnimatorNamesABrokenStateMachineIsRefused) {
    RegisterEngineComponents();
    TempContent content("content-check-animators");
    content.Write("Animations/Clip.json", R"({"kind": "clip", "duration": 1})");
    content.Write("Animations/Lamp.json", R"({"kind": "stateMachine", "states": [{"name": "anim0", "clip": "Animations/Clip"}]})");
    // Splices the controller path into an Animator on a child node, so the message has to name a
    // node below the root.
    auto lamp = [](const std::string& controller) {
        return R"({"name": "Lamp", "children": [{"name": "Shade", "components": [{"type": "Animator",
            "fields": {"controller": ")" + controller + R"("}}]}]})";
    };
    content.Write("Templates/Good.json", lamp("Animations/Lamp"));
    content.Write("Templates/Misspelt.json", lamp("Animations/Lmap"));
    content.Write("Templates/Clip Instead.json", lamp("Animations/Clip"));

    Engine engine;
    std::vector<DocumentError> errors = ValidateContentFolder(engine, content.Root());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(std::filesystem::path(errors[0].file).filename(), "Clip Instead.json");
    EXPECT_NE(errors[0].message.find("a clip, not a state machine"), std::string::npos);
    EXPECT_EQ(std::filesystem::path(errors[1].file).filename(), "Misspelt.json");
    EXPECT_NE(errors[1].message.find("node 'Shade' names 'Animations/Lmap'"), std::string::npos) << errors[1].message;
    EXPECT_NE(errors[1].message.find("not found"), std::string::npos);
}

TEST(ContentCheck, RefusesFieldValuesThatLoadingRefuses) {
    RegisterEngineComponents();
    struct Case {
        const char* file;
        const char* component;
        const char* fields;
        const char* jsonPath;
    };
    // Zero is treated differently by field: it is refused for orthographicSize but accepted as a
    // BoxCollider side, where only the negative width fails. A null jsonPath marks a document that
    // must pass.
    const Case cases[] = {
        {"Scenes/Flat.json", "Camera", R"({"orthographicSize": 0})", "/children/0/components/0/fields/orthographicSize"},
        {"Scenes/Inverted.json", "Camera", R"({"orthographicSize": -5})",
         "/children/0/components/0/fields/orthographicSize"},
        {"Templates/Shelf.json", "BoxCollider", R"({"size": [-2, 1]})", "/children/0/components/0/fields/size"},
        {"Templates/Good.json", "BoxCollider", R"({"size": [0, 1]})", nullptr},
        {"Scenes/Good.json", "Camera", R"({"orthographicSize": 5})", nullptr},
    };
    TempContent content("content-check-fields");
    for (const Case& c : cases) {
        content.Write(c.file, std::string(R"({"name": "Root", "children": [{"name": "Part", "components": [{"type": ")") +
                                  c.component + R"(", "fields": )" + c.fields + "}]}]}");
    }

    Engine engine;
    std::vector<DocumentError> errors = ValidateContentFolder(engine, content.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = (content.Root() / c.file).string();
        auto found = std::find_if(errors.begin(), errors.end(), [&](const DocumentError& e) { return e.file == file; });
        // The text after << is evaluated only when the check fails, so found is not dereferenced
        // while it equals end().
        if (!c.jsonPath) {
            EXPECT_EQ(found, errors.end()) << found->ToString();
            continue;
        }
        ASSERT_NE(found, errors.end());
        EXPECT_EQ(found->jsonPath, c.jsonPath);
    }
    // The loop sees only the first error for a listed file, so this total is what rules out a
    // second error in one of them or an error elsewhere. Three of the five cases carry a jsonPath.
    EXPECT_EQ(errors.size(), 3u);
}

// A folder that is not there gives one error rather than an empty list, which a caller would read
// as content without faults.
TEST(ContentCheck, MissingFolderIsAnError) {
    Engine engine;
    auto errors = ValidateContentFolder(engine, "/nonexistent/mps-content");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not found"), std::string::npos);
}

}  // namespace
}  // namespace engine
