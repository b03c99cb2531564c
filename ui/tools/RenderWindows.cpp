// Renders every window of the program to a PNG file, without a screen:
//   QT_QPA_PLATFORM=offscreen sorvane-render-windows OUTPUT_FOLDER
// The windows read and write a settings store in a temporary folder, never the user's own.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/controls/ListRows.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CAdvancedOptionDlg.h"
#include "ui/dialogs/CExtraOptionDlg.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"
#include "ui/dialogs/CKeywordInsertDlg.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/dialogs/CSorvaneDlg.h"
#include "ui/framework/ApplicationSetup.h"
#include "ui/framework/MessageBox.h"
#include "ui/thumbnails/ThumbnailLoader.h"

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
    picker->Control<sorvane::CMyListCtrl>(sorvane::CKeywordInsertDlg::IDC_LIST)
        ->SelectItem(selectedRow);
    return picker;
}

template <class DialogClass>
std::unique_ptr<Dialog> Plain() {
    auto dialog = std::make_unique<DialogClass>();
    dialog->Create();
    return dialog;
}

// The settings of a user who has chosen folders and options and written three rules.
void StoreSampleSettings(const std::string& inputFolder, const std::string& outputFolder) {
    using namespace sorvane;
    SettingsStore store;
    store.WriteString(setting::kVersion, CSorvaneDlg::kCurrentVersion);
    store.WriteString(setting::kInputDirectory, inputFolder);
    store.WriteString(setting::kOutputDirectory, outputFolder);
    store.WriteDword(setting::kFolderCreateOption, 0);
    store.WriteDword(setting::kAddWeekday, 1);
    store.WriteDword(setting::kAddShootTime, 1);
    store.WriteDword(setting::kDeleteEmptyDirectory, 1);
    if (rule_list::Read().empty()) {
        rule_list::Add("DSC", "{date}");
        rule_list::Add("$", "({TIME})");
        rule_list::Add("^", "여름_");
    }
}

// With photos and videos of every format chosen.
std::unique_ptr<Dialog> InputFilter() {
    sorvane::SettingsStore().WriteDword(
        sorvane::setting::kSearchAllType,
        static_cast<uint32_t>(sorvane::FileTypeChoice::PhotosAndVideos));
    return Plain<sorvane::CInputFilterSetupDlg>();
}

// A camera whose clock ran an hour and a half behind, and numbered names; the windows shown
// after it plan with the defaults again.
std::unique_ptr<Dialog> ExtraOptions() {
    using namespace sorvane;
    SettingsStore store;
    store.WriteDword(setting::kNumberCollisions, 1);
    store.WriteDword(setting::kClockShiftMinutes, 90);
    store.WriteString(setting::kClockShiftModel, "Canon EOS R5");
    std::unique_ptr<Dialog> options = Plain<CExtraOptionDlg>();
    store.WriteDword(setting::kNumberCollisions, 0);
    store.WriteDword(setting::kClockShiftMinutes, 0);
    store.WriteString(setting::kClockShiftModel, "");
    return options;
}

std::unique_ptr<Dialog> MainWindow() {
    StoreSampleSettings("/home/user/사진/2017 여름 여행", "/home/user/사진/정리");
    return Plain<sorvane::CSorvaneDlg>();
}

std::unique_ptr<Dialog> RuleEditor() {
    using sorvane::CAdvancedOptionDlg;
    StoreSampleSettings("/home/user/사진/2017 여름 여행", "/home/user/사진/정리");
    auto editor = std::make_unique<CAdvancedOptionDlg>();
    editor->Create();
    editor->SetText(CAdvancedOptionDlg::IDC_FIND_PATTERN, "[a-z]+");
    editor->SetText(CAdvancedOptionDlg::IDC_REPLACEMENT, "{maker1}");
    editor->Control<sorvane::CMyListCtrl>(CAdvancedOptionDlg::IDC_RULE_LIST)->SelectItem(1);
    return editor;
}

// A small tree of files without photo data, dated by their last-write times; two of them land
// on the same target name.
void MakeSampleTree(const QDir& root) {
    struct SampleFile {
        const char* path;
        int day;
        int hour;
    };
    const SampleFile files[] = {
        {"DSC_0001.JPG", 24, 9},     {"DSC_0002.JPG", 24, 10},     {"DSC_0003.JPG", 25, 16},
        {"DSC_0004.JPG", 25, 17},    {"바다/DSC_0101.JPG", 26, 8}, {"바다/DSC_0102.JPG", 26, 11},
        {"산/DSC_0201.JPG", 27, 14}, {"산/DSC_0202.JPG", 27, 15},
    };
    for (const SampleFile& file : files) {
        const QString path = root.filePath(QString::fromUtf8(file.path));
        root.mkpath(QFileInfo(path).path());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write("not a photo");
            out.flush();  // a later write would date the file anew
            out.setFileTime(QDateTime(QDate(2017, 6, file.day), QTime(file.hour, 0)),
                            QFileDevice::FileModificationTime);
        }
    }
}

// The sample tree in folders with short names, so that the windows show the paths whole.
QDir SampleTrees() {
    static QTemporaryDir trees(QStringLiteral("/tmp/XXXXXX"));
    static const bool made = [] {
        const QDir root(trees.path());
        root.mkpath(QStringLiteral("여름 여행"));
        MakeSampleTree(QDir(root.filePath(QStringLiteral("여름 여행"))));
        return true;
    }();
    (void)made;
    return QDir(trees.path());
}

void StoreSampleJob() {
    const QDir root = SampleTrees();
    StoreSampleSettings(QFile::encodeName(root.filePath(QStringLiteral("여름 여행"))).toStdString(),
                        QFile::encodeName(root.filePath(QStringLiteral("정리"))).toStdString());
}

void WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

std::unique_ptr<Dialog> Preview() {
    StoreSampleJob();
    sorvane::SettingsStore().WriteDword(sorvane::setting::kApplyAdvancedOption, 1);
    auto preview = std::make_unique<sorvane::CPreviewDlg>();
    preview->Create();
    WaitUntil([&] { return preview->IsEnabled(sorvane::CPreviewDlg::IDC_OK); });
    sorvane::SettingsStore().WriteDword(sorvane::setting::kApplyAdvancedOption, 0);
    return preview;
}

// A phone's and a camera's folder of every kind of file: a live photo (HEIC and its video) with
// the phone's edits, a RAW file beside its JPG with the editor's sidecar, a screenshot dated by
// its name, a video and a PNG. Made of the repository's test photos and fixtures.
void MakeMixedTree(const QDir& root) {
    const QString source = QStringLiteral(SORVANE_SOURCE_DIR);
    const QString fixtures = source + "/tests/metadata/fixtures/";
    const QString photos = source + "/tests/data/photos/";
    const std::pair<QString, QString> copies[] = {
        {fixtures + "photo.heic", "휴대폰/IMG_0001.HEIC"},
        {fixtures + "phone.mov", "휴대폰/IMG_0001.MOV"},
        {fixtures + "clip.mp4", "휴대폰/VID_0002.mp4"},
        {photos + "Canon_40D.jpg", "카메라/DSC_0001.JPG"},
        {fixtures + "photo.tif", "카메라/DSC_0001.NEF"},
        {photos + "Nikon_D70.jpg", "카메라/DSC_0002.JPG"},
        {fixtures + "photo.png", "카메라/그림.png"},
    };
    const std::pair<const char*, const char*> written[] = {
        {"휴대폰/IMG_0001.AAE", "edits"},
        {"휴대폰/Screenshot_20230412-153012.png", "no EXIF"},
        {"카메라/DSC_0001.NEF.xmp", "raw edits"},
    };
    for (const auto& [from, to] : copies) {
        root.mkpath(QFileInfo(root.filePath(to)).path());
        QFile::copy(from, root.filePath(to));
    }
    for (const auto& [path, bytes] : written) {
        QFile out(root.filePath(QString::fromUtf8(path)));
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    }
}

// The preview of the mixed folder, photos and videos of every format chosen.
std::unique_ptr<Dialog> MixedPreview() {
    using namespace sorvane;
    const QDir root = SampleTrees();
    const QString input = root.filePath(QStringLiteral("사진 모음"));
    if (!QDir(input).exists()) MakeMixedTree(QDir(input));
    StoreSampleSettings(QFile::encodeName(input).toStdString(),
                        QFile::encodeName(root.filePath(QStringLiteral("정리"))).toStdString());
    SettingsStore().WriteDword(setting::kSearchAllType,
                               static_cast<uint32_t>(FileTypeChoice::PhotosAndVideos));
    SettingsStore().WriteDword(CPreviewDlg::kThumbnailsSetting, 1);
    auto preview = std::make_unique<CPreviewDlg>();
    preview->Create();
    WaitUntil([&] { return preview->IsEnabled(CPreviewDlg::IDC_OK); });
    SettingsStore().WriteDword(setting::kSearchAllType, 0);
    SettingsStore().WriteDword(CPreviewDlg::kThumbnailsSetting, 0);
    // The first photo selected, its picture beside the list, every row's thumbnail made.
    auto* list = preview->Control<CMyListCtrl>(CPreviewDlg::IDC_LIST);
    list->SelectItem(0);
    const auto allMade = [&] {
        ThumbnailLoader& loader = preview->Thumbnails();
        bool made = loader.Find(list->Rows().PicturePath(0), PictureUse::kPreview) != nullptr;
        for (int row = 0; row < list->ItemCount(); ++row)
            made = loader.Find(list->Rows().PicturePath(static_cast<size_t>(row)),
                               PictureUse::kThumbnail) != nullptr && made;
        return made;
    };
    WaitUntil(allMade);
    return preview;
}

// A copy of the sample tree, shown when it is complete.
std::unique_ptr<Dialog> Progress() {
    StoreSampleJob();
    auto progress = std::make_unique<sorvane::CProgressDlg>(sorvane::TransferMode::Copy);
    progress->Create();
    WaitUntil([&] { return progress->Ended(); });
    return progress;
}

// The sample tree copied again over its own copies, one of which another photo has taken the
// place of: the end tells what was already there and what stayed, and why.
std::unique_ptr<Dialog> ProgressWithFilesLeft() {
    StoreSampleJob();
    QFile taken(SampleTrees().filePath(QStringLiteral("정리/2017-06-24(토)/DSC_0001.JPG")));
    if (taken.open(QIODevice::WriteOnly | QIODevice::Truncate)) taken.write("another photo");
    taken.close();
    auto progress = std::make_unique<sorvane::CProgressDlg>(sorvane::TransferMode::Copy);
    progress->Create();
    WaitUntil([&] { return progress->Ended(); });
    return progress;
}

const std::vector<Window>& Windows() {
    static const std::vector<Window> windows = {
        {"keyword-picker.png", [] { return Picker(sorvane::CKeywordInsertDlg::kKeywordMode, 4); }},
        {"pattern-picker.png", [] { return Picker(sorvane::CKeywordInsertDlg::kPatternMode, 0); }},
        {"input-filter.png", InputFilter},
        {"extra-options.png", ExtraOptions},
        {"about.png", Plain<sorvane::CAboutDlg>},
        {"main-window.png", MainWindow},
        {"rule-editor.png", RuleEditor},
        {"preview.png", Preview},
        {"progress.png", Progress},
        {"progress-files-left.png", ProgressWithFilesLeft},
        {"preview-mixed.png", MixedPreview},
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
    for (int id : {IDR_MAINFRAME, IDI_ICON_RULES, IDI_ICON_PREVIEW, IDI_ICON_UP, IDI_ICON_DOWN,
                   IDI_ICON_PLUS, IDI_ICON_TEST, IDI_ICON_OPEN, IDI_ICON_COPY, IDI_ICON_PASTE}) {
        painter.drawPixmap(x, 90, LoadIcon(id).pixmap(16, 16));
        painter.drawPixmap(x, 110, LoadIcon(id).pixmap(32, 32));
        x += 40;
    }
    painter.drawPixmap(10, 150, LoadHandCursor().pixmap());
    painter.drawPixmap(QRect(50, 150, 128, 128),
                       LoadHandCursor().pixmap());  // four times, to judge its pixels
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
    sorvane::SetUpApplication(application);
    // A message would wait for a click that never comes.
    sorvane::SetMessageBoxHook([](const sorvane::MessageRequest&) { return sorvane::IDOK; });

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
