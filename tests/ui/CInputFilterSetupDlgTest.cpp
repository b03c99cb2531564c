/*
 * Checks the input filter dialog against the settings store. The tests cover defaults on an empty
 * store, stored values shown on opening, out-of-range values, each choice and text written as soon
 * as it changes, and every way of closing keeping those writes. The type choice is a group of four
 * radio buttons stored as 0 to 3, the two JPG checks are stored as 0 or 1, and the EXIF combo
 * stores its index. Each test opens the dialog through OpenFilterDialog in a settings home that
 * init makes new and cleanup drops, and reads results back with StoredNumber and StoredText.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"

using namespace sorvane;
using D = CInputFilterSetupDlg;

using testing::CloseDialog;
using testing::CloseWay;
using testing::kMissingNumber;
using testing::StoredNumber;
using testing::StoredText;

namespace {

// Adds to the shared dialog opener a way to reach the EXIF combo and to pick from it.
struct OpenFilterDialog : testing::OpenDialog<CInputFilterSetupDlg> {
    QComboBox& Toggle() { return *dialog.Control<QComboBox>(D::IDC_EXIF_TOGGLE); }
    // Picks an item as the user does: the list reports the pick.
    void Pick(int index) {
        Toggle().setCurrentIndex(index);
        // setCurrentIndex alone does not raise activated, which Qt keeps for picks made by the
        // user, so the signal is sent by hand to reach the dialog's handler.
        emit Toggle().activated(index);
    }
};

}  // namespace

class CInputFilterSetupDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init() { home_ = std::make_unique<testing::ScopedSettingsHome>(); }
    void cleanup() { home_.reset(); }

    void aFreshStoreShowsTheDefaultsAndStoresBothTexts() {
        OpenFilterDialog open;
        D& dialog = open.dialog;
        QCOMPARE(dialog.windowTitle(), QString("입력 파일 필터링 설정"));
        QVERIFY(dialog.IsChecked(D::IDC_JPG_ONLY));
        QVERIFY(!dialog.IsChecked(D::IDC_ALL_TYPES));
        QVERIFY(!dialog.IsChecked(D::IDC_ALL_BUT_JPG));
        QVERIFY(!dialog.IsChecked(D::IDC_PHOTOS_AND_VIDEOS));
        QCOMPARE(dialog.Control<QRadioButton>(D::IDC_PHOTOS_AND_VIDEOS)->text(),
                 QString("사진·동영상 파일 (JPG, HEIC, RAW, MP4, MOV 등)"));
        QVERIFY(!dialog.IsChecked(D::IDC_RETOUCHED_ONLY));
        QVERIFY(!dialog.IsChecked(D::IDC_FILTER_EXIF));
        // The combo offers exactly two items, and item 0 is chosen when nothing is stored.
        QCOMPARE(open.Toggle().count(), 2);
        QCOMPARE(open.Toggle().itemText(0), QString("없는"));
        QCOMPARE(open.Toggle().itemText(1), QString("있는"));
        QCOMPARE(dialog.CurSel(D::IDC_EXIF_TOGGLE), 0);
        QCOMPARE(dialog.Text(D::IDC_IGNORE_DIRECTORY), std::string());
        QCOMPARE(dialog.Text(D::IDC_RETOUCH_PROGRAM), std::string("Photoshop"));

        // Opening an empty store writes both texts, the empty ignore pattern as well as the
        // default program, while the type choice and the combo stay unstored.
        QCOMPARE(StoredText(setting::kRetouchProgram), std::string("Photoshop"));
        QCOMPARE(StoredText(setting::kIgnoreDirectory), std::string());
        QCOMPARE(StoredNumber(setting::kSearchAllType), kMissingNumber);
        QCOMPARE(StoredNumber(setting::kComboExifExistToggle), kMissingNumber);
    }

    void aFilledStoreIsShownAsStored() {
        {
            SettingsStore store;
            // 2 is the all-but-JPG choice; the full mapping is the table in
            // eachChoiceIsStoredAtOnce.
            store.WriteDword(setting::kSearchAllType, 2);
            store.WriteDword(setting::kCheckPsRetouched, 1);
            store.WriteDword(setting::kCheckExifExistence, 1);
            store.WriteDword(setting::kComboExifExistToggle, 1);
            // The ignore text holds a | between two names and is shown exactly as stored,
            // non-ASCII part included.
            store.WriteString(setting::kIgnoreDirectory, "tmp|캐시");
            store.WriteString(setting::kRetouchProgram, "GIMP");
        }
        OpenFilterDialog open;
        D& dialog = open.dialog;
        QVERIFY(dialog.IsChecked(D::IDC_ALL_BUT_JPG));
        QVERIFY(!dialog.IsChecked(D::IDC_JPG_ONLY));
        QVERIFY(dialog.IsChecked(D::IDC_RETOUCHED_ONLY));
        QVERIFY(dialog.IsChecked(D::IDC_FILTER_EXIF));
        QCOMPARE(dialog.CurSel(D::IDC_EXIF_TOGGLE), 1);
        QCOMPARE(dialog.Text(D::IDC_IGNORE_DIRECTORY), std::string("tmp|캐시"));
        QCOMPARE(dialog.Text(D::IDC_RETOUCH_PROGRAM), std::string("GIMP"));
        // A valid stored choice is left as it is when the dialog opens.
        QCOMPARE(StoredNumber(setting::kSearchAllType), 2u);
    }

    void theStoredPhotosAndVideosChoiceIsShown() {
        SettingsStore().WriteDword(setting::kSearchAllType, 3);
        OpenFilterDialog open;
        QVERIFY(open.dialog.IsChecked(D::IDC_PHOTOS_AND_VIDEOS));
        QVERIFY(!open.dialog.IsChecked(D::IDC_JPG_ONLY));
        // The JPG filters stay usable beside it, as with every other choice.
        QVERIFY(open.dialog.IsEnabled(D::IDC_RETOUCHED_ONLY));
        QVERIFY(open.dialog.IsEnabled(D::IDC_FILTER_EXIF));
        // Opening does not rewrite a valid choice 3.
        QCOMPARE(StoredNumber(setting::kSearchAllType), 3u);
    }

    void valuesOutsideTheirRangeAreShownAsTheFirstChoice() {
        {
            SettingsStore store;
            // Type 7 falls outside 0 to 3, and combo 5 matches neither of the combo's two items.
            store.WriteDword(setting::kSearchAllType, 7);
            store.WriteDword(setting::kComboExifExistToggle, 5);
        }
        OpenFilterDialog open;
        QVERIFY(open.dialog.IsChecked(D::IDC_JPG_ONLY));
        QCOMPARE(StoredNumber(setting::kSearchAllType), 0u);         // replaced at once
        QCOMPARE(open.dialog.CurSel(D::IDC_EXIF_TOGGLE), -1);        // no item chosen
        QCOMPARE(StoredNumber(setting::kComboExifExistToggle), 5u);  // kept until the user picks
    }

    void eachChoiceIsStoredAtOnce() {
        OpenFilterDialog open;
        // The table gives the stored value for each button. Its order starts away from the default
        // and ends on JPG only, so every click changes the selection and forces a new write.
        const std::pair<int, uint32_t> typeChoices[] = {{D::IDC_ALL_TYPES, 1},
                                                        {D::IDC_PHOTOS_AND_VIDEOS, 3},
                                                        {D::IDC_ALL_BUT_JPG, 2},
                                                        {D::IDC_JPG_ONLY, 0}};
        for (const auto& [id, stored] : typeChoices) {
            open.Click(id);
            for (const auto& [other, unused] : typeChoices)
                QCOMPARE(open.dialog.IsChecked(other), other == id);  // one group of four
            QCOMPARE(StoredNumber(setting::kSearchAllType), stored);
        }

        open.Click(D::IDC_ALL_TYPES);  // the checks are stored whatever the type choice
        // Each check starts unchecked, so the first click stores 1 and the second 0.
        for (const auto& [id, name] :
             {std::pair{D::IDC_RETOUCHED_ONLY, setting::kCheckPsRetouched},
              std::pair{D::IDC_FILTER_EXIF, setting::kCheckExifExistence}}) {
            open.Click(id);
            QCOMPARE(StoredNumber(name), 1u);
            open.Click(id);
            QCOMPARE(StoredNumber(name), 0u);
        }

        // Picking 1 before 0 makes both writes visible; the combo starts at 0, so picking 0 first
        // would not prove a write.
        open.Pick(1);
        QCOMPARE(StoredNumber(setting::kComboExifExistToggle), 1u);
        open.Pick(0);
        QCOMPARE(StoredNumber(setting::kComboExifExistToggle), 0u);
    }

    void typedTextsAreStoredAsTheyStand() {
        OpenFilterDialog open;
        // Emptying the field first makes the typed keys the whole text, and shows that an empty
        // text is stored too.
        open.Retype(D::IDC_RETOUCH_PROGRAM, "");
        QCOMPARE(StoredText(setting::kRetouchProgram), std::string());
        QTest::keyClicks(&open.Field(D::IDC_RETOUCH_PROGRAM), "Lightroom");
        QCOMPARE(StoredText(setting::kRetouchProgram), std::string("Lightroom"));

        // Not a valid expression, stored all the same: the scan decides what it does.
        QTest::keyClicks(&open.Field(D::IDC_IGNORE_DIRECTORY), "temp|(");
        QCOMPARE(StoredText(setting::kIgnoreDirectory), std::string("temp|("));
    }

    void everyWayOfClosingKeepsWhatWasStored_data() {
        // The result code differs with the way of closing, while the stored values must not.
        QTest::addColumn<CloseWay>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("done button") << CloseWay::Button << int(IDOK);
        QTest::newRow("Enter in a field") << CloseWay::Enter << int(IDOK);
        QTest::newRow("Esc in a field") << CloseWay::Escape << int(IDCANCEL);
        QTest::newRow("close box") << CloseWay::CloseBox << int(IDCANCEL);
    }
    void everyWayOfClosingKeepsWhatWasStored() {
        QFETCH(CloseWay, how);
        QFETCH(int, result);
        OpenFilterDialog open;
        // A type choice and a text are changed before closing, so each row checks that a number
        // and a text survive.
        open.Click(D::IDC_ALL_TYPES);
        QTest::keyClicks(&open.Field(D::IDC_IGNORE_DIRECTORY), "old");
        // The ignore field is passed for the ways that press a key inside a field.
        CloseDialog(open.dialog, how, D::IDC_DONE, &open.Field(D::IDC_IGNORE_DIRECTORY));
        QCOMPARE(open.dialog.result(), result);
        QVERIFY(!open.dialog.isVisible());
        QCOMPARE(StoredNumber(setting::kSearchAllType), 1u);
        QCOMPARE(StoredText(setting::kIgnoreDirectory), std::string("old"));
    }

private:
    // Settings home of the running test, made in init and reset in cleanup.
    std::unique_ptr<testing::ScopedSettingsHome> home_;
};

QTEST_MAIN(CInputFilterSetupDlgTest)
#include "CInputFilterSetupDlgTest.moc"
