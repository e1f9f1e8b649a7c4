/*
 * Fills a label from the active localization table when its component wakes, and again whenever
 * Refresh is called.
 */
#include "services/localization/localized_text.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/ui/text.h"
#include "services/localization/localization_manager.h"

namespace ToviPlugin {

LocalizedText::LocalizedText(engine::Node& node) : engine::Component(node) {}

void LocalizedText::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("key", key);
}

void LocalizedText::Awake() { Refresh(); }

void LocalizedText::Refresh() {
    LocalizationManager* table = LocalizationManager::Active();
    engine::Text* label = GetNode()->GetComponent<engine::Text>();
    // If any of these is absent, the label keeps its authored text. A key unknown to both tables
    // does overwrite it, with NOT_FOUND.
    if (!table || !table->IsReady() || !label || key.empty()) return;
    label->text = table->GetLocalizedValue(key);
}

void RegisterLocalizationComponents() {
    engine::TypeRegistry::Instance().RegisterComponent<LocalizedText>("LocalizedText");
}

}  // namespace ToviPlugin
