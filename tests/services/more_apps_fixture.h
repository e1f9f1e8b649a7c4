#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/web/web_request.h"
#include "platform/native_plugin/url_opener.h"
#include "platform_android/recording_opener.h"
#include "services/cross_promotion/more_apps_thumb.h"
#include "services/parental_gate/parental_gate.h"
#include "services/services_fixture.h"
#include "support/https_server.h"

namespace testing_support {

/// The header of a PNG picture of the given size (signature and IHDR chunk) and a few
/// bytes after it: what the button checks before anything decodes it.
inline std::string PngOfSize(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    auto big32 = [&png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    big32(13);
    png += "IHDR";
    big32(width);
    big32(height);
    png += std::string("\x08\x06\x00\x00\x00", 5);
    big32(0);  // the chunk's CRC: not checked before decoding
    png += "IDAT-and-so-on";
    return png;
}

/// One `Img` line of a list.
inline std::string Img(int priority, const std::string& scale, const std::string& align, const std::string& image,
                       const std::string& click) {
    return "<Img priority=\"" + std::to_string(priority) + "\" scale=\"" + scale + "\" Align=\"" + align +
           "\" Imagelink=\"" + image + "\" ImageClicklink=\"" + click + "\"/>";
}

inline std::string List(const std::vector<std::string>& imgs) {
    std::string text = "<?xml version=\"1.0\"?>\n<LOAD>\n";
    for (const std::string& img : imgs) text += "  " + img + "\n";
    return text + "</LOAD>\n";
}

/// A game whose plugin settings point the cross-promotion button at a real https server on
/// 127.0.0.1, whose persistent folder is the test's folder (where its preference file is)
/// and whose shipped data is that folder's "StreamingAssets". The url opener records what
/// the game hands the system; the native plugin is the desktop one, answered by a person.
class MoreAppsFixture : public ::testing::Test {
protected:
    static constexpr const char* VERSION_PATH = "/versionInfo/Vozezovazevezirare_Android.txt";
    static constexpr const char* LIST_PATH = "/xmlForThumbs/Vozezovazevezirare_Android.xml";

    void SetUp() override {
        native_plugin::SetUrlOpener(opener);
        WriteSettings();
    }
    void TearDown() override {
        run.reset();
        ToviPlugin::MoreAppsThumb::SetTimeouts(engine::WebRequestLimits{}.connectTimeoutMs,
                                               engine::WebRequestLimits{}.totalTimeoutMs);
        native_plugin::SetUrlOpener(nullptr);
    }

    void WriteSettings() {
        folder.Write("Config/ToviPlugin.json",
                     "{\"ANALYTICS_KEY_ANDROID\": \"DEVBUILDANDROID00001\", \"ANALYTICS_KEY_IOS\": \"DEVBUILDIOS000000001\","
                     " \"SERVER_URL\": \"https://plugin.tovi.example\","
                     " \"VIDEO_XML_URL\": \"" + server.Address("/VideoMoreapps/xmlForVideos/WobblecourtAndroid.xml") + "\","
                     " \"XML_URL\": \"" + server.Address(LIST_PATH) + "\","
                     " \"VERSION_URL\": \"" + server.Address(VERSION_PATH) + "\","
                     " \"APP_STORE_URL\": \"https://play.google.com/store/apps/details?id=com.tovi.monsterpolicestation\","
                     " \"PRIVACY_POLICY_URL\": \"https://www.tovi.example/privacy-policy\","
                     " \"TERMS_OF_SERVICE_URL\": \"https://www.tovi.example/terms-of-service\"}");
        // "localhost" reaches the test server under a name of its own: the store.
        folder.Write("Config/CrossPromotion.json", "{\"STORE_HOSTS\": \"localhost play.google.com\"}");
    }

    /// The server's address for `path` under the store's host name.
    std::string StoreAddress(const std::string& path) const {
        return "https://localhost:" + std::to_string(server.Port()) + path;
    }
    /// An entry whose picture and page are on the test server.
    std::string Entry(int priority, const std::string& name, const std::string& align = "bottomright",
                      const std::string& scale = "0.25") const {
        return Img(priority, scale, align, server.Address("/thumbs/" + name + ".png"),
                   server.Address("/pages/" + name + ".html"));
    }
    void ServePictures(const std::vector<std::string>& names) {
        for (const std::string& name : names) server.Body("/thumbs/" + name + ".png", PngOfSize(128, 128));
    }
    void ShipList(const std::string& text) { folder.Write("StreamingAssets/MoreApps/moreApps.xml", text); }
    void CacheList(const std::string& text) { folder.Write("MoreApps/XmlForThumbs/moreApps.xml", text); }
    std::string CachedList() const { return folder.Read("MoreApps/XmlForThumbs/moreApps.xml"); }
    bool ListIsCached() const { return std::filesystem::exists(folder.path / "MoreApps/XmlForThumbs/moreApps.xml"); }

    /// Starts a run of the game (a new one each call, as a person starting the app again),
    /// online, trusting the test server, on a 1920 x 1080 screen.
    ToviPlugin::MoreAppsThumb& Start() {
        run.reset();
        run = std::make_unique<GameRun>(folder, false);
        run->engine.Web().SetTrustedCaFile(server.CaFile());
        run->engine.Web().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        run->engine.SetScreenSize({1920.0f, 1080.0f});
        plugin = ToviPlugin::PluginManager::Instance(run->engine);
        return *plugin->moreAppsThumb();
    }

    /// Runs frames, a little apart so the server has time to answer, until `condition`
    /// holds; false after 10 seconds.
    template <class Condition>
    bool RunUntil(Condition condition) {
        return RunUntilInRealTime(*run, condition);
    }
    /// The cross-promotion canvas a screen would carry, made from its template.
    engine::Canvas* MakeCanvas() {
        engine::LoadResult made = engine::Documents(run->engine).Instantiate("UI/MoreApps Canvas");
        return made ? made.node->GetComponent<engine::Canvas>() : nullptr;
    }
    bool RunUntilReady() {
        return RunUntil([this] { return plugin->moreAppsThumb()->readyToDisplay; });
    }

    /// The open parental gate, or null.
    engine::Node* Gate() const { return SceneRoot(run->engine, "Parental Gate"); }
    /// Answers the open parental gate rightly, or leaves it with Exit, and runs frames until
    /// it has gone.
    void AnswerGate(bool pass) {
        ASSERT_TRUE(RunUntil([this] { return Gate() != nullptr; }));
        engine::Node* gate = Gate();
        run->backend.RunFrame();
        if (pass) {
            for (char digit : gate->GetComponent<ToviPlugin::ParentalGate>()->answer)
                Click(gate, "Panel/Keys/" + std::string(1, digit));
        } else {
            Click(gate, "Panel/Exit");
        }
        ASSERT_TRUE(RunUntil([this] { return Gate() == nullptr; }));
    }
    static void Click(engine::Node* root, const std::string& path) {
        root->FindPath(path)->GetComponent<engine::Button>()->Click();
    }

    /// The button's Warning lines so far.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> lines;
        for (const engine::LogEntry& entry : run->log.Entries())
            if (entry.level == engine::LogLevel::Warning && entry.message.rfind("MoreApps:", 0) == 0)
                lines.push_back(entry.message);
        return lines;
    }

    TestFolder folder;
    TestWebServer server;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    NativePlugin nativePlugin;
    std::unique_ptr<GameRun> run;
    ToviPlugin::PluginManager* plugin = nullptr;
};

}  // namespace testing_support
