#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/SettingsSnapshot.h"
#include "settings/SettingsWriteError.h"
#include "settings/ValueRow.h"

namespace sorvane {

// The settings and rename rules one job runs with, taken from the store once, when the job
// starts, so that a change made meanwhile (in the window, or by sorvane-cli set) cannot reach a
// run half-way. One-off values may be laid over them for this job alone; they are never stored.
class JobSettings {
public:
    // The settings and rules as stored now.
    static JobSettings FromStore();

    JobSettings(SettingsSnapshot settings, std::vector<ValueRow> rules);

    std::string Text(const char* name) const;
    uint32_t Number(const char* name) const;
    const SettingsSnapshot& Snapshot() const { return settings_; }
    // The rename rules in their stored order.
    const std::vector<ValueRow>& Rules() const { return rules_; }

    // One-off values. False, with error set, for a text the store would refuse.
    bool OverrideText(const std::string& name, const std::string& text, SettingsWriteError& error);
    void OverrideNumber(const std::string& name, uint32_t number);

private:
    SettingsSnapshot settings_;
    std::vector<ValueRow> rules_;
};

}  // namespace sorvane
