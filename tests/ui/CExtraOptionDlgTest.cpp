#include <QCheckBox>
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

int32_t StoredShift() { return static_cast<int32_t>(StoredNumber(setting::kClockShiftMinutes)); }

}  // namespace

class CExtraOptionDlgTest : public QObject {
    Q_OBJECT
private slots:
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
            SettingsStore store;
            store.WriteDword(setting::kKeepCompanions, 0);
            store.WriteDword(setting::kDateFromName, 0);
            store.WriteDword(setting::kNumberCollisions, 1);
            store.WriteDword(setting::kSkipKnownFiles, 0);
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

    // The minutes are a signed number: typed as such, stored as the four bytes of one.
    void theShiftIsASignedNumberStoredAsItIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("forward") << "90"
                                 << "90" << 90;
        QTest::newRow("back") << "-540"
                              << "-540" << -540;
        QTest::newRow("a lone sign") << "-"
                                     << "-" << 0;
        QTest::newRow("cleared") << ""
                                 << "" << 0;
        QTest::newRow("letters are refused") << "1a2b"
                                             << "12" << 12;
        QTest::newRow("a second sign is refused") << "-5-"
                                                  << "-5" << -5;
        QTest::newRow("a year") << "525600"
                                << "525600" << 525600;
    }
    void theShiftIsASignedNumberStoredAsItIsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        SettingsStore().WriteDword(setting::kClockShiftMinutes, 77);
        OpenOptions open;
        open.Retype(D::IDC_CLOCK_SHIFT_MINUTES, typed.toUtf8().constData());
        QCOMPARE(open.Field(D::IDC_CLOCK_SHIFT_MINUTES).text(), shown);
        QCOMPARE(StoredShift(), stored);
    }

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

QTEST_MAIN(CExtraOptionDlgTest)
#include "CExtraOptionDlgTest.moc"
