// Renders every window of the program to a PNG file, without a screen:
//   QT_QPA_PLATFORM=offscreen sorvane-render-windows OUTPUT_FOLDER
// The windows read and write a settings store in a temporary folder, never the user's own.

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"
#include "ui/dialogs/CKeywordInsertDlg.h"
#include "ui/framework/DialogFont.h"

namespace {

using sorvane::Dialog;

struct Window {
    const char* fileName;
    std::function<std::unique_ptr<Dialog>()> make;
};

std::unique_ptr<Dialog> Picker(int mode, int selectedRow) {
    auto picker = std::make_unique<sorvane::CKeywordInsertDlg>();
    picker->pickerMode = mode;
    picker->Create();
    picker->Control<sorvane::CMyListCtrl>(sorvane::CKeywordInsertDlg::IDC_LIST)->SetRowSelected(selectedRow, true);
    return picker;
}

template <class DialogClass>
std::unique_ptr<Dialog> Plain() {
    auto dialog = std::make_unique<DialogClass>();
    dialog->Create();
    return dialog;
}

const std::vector<Window>& Windows() {
    static const std::vector<Window> windows = {
        {"keyword-picker.png", [] { return Picker(sorvane::CKeywordInsertDlg::kKeywordMode, 4); }},
        {"pattern-picker.png", [] { return Picker(sorvane::CKeywordInsertDlg::kPatternMode, 0); }},
        {"input-filter.png", Plain<sorvane::CInputFilterSetupDlg>},
        {"about.png", Plain<sorvane::CAboutDlg>},
    };
    return windows;
}

// One sheet with the drawn pictures, icons and the hand cursor, to look them over.
QImage ArtworkSheet() {
    using namespace sorvane;
    QImage sheet(580, 800, QImage::Format_ARGB32);
    sheet.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&sheet);
    painter.drawPixmap(10, 10, LoadBitmap(IDB_BANNER));
    painter.drawPixmap(10, 90, LoadBitmap(IDB_CREDIT));
    int x = 110;
    for (int id : {IDR_MAINFRAME, IDI_ICON_RULES, IDI_ICON_PREVIEW, IDI_ICON_UP, IDI_ICON_DOWN, IDI_ICON_PLUS,
                   IDI_ICON_TEST, IDI_ICON_OPEN, IDI_ICON_COPY, IDI_ICON_PASTE}) {
        painter.drawPixmap(x, 90, LoadIcon(id).pixmap(16, 16));
        painter.drawPixmap(x, 110, LoadIcon(id).pixmap(32, 32));
        x += 40;
    }
    painter.drawPixmap(10, 150, LoadHandCursor().pixmap());
    painter.drawPixmap(QRect(50, 150, 128, 128), LoadHandCursor().pixmap());  // four times, to judge its pixels
    painter.drawPixmap(10, 290, LoadBitmap(IDB_BACKGROUND).scaled(280, 290));
    return sheet;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QTemporaryDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    QApplication application(argc, argv);
    QApplication::setFont(sorvane::DialogFont());

    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const Window& window : Windows()) {
        const std::unique_ptr<Dialog> dialog = window.make();
        QApplication::processEvents();
        const QString path = output.filePath(QString::fromUtf8(window.fileName));
        if (!dialog->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    if (!ArtworkSheet().save(output.filePath(QStringLiteral("artwork.png")))) {
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
