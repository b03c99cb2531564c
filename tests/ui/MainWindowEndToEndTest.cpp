// One whole session as a user has it: folders chosen, a rule written and tested, the plan
// previewed and the copy started from the preview, all from the main window, on real files.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CAdvancedOptionDlg.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/dialogs/CSorvaneDlg.h"

using namespace sorvane;
using sorvane::testing::FolderChooserRecorder;
using sorvane::testing::MessageRecorder;
using sorvane::testing::ScopedSettingsHome;
using sorvane::testing::WhenModalOpens;

namespace {

// The modification time set here is what the plan's day folders follow: the file dated 2017-06-25
// 10:00 is expected under "2017-06-25/".
void WriteDated(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush();
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file yields a marker instead of empty bytes, so a comparison fails
    // with something visible.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Recursive and sorted by name at each level, with paths joined by "/"; folders appear only
// through their files, so an empty folder adds nothing.
QStringList FilesBelow(const QString& root) {
    QStringList files;
    QDir folder(root);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isDir()) {
            for (const QString& inner : FilesBelow(entry.filePath()))
                files << entry.fileName() + "/" + inner;
        } else {
            files << entry.fileName();
        }
    }
    return files;
}

// Folders go to the dialogs as QFile::encodeName bytes, the same form their texts are compared in.
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// click() emits the button's signal just as a user's press does, so any modal dialog it opens runs
// inside this call.
void Press(Dialog& dialog, int id) { dialog.Control<QPushButton>(id)->click(); }

}  // namespace

class MainWindowEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void chooseFoldersWriteARulePreviewAndCopy() {
        ScopedSettingsHome home;
        QTemporaryDir root;
        const QString input = root.filePath("사진");
        const QString output = root.filePath("정리");
        WriteDated(input + "/DSC_0001.JPG", "first", QDateTime(QDate(2017, 6, 25), QTime(10, 0)));
        WriteDated(input + "/여행/DSC_0002.JPG", "second",
                   QDateTime(QDate(2017, 6, 26), QTime(16, 20)));
        // A .txt file that the plan is expected to leave out and the copy to leave in place.
        WriteDated(input + "/notes.txt", "not taken", QDateTime(QDate(2017, 6, 26), QTime(9, 0)));
        QVERIFY(QDir().mkpath(output));

        MessageRecorder messages;
        CSorvaneDlg main;
        main.Create();
        QCOMPARE(messages.requests.size(), size_t(1));  // the first-run message

        FolderChooserRecorder chooser;
        // Answers are used in the order the buttons are pressed: input first, then output.
        chooser.answers = {Bytes(input), Bytes(output)};
        Press(main, CSorvaneDlg::IDC_OPEN_INPUT);
        Press(main, CSorvaneDlg::IDC_OPEN_OUTPUT);
        QVERIFY(main.IsEnabled(CSorvaneDlg::IDC_COPY));

        // The rule is written, tested and added in the editor; ending it with OK switches the
        // rules on.
        WhenModalOpens<CAdvancedOptionDlg> editor([](CAdvancedOptionDlg& dialog) {
            dialog.SetText(CAdvancedOptionDlg::IDC_FIND_PATTERN, "DSC_");
            dialog.SetText(CAdvancedOptionDlg::IDC_REPLACEMENT, "IMG_");
            Press(dialog, CAdvancedOptionDlg::IDC_TEST);
            Press(dialog, CAdvancedOptionDlg::IDC_ADD);
            Press(dialog, CAdvancedOptionDlg::IDC_DONE);
        });
        // The editor runs modally inside this press; the handler above fills it in and ends it
        // before the press returns.
        Press(main, CSorvaneDlg::IDC_ADVANCED);
        QVERIFY(editor.Ran());
        QVERIFY(main.IsChecked(CSorvaneDlg::IDC_APPLY_ADVANCED));
        // With the rules switched on, the F-number option is expected to be disabled.
        QVERIFY(!main.IsEnabled(CSorvaneDlg::IDC_ADD_F_NUMBER));

        // The preview lists the plan below the output folder and starts the copy itself, as
        // the main window's button would.
        QStringList planned;
        std::string previewResult;
        bool outputUntouchedByPreview = false;
        WhenModalOpens<CPreviewDlg> preview([&](CPreviewDlg& dialog) {
            // OK becoming enabled is the sign that the plan is finished, which may take up to 20
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.IsEnabled(CPreviewDlg::IDC_OK), 20000);
            auto* list = dialog.Control<CMyListCtrl>(CPreviewDlg::IDC_LIST);
            for (int row = 0; row < list->ItemCount(); ++row) {
                // Column 1 holds each planned target path relative to the output folder, in
                // encodeName bytes.
                planned << QFile::decodeName(list->ItemText(row, 1).c_str());
            }
            previewResult = dialog.Text(CPreviewDlg::IDC_RESULT);
            // Taken before IDC_COPY is pressed, to prove the preview itself wrote nothing.
            outputUntouchedByPreview = FilesBelow(output).isEmpty();
            // This press opens the progress dialog, so the progress handler must already be
            // registered when the main window's preview button is pressed.
            Press(dialog, CPreviewDlg::IDC_COPY);
        });
        std::string completion;
        WhenModalOpens<CProgressDlg> copy([&](CProgressDlg& dialog) {
            // The completion line, not the count of files found that stands there before it.
            QTRY_VERIFY_WITH_TIMEOUT(dialog.Text(CProgressDlg::IDC_COMPLETION).rfind("모든", 0) == 0,
                                     20000);
            completion = dialog.Text(CProgressDlg::IDC_COMPLETION);
            Press(dialog, CProgressDlg::IDC_CLOSE);
        });
        // Everything above runs nested inside this press: the preview, then the copy, and both
        // close before it returns.
        Press(main, CSorvaneDlg::IDC_PREVIEW);
        QVERIFY(preview.Ran());
        // Sorted because the list's row order is not part of the check.
        planned.sort();
        const QStringList expected = {"2017-06-25/IMG_0001.JPG", "2017-06-26/IMG_0002.JPG"};
        QCOMPARE(planned, expected);
        QVERIFY2(!previewResult.empty(), "the preview tells its result");
        QVERIFY(outputUntouchedByPreview);
        QVERIFY(copy.Ran());
        QCOMPARE(completion, std::string("모든 작업(총 2건)이 완료되었습니다."));

        QCOMPARE(FilesBelow(output), expected);
        QCOMPARE(ReadAll(output + "/2017-06-25/IMG_0001.JPG"), QByteArray("first"));
        QCOMPARE(ReadAll(output + "/2017-06-26/IMG_0002.JPG"), QByteArray("second"));
        // The input tree is unchanged, so the job copied rather than moved, and notes.txt stayed
        // behind.
        QCOMPARE(FilesBelow(input),
                 QStringList({"DSC_0001.JPG", "notes.txt", "여행/DSC_0002.JPG"}));
        // The main window is still shown after both modal dialogs have closed.
        QVERIFY(main.isVisible());
    }
};

QTEST_MAIN(MainWindowEndToEndTest)
#include "MainWindowEndToEndTest.moc"
