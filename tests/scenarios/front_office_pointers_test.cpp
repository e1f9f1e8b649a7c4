// Several pointers on the front office at once: each pointer's hold is its own, whatever
// other pointers do meanwhile.

#include "tests/scenarios/front_office_fixture.h"

namespace {

using Core::Enitites::IObject;
using Core::Systems::InteractiveSystem;
using scenario_testing::FrontOffice;

constexpr int MOUSE = -1;

class FrontOfficePointers : public FrontOffice {
protected:
    /// Puts the pointer on the prop's centre and rests there until the prop has floated up
    /// off it; returns the pointer's place. Lifting there finds nothing under the pointer, so
    /// only the pointer's own hold can let the prop go.
    engine::Vector2 Hold(int pointer, IObject* prop) {
        const engine::Vector2 at = Centre(prop);
        Down(pointer, at);
        backend.RunFrames(50);
        EXPECT_TRUE(prop->IsSelected()) << prop->GetNode()->Name();
        EXPECT_GT(prop->Bottom(), at.y) << prop->GetNode()->Name() << " floats above the pointer";
        return at;
    }
    void ExpectLetGo(IObject* prop, const char* what) {
        EXPECT_FALSE(prop->IsSelected()) << what;
        EXPECT_NE(prop->Position().z, InteractiveSystem::DRAG_Z_ORDER) << what << " stays lifted";
    }
};

TEST_F(FrontOfficePointers, AMouseClickElsewhereLeavesTheFingersHoldAlone) {
    IObject* mug = Prop("Mug");
    const engine::Vector2 finger = Hold(0, mug);

    // A click on empty wall while the finger still holds the mug.
    Down(MOUSE, {4, 3.5f});
    backend.RunFrame();
    Up(MOUSE, {4, 3.5f});
    backend.RunFrame();
    EXPECT_TRUE(mug->IsSelected()) << "the click took nothing from the finger";
    EXPECT_EQ(room->InputSystem()->GetPointerEventListener(0), mug);

    Up(0, finger);
    backend.RunSeconds(1.0f);
    ExpectLetGo(mug, "the mug");
    EXPECT_NEAR(Centre(mug).x, finger.x, 0.05f) << "let go where the finger lifted";
}

TEST_F(FrontOfficePointers, AFingerDownWhileTheMouseHoldsLeavesTheMousesHoldAlone) {
    IObject* folder = Prop("Folder");
    const engine::Vector2 mouse = Hold(MOUSE, folder);
    Down(0, {4, 3.5f});
    backend.RunFrame();
    Up(0, {4, 3.5f});
    backend.RunFrame();
    EXPECT_TRUE(folder->IsSelected());

    Up(MOUSE, mouse);
    backend.RunSeconds(1.0f);
    ExpectLetGo(folder, "the folder");
}

TEST_F(FrontOfficePointers, FingersNineTenAndElevenEachKeepTheirHold) {
    struct Hand {
        int finger;
        const char* prop;
        engine::Vector2 at;
    };
    Hand hands[] = {{9, "Mug", {}}, {10, "Pen Cup", {}}, {11, "Folder", {}}};
    for (Hand& h : hands) h.at = Hold(h.finger, Prop(h.prop));
    for (const Hand& h : hands) {
        EXPECT_TRUE(Prop(h.prop)->IsSelected()) << h.prop;
        EXPECT_EQ(room->InputSystem()->GetPointerEventListener(h.finger), Prop(h.prop)) << h.finger;
    }

    // Lifted in another order than they went down.
    for (int finger : {10, 9, 11}) {
        for (const Hand& h : hands) {
            if (h.finger != finger) continue;
            Up(h.finger, h.at);
            backend.RunFrame();
            EXPECT_FALSE(Prop(h.prop)->IsSelected()) << h.prop << " let go when finger " << finger << " lifted";
        }
    }
    backend.RunSeconds(1.0f);
    for (const Hand& h : hands) ExpectLetGo(Prop(h.prop), h.prop);
}

}  // namespace
