#pragma once

#include <string>

#include "platform/RegistryFile.h"

namespace sorvane {

// Why a write of the settings store stored nothing, worded for the user: in English for the
// command line, in Korean for the windows. Both name the file and the system's reason where a
// file failure is the cause.
class SettingsWriteError {
public:
    enum class Cause {
        None,
        TextTooLong,   // the text is longer than the value holds
        KeyMissing,    // the key is not there and was not to be created
        ValueMissing,  // there was no such value to delete
        File,          // the settings file could not be, or must not be, replaced
    };

    SettingsWriteError() = default;
    static SettingsWriteError TextTooLong(const std::string& valueName, size_t limit);
    static SettingsWriteError KeyMissing(const std::string& keyPath);
    static SettingsWriteError ValueMissing(const std::string& valueName);
    static SettingsWriteError File(const RegistryFileFailure& failure);

    Cause GetCause() const { return cause_; }
    const RegistryFileFailure& FileFailure() const { return file_; }
    explicit operator bool() const { return cause_ != Cause::None; }

    // One line, for example "/home/me/.config/sorvane/registry.reg could not be written (No
    // space left on device)".
    std::string Text() const;
    // Sentences for a message box.
    std::string KoreanText() const;

private:
    std::string FileText() const;
    std::string KoreanFileText() const;

    Cause cause_ = Cause::None;
    std::string subject_;  // the value's or the key's name
    size_t limit_ = 0;     // for TextTooLong
    RegistryFileFailure file_;
};

}  // namespace sorvane
