#pragma once

#include <functional>
#include <string>

class QWidget;

namespace sorvane {

struct FolderRequest {
    QWidget* owner;
    std::string title;        // UTF-8 bytes
    std::string startFolder;  // path bytes; empty = the chooser's own start
};

// Lets the user pick a folder in a modal chooser owned by `owner`; returns its path as the
// file system spells it, or "" when the chooser was cancelled.
std::string ChooseFolder(QWidget* owner, const std::string& title, const std::string& startFolder);

// Replaces the chooser by a function that sees the request and gives the path (tests); an
// empty function brings the real chooser back. Returns the previous replacement.
using FolderChooserHook = std::function<std::string(const FolderRequest&)>;
FolderChooserHook SetFolderChooserHook(FolderChooserHook hook);

}  // namespace sorvane
