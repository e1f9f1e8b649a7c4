/*
 * Checks the rate-us dialog from its easing curve to the answer it gives. Most tests open it
 * through the plugin's UIManager, run frames by hand and inspect the nodes made from the template.
 * They cover the elastic opening, the choice between default and template pictures, and the two
 * buttons, which destroy the panel and answer once.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/node.h"
#include "services/dialogs/ui_manager.h"
#include "services/rate_us/rate_us_dialog.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::PluginManager;
using ToviPlugin::RateUsDialog;
using testing_support::GameRun;
using testing_support::TestFolder;

// The curve passes its end before it settles. From 0.5 to 1.0 it is at 1.125 after a tenth of the
// way, a quarter of the span too far. With equal start and end there is no span, so the value
// stays at 2.
TEST(EaseOutElastic, StartsAtStartOvershootsAndEndsAtEnd) {
    struct Case {
        float start, end, value, expected;
    };
    const std::vector<Case> cases = {
        {0.5f, 1.0f, 0.0f, 0.5f},
        {0.5f, 1.0f, 0.1f, 1.125f},
        {0.5f, 1.0f, 1.0f, 1.0f},
        {0.0f, 10.0f, 0.5f, 10.15625f},
        {2.0f, 2.0f, 0.3f, 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RateUsDialog::EaseOutElastic(c.start, c.end, c.value), c.expected, 1e-5f)
            << c.start << " " << c.end << " " << c.value;
}

// Opens the dialog and collects its answers. The callback keeps a pointer to the fixture, so each
// GameRun is a local of its test and ends first.
class RateUs : public ::testing::Test {
protected:
    TestFolder folder;
    std::vector<bool> answers;

    engine::Node* Open(GameRun& run) {
        PluginManager::Instance(run.engine)->ui()->ShowRateUsDialog([this](bool rate) { answers.push_back(rate); });
        return testing_support::SceneRoot(run.engine, "RateUs");
    }
    // The path must lead to a node with an Image, as neither lookup is checked for null.
    static std::string Picture(engine::Node* panel, const char* path) {
        return panel->FindPath(path)->GetComponent<engine::Image>()->sprite;
    }
};

TEST_F(RateUs, TheDefaultPicturesDressTheirNodesAndThePanelPopsInElastically) {
    GameRun run(folder);
    engine::Node* panel = Open(run);
    ASSERT_NE(panel, nullptr);
    engine::Node* scaled = panel->FindPath("Dialog");
    std::vector<float> scales;
    for (int i = 0; i < 60; ++i) {
        run.backend.RunFrame();
        scales.push_back(scaled->LocalScale().x);
    }
    EXPECT_EQ(Picture(panel, "Dialog/Background"), "RateUsAssets/background");
    EXPECT_EQ(Picture(panel, "Dialog/Ok"), "RateUsAssets/rate");
    EXPECT_EQ(Picture(panel, "Dialog/Later"), "RateUsAssets/later");

    EXPECT_FLOAT_EQ(scales.front(), 0.5f);
    // The first frame shows progress 0 and each later one adds 0.02, so index 5 is at 0.1.
    // Progress 1 comes 50 steps after the first frame, which is why the scale settles near index
    // 50.
    EXPECT_NEAR(scales[5], 1.125f, 1e-4f) << "p = 0.1 on the sixth frame";
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.1f);
    EXPECT_EQ(scales.back(), 1.0f);
    size_t settled = std::find(scales.begin(), scales.end(), 1.0f) - scales.begin();
    EXPECT_GE(settled, 49u);
    EXPECT_LE(settled, 51u);
    EXPECT_EQ(scaled->LocalScale().y, 1.0f);
}

TEST_F(RateUs, ATemplateWithItsOwnBackgroundLoadsNothingAndChangesNoImage) {
    std::ifstream shipped(std::string(MPS_CONTENT_DIR) + "/Templates/RateUs.json");
    std::string json((std::istreambuf_iterator<char>(shipped)), {});
    // The new field goes directly before this key, inside the same object. The position is checked
    // because inserting at npos would throw.
    size_t at = json.find("\"rateUsDialog\"");
    ASSERT_NE(at, std::string::npos);
    json.insert(at, "\"bg\": \"Sprites/UI/Gate Panel\", ");
    folder.Write("RateUs.json", json);
    GameRun run(folder);
    engine::Node* panel = Open(run);
    ASSERT_NE(panel, nullptr);
    run.backend.RunFrames(3);
    // One background set by the template switches off all three defaults, so the Ok picture stays
    // empty too.
    EXPECT_EQ(Picture(panel, "Dialog/Background"), "");
    EXPECT_EQ(Picture(panel, "Dialog/Ok"), "");
    EXPECT_EQ(panel->GetComponent<RateUsDialog>()->okBtn, "");
}

TEST_F(RateUs, AMissingDefaultPictureLeavesTheTemplatesPictures) {
    // Only the background is there: the rate picture fails, so the later one is not tried.
    std::ifstream png(std::string(MPS_BUILD_CONTENT_DIR) + "/RateUsAssets/background.png", std::ios::binary);
    folder.Write("RateUsAssets/background.png", std::string((std::istreambuf_iterator<char>(png)), {}));
    // Leaving out the built content makes the copied background the only default picture that can
    // be found.
    GameRun run(folder, false);
    engine::Node* panel = Open(run);
    run.backend.RunFrames(3);
    // The defaults are applied together or not at all. The background was found, as the bg field
    // shows, yet its node keeps the template's picture because the next one failed.
    EXPECT_EQ(Picture(panel, "Dialog/Background"), "");
    EXPECT_EQ(Picture(panel, "Dialog/Later"), "");
    EXPECT_EQ(panel->GetComponent<RateUsDialog>()->bg, "RateUsAssets/background");
    EXPECT_EQ(panel->GetComponent<RateUsDialog>()->laterBtn, "");
    EXPECT_EQ(run.log.Count("RateUsAssets/later"), 0u) << "never looked for";
}

TEST_F(RateUs, EachButtonDestroysThePanelAtOnceAndAnswersOnce) {
    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case& c : {Case{"Dialog/Later", false}, Case{"Dialog/Ok", true}}) {
        answers.clear();
        GameRun run(folder);
        // The reference turns false once the node is gone, so it can be tested after the frame
        // that destroys the panel.
        engine::Ref<engine::Node> panel(Open(run));
        run.backend.RunFrames(10);  // mid-animation
        auto* button = panel->FindPath(c.button)->GetComponent<engine::Button>();
        button->Click();
        // The panel exists until the next frame, so a second click still reaches the button and
        // must not add another answer.
        button->Click();
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.button;
        EXPECT_TRUE(panel->IsDestroyRequested());
        run.backend.RunFrame();
        EXPECT_FALSE(panel);
    }
}

}  // namespace
