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
    // A path the settings store could not keep is refused rather than shown.
    static constexpr const char* kPathTooLong =
        "경로가 254바이트를 넘는 폴더나 파일은 사용할 수 없습니다";

    explicit CMyEdit(QWidget* parent = nullptr);

    // kAcceptFolder, kAcceptFile, or any other value to accept nothing.
    int acceptKind = kAcceptFile;
    // Text setting that an accepted path is stored under; empty = not stored.
    std::string settingName;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DropPaths(const std::vector<std::string>& paths);
    bool Refuse(const char* message);
};

}  // namespace sorvane
