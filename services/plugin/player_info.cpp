/*
 * Keeps the launch history across runs by shifting stored values. The constructor reads the old
 * keys first, then overwrites them and saves, so its reads must stay ahead of its writes.
 * GetPlayerData later combines the resulting fields with the device's facts in a form.
 */
#include "services/plugin/player_info.h"

#include <cstdio>
#include <random>

#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"

namespace ToviPlugin {

namespace {

// A missing key takes the text of `now` as its default, so it passes the parse and returns without
// a warning. Only stored text that fails to parse reaches the Warning.
LocalDateTime ReadTime(engine::Preferences& prefs, engine::Log& log, const char* key, const LocalDateTime& now) {
    std::string text = prefs.GetString(key, now.ToString());
    if (std::optional<LocalDateTime> parsed = LocalDateTime::Parse(text)) return *parsed;
    log.Warning(std::string("Launch record: \"") + key + "\" no longer reads as a time; taking it as missing");
    return now;
}

}  // namespace

PlayerInfo::PlayerInfo(engine::Preferences& prefs, engine::Log& log, const Launch& launch) {
    LocalDateTime now = launch.clock ? launch.clock() : LocalDateTime::Now();
    const std::string& version = launch.appVersion;

    bundleIdentifier_ = launch.bundleIdentifier;
    userID_ = prefs.GetString(pref_userID);
    // An identifier is made only when the store holds none; after that the stored one is written
    // back unchanged on later runs.
    if (userID_.empty()) userID_ = NewGuid();

    firstLaunchTime_ = ReadTime(prefs, log, pref_firstLaunchTime, now);
    lastLaunchTime_ = ReadTime(prefs, log, pref_lastLaunchTime, now);
    // This must be read before the current keys are overwritten below. For launches at 10:00,
    // 11:00 and 12:00, the third run finds 10:00 as the last time and 11:00 as the current one; it
    // keeps 10:00 in lastLaunchTime_ but stores 11:00 under the last-launch key.
    LocalDateTime previousLaunchTime = ReadTime(prefs, log, pref_currentLaunchTime, now);

    firstLaunchVersion_ = prefs.GetString(pref_firstLaunchVersion, version);
    lastLaunchVersion_ = prefs.GetString(pref_lastLaunchVersion, version);
    std::string previousLaunchVersion = prefs.GetString(pref_currentLaunchVersion, version);

    prefs.SetString(pref_userID, userID_);
    prefs.SetString(pref_firstLaunchTime, firstLaunchTime_.ToString());
    prefs.SetString(pref_firstLaunchVersion, firstLaunchVersion_);
    // The previous launch's current values become the last-launch values.
    prefs.SetString(pref_lastLaunchTime, previousLaunchTime.ToString());
    prefs.SetString(pref_lastLaunchVersion, previousLaunchVersion);

    currentLaunchTime_ = now;
    currentLaunchVersion_ = version;
    prefs.SetString(pref_currentLaunchTime, currentLaunchTime_.ToString());
    prefs.SetString(pref_currentLaunchVersion, currentLaunchVersion_);
    // One save after all seven keys are set, so the shifted values and the new current ones are
    // saved together.
    prefs.Save();
}

WebForm PlayerInfo::GetPlayerData(const DeviceFacts& device) const {
    WebForm form;
    form.AddField("userID", userID_);
    form.AddField("bundleIdentifier", bundleIdentifier_);
    form.AddField("appVersion", currentLaunchVersion_);
    form.AddField("localization", device.language);
    form.AddField("deviceModel", device.model);
    form.AddField("deviceUniqueIdentifier", device.uniqueIdentifier);
    form.AddField("operatingSystem", device.operatingSystem);
    form.AddField("orientation", device.orientation);
    form.AddField("screenWidthInPixels", std::to_string(device.screenWidth));
    form.AddField("screenHeightInPixels", std::to_string(device.screenHeight));
    form.AddField("os", "android");
    return form;
}

std::string PlayerInfo::NewGuid() {
    std::random_device device;
    unsigned char bytes[16];
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        uint32_t word = device();
        // Spreads each 32-bit word over four bytes, lowest byte first, so four draws fill the
        // sixteen bytes.
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    // The mask keeps the low four random bits and fixes the high ones: 0xab becomes 0x4b. The next
    // line fixes two bits in the same way, so 0xff becomes 0xbf.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    // 32 digits, 4 hyphens and the closing null make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace ToviPlugin
