/*
 * Checks the extra-options dialog against the settings store it reads and writes. The tests cover
 * defaults on an empty store, stored values shown on opening, each check and text written back the
 * moment it changes, and the layout of its grouped controls. Every test opens the dialog through
 * OpenDialog, inside a settings home that init makes new and cleanup drops, and reads the outcome
 * back through StoredNumber and StoredText. Values a test needs are written before the dialog
 * opens, so the dialog finds them when it loads. The clock shift test drives the minute field from
 * a data table, including refused keys and the out-of-range message.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/dialogs/CExtraOptionDlg.h"

using namespace sorvane;
using D = CExtraOptionDlg;

using testing::kMissingNumber;
using testing::StoredNumber;
using testing::StoredText;

namespace {

using OpenOptions = testing::OpenDialog<CExtraOptionDlg>;

// Reads the shift back as the signed number it stands for: -540 is kept as the four bytes of
// 4294966756, and this cast turns them into -540 again.
int32_t StoredShift() { return static_cast<int32_t>(StoredNumber(setting::kClockShiftMinutes)); }

}  // namespace

class CExtraOptionDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before and cleanup after each test function, so each one gets its own
    // ScopedSettingsHome; the tests that expect an empty store rely on this.
    void init() { home_ = std::make_unique<testing::ScopedSettingsHome>(); }
    void cleanup() { home_.reset(); }

    void aFreshStoreShowsTheDefaults() {
        OpenOptions open;
        QCOMPARE(open.dialog.windowTitle(), QString("추가 옵션"));
        QVERIFY(open.dialog.IsChecked(D::IDC_KEEP_COMPANIONS));
        QVERIFY(open.dialog.IsChecked(D::IDC_DATE_FROM_NAME));
        QVERIFY(!open.dialog.IsChecked(D::IDC_NUMBER_COLLISIONS));
        QVERIFY(open.dialog.IsChecked(D::IDC_SKIP_KNOWN_FILES));
        QCOMPARE(open.dialog.Text(D::IDC_CLOCK_SHIFT_MINUTES), std::string("0"));
        QCOMPARE(open.dialog.Text(D::IDC_CLOCK_SHIFT_MODEL), std::string());
        // Only what was shown as a text is stored by the opening; the checks keep their defaults.
        QCOMPARE(StoredNumber(setting::kKeepCompanions), kMissingNumber);
        QCOMPARE(StoredNumber(setting::kNumberCollisions), kMissingNumber);
    }

    void aFilledStoreIsShownAsStored() {
        {
            // The writes stand in their own scope, so this store object is gone before the dialog
            // loads the settings.
            SettingsStore store;
            store.WriteDword(setting::kKeepCompanions, 0);
            store.WriteDword(setting::kDateFromName, 0);
            store.WriteDword(setting::kNumberCollisions, 1);
            store.WriteDword(setting::kSkipKnownFiles, 0);
            // A negative shift goes in as its unsigned bit pattern, and the dialog has to read it
            // as signed to show -540.
            store.WriteDword(setting::kClockShiftMinutes, static_cast<uint32_t>(-540));
            store.WriteString(setting::kClockShiftModel, "Canon EOS R5");
        }
        OpenOptions open;
        QVERIFY(!open.dialog.IsChecked(D::IDC_KEEP_COMPANIONS));
        QVERIFY(!open.dialog.IsChecked(D::IDC_DATE_FROM_NAME));
        QVERIFY(open.dialog.IsChecked(D::IDC_NUMBER_COLLISIONS));
        QVERIFY(!open.dialog.IsChecked(D::IDC_SKIP_KNOWN_FILES));
        QCOMPARE(open.dialog.Text(D::IDC_CLOCK_SHIFT_MINUTES), std::string("-540"));
        QCOMPARE(open.dialog.Text(D::IDC_CLOCK_SHIFT_MODEL), std::string("Canon EOS R5"));
    }

    // Every control of a group stands inside its frame, below its caption, not on either.
    void theControlsOfEachGroupStandClearOfItsCaptionAndFrame() {
        OpenOptions open;
        const QList<QGroupBox*> groups = open.dialog.findChildren<QGroupBox*>();
        QVERIFY(!groups.empty());
        for (const QGroupBox* group : groups) {
            // contentsRect is in the group's own coordinates; moving it by the group's position
            // puts it in the dialog's coordinates, the same ones the sibling controls' geometry
            // uses.
            const QRect inside = group->contentsRect().translated(group->pos());
            for (const QWidget* control :
                 open.dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The controls are siblings of the groups, not their children, so a control counts
                // as part of a group when its centre falls in the group's rectangle; groups
                // themselves are skipped.
                if (qobject_cast<const QGroupBox*>(control) != nullptr ||
                    !group->geometry().contains(control->geometry().center())) {
                    continue;
                }
                // The whole control, not only its centre, must lie in the contents area; the
                // failure text gives the group title, the control's object name and its y, so the
                // misplaced one can be found.
                QVERIFY2(inside.contains(control->geometry()),
                         qPrintable(group->title() + ": " + control->objectName() + " " +
                                    QString::number(control->y())));
            }
        }
    }

    // Each check is clicked twice and the store is read after each click, with no closing in
    // between. Starting from the shown state makes the test hold whatever the defaults are: the
    // first check, shown checked on a fresh store, is stored as 0 and then 1, since 1u - before
    // flips 0 and 1.
    void eachCheckIsStoredAtOnce() {
        OpenOptions open;
        const std::pair<int, const char*> checks[] = {
            {D::IDC_KEEP_COMPANIONS, setting::kKeepCompanions},
            {D::IDC_DATE_FROM_NAME, setting::kDateFromName},
            {D::IDC_NUMBER_COLLISIONS, setting::kNumberCollisions},
            {D::IDC_SKIP_KNOWN_FILES, setting::kSkipKnownFiles}};
        for (const auto& [id, name] : checks) {
            const uint32_t before = open.dialog.IsChecked(id) ? 1u : 0u;
            open.Click(id);
            QCOMPARE(StoredNumber(name), 1u - before);
            open.Click(id);
            QCOMPARE(StoredNumber(name), before);
        }
    }

    // The minutes are a signed number: typed as such, stored as the four bytes of one, at most
    // ten years either way. A digit that would go beyond does not come, and the user is told.
    void theShiftIsASignedNumberStoredAsItIsTyped_data() {
        // Each row gives the keys typed, the text left in the field, the signed value then stored
        // and whether a message is expected. Ten years is 10 × 525600 = 5256000 minutes.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("told");
        QTest::newRow("forward") << "90"
                                 << "90" << 90 << false;
        QTest::newRow("back") << "-540"
                              << "-540" << -540 << false;
        QTest::newRow("a lone sign") << "-"
                                     << "-" << 0 << false;
        QTest::newRow("cleared") << ""
                                 << "" << 0 << false;
        // Letters and a second sign are dropped without any message; only a digit past the limit
        // is told.
        QTest::newRow("letters are refused") << "1a2b"
                                             << "12" << 12 << false;
        QTest::newRow("a second sign is refused") << "-5-"
                                                  << "-5" << -5 << false;
        QTest::newRow("a year") << "525600"
                                << "525600" << 525600 << false;
        QTest::newRow("ten years back") << "-5256000"
                                        << "-5256000" << -5256000 << false;
        // For 5256001 the last 1 would pass 5256000, so the field keeps 525600. For 99999999999
        // the seventh 9 would make 9999999, so it and every later 9 are refused and 999999 stays.
        QTest::newRow("beyond ten years") << "5256001"
                                          << "525600" << 525600 << true;
        QTest::newRow("far beyond") << "99999999999"
                                    << "999999" << 999999 << true;
    }
    void theShiftIsASignedNumberStoredAsItIsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        QFETCH(bool, told);
        // The store starts at 77, so a stored 0, as for a lone sign or a cleared field, shows that
        // the typing replaced it.
        SettingsStore().WriteDword(setting::kClockShiftMinutes, 77);
        OpenOptions open;
        testing::MessageRecorder messages;
        // The store is read straight after the retyping, with the dialog still open.
        open.Retype(D::IDC_CLOCK_SHIFT_MINUTES, typed.toUtf8().constData());
        QCOMPARE(open.Field(D::IDC_CLOCK_SHIFT_MINUTES).text(), shown);
        QCOMPARE(StoredShift(), stored);
        if (told) {
            // Only the first message is checked: it gives the range and is owned by the dialog.
            QVERIFY(!messages.requests.empty());
            QCOMPARE(messages.requests[0].text,
                     std::string("-5256000부터 5256000까지의 수만 입력할 수 있습니다."));
            QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&open.dialog));
        } else {
            QVERIFY(messages.requests.empty());
        }
    }

    // The model text is stored while it is typed, so closing with Escape, which ends the dialog
    // with IDCANCEL, does not lose it. A second opening shows the text, and the Done button ends
    // with IDOK and hides the dialog.
    void theModelIsStoredAsItStandsAndEveryCloseKeepsIt() {
        OpenOptions open;
        QTest::keyClicks(&open.Field(D::IDC_CLOCK_SHIFT_MODEL), "iPhone 12 Pro");
        QCOMPARE(StoredText(setting::kClockShiftModel), std::string("iPhone 12 Pro"));
        QTest::keyClick(&open.dialog, Qt::Key_Escape);
        QCOMPARE(open.dialog.result(), int(IDCANCEL));
        QCOMPARE(StoredText(setting::kClockShiftModel), std::string("iPhone 12 Pro"));

        OpenOptions again;
        QCOMPARE(again.dialog.Text(D::IDC_CLOCK_SHIFT_MODEL), std::string("iPhone 12 Pro"));
        again.Click(D::IDC_DONE);
        QCOMPARE(again.dialog.result(), int(IDOK));
        QVERIFY(!again.dialog.isVisible());
    }

private:
    std::unique_ptr<testing::ScopedSettingsHome> home_;
};

// QTEST_MAIN builds main, which creates the application object and runs every private slot as a
// test; the moc include supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(CExtraOptionDlgTest)
#include "CExtraOptionDlgTest.moc"
