#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/task.h"
#include "services/cross_promotion/url.h"

namespace engine {
class RawImage;
class Text;
class VideoPlayer;
class WebRequest;
}  // namespace engine

namespace ToviPlugin {

/// The cross-promotion video: a small panel that plays a short video of another of the
/// maker's apps with that app's name under it; a tap, once a grown-up has passed the
/// parental gate, opens the app's store page. The component sits on the panel's root.
///
/// When the panel is made it hides its direct children but the video player's node, makes
/// the video's raw image transparent and downloads the list (ToviPluginConfig's
/// VIDEO_XML_URL, not cached). It picks one usable entry at random, shows its name and
/// downloads its video; once the player has the video prepared, the whole panel shows and
/// plays it, looping. Nothing is shown when the list or the video cannot be had: one
/// Warning says why. Downloads run as frame tasks on the panel's node through the engine's
/// web requests, so no frame waits on the network.
class MoreAppsVideo : public engine::Component {
public:
    /// Referral tag joined to every store link.
    static constexpr const char* ReferalID =
        "&referrer=utm_source%3DWobblecourt%26utm_medium%3DwobblecourtSmallVideo";
    /// The parental gate's two numbers are each drawn from this range.
    static constexpr int GATE_SMALLEST_NUMBER = 3;
    static constexpr int GATE_LARGEST_NUMBER = 7;
    /// Largest video downloaded, in bytes.
    static constexpr size_t MAX_VIDEO_BYTES = 16u << 20;

    explicit MoreAppsVideo(engine::Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Texture key the video is decoded into ("vidTexture").
    std::string vidTexture = "MoreApps/Video";
    /// Address of the list ("listAddress"); empty: ToviPluginConfig's VIDEO_XML_URL.
    std::string listAddress;

    // --- state ----------------------------------------------------------------------
    /// Index in URL of the entry shown; -1 before one is chosen.
    int CurrentPlaying = -1;
    /// The usable entries of the list.
    std::vector<ToviPlugin::URL> URL;
    /// The video has started playing.
    bool isPlaying = false;

    /// The text under the video that names the app, among the panel's descendants
    /// (inactive ones too); null when the template has none.
    engine::Text* GameText() const;
    /// The raw image the video is shown in.
    engine::RawImage* ImageObj() const;
    /// The video player.
    engine::VideoPlayer* Screen() const;

    /// A tap on the panel (its button's click): asks the parental gate with two numbers
    /// from 3 to 7, then, if the grown-up passed and the video plays, opens the store link
    /// of the entry shown outside the game.
    void OnTap();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    engine::Task DownloadXML();
    /// Builds URL from the list's text.
    void GetContents(std::string_view xml);
    /// Chooses an entry at random and starts its video's download; entries whose download
    /// is refused at once are dropped ("VideoLink error") and another is chosen.
    void Prepare();
    engine::Task DownloadVideo(std::shared_ptr<engine::WebRequest> request);
};

/// Registers MoreAppsVideo and the operation its template binds ("MoreAppsVideo.OnTap").
void RegisterMoreAppsVideoComponents();

}  // namespace ToviPlugin
