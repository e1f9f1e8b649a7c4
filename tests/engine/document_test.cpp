/*
 * Exercises Documents, which turns JSON text or a resource path into a tree of nodes, checks a
 * document without placing it, and clones live trees. The fixture writes a set of templates to a
 * temporary folder and adds it as a resource root, so that documents given inline can pull
 * templates in by path. The tests go from refusals, through a good document with nested templates
 * and overrides, to wake order and cloning. Component wake-ups are read from a journal shared by
 * all tests, so it is cleared before each one and again where a test needs a fresh start.
 */
#include "platform/engine/data/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "tests/engine/document_test_types.h"
#include "tests/engine/test_engine.h"

namespace engine {
namespace {

using testing::DocumentJournal;
using testing::TempContent;
using testing::TestGround;
using testing::TestMode;
using testing::TestProp;
using testing::TestRoom;

// Templates shared by the tests below, as they would sit in content/Templates.
void WriteTemplates(const TempContent& content) {
    // The holder reference "Body" is relative to the cup itself, so it must resolve inside each
    // instance wherever the cup is nested. Size and kind are both set here so that later overrides
    // can replace one and leave the other.
    content.Write("Props/Cup.json", R"({
      "name": "Cup", "layer": "Layer_8",
      "components": [{"type": "TestProp", "fields": {"size": 0.5, "kind": "cup", "holder": {"ref": "Body"}}}],
      "children": [
        {"name": "Body", "children": [
          {"name": "Sprite", "transform": {"position": [0, 0.25]},
           "components": [{"type": "TestProp", "fields": {"kind": "sprite"}}]}]}]
    })");
    // A tray that nests two cups and points into the second one.
    content.Write("Props/Tray.json", R"({
      "name": "Tray",
      "components": [{"type": "TestRoom", "fields": {"label": "tray", "camera": {"ref": "Cup B/Body"},
                                                     "items": [{"ref": "Cup A"}, {"ref": "Cup B/Body/Sprite"}]}}],
      "children": [
        {"template": "Props/Cup", "name": "Cup A", "transform": {"position": [-1, 0]}},
        {"template": "Props/Cup", "name": "Cup B", "transform": {"position": [1, 0]},
         "components": [{"type": "TestProp", "fields": {"size": 0.8}}]}]
    })");
    // The name "nope" is no field of TestProp, so the fault lies in this file and appears only
    // when a document uses the template or it is validated directly.
    content.Write("Props/BadCup.json", R"({"name": "Bad Cup", "components": [{"type": "TestProp", "fields": {"nope": 1}}]})");
    // A and B name each other, so expanding either one comes back to itself. Starting at A, the
    // repeat is met while reading B, which is why the cycle case expects the error in
    // Cycle/B.json.
    content.Write("Cycle/A.json", R"({"name": "A", "children": [{"template": "Cycle/B"}]})");
    content.Write("Cycle/B.json", R"({"name": "B", "children": [{"template": "Cycle/A"}]})");
    content.Write("Self.json", R"({"name": "Self", "children": [{"template": "Self"}]})");
    content.Write("Broken JSON.json", "{\"name\": \"x\",\n \"children\": [\n  {\"name\": }\n ]}");
}

// Gives each test its own content folder, engine and document reader. Members are built in
// declaration order and destroyed in reverse: documents is constructed from engine, so engine has
// to come before it and outlive it, and the folder remains until both are gone.
class DocumentsTest : public ::testing::Test {
protected:
    // The journal lives outside the fixture and would carry entries over from an earlier test,
    // hence the clear. The templates must be written and the root added before a test body runs,
    // since the bodies refer to paths such as Props/Cup straight away.
    void SetUp() override {
        testing::RegisterDocumentTestTypes();
        DocumentJournal().clear();
        WriteTemplates(content);
        engine.GetResources().AddRoot(content.Root());
    }

    // The running test's name goes into the folder name, which keeps the folders of different
    // tests apart.
    TempContent content{std::string("docs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    Engine engine;
    Documents documents{engine};
};

// --- refusals ---------------------------------------------------------------------------

struct BrokenCase {
    // Shown by SCOPED_TRACE when a check fails, since the table rows have no other label.
    const char* what;
    const char* json;
    const char* file;  // the file the fault is reported in; "" for the document itself
    // A JSON Pointer into the file that holds the fault; "" stands for the whole document. A slash
    // inside a key is written ~1, so the override key "Body/Nope" appears as Body~1Nope and is not
    // taken for two steps.
    const char* jsonPath;
    const char* fault;  // part of the message
};

// A room whose floor, camera and props come after the part that is broken, so that a
// refusal found late (references) has built everything before it.
const BrokenCase BROKEN[] = {
    {"bad JSON, with line and column", "{\n  \"name\": \"Room\",\n  \"tag\": tru\n}", "", "",
     "bad JSON at line 3, column 13: syntax error while parsing value"},
    {"repeated key", R"({"name": "Room", "children": [{"name": "A", "active": true, "active": false}]})", "",
     "/children/0/active", "more than once"},
    {"repeated key after nested lists and objects",
     R"({"name": "Room", "children": [{"name": "A", "transform": {"position": [1, [2, {"tag": 1}], {"tag": 2}]}},
                                      {"name": "B", "tag": "x", "tag": "y"}]})",
     "", "/children/1/tag", "more than once"},
    {"repeated key inside a list of lists", R"({"name": "Room", "children": [[], [{"a": 1, "a": 2}]]})", "",
     "/children/1/0/a", "more than once"},
    {"root is not a node", R"([1, 2])", "", "", "expected a node object, got an array"},
    {"unknown key at the root", R"({"name": "Room", "colour": "red"})", "", "/colour", "unknown key 'colour'"},
    {"unknown key in a child", R"({"name": "Room", "children": [{"name": "A"}, {"name": "B", "actve": true}]})", "",
     "/children/1/actve", "unknown key 'actve'"},
    {"node without a name", R"({"name": "Room", "children": [{"tag": "x"}]})", "", "/children/0", "needs a \"name\""},
    {"name of the wrong type", R"({"name": 7})", "", "/name", "expected a string, got a number"},
    {"unknown component type", R"({"name": "Room", "children": [{"name": "A", "components": [{"type": "TestRoomm"}]}]})",
     "", "/children/0/components/0/type", "unknown component type 'TestRoomm'"},
    {"unknown key in a component", R"({"name": "Room", "components": [{"type": "TestRoom", "field": {}}]})", "",
     "/components/0/field", "unknown key 'field'"},
    {"enabled of the wrong type", R"({"name": "Room", "components": [{"type": "TestRoom", "enabled": 1}]})", "",
     "/components/0/enabled", "expected true or false"},
    {"float field given a string", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"speed": "fast"}}]})",
     "", "/components/0/fields/speed", "field 'speed': expected a number, got a string"},
    {"int field given 3.5", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"count": 3.5}}]})", "",
     "/components/0/fields/count", "expected an integer, got 3.5"},
    {"int field out of range", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"count": 3000000000}}]})",
     "", "/components/0/fields/count", "out of range"},
    {"bool field given 0", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"flag": 0}}]})", "",
     "/components/0/fields/flag", "expected true or false"},
    {"unknown field name", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"sped": 2}}]})", "",
     "/components/0/fields/sped", "unknown field 'sped' for component type 'TestRoom'"},
    {"vector of one number", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"offset": [1]}}]})", "",
     "/components/0/fields/offset", "expected [x, y]"},
    {"colour of five hex digits", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"tint": "#12345"}}]})",
     "", "/components/0/fields/tint", "not #RRGGBB"},
    {"bad list element", R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"weights": [1, "x"]}}]})", "",
     "/components/0/fields/weights/1", "element 1: expected a number"},
    {"unknown layer", R"({"name": "Room", "children": [{"name": "A", "layer": "Layer_99"}]})", "", "/children/0/layer",
     "unknown layer 'Layer_99'"},
    {"transform position of the wrong shape", R"({"name": "Room", "transform": {"position": "left"}})", "",
     "/transform/position", "expected [x, y] or [x, y, z]"},
    {"unknown transform key", R"({"name": "Room", "transform": {"rotate": 90}})", "", "/transform/rotate",
     "unknown key 'rotate'"},
    {"reference path that names no node",
     R"({"name": "Room",
         "components": [{"type": "TestProp"}],
         "children": [{"name": "Camera"}, {"name": "Floor", "children": [{"name": "Main", "components": [{"type": "TestGround"}]}]},
                      {"name": "Office", "components": [{"type": "TestRoom", "fields": {"mainGround": {"ref": "Floor/Mian"}}}]}]})",
     "", "/children/2/components/0/fields/mainGround", "'Floor' has no child 'Mian'"},
    {"reference of the wrong type",
     R"({"name": "Room", "children": [{"name": "Camera"},
         {"name": "Office", "components": [{"type": "TestRoom", "fields": {"mainGround": {"ref": "Camera"}}}]}]})",
     "", "/children/1/components/0/fields/mainGround",
     "reference of the wrong type: node 'Camera' has no component 'TestGround'"},
    {"reference written as a bare string",
     R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"camera": "Camera"}}]})", "",
     "/components/0/fields/camera", "expected {\"ref\": \"<path>\"} or null"},
    {"reference by instance id outside a clone",
     R"({"name": "Room", "components": [{"type": "TestRoom", "fields": {"camera": {"object": 1}}}]})", "",
     "/components/0/fields/camera/object", "unknown key 'object'"},
    {"ambiguous reference path",
     R"({"name": "Room", "children": [{"name": "Chair"}, {"name": "Chair"}],
         "components": [{"type": "TestRoom", "fields": {"camera": {"ref": "Chair"}}}]})",
     "", "/components/0/fields/camera", "ambiguous: 'Room' has 2 children named 'Chair'"},
    {"reference list element that names no node",
     R"({"name": "Room", "children": [{"name": "A"}],
         "components": [{"type": "TestRoom", "fields": {"items": [{"ref": "A"}, {"ref": "B"}]}}]})",
     "", "/components/0/fields/items/1", "'Room' has no child 'B'"},
    {"template not found", R"({"name": "Room", "children": [{"template": "Props/Nope"}]})", "", "/children/0/template",
     "template 'Props/Nope' not found"},
    {"template path that leaves the content folders", R"({"name": "Room", "children": [{"template": "../Props/Cup"}]})",
     "", "/children/0/template", "is not a resource path"},
    {"template cycle", R"({"name": "Room", "children": [{"template": "Cycle/A"}]})", "Cycle/B.json", "/children/0/template",
     "template cycle: Cycle/A -> Cycle/B -> Cycle/A"},
    {"template that uses itself", R"({"name": "Room", "children": [{"template": "Self"}]})", "Self.json",
     "/children/0/template", "template cycle: Self -> Self"},
    {"fault inside a template", R"({"name": "Room", "children": [{"name": "A"}, {"template": "Props/BadCup"}]})",
     "Props/BadCup.json", "/components/0/fields/nope", "used by broken.json /children/1/template"},
    {"template with bad JSON", R"({"name": "Room", "children": [{"template": "Broken JSON"}]})", "Broken JSON.json", "",
     "bad JSON at line 3"},
    {"override path that names no node",
     R"({"name": "Room", "children": [{"template": "Props/Cup", "overrides": {"Body/Nope": {"active": false}}}]})", "",
     "/children/0/overrides/Body~1Nope", "'Body' has no child 'Nope'"},
    {"override that renames", R"({"name": "Room", "children": [{"template": "Props/Cup", "overrides": {"Body": {"name": "X"}}}]})",
     "", "/children/0/overrides/Body/name", "unknown key 'name' in a node override"},
    {"overridden field of the wrong type",
     R"({"name": "Room", "children": [{"template": "Props/Cup", "components": [{"type": "TestProp", "fields": {"size": true}}]}]})",
     "", "/children/0/components/0/fields/size", "expected a number"},
    {"override of a reference from the using document",
     R"({"name": "Room", "children": [{"template": "Props/Cup", "overrides": {"Body/Sprite": {"components": [
         {"type": "TestProp", "fields": {"holder": {"ref": "Body"}}}]}}}]})",
     "", "/children/0/overrides/Body~1Sprite/components/0/fields/holder", "'Room' has no child 'Body'"},
};

// Loads each broken document under a live parent and compares the engine before and after. The
// live object count matters most for faults found late, such as a bad reference, because by then
// nodes and components have been built and must be released again. A failed ASSERT leaves the
// whole test, so the rows after it are not run.
TEST_F(DocumentsTest, BrokenDocumentsAreRefusedWholeWithFileJsonPathAndFault) {
    for (const BrokenCase& c : BROKEN) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so the check for exactly one entry counts only what this row
        // logged.
        MemoryLogSink log(engine.GetLog(), LogLevel::Error);
        Node* parent = engine.CreateNode("Parent");
        // The baselines are taken after the parent is created; otherwise the parent itself would
        // count as something left behind.
        const size_t roots = engine.ActiveScene().RootCount();
        const size_t live = Object::LiveCount();
        const size_t running = engine.RunningComponentCount();

        LoadResult result = documents.InstantiateText(c.json, "broken.json", parent);

        ASSERT_FALSE(result);
        ASSERT_TRUE(result.error.has_value());
        const DocumentError& e = *result.error;
        if (c.file[0] == '\0') {
            EXPECT_EQ(e.file, "broken.json");
        } else {
            // A fault inside a template is reported with the full path of the template's file, so
            // it is made relative to the content root before comparing. The using document shows
            // up in the message instead, as in "used by broken.json /children/1/template".
            EXPECT_EQ(std::filesystem::path(e.file).lexically_relative(content.Root()).generic_string(), c.file);
        }
        EXPECT_EQ(e.jsonPath, c.jsonPath);
        EXPECT_NE(e.message.find(c.fault), std::string::npos) << e.message;
        // Nothing was placed or left behind, and nothing woke.
        EXPECT_EQ(parent->ChildCount(), 0u);
        EXPECT_EQ(engine.ActiveScene().RootCount(), roots);
        EXPECT_EQ(Object::LiveCount(), live);
        EXPECT_EQ(engine.RunningComponentCount(), running);
        EXPECT_TRUE(DocumentJournal().empty());
        // One refusal gives one log line. A second line, for instance one per level of template
        // nesting, would fail here.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].message.find(e.ToString()), std::string::npos);
        // Validation finds the same fault and logs nothing.
        log.Clear();
        // Validating the same text must agree on file, path and message, which comparing the
        // ToString results covers in one check.
        auto again = documents.ValidateText(c.json, "broken.json");
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->ToString(), e.ToString());
        EXPECT_TRUE(log.Entries().empty());
        // Removed at once rather than at the end of a frame, as no Step runs here. Each row then
        // starts without the parents of earlier rows.
        engine.DestroyImmediate(parent);
    }
}

// What a refusal says quotes the document short and escaped; its path is kept whole.
TEST_F(DocumentsTest, RefusalsQuoteTheDocumentShortAndEscaped) {
    // 1 << 20 is 1,048,576 characters, far above the 1000 allowed for a message below, so a
    // message that quoted the text whole could not pass.
    const std::string mega(1 << 20, 'k');
    // Left open after "fields": on purpose. A case that uses it supplies the fields object and
    // then closes the component, the list and the room with }]}.
    const std::string room = R"({"name": "Room", "components": [{"type": "TestRoom", "fields": )";
    struct Case {
        const char* what;
        std::string json;
        const char* shown;
    };
    const Case cases[] = {
        {"unknown key of 1 MB", R"({"name": "Room", ")" + mega + R"(": 1})", "unknown key 'kkkk"},
        {"unterminated string of 1 MB", R"({"name": ")" + mega, "missing closing quote; last read: '\"kkkk"},
        {"bytes that are not UTF-8", "{\"name\": \"Ro\xffom\"}", "last read: '\"Ro\\xFF'"},
        {"unknown field of 1 MB", room + R"({")" + mega + R"(": 1}}]})", "unknown field 'kkkk"},
        {"colour of 1 MB", room + R"({"tint": "#)" + mega + R"("}}]})", "colour \"#kkkk"},
        {"reference path of 1 MB", room + R"({"camera": {"ref": ")" + mega + R"("}}}]})", "has no child 'kkkk"},
        {"type name with a terminal escape", R"({"name": "Room", "components": [{"type": "Test\u001b[2J\nRoom"}]})",
         "unknown component type 'Test\\x1B[2J\\nRoom'"},
        {"type name in valid UTF-8", R"({"name": "Room", "components": [{"type": "Caf\u00e9"}]})",
         "unknown component type 'Caf\xc3\xa9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto error = documents.ValidateText(c.json, "quoted.json");
        ASSERT_TRUE(error.has_value());
        // On failure only the first 2000 characters are printed, so a message that was not cut
        // does not flood the test output with a megabyte.
        EXPECT_LT(error->message.size(), 1000u) << error->message.substr(0, 2000);
        EXPECT_NE(error->message.find(c.shown), std::string::npos) << error->message;
        // The bytes are read as unsigned char because a plain char may be signed. C3 would then be
        // negative, fall below 0x20 and be counted as a control byte, although UTF-8 text is
        // allowed.
        for (unsigned char byte : error->message) {
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "control byte " << int(byte) << " in " << error->message;
        }
    }

    // The path names the key whole; the line that reports it is still cut.
    MemoryLogSink log(engine.GetLog(), LogLevel::Error);
    LoadResult refused = documents.InstantiateText(cases[0].json, "quoted.json");
    ASSERT_TRUE(refused.error.has_value());
    // The slash plus all 1,048,576 characters of the key: code that uses jsonPath to find the
    // place needs it exact, so shortening applies to messages and log lines only.
    EXPECT_EQ(refused.error->jsonPath, "/" + mega);
    ASSERT_EQ(log.Entries().size(), 1u);
    // The 100 extra characters leave room for what is added around a message cut at the log's
    // limit.
    EXPECT_LT(log.Entries()[0].message.size(), Log::MAX_MESSAGE_CHARS + 100);
}

// Tens of thousands of siblings load whole, and a fault in the last one is found by its
// index. (Reading them must stay linear: a scene of many props is a long list.)
TEST_F(DocumentsTest, WideDocumentLoadsWholeAndNamesAFaultByIndex) {
    constexpr int COUNT = 20000;
    std::string children;
    for (int i = 0; i < COUNT; ++i) {
        children += std::string(i ? "," : "") + R"({"name": "Prop )" + std::to_string(i) + R"(", "tag": "T"})";
    }
    const std::string wide = R"({"name": "Hall", "children": [)" + children + "]}";
    // The text ends in }]}, so size() - 3 is the position of the brace that closes the last child.
    // Inserting there gives Prop 19999 a second "tag" and leaves everything before it unchanged.
    std::string repeated = wide;
    repeated.insert(repeated.size() - 3, R"(, "tag": "U")");

    LoadResult hall = documents.InstantiateText(wide, "wide.json");
    ASSERT_TRUE(hall) << hall.error->ToString();
    ASSERT_EQ(hall.node->ChildCount(), static_cast<size_t>(COUNT));
    // Checking the last child by index shows that order was kept as well as the count.
    EXPECT_EQ(hall.node->Child(COUNT - 1)->Name(), "Prop 19999");

    auto error = documents.ValidateText(repeated, "wide.json");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->jsonPath, "/children/19999/tag");
    EXPECT_NE(error->message.find("more than once"), std::string::npos) << error->message;
}

// Overrides a reference field in two ways, with a path of child indices and with null. Index paths
// are needed here because both cups are named "Cup", so a path by name from the room would be
// ambiguous.
TEST_F(DocumentsTest, AnInstanceOverridingAReferenceReplacesTheTemplatesReference) {
    // The cup template points its holder at its "Body"; one instance points it at its own
    // sprite (by child indices from the room: the two cups share a name), one at nothing.
    LoadResult room = documents.InstantiateText(R"({"name": "Room", "children": [
        {"name": "Shelf"},
        {"template": "Props/Cup", "components": [{"type": "TestProp", "fields": {"holder": {"ref": [1, 0, 0]}}}]},
        {"template": "Props/Cup", "components": [{"type": "TestProp", "fields": {"holder": null}}]}]})",
                                                "room.json");
    ASSERT_TRUE(room) << room.error->ToString();
    Node* pointed = room.node->Child(1);
    Node* cleared = room.node->Child(2);
    // [1, 0, 0] is read from the room: child 1 is the first cup, since Shelf is child 0, then its
    // child 0 is Body and Body's child 0 is Sprite. Had the path been read from the cup, it would
    // have named no node, as the cup has a single child.
    EXPECT_EQ(pointed->GetComponent<TestProp>()->holder.Get(), pointed->FindPath("Body/Sprite"));
    // An explicit null has to clear the field. If it were treated as not given, the template's
    // reference to Body would still be here.
    EXPECT_EQ(cleared->GetComponent<TestProp>()->holder.Get(), nullptr);
}

TEST_F(DocumentsTest, ReferencesAmongManySiblingsResolveAndReportAmbiguityAndMisses) {
    // Enough siblings that the reader looks names up in an index rather than scanning.
    std::string children;
    // Makes Prop 0 to Prop 199, each followed by a comma. The next line then adds a second Prop 7
    // as child 200 and Lamp as child 201, without a trailing comma.
    for (int i = 0; i < 200; ++i) children += R"({"name": "Prop )" + std::to_string(i) + R"("},)";
    children += R"({"name": "Prop 7"}, {"name": "Lamp"})";
    // The same hall with a different reference each time, so the three outcomes below differ only
    // in the name looked up.
    auto document = [&](const std::string& ref) {
        return R"({"name": "Hall", "children": [)" + children +
               R"(], "components": [{"type": "TestRoom", "fields": {"camera": {"ref": ")" + ref + R"("}}}]})";
    };

    LoadResult hall = documents.InstantiateText(document("Lamp"), "hall.json");
    ASSERT_TRUE(hall) << hall.error->ToString();
    EXPECT_EQ(hall.node->GetComponent<TestRoom>()->camera.Get(), hall.node->Child(201));

    // Prop 7 is both child 7 and child 200. The lookup has to keep the number of matches, as
    // returning the first or the last would hide the ambiguity. The repeated name is no fault in
    // itself: the document for Lamp contains it too and loads.
    auto ambiguous = documents.ValidateText(document("Prop 7"), "hall.json");
    ASSERT_TRUE(ambiguous.has_value());
    EXPECT_NE(ambiguous->message.find("'Hall' has 2 children named 'Prop 7'"), std::string::npos) << ambiguous->message;
    auto missing = documents.ValidateText(document("Prop 999"), "hall.json");
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->message.find("'Hall' has no child 'Prop 999'"), std::string::npos) << missing->message;
}

// The space before the JSON path is dropped together with the path when the fault concerns the
// whole file.
TEST_F(DocumentsTest, ErrorTextNamesFileThenPath) {
    EXPECT_EQ((DocumentError{"Scenes/MainScene.json", "/children/2", "no"}).ToString(), "Scenes/MainScene.json /children/2: no");
    EXPECT_EQ((DocumentError{"Scenes/MainScene.json", "", "bad JSON"}).ToString(), "Scenes/MainScene.json: bad JSON");
}

// The same root components are accepted for an ordinary document, so the refusal comes from
// DocumentKind::Screen. Validate functions return an error or nothing, which is why EXPECT_FALSE
// means that the document is good.
TEST_F(DocumentsTest, ScreenRootOnlyNamesTheScreen) {
    auto error = documents.ValidateText(R"({"name": "Home", "components": [{"type": "TestRoom"}], "children": []})",
                                        "Home.json", DocumentKind::Screen);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->jsonPath, "/components");
    EXPECT_FALSE(documents.ValidateText(R"({"name": "Home", "children": [{"name": "Camera"}]})", "Home.json",
                                        DocumentKind::Screen));
}

// The two refusals have different messages: a well-formed path with no file behind it is "not
// found", while a path that climbs out with ".." is refused for its form.
TEST_F(DocumentsTest, MissingDocumentAndEscapingPathAreRefused) {
    LoadResult missing = documents.Instantiate("Scenes/Nowhere");
    ASSERT_TRUE(missing.error);
    EXPECT_NE(missing.error->message.find("not found"), std::string::npos);
    LoadResult escaping = documents.Instantiate("../etc/passwd");
    ASSERT_TRUE(escaping.error);
    EXPECT_NE(escaping.error->message.find("not a resource path"), std::string::npos);
}

// --- a good document --------------------------------------------------------------------

const char* FRONT_OFFICE = R"({
  "name": "Front Office", "tag": "Room", "layer": "Layer_8",
  "transform": {"position": [10, 2, 5], "rotation": 0, "scale": [2, 2]},
  "components": [{"type": "TestRoom", "fields": {
      "mainGround": {"ref": "Floor/Main"}, "camera": {"ref": "Camera"},
      "items": [{"ref": "Tray/Cup B/Body/Sprite"}, null, {"ref": ""}, {"ref": "Second Tray/Cup A"}]}}],
  "children": [
    {"name": "Camera", "transform": {"position": [0, 0, -50]}},
    {"name": "Floor", "children": [{"name": "Main", "components": [{"type": "TestGround", "fields": {"startZ": -3}}]}]},
    {"template": "Props/Tray", "name": "Tray",
     "components": [{"type": "TestRoom", "fields": {"label": "front tray", "mainGround": {"ref": "Floor/Main"}}}],
     "overrides": {
       "Cup A/Body/Sprite": {"active": false},
       "Cup B": {"transform": {"rotation": 30}, "components": [{"type": "TestProp", "fields": {"kind": "mug"}}]}},
     "children": [{"name": "Napkin", "tag": "SortOnInitialize"}]},
    {"template": "Props/Tray", "name": "Second Tray", "active": false}
  ]
})";

// Follows one document through three layers: the cup template, the tray that nests two cups, and
// the room that uses the tray twice. Values are checked from the outermost layer inwards, so a
// failure shows which layer was lost or applied in the wrong order.
TEST_F(DocumentsTest, GoodDocumentBuildsNodesTemplatesOverridesAndReferences) {
    LoadResult result = documents.InstantiateText(FRONT_OFFICE, "front.json");
    ASSERT_TRUE(result) << result.error->ToString();
    Node* room = result.node;
    EXPECT_EQ(engine.ActiveScene().FindRoot("Front Office"), room);
    EXPECT_EQ(room->Tag(), "Room");
    EXPECT_EQ(room->Layer(), 8);
    EXPECT_EQ(room->LocalPosition(), Vector3(10, 2, 5));
    // The document gives two numbers for the scale and z is filled with 1. A missing z in a
    // position is 0 instead, as the cup positions further down show.
    EXPECT_EQ(room->LocalScale(), Vector3(2, 2, 1));

    auto* office = room->GetComponent<TestRoom>();
    Node* main = room->FindPath("Floor/Main");
    ASSERT_NE(main, nullptr);
    // The reference names the node Floor/Main, but the field holds a TestGround, so it resolves to
    // that component on the node. The camera field holds a node and gets the node itself.
    EXPECT_EQ(office->mainGround.Get(), main->GetComponent<TestGround>());
    EXPECT_EQ(main->GetComponent<TestGround>()->startZ, -3.0f);
    EXPECT_EQ(office->camera.Get(), room->FindPath("Camera"));
    // The null entry keeps its place in the list, so later entries do not move up. At index 2 an
    // empty path names the root of the document, here the room.
    ASSERT_EQ(office->items.size(), 4u);
    EXPECT_EQ(office->items[0].Get(), room->FindPath("Tray/Cup B/Body/Sprite"));
    EXPECT_EQ(office->items[1].Get(), nullptr);
    EXPECT_EQ(office->items[2].Get(), room);
    EXPECT_EQ(office->items[3].Get(), room->FindPath("Second Tray/Cup A"));

    // The template instance: renamed, fields overridden one by one, children appended.
    Node* tray = room->FindPath("Tray");
    ASSERT_NE(tray, nullptr);
    auto* trayRoom = tray->GetComponent<TestRoom>();
    EXPECT_EQ(trayRoom->label, "front tray");
    EXPECT_EQ(trayRoom->mainGround.Get(), main->GetComponent<TestGround>()) << "override paths are the using document's";
    EXPECT_EQ(trayRoom->camera.Get(), tray->FindPath("Cup B/Body")) << "template paths are the template's";
    // The room's override does not mention items, so the tray template's two entries stay,
    // resolved inside this tray.
    ASSERT_EQ(trayRoom->items.size(), 2u);
    EXPECT_EQ(trayRoom->items[0].Get(), tray->FindPath("Cup A"));
    EXPECT_EQ(trayRoom->items[1].Get(), tray->FindPath("Cup B/Body/Sprite"));
    // Cup A and Cup B come from the template, and the using document's Napkin follows them as
    // child 2. Appending at the end leaves the template's own child indices as they were.
    ASSERT_EQ(tray->ChildCount(), 3u);
    EXPECT_EQ(tray->Child(2)->Name(), "Napkin");
    EXPECT_EQ(tray->Child(2)->Tag(), "SortOnInitialize");

    // Nested template: the cup inside the tray, with the tray's and the room's overrides.
    Node* cupA = tray->FindPath("Cup A");
    Node* cupB = tray->FindPath("Cup B");
    EXPECT_EQ(cupA->LocalPosition(), Vector3(-1, 0, 0));
    EXPECT_EQ(cupA->Layer(), 8);
    // The override path "Cup A/Body/Sprite" passes through a nested template. It must affect that
    // one instance only, so Cup B's sprite is checked next to it.
    EXPECT_FALSE(cupA->FindPath("Body/Sprite")->ActiveSelf());
    EXPECT_TRUE(cupB->FindPath("Body/Sprite")->ActiveInHierarchy());
    auto* propA = cupA->GetComponent<TestProp>();
    auto* propB = cupB->GetComponent<TestProp>();
    EXPECT_EQ(propA->size, 0.5f);
    EXPECT_EQ(propA->kind, "cup");
    // The value passes through the layers in order: the cup says 0.5, the tray sets 0.8, and the
    // room's override names only kind. Merging field by field keeps 0.8, whereas replacing the
    // component as a whole would lose it.
    EXPECT_EQ(propB->size, 0.8f) << "the tray's override";
    EXPECT_EQ(propB->kind, "mug") << "the room's override";
    EXPECT_EQ(cupB->LocalRotation(), 30.0f);
    EXPECT_EQ(cupB->LocalPosition(), Vector3(1, 0, 0)) << "a transform override keeps what it does not name";
    EXPECT_EQ(propA->holder.Get(), cupA->FindPath("Body"));
    EXPECT_EQ(propB->holder.Get(), cupB->FindPath("Body")) << "each instance points into itself";
    EXPECT_EQ(cupB->ComponentCount(), 1u) << "a component override merges into the template's";

    // The second instance of the same template is separate and inactive.
    Node* second = room->FindPath("Second Tray");
    // The second tray has no component overrides, so its label is still "tray". This would fail if
    // the first instance's changes had leaked into a shared template.
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->GetComponent<TestRoom>()->label, "tray");
    EXPECT_EQ(second->GetComponent<TestRoom>()->items[0].Get(), second->FindPath("Cup A"));
}

// Covers the spellings a field accepts as well as its kinds. A number such as 3.0 or 2.0 counts as
// an integer because it has no fraction, while 3.5 is refused in the table above.
TEST_F(DocumentsTest, EveryFieldKindReads) {
    LoadResult result = documents.InstantiateText(R"({"name": "R", "components": [{"type": "TestRoom", "enabled": false, "fields": {
        "flag": true, "count": 3.0, "speed": 1.5, "label": "Blue Monster", "offset": [1, -2], "home": [4, 5],
        "tint": "#FF800040", "ids": [1, 2.0, -3], "weights": [0.25, 1], "names": ["a", "b"], "points": [[1, 2], [3, 4]],
        "mode": 2}}]})",
                                                  "fields.json");
    ASSERT_TRUE(result) << result.error->ToString();
    auto* r = result.node->GetComponent<TestRoom>();
    EXPECT_FALSE(r->Enabled());
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->speed, 1.5f);
    EXPECT_EQ(r->label, "Blue Monster");
    EXPECT_EQ(r->offset, Vector2(1, -2));
    EXPECT_EQ(r->home, Vector3(4, 5, 0));
    // Eight hex digits are read as red, green, blue, alpha: FF is 255 / 255, 80 is 128 / 255, 00
    // is 0 and 40 is 64 / 255.
    EXPECT_EQ(r->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    EXPECT_EQ(r->ids, (std::vector<int32_t>{1, 2, -3}));
    EXPECT_EQ(r->weights, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(r->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r->points, (std::vector<Vector2>{{1, 2}, {3, 4}}));
    // The document writes the enum as its number, so renumbering TestMode would change what
    // existing documents mean.
    EXPECT_EQ(r->mode, TestMode::Asleep);

    LoadResult rgb = documents.InstantiateText(R"({"name": "R", "components": [{"type": "TestRoom", "fields": {"tint": [0.5, 0.25, 1]}}]})", "rgb.json");
    ASSERT_TRUE(rgb);
    // A colour written as a list of three numbers is opaque: alpha is filled with 1.
    EXPECT_EQ(rgb.node->GetComponent<TestRoom>()->tint, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
}

// Loads by resource path, without root folder or extension. With a parent given, the new node
// joins that parent's scene instead of becoming a root. The last two lines check that a path can
// be validated alone: Props/Tray gives no error and Props/BadCup gives one.
TEST_F(DocumentsTest, InstantiateByResourcePathPlacesUnderParent) {
    Node* shelf = engine.CreateNode("Shelf");
    LoadResult cup = documents.Instantiate("Props/Cup", shelf);
    ASSERT_TRUE(cup) << cup.error->ToString();
    EXPECT_EQ(cup.node->Parent(), shelf);
    EXPECT_EQ(cup.node->GetScene(), &engine.ActiveScene());
    EXPECT_TRUE(cup.node->FindPath("Body/Sprite")->ActiveInHierarchy());
    EXPECT_FALSE(documents.Validate("Props/Tray"));
    EXPECT_TRUE(documents.Validate("Props/BadCup"));
}

// --- lifecycle --------------------------------------------------------------------------

TEST_F(DocumentsTest, ComponentsWakeInPreOrderOnlyOnceTheWholeTreeIsResolved) {
    LoadResult result = documents.InstantiateText(R"({
      "name": "Room", "components": [{"type": "TestRoom", "fields": {"mainGround": {"ref": "Floor"}}}],
      "children": [
        {"name": "Cupboard", "components": [{"type": "TestProp"}],
         "children": [{"name": "Shelf", "components": [{"type": "TestRoom", "fields": {"mainGround": {"ref": "Floor"}}}]}]},
        {"name": "Floor", "components": [{"type": "TestGround"}]}]
    })",
                                                  "room.json");
    ASSERT_TRUE(result) << result.error->ToString();
    // The room wakes first and already sees its floor, which comes last in the document.
    EXPECT_EQ(DocumentJournal(), (std::vector<std::string>{"Room:TestRoom:Awake:ground", "Cupboard:TestProp:Awake",
                                                           "Shelf:TestRoom:Awake:ground", "Floor:TestGround:Awake"}));
}

// The first Awake is held back until the root becomes active. Loading a hidden panel therefore
// runs none of its components' code, and the single entry afterwards shows that it wakes once.
TEST_F(DocumentsTest, InactiveRootIsPlacedWithoutWaking) {
    LoadResult result = documents.InstantiateText(R"({"name": "Panel", "active": false, "components": [{"type": "TestProp"}]})", "panel.json");
    ASSERT_TRUE(result);
    EXPECT_TRUE(DocumentJournal().empty());
    result.node->SetActive(true);
    EXPECT_EQ(DocumentJournal(), (std::vector<std::string>{"Panel:TestProp:Awake"}));
}

// --- cloning ----------------------------------------------------------------------------

TEST_F(DocumentsTest, CloneKeepsFieldsAndPointsInternalReferencesIntoTheCopy) {
    LoadResult loaded = documents.InstantiateText(FRONT_OFFICE, "front.json");
    ASSERT_TRUE(loaded);
    Node* room = loaded.node;
    Node* tray = room->FindPath("Tray");
    Node* outside = room->FindPath("Camera");
    // References that the document cannot write: outside the tray, and to the second of
    // two same-named children.
    Node* extra1 = engine.CreateNode("Chair", tray);
    Node* extra2 = engine.CreateNode("Chair", tray);
    auto* trayRoom = tray->GetComponent<TestRoom>();
    trayRoom->camera = Ref<Node>(extra2);
    // items held two entries from the template, so the outside reference lands at index 2 and the
    // first chair at index 3.
    trayRoom->items.push_back(Ref<Node>(outside));
    trayRoom->items.push_back(Ref<Node>(extra1));
    trayRoom->count = 7;
    trayRoom->tint = Color{0.1f, 0.2f, 0.3f, 0.4f};
    // A reference from a nested cup up to the component on the cloned root. It can be resolved in
    // the copy only if the root's component is matched too, not just nodes and descendants.
    tray->FindPath("Cup A")->GetComponent<TestProp>()->room = Ref<TestRoom>(trayRoom);

    Node* shelf = engine.CreateNode("Shelf");
    // Drops the entries made when the room loaded, so that front() below is the first component of
    // the copy to wake.
    DocumentJournal().clear();
    MemoryLogSink log(engine.GetLog(), LogLevel::Error);
    Node* copy = documents.Clone(*tray, shelf);
    // Runs before the null check, so that if Clone refuses, the logged reason is printed before
    // the ASSERT ends the test.
    for (auto& e : log.Entries()) ADD_FAILURE() << e.message;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), shelf);
    EXPECT_EQ(copy->Name(), "Tray");
    EXPECT_EQ(copy->LocalPosition(), tray->LocalPosition());
    EXPECT_EQ(copy->ChildCount(), tray->ChildCount());
    EXPECT_FALSE(copy->FindPath("Cup A/Body/Sprite")->ActiveSelf());
    EXPECT_EQ(copy->FindPath("Cup B")->LocalRotation(), 30.0f);

    auto* copyRoom = copy->GetComponent<TestRoom>();
    EXPECT_EQ(copyRoom->label, "front tray");
    EXPECT_EQ(copyRoom->count, 7);
    EXPECT_EQ(copyRoom->tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // The name "Chair" fits two children, so a clone that matched targets by name could pick child
    // 3. Child 4 corresponds to extra2.
    EXPECT_EQ(copyRoom->camera.Get(), copy->Child(4)) << "the second Chair of the copy";
    ASSERT_EQ(copyRoom->items.size(), 4u);
    EXPECT_EQ(copyRoom->items[0].Get(), copy->FindPath("Cup A"));
    EXPECT_EQ(copyRoom->items[1].Get(), copy->FindPath("Cup B/Body/Sprite"));
    EXPECT_EQ(copyRoom->items[2].Get(), outside) << "outside references stay";
    EXPECT_EQ(copyRoom->items[3].Get(), copy->Child(3));
    // Floor lies beside the tray, not in it, so the copy shares the original's ground component.
    EXPECT_EQ(copyRoom->mainGround.Get(), room->FindPath("Floor/Main")->GetComponent<TestGround>());
    EXPECT_EQ(copy->FindPath("Cup A")->GetComponent<TestProp>()->room.Get(), copyRoom);
    EXPECT_EQ(copy->FindPath("Cup B")->GetComponent<TestProp>()->holder.Get(), copy->FindPath("Cup B/Body"));
    // The original is untouched, and the copy woke in pre-order.
    EXPECT_EQ(trayRoom->camera.Get(), extra2);
    EXPECT_EQ(tray->FindPath("Cup A")->GetComponent<TestProp>()->room.Get(), trayRoom);
    // An ASSERT because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(DocumentJournal().empty());
    EXPECT_EQ(DocumentJournal().front(), "Tray:TestRoom:Awake:ground");
}

// The target is destroyed before cloning, so the source holds a reference that no longer leads to
// an object. The clone must still succeed, with an empty reference rather than a refusal or a
// pointer to the old memory.
TEST_F(DocumentsTest, CloneOfADestroyedReferenceReadsNone) {
    Node* a = engine.CreateNode("A");
    Node* gone = engine.CreateNode("Gone");
    auto* room = a->AddComponent<TestRoom>();
    room->camera = Ref<Node>(gone);
    engine.DestroyImmediate(gone);
    Node* copy = documents.Clone(*a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<TestRoom>()->camera.Get(), nullptr);
}

// JournalComponent is not among the registered types, and it sits on the child, so the fault
// appears below the root. The whole clone is refused rather than returned without that component.
TEST_F(DocumentsTest, CloneRefusesComponentsOfUnregisteredTypes) {
    std::vector<std::string> journal;
    Node* a = engine.CreateNode("A");
    engine.CreateNode("B", a)->AddComponent<testing::JournalComponent>(&journal);
    MemoryLogSink log(engine.GetLog(), LogLevel::Error);
    // Counted after both original nodes and the component exist, so an equal count afterwards
    // means that a partly built copy was released.
    const size_t live = Object::LiveCount();
    EXPECT_EQ(documents.Clone(*a), nullptr);
    EXPECT_EQ(Object::LiveCount(), live);
    EXPECT_TRUE(log.Contains("unregistered type"));
    // The journal is a local of this test and dies before the fixture's engine. The component
    // holds a pointer to it and would write its teardown entries there, so the nodes have to go
    // while the journal is still alive.
    engine.DestroyImmediate(a);
}

}  // namespace
}  // namespace engine
