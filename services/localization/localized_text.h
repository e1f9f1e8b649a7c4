#pragma once

#include <string>

#include "platform/engine/core/component.h"

namespace ToviPlugin {

/// Puts the active localization table's text for `key` into the Text on its own node when
/// it wakes, so that a panel's template names its texts by key ("key"). Without an active
/// table the authored text stays.
class LocalizedText : public engine::Component {
public:
    explicit LocalizedText(engine::Node& node);

    std::string key;

    /// Looks the key up again, as after the language changed.
    void Refresh();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

/// Registers LocalizedText under its document name.
void RegisterLocalizationComponents();

}  // namespace ToviPlugin
