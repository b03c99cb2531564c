#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <string>
#include <vector>

#include "ui/framework/FolderChooser.h"
#include "ui/framework/MessageBox.h"

namespace sorvane::testing {

// Points XDG_CONFIG_HOME at a fresh folder for the object's life, so every settings store
// made meanwhile starts empty and the user's own settings stay untouched.
class ScopedSettingsHome {
public:
    ScopedSettingsHome() : previous_(qgetenv("XDG_CONFIG_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    }
    ~ScopedSettingsHome() {
        if (hadPrevious_) {
            qputenv("XDG_CONFIG_HOME", previous_);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    ScopedSettingsHome(const ScopedSettingsHome&) = delete;
    ScopedSettingsHome& operator=(const ScopedSettingsHome&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Takes the place of the message box for the object's life: records every request and
// answers with `answer`.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = IDOK) {
        previous_ = SetMessageBoxHook([this, answer](const MessageRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~MessageRecorder() { SetMessageBoxHook(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<MessageRequest> requests;

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageRequest& request : requests) texts.push_back(request.text);
        return texts;
    }

private:
    MessageBoxHook previous_;
};

}  // namespace sorvane::testing
