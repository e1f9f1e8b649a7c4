/*
 * Drives the credits screen frame by frame on a headless backend and checks how its text moves:
 * rising by itself, following a finger, and wrapping from one edge of the view to the other. The
 * base fixture launches the program on the home screen, and the set-up here then switches to the
 * credits, so the tests begin with the text already scrolling. Heights are compared in world
 * units, with the node's position as the middle of the text and its edges half a text height away.
 */
#include <gtest/gtest.h>

#include "game_flow/credits.h"
#include "game_flow_fixture.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/ui/text.h"

namespace scenario_testing {
namespace {

using Mimsy::UI::Credits;

/// The credits screen as the home screen's credits control opens it.
class CreditsScreen : public GameFlow {
protected:
    Credits* credits = nullptr;
    engine::Camera* camera = nullptr;

    // The base set-up must come first, since it launches the program that provides the game
    // manager and the backend. The frame after the request lets the credits become the active
    // screen before its nodes are looked up.
    void SetUp() override {
        GameFlow::SetUp();
        Core::GameManager::Instance()->StartCreditsScene();
        backend->RunFrame();
        ASSERT_EQ(Screen(), "Credits");
        credits = Find("Credits")->GetComponent<Credits>();
        ASSERT_NE(credits, nullptr);
        camera = credits->camera.Get();
        ASSERT_NE(camera, nullptr);
    }
    float Y() const { return credits->GetNode()->Position().y; }
    // The bounds are in label units, so they are divided down to the world units that the camera
    // and the node use.
    float TextHeight() const { return credits->bounds.Size().y / Credits::LABEL_UNITS_PER_WORLD_UNIT; }
    engine::Vector2 ScreenAt(float worldY) const { return camera->WorldToScreenPoint({0.0f, worldY, 0.0f}).XY(); }
};

TEST_F(CreditsScreen, TheTextNamesEveryLibraryAndFontTheGameShips) {
    const engine::Text* label = credits->TMP.Get();
    ASSERT_NE(label, nullptr);
    for (const char* name : {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "Box2D", "nlohmann/json", "pugixml",
                             "libcurl", "OpenSSL", "libzip", "FFmpeg", "Quicksand", "SIL Open Font License",
                             "Info And Support", "Privacy Policy", "Discliamer", "Project Lead", "Game Engine"})
        EXPECT_NE(label->text.find(name), std::string::npos) << name;
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins with this heading.
    EXPECT_EQ(label->text.rfind("<b>Monster Police Station</b><br>", 0), 0u);
    EXPECT_GT(TextHeight(), 2.0f * camera->orthographicSize) << "longer than the view: it has to scroll";
}

TEST_F(CreditsScreen, TheTextRisesByItselfAndComesBackFromBelowOnceItHasLeftAtTheTop) {
    const float y0 = Y();
    backend->RunFrames(10);
    EXPECT_NEAR(Y() - y0, 10 * Credits::AUTO_SCROLL_STEP, 1e-4f);

    // Its bottom one frame short of the top edge of the view, then past it.
    const float top = camera->GetNode()->Position().y + camera->orthographicSize;
    const float atEdge = top + TextHeight() / 2.0f;
    // Puts the text 0.015 below the point where it has fully left. A frame's rise of about 0.01
    // leaves it 0.005 short, and the next takes it 0.005 past, which triggers the jump. The jump
    // is the text height plus the view height, so the 0.005 overshoot survives it.
    credits->Move(atEdge - 0.015f - Y());
    backend->RunFrame();
    EXPECT_NEAR(Y(), atEdge - 0.005f, 1e-3f) << "still in view: no jump";
    backend->RunFrame();
    const float bottomEdge = top - 2.0f * camera->orthographicSize;
    EXPECT_NEAR(Y() + TextHeight() / 2.0f, bottomEdge + 0.005f, 1e-3f) << "its top re-enters at the bottom edge";
}

TEST_F(CreditsScreen, AFingerDragsTheTextPausesTheScrollAndASecondFingerIsIgnored) {
    backend->PointerDown(0, ScreenAt(0.0f));
    backend->RunFrame();
    const float y0 = Y();
    backend->RunFrames(5);
    EXPECT_FLOAT_EQ(Y(), y0) << "no auto-scroll under a finger";

    backend->PointerMove(0, ScreenAt(-1.5f));
    backend->RunFrame();
    EXPECT_NEAR(Y() - y0, -1.5f, 0.02f);
    backend->PointerDown(1, ScreenAt(2.0f));
    backend->RunFrame();
    backend->PointerMove(1, ScreenAt(4.0f));
    backend->RunFrame();
    EXPECT_NEAR(Y() - y0, -1.5f, 0.02f) << "the second finger moves nothing";
    backend->PointerUp(1, ScreenAt(4.0f));
    backend->PointerUp(0, ScreenAt(-1.5f));
    backend->RunFrame();
    EXPECT_NEAR(Y() - y0, -1.5f + Credits::AUTO_SCROLL_STEP, 0.02f) << "scrolling again once let go";
}

TEST_F(CreditsScreen, DraggedDownPastTheBottomTheTextComesBackFromAbove) {
    const float camY = camera->GetNode()->Position().y;
    const float size = camera->orthographicSize;
    backend->PointerDown(0, ScreenAt(0.0f));  // a finger holds it: no rise meanwhile
    backend->RunFrame();
    // The finger has dragged it until its top is just above the bottom edge, then past it.
    credits->OnDrag((camY - size) - TextHeight() / 2.0f + 0.005f - Y());
    backend->RunFrame();
    EXPECT_NEAR(Y() + TextHeight() / 2.0f, camY - size + 0.005f, 1e-3f) << "still in view";
    // The top was 0.005 above the bottom edge, so this takes it 0.005 below. The text then moves
    // up by its own height plus the view's, which leaves its bottom 0.005 under the top edge.
    credits->OnDrag(-0.01f);
    backend->RunFrame();
    EXPECT_NEAR(Y() - TextHeight() / 2.0f, camY + size - 0.005f, 1e-3f) << "re-entered just above the top edge";
}

}  // namespace
}  // namespace scenario_testing
