#pragma once

#include <functional>
#include <string>

#include "ui/framework/DialogResult.h"

class QWidget;

namespace sorvane {

enum class MessageButtons { Ok, OkCancel };

struct MessageRequest {
    QWidget* owner;
    std::string text;  // UTF-8 bytes, shown as they are
    std::string caption;
    MessageButtons buttons;
};

// Shows a modal message box without an icon, owned by `owner`, and returns IDOK or IDCANCEL
// (IDOK for a box with only the OK button, whichever way it was closed).
int MessageBox(QWidget* owner, const std::string& text,
               const std::string& caption = kApplicationName,
               MessageButtons buttons = MessageButtons::Ok);

// Replaces the box by a function that sees the request and gives the answer (tests); an empty
// function brings the real box back. Returns the previous replacement.
using MessageBoxHook = std::function<int(const MessageRequest&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace sorvane
