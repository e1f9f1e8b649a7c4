/*
 * Builds the credits text, puts it into a label cloned from a template and moves it past the
 * camera. Start measures and places the text; each Update then scrolls it, measures again and
 * wraps it round once it has left the view. Text measures are in label units while positions and
 * view limits are in world units, so the measures are divided by LABEL_UNITS_PER_WORLD_UNIT before
 * the two meet. Touches take a second path: the scroller follows one pointer and hands its
 * vertical steps to the same Move that the automatic scrolling uses.
 */
#include "game_flow/credits.h"

#include <algorithm>
#include <vector>

#include "game_flow/section.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/event_system.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace Mimsy::UI {

namespace {

// Takes the last camera in the list that AllActive fills, or null when the list is empty. Both
// Start methods ask only when the document set no camera.
engine::Camera* MainCamera(engine::EngineCore& engine) {
    std::vector<engine::Camera*> cameras;
    engine::Camera::AllActive(engine, cameras);
    return cameras.empty() ? nullptr : cameras.back();
}

}  // namespace

Credits::Credits(engine::Node& node) : engine::Component(node) {}

void Credits::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("titlePrefab", titlePrefab);
    visitor.Field("camera", camera);
}

Section Credits::Content() {
    Section s;
    s.AddTitle("Monster Police Station").BR().AddTitle("Tovi");
    s.AddName("© 2026 Tovi. Free software under the GNU GPL 3 or later.").BR();
    s.AddCategory("Info And Support").AddName("www.tovi.example").AddName("support@tovi.example").BR();
    s.AddCategory("Privacy Policy").AddName("www.tovi.example/privacy-policy").BR();
    // The small paragraph sets the size back to 100 percent at its own end, so the 70 percent does
    // not run on into the categories after it.
    s.AddCategory("Discliamer")
        .Add("<size=70%>This game is made for young children to play with a grown-up nearby.<br>"
             "Everything meant for adults, adverts included,<br>"
             "stands behind a question only a grown-up can answer.<br>"
             "All characters are invented; any likeness to real monsters,<br>"
             "or to real police officers, is a coincidence.<size=100%>")
        .BR()
        .BR();
    s.AddCategory("Project Lead").AddName("The Tovi team").BR();
    s.AddCategory("Game Design").AddName("The Tovi team");
    s.AddCategory("Core Programming").AddName("The Tovi engine group").BR();
    s.AddCategory("Game Programming").AddName("The Tovi game group");
    s.AddCategory("Sound Integration").AddName("Music and sounds synthesised with SoX").BR();
    s.AddCategory("Game Art").AddName("Drawn as SVG, rendered with librsvg");
    s.AddCategory("Art Composition").AddName("The Tovi art group").BR();
    s.AddCategory("Quality Assurance").AddName("GoogleTest, sanitizers and many young testers").BR();
    s.AddCategory("Game Engine")
        .AddName("Monster Police Station's own engine, built on:")
        .AddName("SDL2, SDL2_image, SDL2_mixer, SDL2_ttf: zlib License")
        .AddName("FreeType: FreeType License")
        .AddName("libpng: PNG Reference Library License")
        .AddName("zlib: zlib License")
        .AddName("Box2D: MIT License")
        .AddName("nlohmann/json: MIT License")
        .AddName("pugixml: MIT License")
        .AddName("libcurl: curl License")
        .AddName("OpenSSL: Apache License 2.0")
        .AddName("libzip: BSD 3-Clause License")
        .AddName("FFmpeg: GNU GPL 2 or later (built with its GPL parts)")
        .BR();
    s.AddCategory("Fonts").AddName("Quicksand by Andrew Paglinawan: SIL Open Font License 1.1");
    return s;
}

// Adds up the finished lines, then turns letter size into line height. With a font size of 40, a
// text run at scale 1 and its break give 40, a break alone gives another 40, and a last run at
// scale 0.7 gives 28: 108 in all, or 135 after LINE_HEIGHT at a line spacing of 1.
float Credits::TextHeight(const engine::Text& label) {
    // Each line is as tall as the largest letters on it; an empty line takes the size in
    // force where it breaks.
    float height = 0.0f;
    float line = 0.0f;
    bool lineHasText = false;
    // An absolute size wins over the scale; at 0 the run follows the label's font size.
    auto sizeOf = [&](const engine::TextRun& run) {
        return run.absoluteSize > 0.0f ? run.absoluteSize : run.sizeScale * label.fontSize;
    };
    for (const engine::TextRun& run : label.Runs()) {
        if (run.lineBreak) {
            height += lineHasText ? line : sizeOf(run);
            line = 0.0f;
            lineHasText = false;
        } else if (run.length > 0) {
            line = std::max(line, sizeOf(run));
            lineHasText = true;
        }
    }
    // The last line has no break after it, so it is added here. A text that ends in a break gets
    // no extra line.
    if (lineHasText) height += line;
    return height * LINE_HEIGHT * label.lineSpacing;
}

// The order matters: the text is set before it is measured, and the bounds are refreshed before
// the node is placed by them. Without a label the error is logged and the rest goes on with a
// height of 0.
void Credits::Start() {
    engine::Engine& engine = GetEngine();
    engine::LoadResult made = engine::Documents(engine).Instantiate(titlePrefab, GetNode());
    if (made.node) {
        made.node->SetLocalPosition({0.0f, 0.0f, 0.0f});
        made.node->SetLocalScale({1.0f, 1.0f, 1.0f});
        TMP = engine::Ref<engine::Text>(made.node->GetComponentInChildren<engine::Text>());
    }
    if (engine::Text* label = TMP.Get()) {
        label->text = Content().ToString();
        // The label's box holds the whole text, so nothing of it is cut off.
        engine::RectTransform* rect = engine::RectTransform::GetOrAdd(*label->GetNode());
        rect->sizeDelta.y = TextHeight(*label);
    } else {
        engine.GetLog().Error("Credits: the template '" + titlePrefab + "' has no text label");
    }
    if (!camera) camera = engine::Ref<engine::Camera>(MainCamera(engine));
    // The view's edges are taken once, so they hold only while the camera keeps its height and
    // size.
    if (engine::Camera* cam = camera.Get()) {
        const float y = cam->GetNode()->Position().y;
        bottomLimit = y + cam->orthographicSize;
        topLimit = y - cam->orthographicSize;
    }
    RefreshBounds();
    // The text starts with its title at the top of the view, so the first thing read is
    // the game's name rather than the middle of the list.
    engine::Vector3 p = GetNode()->LocalPosition();
    // For a text 4000 label units high and a view whose top is at 5, bounds.max.y is 2000, or 20
    // world units. The node goes to 5 - 0.6 - 20 = -15.6, which puts the text's upper edge at 4.4.
    GetNode()->SetLocalPosition({p.x, bottomLimit - TOP_MARGIN - bounds.max.y / LABEL_UNITS_PER_WORLD_UNIT, p.z});
}

// The fallback keeps the wrap distance in Update above 0 when there is no camera, even for an
// empty text.
float Credits::OrthographicSize() const {
    const engine::Camera* cam = camera.Get();
    return cam ? cam->orthographicSize : 5.0f;
}

void Credits::RefreshBounds() {
    const engine::Text* label = TMP.Get();
    const float h = label ? TextHeight(*label) : 0.0f;
    bounds = {{0.0f, -h * 0.5f}, {0.0f, h * 0.5f}};
}

void Credits::Update() {
    if (GetEngine().Events().PressCount() == 0) Move(AUTO_SCROLL_STEP);
    RefreshBounds();
    const float y = GetNode()->Position().y;
    // One wrap is the text's height plus the view's. With 40 world units of text and limits of 5
    // and -5, the text is out at the top once y passes 25; moving by -50 puts its upper edge just
    // above -5, so the opposite test does not send it straight back.
    const float wrap = bounds.Size().y / LABEL_UNITS_PER_WORLD_UNIT + 2.0f * OrthographicSize();
    if (bottomLimit < bounds.min.y / LABEL_UNITS_PER_WORLD_UNIT + y) {
        Move(-wrap);  // gone out at the top: in again from below
    } else if (topLimit > bounds.max.y / LABEL_UNITS_PER_WORLD_UNIT + y) {
        Move(wrap);  // gone out at the bottom: in again from above
    }
}

void Credits::Move(float dy) {
    engine::Vector3 p = GetNode()->LocalPosition();
    GetNode()->SetLocalPosition({p.x, p.y + dy, p.z});
}

void Credits::OnDrag(float dy) { Move(dy); }

CreditsScroller::CreditsScroller(engine::Node& node) : engine::Component(node) {}

void CreditsScroller::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("credits", credits);
    visitor.Field("camera", camera);
}

// A box collider already on the node is reused, and its size is set either way.
void CreditsScroller::Start() {
    engine::BoxCollider* box = GetNode()->GetComponent<engine::BoxCollider>();
    if (!box) box = GetNode()->AddComponent<engine::BoxCollider>();
    box->SetSize({BOX_SIZE, BOX_SIZE});
    collider2D = engine::Ref<engine::BoxCollider>(box);
    if (!camera) camera = engine::Ref<engine::Camera>(MainCamera(GetEngine()));
}

// OnDrag subtracts two of these results, so both must come from the same camera for the step to be
// right.
float CreditsScroller::WorldY(const engine::PointerEventData& data) const {
    if (const engine::Camera* cam = camera.Get())
        return cam->ScreenToWorldPoint({data.position.x, data.position.y, 0.0f}).y;
    return data.worldPosition.y;
}

void CreditsScroller::OnPointerDown(const engine::PointerEventData& data) {
    if (pId != -999) return;
    pId = data.pointerId;
    start = WorldY(data);
}

void CreditsScroller::OnDrag(const engine::PointerEventData& data) {
    if (data.pointerId != pId) return;
    const float y = WorldY(data);
    // Passes on the step since the previous event, not since the press. From 1.0 to 1.4 and on to
    // 1.5 the text moves 0.4 and then 0.1; without the new start below, the second step would be
    // 0.5.
    if (Credits* c = credits.Get()) c->OnDrag(y - start);
    start = y;
}

// Lifting another finger does not end the drag. A finger that was already down when the followed
// one is lifted is not taken up; that needs a new press.
void CreditsScroller::OnPointerUp(const engine::PointerEventData& data) {
    if (data.pointerId == pId) pId = -999;
}

}  // namespace Mimsy::UI
