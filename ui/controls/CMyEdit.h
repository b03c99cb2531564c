#pragma once

#include <QLineEdit>

#include <string>
#include <vector>

namespace sorvane {

// An edit field that takes one item dropped from the file manager: it shows the item's path
// and stores it as a text setting. Drops reach it only when its template gives it
// Style::AcceptFiles.
class CMyEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kAcceptFolder = 0;
    static constexpr int kAcceptFile = 1;

    static constexpr const char* kDropOneOnly = "하나만 Drop해 주세요";
    static constexpr const char* kFoldersOnly = "Directory만 Drop할 수 있습니다";
    static constexpr const char* kFilesOnly = "File만 Drop할 수 있습니다";

    // The refusal of a path longer than `limitBytes`, naming the limit. A path the settings
    // store could not keep is refused rather than shown.
    static std::string PathTooLongMessage(size_t limitBytes);

    explicit CMyEdit(QWidget* parent = nullptr);

    // kAcceptFolder, kAcceptFile, or any other value to accept nothing.
    int acceptKind = kAcceptFile;
    // Text setting that an accepted path is stored under; empty = not stored.
    std::string settingName;

    // Longest path the field takes: what its setting holds, or any path of this platform.
    size_t PathLimit() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DropPaths(const std::vector<std::string>& paths);
    void Refuse(const std::string& message);
};

}  // namespace sorvane
