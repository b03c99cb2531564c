// One table of (control, setting) rows shows and stores a dialog's controls; the dialog writes
// handlers only for what a change does beyond storing.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>

#include "UiTestSupport.h"
#include "platform/RegistryFile.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/StoredControls.h"

using namespace sorvane;

using testing::StoredNumber;
using testing::StoredText;

namespace {

using enum ControlKind;

// Each id is used three times over: as the control's place in the template, as its key in the
// stored-control table and, for kCheck, as the source of a Clicked event.
constexpr int kCheck = 10;
constexpr int kJpgOnly = 20;
constexpr int kAllFiles = 21;
constexpr int kList = 30;
constexpr int kText = 40;
constexpr int kTextWhenLeft = 41;

// The jpg radio button carries Style::Group, so it and the all button below it form one group of
// choices.
constexpr ControlSpec kControls[] = {
    {kCheck, CheckBox, "check", 5, 5, 60, 10},
    {kJpgOnly, RadioButton, "jpg", 5, 20, 60, 10, Style::Group},
    {kAllFiles, RadioButton, "all", 5, 35, 60, 10},
    {kList, DropDownList, nullptr, 5, 50, 60, 40},
    {kText, Edit, nullptr, 5, 70, 100, 14},
    {kTextWhenLeft, Edit, nullptr, 5, 90, 100, 14},
};
constexpr DialogTemplate kTemplate{1, "stored", 200, 120, Style::SystemMenu, kControls};

// Two of the three file-type choices have a radio button here.
constexpr StoredControl kStored[] = {
    {kCheck, setting::kAddWeekday, StoredAs::CheckState},
    {kJpgOnly, setting::kSearchAllType, StoredAs::Choice, StoredCode(FileTypeChoice::JpgOnly)},
    {kAllFiles, setting::kSearchAllType, StoredAs::Choice, StoredCode(FileTypeChoice::AllFiles)},
    {kList, setting::kComboExifExistToggle, StoredAs::ListIndex},
    {kText, setting::kRetouchProgram, StoredAs::Text},
    {kTextWhenLeft, setting::kSampleFileName, StoredAs::TextWhenLeft},
};

class StoredHostDlg : public Dialog {
public:
    // Stored controls are bound before the dialog's own events are connected; the order test below
    // checks that the store already holds a click's new value when OnCheck runs.
    StoredHostDlg() : Dialog(kTemplate) {
        BindStoredControls(kStored);
        ConnectEvents(this, kEvents);
    }
    // What the store held when the dialog's own handler of the check box ran.
    std::vector<uint32_t> storedWhenHandled;

private:
    // The list gets its two items before ShowStoredControls runs, so a stored index has items to
    // select; a stored 7 is past both items and leaves no selection (-1).
    void OnInit() {
        AddString(kList, "없는");
        AddString(kList, "있는");
        ShowStoredControls();
    }
    // kMissingNumber comes back when the setting was never written, so a missing value would show
    // up here instead of the click's 1.
    void OnCheck() {
        storedWhenHandled.push_back(
            SettingsStore().ReadDword(setting::kAddWeekday, testing::kMissingNumber));
    }

    static constexpr EventEntry<StoredHostDlg> kEvents[] = {
        {Event::Init, 0, &StoredHostDlg::OnInit},
        {Event::Clicked, kCheck, &StoredHostDlg::OnCheck},
    };
};

}  // namespace

class StoredControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a settings home of its own, dropped after it, so values stored by one test
    // never show in the next.
    void init() { home_ = std::make_unique<testing::ScopedSettingsHome>(); }
    void cleanup() { home_.reset(); }

    // With nothing stored, every control shows its setting's default; only the plain text field
    // writes its value back just by being shown.
    void aFreshStoreShowsTheDefaultsOfTheSettingsTable() {
        StoredHostDlg dialog;
        dialog.Create();
        QVERIFY(!dialog.IsChecked(kCheck));
        QVERIFY(dialog.IsChecked(kJpgOnly));
        QVERIFY(!dialog.IsChecked(kAllFiles));
        QCOMPARE(dialog.CurSel(kList), 0);
        QCOMPARE(dialog.Text(kText), std::string("Photoshop"));
        QCOMPARE(dialog.Text(kTextWhenLeft), std::string("DSC_1234"));
        // Only the text stored at every change is stored by being shown.
        QCOMPARE(StoredText(setting::kRetouchProgram), std::string("Photoshop"));
        QCOMPARE(StoredText(setting::kSampleFileName), std::string("<missing>"));
        QCOMPARE(StoredNumber(setting::kSearchAllType), testing::kMissingNumber);
    }

    void storedValuesAreShownAndAChoiceWithoutItsButtonFallsBackToTheDefault_data() {
        QTest::addColumn<uint32_t>("fileType");
        QTest::addColumn<int>("checkedRadio");
        QTest::addColumn<uint32_t>("storedAfter");
        // Stored 1 matches the all button, which is checked, and stays 1. Stored 2 has no button
        // here, so the dialog checks the jpg button and writes its code 0 back.
        QTest::newRow("a choice of its own") << 1u << kAllFiles << 1u;
        QTest::newRow("a choice without a button") << 2u << kJpgOnly << 0u;
    }
    void storedValuesAreShownAndAChoiceWithoutItsButtonFallsBackToTheDefault() {
        QFETCH(uint32_t, fileType);
        QFETCH(int, checkedRadio);
        QFETCH(uint32_t, storedAfter);
        {
            SettingsStore store;
            store.WriteDword(setting::kAddWeekday, 1);
            store.WriteDword(setting::kSearchAllType, fileType);
            store.WriteDword(setting::kComboExifExistToggle, 7);  // beyond the list
            store.WriteString(setting::kRetouchProgram, "GIMP");
            store.WriteString(setting::kSampleFileName, "IMG_0001");
        }
        StoredHostDlg dialog;
        dialog.Create();
        QVERIFY(dialog.IsChecked(kCheck));
        QVERIFY(dialog.IsChecked(checkedRadio));
        QCOMPARE(StoredNumber(setting::kSearchAllType), storedAfter);
        QCOMPARE(dialog.CurSel(kList), -1);
        // Showing the list leaves an out-of-range index in the store; only a pick by the user
        // overwrites it.
        QCOMPARE(StoredNumber(setting::kComboExifExistToggle), 7u);  // until the user picks
        QCOMPARE(dialog.Text(kText), std::string("GIMP"));
        QCOMPARE(dialog.Text(kTextWhenLeft), std::string("IMG_0001"));
    }

    void eachChangeIsStoredBeforeTheDialogsOwnHandlerRuns() {
        StoredHostDlg dialog;
        dialog.Create();
        auto* check = dialog.Control<QCheckBox>(kCheck);
        // The click lands 5 pixels in from the left at half height, on the box itself, so the
        // check state toggles from 0 to 1.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(StoredNumber(setting::kAddWeekday), 1u);
        QCOMPARE(dialog.storedWhenHandled, std::vector<uint32_t>{1u});

        auto* allFiles = dialog.Control<QRadioButton>(kAllFiles);
        QTest::mouseClick(allFiles, Qt::LeftButton, {}, QPoint(5, allFiles->height() / 2));
        QCOMPARE(StoredNumber(setting::kSearchAllType), 1u);

        auto* list = dialog.Control<QComboBox>(kList);
        list->setCurrentIndex(1);
        emit list->activated(1);  // what the opened list sends for the user's pick
        QCOMPARE(StoredNumber(setting::kComboExifExistToggle), 1u);

        QTest::keyClicks(dialog.Control<QLineEdit>(kText), "!");
        QCOMPARE(StoredText(setting::kRetouchProgram), std::string("Photoshop!"));

        // A TextWhenLeft field stores only when focus leaves it, which needs an active window.
        // Typing "5" after the default "DSC_1234" stores nothing until focus moves to kText; only
        // then is "DSC_12345" written.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.SetFocus(kTextWhenLeft);
        QTRY_COMPARE(dialog.focusWidget(), dialog.ControlWidget(kTextWhenLeft));
        QTest::keyClicks(dialog.Control<QLineEdit>(kTextWhenLeft), "5");
        QCOMPARE(StoredText(setting::kSampleFileName), std::string("<missing>"));
        dialog.SetFocus(kText);
        QTRY_COMPARE(StoredText(setting::kSampleFileName), std::string("DSC_12345"));
    }

    // A settings file that cannot be replaced (here a folder stands in its place) is told once,
    // with its path: a text field stores at every keystroke and must not bury the user in boxes.
    void aSettingThatCannotBeStoredIsToldOncePerWindow() {
        StoredHostDlg dialog;
        dialog.Create();
        // A folder at the settings file's path makes every write fail. The two keystrokes and the
        // click try three writes, yet only one message may appear, naming that path and owned by
        // this dialog.
        const std::string path = RegistryFile::DefaultPath();
        std::filesystem::remove(path);
        std::filesystem::create_directories(path);
        testing::MessageRecorder messages;
        QTest::keyClicks(dialog.Control<QLineEdit>(kText), "ab");
        auto* check = dialog.Control<QCheckBox>(kCheck);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(messages.requests.size(), size_t{1});
        QVERIFY(messages.requests[0].text.starts_with("설정을 저장하지 못했습니다.\n\n"));
        QVERIFY(messages.requests[0].text.find(path) != std::string::npos);
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        // The folder is removed so the next test's settings home can write its file again.
        std::filesystem::remove(path);
    }

private:
    std::unique_ptr<testing::ScopedSettingsHome> home_;
};

QTEST_MAIN(StoredControlsTest)
#include "StoredControlsTest.moc"
