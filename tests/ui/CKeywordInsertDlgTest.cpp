/*
 * Tests of the keyword and pattern picker dialog. Each test opens a CKeywordInsertDlg through
 * OpenPicker in mode 0 (keywords) or 1 (patterns), or runs it modally, then checks its title, list
 * and the ways a row gets chosen: the choose button, a double click or Enter. A choice ends the
 * dialog with IDOK and puts the row's first-column text in chosenText; closing ends it with
 * IDCANCEL and leaves chosenText empty. Two tests pass the offered rows to the engine's expansion
 * and rename-rule functions, tying the list to what those functions accept.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "engine/KeywordExpander.h"
#include "engine/KeywordList.h"
#include "engine/RenameRuleTest.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CKeywordInsertDlg.h"

using sorvane::CKeywordInsertDlg;
using sorvane::CMyListCtrl;
using sorvane::IDCANCEL;
using sorvane::IDOK;
using sorvane::testing::CloseDialog;
using sorvane::testing::CloseWay;

namespace {

// Sets the mode before Create is called, then runs pending events once so the created window has
// settled before any check.
struct OpenPicker {
    explicit OpenPicker(int mode) {
        dialog.pickerMode = mode;
        dialog.Create();
        QCoreApplication::processEvents();
    }
    CMyListCtrl& List() { return *dialog.Control<CMyListCtrl>(CKeywordInsertDlg::IDC_LIST); }
    void Press(int id) { dialog.Control<QPushButton>(id)->click(); }
    // QDialog's result stays 0 until the dialog is ended, so any nonzero value (IDOK, IDCANCEL)
    // means it has closed.
    bool Ended() const { return dialog.result() != 0; }

    CKeywordInsertDlg dialog;
};

// What the window system delivers for a double click: press, release, press, double click,
// release.
void DoubleClick(QWidget* widget, QPoint position) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mousePress(widget, Qt::LeftButton, {}, position);
    // The double-click event is built by hand between the second press and the release;
    // mapToGlobal gives it a screen position that agrees with the local one.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, position, widget->mapToGlobal(position),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &doubleClick);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

// Linear search of column 0; returns -1 when no row has that text, which would make SelectItem's
// argument invalid.
int RowOf(CMyListCtrl& list, const std::string& firstColumn) {
    for (int row = 0; row < list.ItemCount(); ++row) {
        if (list.ItemText(row, 0) == firstColumn) return row;
    }
    return -1;
}

}  // namespace

class CKeywordInsertDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Keyword mode expects 20 rows and pattern mode 9; firstRow and lastRow hold both columns
    // joined by "|", matching rowText below.
    void eachModeShowsItsTitleCaptionColumnsAndRows_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstHeading");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("lastRow");
        QTest::newRow("keywords")
            << 0 << "키워드 선택"
            << "선택한 키워드 삽입"
            << "키워드" << 20 << "{ID}|디렉토리내의 파일 생성 순서에 따른 일련번호 ex, 0001"
            << "{ISO}|[촬영 정보] ISO감도를 'ISO200'과 같은 형태로 삽입";
        QTest::newRow("patterns")
            << 1 << "정규표현식 선택"
            << "선택한 정규표현식 삽입"
            << "정규표현식" << 9 << "^.*$|파일이름 전부"
            << "[0-9]{4}|연속된 숫자 네자리. {}안의 숫자를 바꾸면 자릿수 변경 가능";
    }
    void eachModeShowsItsTitleCaptionColumnsAndRows() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QString, firstHeading);
        QFETCH(int, rows);
        QFETCH(QString, firstRow);
        QFETCH(QString, lastRow);
        OpenPicker picker(mode);
        CMyListCtrl& list = picker.List();
        QCOMPARE(picker.dialog.windowTitle(), title);
        QCOMPARE(QString::fromStdString(picker.dialog.Text(CKeywordInsertDlg::IDC_CHOOSE)),
                 caption);
        QCOMPARE(QString::fromStdString(picker.dialog.Text(CKeywordInsertDlg::IDC_CLOSE)),
                 QString("닫기"));
        QCOMPARE(list.ColumnCount(), 2);
        QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), firstHeading);
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), QString("설명"));
        // The two column widths are fixed pixel values, 100 and 390, the same in both modes.
        QCOMPARE(list.columnWidth(0), 100);
        QCOMPARE(list.columnWidth(1), 390);
        QCOMPARE(list.ItemCount(), rows);
        const auto rowText = [&](int row) {
            return QString::fromStdString(list.ItemText(row, 0) + "|" + list.ItemText(row, 1));
        };
        QCOMPARE(rowText(0), firstRow);
        // rows - 1 is the last row: 19 for keywords, 8 for patterns.
        QCOMPARE(rowText(rows - 1), lastRow);
    }

    void keywordRowsStandInTheirOrderWithTheDayDescribed() {
        OpenPicker picker(CKeywordInsertDlg::kKeywordMode);
        std::vector<std::string> keywords;
        for (int row = 0; row < picker.List().ItemCount(); ++row)
            keywords.push_back(picker.List().ItemText(row, 0));
        const std::vector<std::string> expected = {
            "{ID}",         "{date}",       "{DATE}",   "{time}",   "{TIME}",
            "{timedetail}", "{TIMEDETAIL}", "{year}",   "{month}",  "{day}",
            "{weekday}",    "{maker}",      "{maker1}", "{maker2}", "{model}",
            "{model1}",     "{model2}",     "{Fnum}",   "{FLen}",   "{ISO}"};
        QCOMPARE(keywords, expected);
        // Index 9 in the expected order is {day} (ID, date, DATE, time, TIME, timedetail,
        // TIMEDETAIL, year, month, day).
        QCOMPARE(picker.List().ItemText(9, 1), std::string("'25' 형태로 일을 삽입"));
    }

    // The picker offers only keywords the expansion replaces: with the sample photo values of
    // the rule test, and for a file dated by its last-write time.
    void everyKeywordOfferedIsExpanded() {
        OpenPicker picker(CKeywordInsertDlg::kKeywordMode);
        // The list must hold exactly kKeywordCount rows, so a keyword added to the engine without
        // a row, or the reverse, fails here.
        QCOMPARE(picker.List().ItemCount(), int(sorvane::kKeywordCount));
        for (int row = 0; row < picker.List().ItemCount(); ++row) {
            // The keyword is wrapped in angle brackets so the test sees it inside other text; an
            // unchanged result means that expansion did not replace it. QVERIFY2 prints the
            // keyword that failed.
            const std::string text = "<" + picker.List().ItemText(row, 0) + ">";
            QVERIFY2(sorvane::ExpandPhotoKeywords(text, 1, nullptr) != text, text.c_str());
            QVERIFY2(sorvane::ExpandTimeKeywords(text, 1, 1'372'150'000) != text, text.c_str());
        }
    }

    // "파일이름 전부" replaces the whole name once: {date} makes one date, not two.
    void theWholeNamePatternReplacesTheNameOnce() {
        OpenPicker picker(CKeywordInsertDlg::kPatternMode);
        // Finds the row by its description, not by index, so reordering the patterns does not
        // break the test.
        const int row = [&] {
            for (int r = 0; r < picker.List().ItemCount(); ++r)
                if (picker.List().ItemText(r, 1) == "파일이름 전부") return r;
            return -1;
        }();
        QVERIFY(row >= 0);
        const std::string pattern = picker.List().ItemText(row, 0);
        // Renaming "DSC_1234" with the whole-name pattern and replacement "X" must give exactly
        // "X"; a pattern that matched twice would leave the replacement doubled.
        const sorvane::RuleTestResult result = sorvane::TestRenameRule("DSC_1234", pattern, "X");
        QVERIFY2(result.Passed(), result.message.c_str());
        QCOMPARE(result.resultName, std::string("X"));
    }

    void choosingWithoutASelectionAsksForOneAndStaysOpen_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("keywords") << 0 << "삽입할 키워드를 먼저 선택하세요!";
        QTest::newRow("patterns") << 1 << "삽입할 정규표현식을 먼저 선택하세요!";
    }
    void choosingWithoutASelectionAsksForOneAndStaysOpen() {
        QFETCH(int, mode);
        QFETCH(QString, message);
        sorvane::testing::MessageRecorder messages;
        OpenPicker picker(mode);
        picker.Press(CKeywordInsertDlg::IDC_CHOOSE);
        // Exactly one message, owned by the dialog, with only an OK button; the dialog stays open
        // and visible and chooses nothing.
        QCOMPARE(messages.requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(messages.requests[0].text), message);
        QCOMPARE(messages.requests[0].caption, std::string("Sorvane"));
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&picker.dialog));
        QVERIFY(messages.requests[0].buttons == sorvane::MessageButtons::Ok);
        QVERIFY(!picker.Ended());
        QVERIFY(picker.dialog.isVisible());
        QVERIFY(picker.dialog.chosenText.empty());
    }

    void choosingTakesTheTopmostSelectedRow() {
        sorvane::testing::MessageRecorder messages;
        OpenPicker picker(CKeywordInsertDlg::kPatternMode);
        // Row 6 is selected first and row 3 second; the choice is row 3's "[a-z]+", so the topmost
        // selected row wins whatever order the rows were selected in.
        picker.List().SelectItem(6);
        picker.List().SelectItem(3);
        picker.Press(CKeywordInsertDlg::IDC_CHOOSE);
        QCOMPARE(picker.dialog.result(), IDOK);
        QCOMPARE(picker.dialog.chosenText, std::string("[a-z]+"));
        QVERIFY(messages.requests.empty());
    }

    void doubleClickingARowChoosesIt() {
        sorvane::testing::MessageRecorder messages;
        CKeywordInsertDlg dialog;
        int result = 0;
        // DoModal runs its own event loop, so the double click is queued on a zero-delay timer to
        // run inside it. The dialog keeps its default mode, whose row 4 holds {TIME}.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* list = dialog.Control<CMyListCtrl>(CKeywordInsertDlg::IDC_LIST);
            const QRect time = list->visualRect(list->model()->index(4, 0));
            DoubleClick(list->viewport(), time.center());
        });
        // If the double click chooses nothing, this timer ends the dialog with -1 after 5 seconds,
        // so the IDOK comparison fails instead of the test hanging.
        QTimer::singleShot(5000, &dialog, [&dialog] { dialog.EndDialog(-1); });  // never hang
        result = dialog.DoModal();
        QCOMPARE(result, IDOK);
        QCOMPARE(dialog.chosenText, std::string("{TIME}"));
        QVERIFY(messages.requests.empty());
    }

    void doubleClickingWithoutASelectionDoesNothing() {
        sorvane::testing::MessageRecorder messages;
        OpenPicker picker(CKeywordInsertDlg::kPatternMode);
        const QRect lastRow = picker.List().visualRect(picker.List().model()->index(8, 0));
        // The point lies 40 pixels below the last of the nine pattern rows (index 8), on empty
        // viewport where no row is hit.
        DoubleClick(picker.List().viewport(), QPoint(20, lastRow.bottom() + 40));
        QVERIFY(!picker.Ended());
        QVERIFY(messages.requests.empty());
        QVERIFY(picker.dialog.chosenText.empty());
    }

    void closingInAnyWayChoosesNothing_data() {
        QTest::addColumn<CloseWay>("how");
        QTest::newRow("close button") << CloseWay::Button;
        QTest::newRow("Esc") << CloseWay::Escape;
        QTest::newRow("close box") << CloseWay::CloseBox;
    }
    void closingInAnyWayChoosesNothing() {
        QFETCH(CloseWay, how);
        OpenPicker picker(CKeywordInsertDlg::kKeywordMode);
        // A row is selected before closing to show that closing never takes the selection as a
        // choice.
        picker.List().SelectItem(2);
        CloseDialog(picker.dialog, how, CKeywordInsertDlg::IDC_CLOSE);
        QCOMPARE(picker.dialog.result(), IDCANCEL);
        QVERIFY(!picker.dialog.isVisible());
        QVERIFY(picker.dialog.chosenText.empty());
    }

    void enterOnTheListChoosesTheSelectedRow() {
        OpenPicker picker(CKeywordInsertDlg::kKeywordMode);
        // The row is found by its text; the list needs focus so the Return key press reaches it.
        picker.List().SelectItem(RowOf(picker.List(), "{weekday}"));
        picker.List().setFocus();
        QTest::keyClick(&picker.List(), Qt::Key_Return);
        QCOMPARE(picker.dialog.result(), IDOK);
        QCOMPARE(picker.dialog.chosenText, std::string("{weekday}"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, feeding each _data slot's
// rows to the test of the same name.
QTEST_MAIN(CKeywordInsertDlgTest)
#include "CKeywordInsertDlgTest.moc"
