/*
 * Holds a job's settings as a snapshot of the settings store plus the rule list, read once by
 * FromStore; Text and Number read that snapshot, and the Override calls lay one-off values over
 * it.
 */
#include "engine/JobSettings.h"

#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane {

JobSettings JobSettings::FromStore() {
    return JobSettings(SettingsStore().Snapshot(), rule_list::Read());
}

JobSettings::JobSettings(SettingsSnapshot settings, std::vector<ValueRow> rules)
    : settings_(std::move(settings)), rules_(std::move(rules)) {}

std::string JobSettings::Text(const char* name) const { return ReadSettingText(settings_, name); }

uint32_t JobSettings::Number(const char* name) const { return ReadSettingNumber(settings_, name); }

// Answers whatever the snapshot's SetString answers, with error filled by it; OverrideNumber has
// no failure to report.
bool JobSettings::OverrideText(const std::string& name, const std::string& text,
                               SettingsWriteError& error) {
    return settings_.SetString(name, text, error);
}

void JobSettings::OverrideNumber(const std::string& name, uint32_t number) {
    settings_.SetDword(name, number);
}

}  // namespace sorvane
