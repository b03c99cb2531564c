/*
 * Drives the main dialog through Qt Test, one scenario per private slot: each opens a fresh dialog
 * with OpenMain under a settings home that init() creates and cleanup() drops. It then presses
 * buttons, picks folder rules, or sends key and drop events, and checks control states, stored
 * settings and recorded message boxes. Folder choosers, modal child dialogs and the desktop's URL
 * handler are replaced by recorders, WhenModalOpens callbacks and the openUrl slot, and each
 * callback ends the child it receives. Folders builds real temporary directories and placeholder
 * JPG files where a job has to see the disk. Each data-driven case pairs a _data slot with the
 * slot of the same name, as Qt Test requires.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "engine/FolderRules.h"
#include "engine/Messages.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/TmpfsMount.h"
#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CMyComboBox.h"
#include "ui/controls/CMyEdit.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CAdvancedOptionDlg.h"
#include "ui/dialogs/CExtraOptionDlg.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/dialogs/CSorvaneDlg.h"
#include "ui/dialogs/UserManual.h"

using namespace sorvane;
using sorvane::testing::FolderChooserRecorder;
using sorvane::testing::MessageRecorder;
using sorvane::testing::ScopedSettingsHome;
using sorvane::testing::WhenModalOpens;
using D = CSorvaneDlg;

using testing::StoredNumber;
using testing::StoredText;

namespace {

// The six check boxes of the main dialog: a fresh store must show each one unchecked and enabled,
// and a store with every flag set must show each one checked.
constexpr int kCheckBoxes[] = {D::IDC_DELETE_EMPTY, D::IDC_ADD_WEEKDAY,      D::IDC_ADD_SHOOT_TIME,
                               D::IDC_ADD_F_NUMBER, D::IDC_ADD_FOCAL_LENGTH, D::IDC_APPLY_ADVANCED};
// The three buttons that start work; the scenarios expect them enabled only once both the input
// and the output folder are filled in.
constexpr int kJobButtons[] = {D::IDC_COPY, D::IDC_MOVE, D::IDC_PREVIEW};
// The name options that a checked IDC_APPLY_ADVANCED disables; the weekday box is left out because
// the folder rule, not that box, decides whether it is usable.
constexpr int kSimpleNameOptions[] = {D::IDC_ADD_FOCAL_LENGTH, D::IDC_ADD_F_NUMBER,
                                      D::IDC_ADD_SHOOT_TIME};

// The main dialog as start-up shows it, with every message recorded from its first one on.
struct OpenMain {
    // Create() runs start-up, and processEvents() lets anything it queued, such as the first-run
    // message, reach the recorder before the scenario looks at it.
    OpenMain() {
        dialog.Create();
        QCoreApplication::processEvents();
    }
    // click() toggles a check box and emits clicked, so the dialog's handlers run just as they
    // would for a mouse press.
    void Press(int id) { dialog.Control<QAbstractButton>(id)->click(); }
    bool Enabled(int id) const { return dialog.IsEnabled(id); }
    bool Checked(int id) const { return dialog.IsChecked(id); }
    std::string Field(int id) const { return dialog.Text(id); }
    // QComboBox::setCurrentIndex alone never emits activated, so the signal is emitted by hand
    // after the index is set.
    void PickRule(int index) {
        auto* combo = dialog.Control<QComboBox>(D::IDC_FOLDER_RULE);
        combo->setCurrentIndex(index);
        emit combo->activated(index);  // what the opened list sends for the user's pick
    }

    // Declared before dialog so it is constructed first and already records the dialog's very
    // first message; swapping the two members would lose that message.
    MessageRecorder messages;
    D dialog;
};

// A folder of the test's own, as bytes.
struct Folders {
    // Deleted with everything under it when the Folders object goes out of scope.
    QTemporaryDir root;
    // mkpath also creates missing parents, so a nested name such as "read-only/x" works in one
    // call.
    std::string Make(const QString& name) const {
        QDir(root.path()).mkpath(name);
        return Path(name);
    }
    std::string Path(const QString& name) const {
        // encodeName turns the path into the local file-name bytes, which is the form the dialog
        // stores and shows, Korean names included.
        return QFile::encodeName(QDir(root.path()).filePath(name)).toStdString();
    }
    // A file a job takes (JPG only is the default), dated by its last-write time.
    void Photo(const QString& name) const {
        // QVERIFY inside this helper only returns from the helper on failure, but Qt Test still
        // marks the running scenario as failed.
        QFile file(QDir(root.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the name and extension matter for a job to take the file, so the contents are plain
        // text.
        file.write("no photo data");
    }
};

}  // namespace

// Each private slot is one scenario; Qt Test calls init() before each one, and before each data
// row, and cleanup() after it.
class CSorvaneDlgTest : public QObject {
    Q_OBJECT
public slots:
    // Takes the place of the desktop's browser.
    void openUrl(const QUrl& url) { opened_ << url; }

private slots:
    // A new ScopedSettingsHome gives every scenario an empty store. Clearing the static
    // browseStartFolder stops a chooser start folder left by the previous scenario from leaking
    // in, which the empty start folder checked later relies on.
    void init() {
        home_ = std::make_unique<ScopedSettingsHome>();
        D::browseStartFolder.clear();
        opened_.clear();
    }
    // Dropping the settings home here ends its scope before the next scenario's init() makes a new
    // one.
    void cleanup() { home_.reset(); }

    void aFreshStoreShowsEmptyFoldersRuleZeroClearChecksAndTheFirstRunMessage() {
        OpenMain main;
        // The expected title is joined at compile time from string literals and the version
        // macros.
        QCOMPARE(main.dialog.windowTitle(), QString("Sorvane - Lumetra !  ( Ver " SORVANE_VERSION
                                                    " - " SORVANE_RELEASE_DATE_DOTTED " )"));
        QCOMPARE(main.dialog.size(), QSize(558, 581));  // 319 x 387 dialog units
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), std::string());
        QCOMPARE(main.Field(D::IDC_OUTPUT_FOLDER), std::string());
        QCOMPARE(main.dialog.CurSel(D::IDC_FOLDER_RULE), 0);
        for (int id : kCheckBoxes) {
            QVERIFY2(!main.Checked(id), qPrintable(QString::number(id)));
            QVERIFY2(main.Enabled(id), qPrintable(QString::number(id)));
        }
        for (int id : kJobButtons) QVERIFY2(!main.Enabled(id), qPrintable(QString::number(id)));

        // On an empty store, start-up shows exactly one message box: the first-run greeting.
        QCOMPARE(main.messages.requests.size(), size_t(1));
        const MessageRequest& firstRun = main.messages.requests[0];
        QCOMPARE(firstRun.caption, std::string("Sorvane by Tarnel"));
        QVERIFY(firstRun.buttons == MessageButtons::Ok);
        QCOMPARE(firstRun.owner, &main.dialog);
        QCOMPARE(firstRun.text,
                 std::string(
                     "반갑습니다. Sorvane를 처음 실행하셨습니다.\r\n"
                     "다음과 같은 순서로 사용하시면 됩니다.\r\n"
                     "\r\n"
                     "1. 사진이 들어있는 입력 폴더와, 사진 파일을 이동/복사할 출력 폴더를 선택\r\n"
                     "2. 옵션 조정 ( 이동/복사될 파일이 생성되는 규칙을 설정 )\r\n"
                     "3. 미리보기 ( 설정한 규칙이 어떻게 적용되는지를 미리 확인합니다 )\r\n"
                     "4. 이동/복사 ( 버튼을 누르는 즉시 이동/복사 작업이 시작됩니다 )\r\n"));
        // Start-up records the current version, so the greeting is not repeated on the next start.
        QCOMPARE(StoredText(setting::kVersion), std::string("1.1"));

        // A second dialog on the same store finds the version just written and shows nothing.
        OpenMain again;
        QVERIFY(again.messages.requests.empty());
    }

    void anOtherStoredVersionBringsTheFirstRunMessageAgain() {
        // Any stored version other than the current one counts as a first run, and it is
        // overwritten afterwards.
        SettingsStore().WriteString(setting::kVersion, "1.0");
        OpenMain main;
        QCOMPARE(main.messages.requests.size(), size_t(1));
        QCOMPARE(main.messages.requests[0].caption, std::string("Sorvane by Tarnel"));
        QCOMPARE(StoredText(setting::kVersion), std::string("1.1"));
    }

    void aFilledStoreIsShownWithItsEnablingRules() {
        Folders folders;
        const std::string input = folders.Make("사진");
        const std::string output = folders.Make("정리");
        SettingsStore store;
        store.WriteString(setting::kVersion, "1.1");
        store.WriteString(setting::kInputDirectory, input);
        store.WriteString(setting::kOutputDirectory, output);
        // Rule 19 is stored so that its effect on the weekday box can be checked together with the
        // other enabling rules.
        store.WriteDword(setting::kFolderCreateOption, 19);
        // All six flags are set, so every box in kCheckBoxes must come up checked.
        for (const char* name : {setting::kAddFocalLengthToName, setting::kAddApertureToName,
                                 setting::kAddWeekday, setting::kAddShootTime,
                                 setting::kDeleteEmptyDirectory, setting::kApplyAdvancedOption}) {
            store.WriteDword(name, 1);
        }
        OpenMain main;
        QVERIFY(main.messages.requests.empty());
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), input);
        QCOMPARE(main.Field(D::IDC_OUTPUT_FOLDER), output);
        QCOMPARE(main.dialog.CurSel(D::IDC_FOLDER_RULE), 19);
        for (int id : kCheckBoxes) QVERIFY2(main.Checked(id), qPrintable(QString::number(id)));
        // IDC_APPLY_ADVANCED is checked, so the simple name options are disabled even though each
        // one is checked.
        for (int id : kSimpleNameOptions)
            QVERIFY2(!main.Enabled(id), qPrintable(QString::number(id)));
        QVERIFY(!main.Enabled(D::IDC_ADD_WEEKDAY));  // rule 19 makes no date folders
        QVERIFY(main.Enabled(D::IDC_APPLY_ADVANCED));
        QVERIFY(main.Enabled(D::IDC_DELETE_EMPTY));
        // Both folders exist and are stored, so all three job buttons are enabled.
        for (int id : kJobButtons) QVERIFY2(main.Enabled(id), qPrintable(QString::number(id)));
    }

    void oneStoredFolderAloneLeavesTheJobButtonsOff() {
        // With only the input folder stored, the missing output keeps every job button disabled.
        SettingsStore().WriteString(setting::kInputDirectory, "/somewhere");
        OpenMain main;
        for (int id : kJobButtons) QVERIFY(!main.Enabled(id));
    }

    void theFolderRuleListShowsTheTwentyRulesInTwoColumns() {
        OpenMain main;
        auto* rules = main.dialog.Control<CMyComboBox>(D::IDC_FOLDER_RULE);
        QCOMPARE(rules->count(), 20);
        for (int index = 0; index < 20; ++index) {
            // Each item's data holds the raw bytes of the matching entry in kFolderRuleTexts,
            // index for index, so the list order is the rule number.
            QCOMPARE(rules->itemData(index).toByteArray().toStdString(),
                     std::string(sorvane::messages::kFolderRuleTexts[index]));
        }
        // The combo box draws each item in two columns; these fields set the first column's width
        // and the character where the second column starts.
        QCOMPARE(rules->columnWidth, 150);
        QCOMPARE(rules->columnSeparator, '(');
    }

    void aStoredRuleOutsideTheListSelectsNothingAndStaysStored() {
        // 25 is past the last index, 19, of the twenty rules.
        SettingsStore().WriteDword(setting::kFolderCreateOption, 25);
        OpenMain main;
        // No item matches the stored number, so the selection is -1. The weekday box stays enabled
        // because no rule is selected, and start-up does not overwrite the stored 25.
        QCOMPARE(main.dialog.CurSel(D::IDC_FOLDER_RULE), -1);
        QVERIFY(main.Enabled(D::IDC_ADD_WEEKDAY));
        QCOMPARE(StoredNumber(setting::kFolderCreateOption), 25u);
    }

    void pickingARuleStoresItAndRuleNineteenDisablesTheWeekday() {
        OpenMain main;
        // The weekday box is checked first, so the rule can be seen to disable it while its check
        // mark and its stored 1 remain.
        main.Press(D::IDC_ADD_WEEKDAY);
        main.PickRule(19);
        QCOMPARE(StoredNumber(setting::kFolderCreateOption), 19u);
        QVERIFY(!main.Enabled(D::IDC_ADD_WEEKDAY));
        QVERIFY(main.Checked(D::IDC_ADD_WEEKDAY));
        QCOMPARE(StoredNumber(setting::kAddWeekday), 1u);
        main.PickRule(17);  // its folder names carry no weekday, but the option stays usable
        QCOMPARE(StoredNumber(setting::kFolderCreateOption), 17u);
        QVERIFY(main.Enabled(D::IDC_ADD_WEEKDAY));
    }

    void eachCheckBoxStoresItsNewState_data() {
        // The setting name goes in a QString column because setting constants are plain C strings.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("setting");
        QTest::newRow("empty folders") << D::IDC_DELETE_EMPTY << setting::kDeleteEmptyDirectory;
        QTest::newRow("weekday") << D::IDC_ADD_WEEKDAY << setting::kAddWeekday;
        QTest::newRow("shooting time") << D::IDC_ADD_SHOOT_TIME << setting::kAddShootTime;
        QTest::newRow("f-number") << D::IDC_ADD_F_NUMBER << setting::kAddApertureToName;
        QTest::newRow("focal length") << D::IDC_ADD_FOCAL_LENGTH << setting::kAddFocalLengthToName;
        QTest::newRow("rename rules") << D::IDC_APPLY_ADVANCED << setting::kApplyAdvancedOption;
    }
    // Pressing from the unchecked start stores 1 and pressing again stores 0; kMissingNumber as
    // the default tells an unwritten key apart from a stored 0.
    void eachCheckBoxStoresItsNewState() {
        QFETCH(int, id);
        QFETCH(QString, setting);
        const std::string name = setting.toStdString();
        OpenMain main;
        main.Press(id);
        QCOMPARE(SettingsStore().ReadDword(name, testing::kMissingNumber), 1u);
        main.Press(id);
        QCOMPARE(SettingsStore().ReadDword(name, testing::kMissingNumber), 0u);
    }

    void theRuleCheckBoxSwitchesTheSimpleOptionsOffAndOnKeepingTheirMarks() {
        OpenMain main;
        // F-number is checked before the rules are switched on, so the mark can be seen to survive
        // being disabled and enabled again.
        main.Press(D::IDC_ADD_F_NUMBER);
        main.Press(D::IDC_APPLY_ADVANCED);
        for (int id : kSimpleNameOptions) QVERIFY(!main.Enabled(id));
        QVERIFY(main.Enabled(D::IDC_ADD_WEEKDAY));
        QVERIFY(main.Checked(D::IDC_ADD_F_NUMBER));
        QCOMPARE(StoredNumber(setting::kAddApertureToName), 1u);
        main.Press(D::IDC_APPLY_ADVANCED);
        for (int id : kSimpleNameOptions) QVERIFY(main.Enabled(id));
        QVERIFY(main.Checked(D::IDC_ADD_F_NUMBER));
    }

    void choosingTheInputFolderStoresAndShowsIt() {
        Folders folders;
        const std::string input = folders.Make("사진");
        const std::string output = folders.Make("정리");
        OpenMain main;
        FolderChooserRecorder chooser;
        // The recorder hands out one answer per request; once the answers run out, the chooser
        // behaves as cancelled, which the second press below relies on.
        chooser.answers = {input};
        main.Press(D::IDC_OPEN_INPUT);
        QCOMPARE(chooser.requests.size(), size_t(1));
        QCOMPARE(chooser.requests[0].title, std::string("입력 디렉토리 선택"));
        QCOMPARE(chooser.requests[0].owner, &main.dialog);
        // Nothing is stored and init() cleared browseStartFolder, so the first chooser starts with
        // no folder.
        QCOMPARE(chooser.requests[0].startFolder, std::string());
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), input);
        QCOMPARE(StoredText(setting::kInputDirectory), input);
        for (int id : kJobButtons) QVERIFY(!main.Enabled(id));  // the output is still missing

        // Next time it opens at the stored folder; cancelling changes nothing.
        main.Press(D::IDC_OPEN_INPUT);
        // The start folder now comes from the folder just chosen and stored.
        QCOMPARE(chooser.requests[1].startFolder, input);
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), input);

        // The output chooser, with no output stored, opens where the input chooser did.
        chooser.answers = {output};
        main.Press(D::IDC_OPEN_OUTPUT);
        QCOMPARE(chooser.requests[2].title, std::string("출력 디렉토리 선택"));
        // Picking the input also set the shared browse start folder, which the output chooser uses
        // when no output is stored.
        QCOMPARE(chooser.requests[2].startFolder, input);
        QCOMPARE(main.Field(D::IDC_OUTPUT_FOLDER), output);
        QCOMPARE(StoredText(setting::kOutputDirectory), output);
        for (int id : kJobButtons) QVERIFY(main.Enabled(id));
        // Choosing the same output again keeps the stored value and leaves the job buttons
        // enabled.
        main.Press(D::IDC_OPEN_OUTPUT);
        QCOMPARE(chooser.requests[3].startFolder, output);
        QCOMPARE(StoredText(setting::kOutputDirectory), output);
        for (int id : kJobButtons) QVERIFY(main.Enabled(id));
    }

    void theSameFolderAsTheOtherFieldIsRefusedAndTheChooserOpensAgain() {
        SettingsStore().WriteString(setting::kOutputDirectory, "/photos/Out");
        OpenMain main;
        // Removes the first-run greeting so that only the refusals are counted.
        main.messages.requests.clear();
        FolderChooserRecorder chooser;
        // The first two answers equal the stored output and are each refused with a message and a
        // reopened chooser; the third is taken as a cancel and ends the loop, so there are three
        // requests and two messages.
        chooser.answers = {"/photos/Out", "/photos/Out", ""};
        main.Press(D::IDC_OPEN_INPUT);
        QCOMPARE(chooser.requests.size(), size_t(3));
        QCOMPARE(
            main.messages.Texts(),
            std::vector<std::string>(2, "출력 디렉토리와 입력 디렉토리는 다르게 설정해 주세요"));
        QCOMPARE(main.messages.requests[0].caption, std::string("Sorvane"));
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), std::string());
        // StoredText gives "<missing>" here because the input key was never written.
        QCOMPARE(StoredText(setting::kInputDirectory), std::string("<missing>"));

        // Other letter case or a trailing slash is another text.
        for (const std::string& other : {std::string("/photos/out"), std::string("/photos/Out/")}) {
            chooser.answers = {other};
            main.Press(D::IDC_OPEN_INPUT);
            QCOMPARE(StoredText(setting::kInputDirectory), other);
        }

        // The same refusal the other way round.
        main.messages.requests.clear();
        // The stored input is now "/photos/Out/" from the last loop pass, so the first answer is
        // refused and the second one is taken.
        chooser.answers = {"/photos/Out/", "/photos/Two"};
        main.Press(D::IDC_OPEN_OUTPUT);
        QCOMPARE(
            main.messages.Texts(),
            std::vector<std::string>(1, "출력 디렉토리와 입력 디렉토리는 다르게 설정해 주세요"));
        QCOMPARE(StoredText(setting::kOutputDirectory), std::string("/photos/Two"));
        QCOMPARE(main.Field(D::IDC_OUTPUT_FOLDER), std::string("/photos/Two"));
    }

    // A folder path may be as long as this platform's paths, 4095 bytes, whatever its script.
    void theRootAndOverlongPathsAreRefusedWithoutAskingAgain_data() {
        // The refusal column holds the expected message text for the chosen path.
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QString>("refusal");  // empty = taken
        QTest::newRow("root") << QByteArray("/") << "최상위 디렉토리는 선택하실 수 없습니다!";
        // The slash plus 4095 letters makes 4096 bytes, one byte past the limit.
        QTest::newRow("4096 bytes") << "/" + QByteArray(4095, 'p')
                                    << "경로가 4095바이트를 넘는 폴더나 파일은 사용할 수 없습니다";
        // The slash plus 4094 letters is exactly 4095 bytes and is accepted.
        QTest::newRow("4095 bytes") << "/" + QByteArray(4094, 'p') << "";
        QTest::newRow("a Korean path beyond 254 bytes")
            << "/" + QString(100, QChar(0xC0AC)).toUtf8() << "";
        // Only the root itself is refused; a folder directly below it is fine.
        QTest::newRow("a folder just below the root") << QByteArray("/tmp") << "";
    }
    void theRootAndOverlongPathsAreRefusedWithoutAskingAgain() {
        QFETCH(QByteArray, chosen);
        QFETCH(QString, refusal);
        // A previous input is stored so that a refusal can be seen to keep it in both the field
        // and the store.
        SettingsStore().WriteString(setting::kInputDirectory, "/before");
        OpenMain main;
        main.messages.requests.clear();
        FolderChooserRecorder chooser;
        chooser.answers = {chosen.toStdString()};
        main.Press(D::IDC_OPEN_INPUT);
        // Unlike the same-folder refusal, these refusals never reopen the chooser, so there is
        // exactly one request.
        QCOMPARE(chooser.requests.size(), size_t(1));
        const std::string expected = refusal.isEmpty() ? chosen.toStdString() : "/before";
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), expected);
        QCOMPARE(StoredText(setting::kInputDirectory), expected);
        if (refusal.isEmpty()) {
            QVERIFY(main.messages.requests.empty());
        } else {
            QCOMPARE(main.messages.Texts(), std::vector<std::string>({refusal.toStdString()}));
        }
    }

    void aDroppedFolderIsTakenWithoutTheChoosersChecks() {
        Folders folders;
        const std::string output = folders.Make("정리");
        SettingsStore().WriteString(setting::kOutputDirectory, output);
        OpenMain main;
        main.messages.requests.clear();
        auto* field = main.dialog.Control<CMyEdit>(D::IDC_INPUT_FOLDER);
        QMimeData data;
        // decodeName turns the stored bytes back into a QString for the file URL.
        data.setUrls({QUrl::fromLocalFile(QFile::decodeName(output.c_str()))});
        // The drag-enter comes before the drop, in the same order as a real drag from a file
        // manager.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        // The dropped folder equals the stored output, yet no message appears and it is taken, so
        // a drop skips the chooser's same-folder check.
        QVERIFY(main.messages.requests.empty());
        QCOMPARE(main.Field(D::IDC_INPUT_FOLDER), output);
        QCOMPARE(StoredText(setting::kInputDirectory), output);
        for (int id : kJobButtons) QVERIFY(main.Enabled(id));
        // The drop is accepted by the field itself; the dialog window does not accept drops.
        QVERIFY(!main.dialog.acceptDrops());  // only the two fields take drops
    }

    // A folder a job cannot use is named with why, in the same words by copy, move and preview:
    // copy and move refuse at once, the preview opens and says it.
    void aFolderThatCannotBeUsedIsNamedWithWhyByEveryJob_data() {
        // Folder names are relative to the scenario's temporary root, which the test fills in
        // below.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");  // %1 is the folder's path
        QTest::newRow("input gone")
            << "gone"
            << "정리"
            << "입력 폴더를 읽을 수 없습니다.\n폴더: %1\n이유: 폴더가 없습니다.";
        QTest::newRow("input a file")
            << "a file"
            << "정리"
            << "입력 폴더를 읽을 수 없습니다.\n폴더: %1\n이유: 폴더가 아닙니다 (같은 이름의 "
               "파일이 있습니다).";
        QTest::newRow("output a file")
            << "사진"
            << "a file"
            << "출력 폴더에 파일을 만들 수 없습니다.\n폴더: %1\n이유: 폴더가 아닙니다 (같은 "
               "이름의 파일이 있습니다).";
        QTest::newRow("output read-only")
            << "사진"
            << "read-only/정리"
            << "출력 폴더에 파일을 만들 수 없습니다.\n폴더: %1\n이유: 읽기 전용 파일 "
               "시스템입니다.";
    }
    // Every row uses the same tree: a good input holding one JPG, a plain file named "a file" used
    // where a folder is expected, and a read-only mount for the output rows.
    void aFolderThatCannotBeUsedIsNamedWithWhyByEveryJob() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        Folders folders;
        folders.Make("사진");
        folders.Photo("사진/DSC_0001.JPG");
        folders.Photo("a file");
        const std::string readOnly = folders.Make("read-only");
        // A read-only tmpfs is mounted over "read-only", so "read-only/정리" cannot be created
        // beneath it.
        testing::TmpfsMount mount = testing::TmpfsMount::ReadOnly(readOnly);
        // Only the rows that need the mount are skipped when mounting fails; the other rows run
        // anyway.
        if (output.startsWith("read-only") && !mount.Mounted())
            QSKIP("cannot mount a read-only tmpfs here (needs root)");
        const std::string inputPath = folders.Path(input), outputPath = folders.Path(output);
        SettingsStore().WriteString(setting::kInputDirectory, inputPath);
        SettingsStore().WriteString(setting::kOutputDirectory, outputPath);
        // %1 becomes the failing folder: the output path when the input is the good folder, and
        // the input path otherwise.
        const std::string expected =
            message.arg(QString::fromStdString(input.startsWith("사진") ? outputPath : inputPath))
                .toStdString();
        OpenMain main;
        for (int button : {D::IDC_COPY, D::IDC_MOVE}) {
            main.messages.requests.clear();
            // If the progress window did open, its callback cancels it so the scenario cannot
            // hang; job.Ran() then reports that it opened.
            WhenModalOpens<CProgressDlg> job(
                [](CProgressDlg& progress) { progress.EndDialog(IDCANCEL); }, 500);
            main.Press(button);
            QVERIFY(!job.Ran());
            QCOMPARE(main.messages.Texts(), std::vector<std::string>{expected});
            // The cast gives QCOMPARE two pointers of the same type.
            QCOMPARE(main.messages.requests[0].owner, static_cast<QWidget*>(&main.dialog));
        }
        main.messages.requests.clear();
        bool told = false;
        // The preview opens despite the bad folder. The callback waits up to 20 seconds for the
        // message while the window is still open, then closes it.
        WhenModalOpens<CPreviewDlg> preview([&](CPreviewDlg& window) {
            told = QTest::qWaitFor([&] { return !main.messages.requests.empty(); }, 20000);
            window.EndDialog(IDCANCEL);
        });
        main.Press(D::IDC_PREVIEW);
        QVERIFY(preview.Ran());
        // told shows that the message came while the preview was open, not after it closed.
        QVERIFY(told);
        QCOMPARE(main.messages.Texts(), std::vector<std::string>{expected});
    }

    void copyAndMoveOpenTheirJobWindowInTheirMode_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("label");
        // The expected labels are the progress dialog's own constants, so only which mode each
        // button opens is tested.
        QTest::newRow("copy") << D::IDC_COPY << QString::fromUtf8(CProgressDlg::kCopyLabel);
        QTest::newRow("move") << D::IDC_MOVE << QString::fromUtf8(CProgressDlg::kMoveLabel);
    }
    void copyAndMoveOpenTheirJobWindowInTheirMode() {
        QFETCH(int, button);
        QFETCH(QString, label);
        Folders folders;
        SettingsStore().WriteString(setting::kInputDirectory, folders.Make("사진"));
        SettingsStore().WriteString(setting::kOutputDirectory, folders.Make("정리"));
        folders.Photo("사진/DSC_0001.JPG");  // a job without files would close its window
        OpenMain main;
        QString shownLabel;
        WhenModalOpens<CProgressDlg> job([&](CProgressDlg& progress) {
            // The label is read while the modal window is open, before the callback ends it.
            shownLabel = QString::fromStdString(progress.Text(CProgressDlg::IDC_TARGET_LABEL));
            progress.EndDialog(IDCANCEL);
        });
        main.Press(button);
        QVERIFY(job.Ran());
        QCOMPARE(shownLabel, label);
    }

    void theAdvancedEditorEndedWithOkSwitchesStoredRulesOn_data() {
        QTest::addColumn<bool>("withRule");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("switchedOn");
        // Only OK with at least one stored rule switches the rules on; OK with no rules, or
        // closing with a rule, leaves the option as it was.
        QTest::newRow("OK with a rule") << true << true << true;
        QTest::newRow("OK without rules") << false << true << false;
        QTest::newRow("closed with a rule") << true << false << false;
    }
    void theAdvancedEditorEndedWithOkSwitchesStoredRulesOn() {
        QFETCH(bool, withRule);
        QFETCH(bool, ok);
        QFETCH(bool, switchedOn);
        OpenMain main;
        WhenModalOpens<CAdvancedOptionDlg> editor([&](CAdvancedOptionDlg& dialog) {
            // The rule is added while the editor is open, as the editor's own Add button would do.
            if (withRule) rule_list::Add("DSC_", "{date}_");
            if (ok) {
                dialog.Control<QPushButton>(CAdvancedOptionDlg::IDC_DONE)->click();
            } else {
                dialog.reject();
            }
        });
        main.Press(D::IDC_ADVANCED);
        QVERIFY(editor.Ran());
        QCOMPARE(main.Checked(D::IDC_APPLY_ADVANCED), switchedOn);
        // When nothing is switched on the key is never written, so StoredNumber returns
        // kMissingNumber rather than 0.
        QCOMPARE(StoredNumber(setting::kApplyAdvancedOption),
                 switchedOn ? 1u : testing::kMissingNumber);
        for (int id : kSimpleNameOptions) QCOMPARE(main.Enabled(id), !switchedOn);

        // Switched off by the user afterwards, it stays off until the editor ends with OK again.
        if (switchedOn) {
            main.Press(D::IDC_APPLY_ADVANCED);
            QCOMPARE(StoredNumber(setting::kApplyAdvancedOption), 0u);
            for (int id : kSimpleNameOptions) QVERIFY(main.Enabled(id));
        }
    }

    void theBannerOpensTheManualAndTheCreditTheAboutBox() {
        QTemporaryDir manualFolder;
        const QString manual = manualFolder.filePath("index.html");
        QFile page(manual);
        QVERIFY(page.open(QIODevice::WriteOnly));
        // Points the manual at a temporary file that exists, so the banner has a real local page
        // to open.
        user_manual::SetPathOverride(QFile::encodeName(manual).toStdString());
        OpenMain main;
        // file: URLs go to this object's openUrl slot instead of the desktop browser; the handler
        // is removed right after the click so later scenarios get the default again.
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        QTest::mouseClick(main.dialog.ControlWidget(D::IDC_BANNER), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("file");
        user_manual::SetPathOverride("");
        // Exactly one URL was opened, and it is the overridden manual.
        QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(manual)});

        for (int id : {D::IDC_CREDIT_PICTURE, D::IDC_CREDIT_CAPTION}) {
            WhenModalOpens<CAboutDlg> about([](CAboutDlg& box) { box.EndDialog(IDOK); });
            // The click at (3, 3) lands inside the picture or caption and not on its edge.
            QTest::mouseClick(main.dialog.ControlWidget(id), Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY2(about.Ran(), qPrintable(QString::number(id)));
        }
        QCOMPARE(main.dialog.Control<QLabel>(D::IDC_CREDIT_CAPTION)->text(),
                 QString::fromUtf8(D::kCreditCaption));
        for (int id : {D::IDC_BANNER, D::IDC_CREDIT_PICTURE, D::IDC_CREDIT_CAPTION,
                       D::IDC_OPEN_INPUT, D::IDC_OPEN_OUTPUT}) {
            QCOMPARE(main.dialog.ControlWidget(id)->cursor().shape(),
                     Qt::BitmapCursor);  // the drawn hand
        }
        // The job buttons keep the arrow; only the clickable pictures, the caption and the two
        // folder buttons get the drawn hand.
        QCOMPARE(main.dialog.ControlWidget(D::IDC_PREVIEW)->cursor().shape(), Qt::ArrowCursor);
    }

    void theFilterButtonOpensTheInputFilterDialog() {
        OpenMain main;
        WhenModalOpens<CInputFilterSetupDlg> filters(
            [](CInputFilterSetupDlg& dialog) { dialog.reject(); });
        main.Press(D::IDC_INPUT_FILTER);
        QVERIFY(filters.Ran());
    }

    // The extra options' button sits where it covers no other control and opens its dialog.
    void theExtraOptionsButtonOpensItsDialogAndCoversNothing() {
        OpenMain main;
        auto* button = main.dialog.Control<QPushButton>(D::IDC_EXTRA_OPTIONS);
        QCOMPARE(button->text(), QString("추가 옵션(&E)"));
        QVERIFY(button->isEnabled());
        // Only visible direct children of the dialog are compared; hidden ones may overlap the
        // button.
        for (QWidget* other : main.dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == button || !other->isVisible()) continue;
            QVERIFY2(!other->geometry().intersects(button->geometry()),
                     qPrintable(other->objectName()));
        }
        WhenModalOpens<CExtraOptionDlg> options([](CExtraOptionDlg& dialog) { dialog.reject(); });
        main.Press(D::IDC_EXTRA_OPTIONS);
        QVERIFY(options.Ran());
    }

    void theHeadingsAreBoldAndTheBackgroundShowsThroughTheTexts() {
        OpenMain main;
        for (int id : {D::IDC_HEADING_INPUT, D::IDC_HEADING_OUTPUT, D::IDC_HEADING_FOLDER_RULE,
                       D::IDC_HEADING_NAMES}) {
            QVERIFY(main.dialog.ControlWidget(id)->font().bold());
        }
        QVERIFY(!main.dialog.ControlWidget(D::IDC_ADD_WEEKDAY)->font().bold());
        // Where no control stands, and inside a check box beside its text, the window shows
        // the background bitmap, not a plain colour.
        const QImage window = main.dialog.grab().toImage();
        // The window and the background bitmap are compared pixel by pixel at the same
        // coordinates, so the bitmap is drawn from the window's top-left corner.
        const QImage background = LoadBitmap(IDB_BACKGROUND).toImage();
        // Near the bottom-right corner of the 558 by 581 window, a point no control covers.
        const QPoint bare(545, 570);
        QCOMPARE(window.pixel(bare), background.pixel(bare));
        const QWidget* check = main.dialog.ControlWidget(D::IDC_DELETE_EMPTY);
        // A check box whose top-right corner is at (x, y) gives (x - 3, y + 1): three pixels in
        // from its right edge, past its text.
        const QPoint besideText = check->geometry().topRight() - QPoint(3, -1);
        QCOMPARE(window.pixel(besideText), background.pixel(besideText));
    }

    // Working through the options with the keyboard never ends the program; the close box (and
    // Alt+F4, the same close from the window manager) does.
    void enterAndEscKeepTheWindowItsCloseBoxEndsIt_data() {
        QTest::addColumn<int>("focused");
        // Keys are stored as int and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter on a check box") << int(D::IDC_DELETE_EMPTY) << int(Qt::Key_Return);
        QTest::newRow("keypad Enter on the rule list")
            << int(D::IDC_FOLDER_RULE) << int(Qt::Key_Enter);
        QTest::newRow("Enter in a folder field") << int(D::IDC_INPUT_FOLDER) << int(Qt::Key_Return);
        QTest::newRow("Esc on a check box") << int(D::IDC_ADD_WEEKDAY) << int(Qt::Key_Escape);
    }
    void enterAndEscKeepTheWindowItsCloseBoxEndsIt() {
        QFETCH(int, focused);
        QFETCH(int, key);
        OpenMain main;
        // The count is taken after start-up, since the first-run greeting is already recorded.
        const size_t messagesBefore = main.messages.requests.size();
        QWidget* control = main.dialog.ControlWidget(focused);
        control->setFocus();
        QTest::keyClick(control, Qt::Key(key));
        QCoreApplication::processEvents();
        QVERIFY(main.dialog.isVisible());
        // A QDialog's result stays 0 until it is ended, so 0 shows that the key neither accepted
        // nor rejected the dialog.
        QCOMPARE(main.dialog.result(), 0);
        QCOMPARE(main.messages.requests.size(), messagesBefore);

        // close() returns true once the window has really closed, and the dialog records IDCANCEL
        // as its result.
        QVERIFY(main.dialog.close());
        QVERIFY(!main.dialog.isVisible());
        QCOMPARE(main.dialog.result(), int(IDCANCEL));
    }

private:
    // Held through a pointer so that init() and cleanup() decide its lifetime for each scenario.
    std::unique_ptr<ScopedSettingsHome> home_;
    // URLs the banner asked the desktop to open, gathered by openUrl and cleared in init().
    QList<QUrl> opened_;
};

// Builds the application object and runs each private slot in the order declared; the .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CSorvaneDlgTest)
#include "CSorvaneDlgTest.moc"
