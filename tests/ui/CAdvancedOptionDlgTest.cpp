/*
 * Tests the rule editor through its controls. It covers what the editor loads from the settings
 * store, and the messages and focus moves of the Test button. It checks the permission to add,
 * which a passing test grants and edits take back, and the length limits and storage failures on
 * adding. It also covers deleting with confirmation and renumbering, moves up and down, rules
 * changed by another copy, the keyword and pattern pickers, storing the sample name, Enter in the
 * fields, and closing with or without a typed rule. init gives each test function a fresh settings
 * home. OpenEditor builds the dialog without a modal loop, and MessageRecorder captures message
 * boxes, its argument giving the answer. StoredRules and Rows render the store and the list in the
 * same index|pattern|replacement form.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

#include "UiTestSupport.h"
#include "platform/RegistryFile.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CAdvancedOptionDlg.h"
#include "ui/dialogs/CKeywordInsertDlg.h"

using namespace sorvane;
using sorvane::testing::CloseDialog;
using sorvane::testing::CloseWay;
using sorvane::testing::MessageRecorder;
using sorvane::testing::ScopedSettingsHome;
using sorvane::testing::WhenModalOpens;
using D = CAdvancedOptionDlg;

namespace {

// Opens the rule editor without a modal loop and gives the tests short ways to reach its controls.
struct OpenEditor {
    OpenEditor() {
        dialog.Create();
        // Lets events posted while the dialog was created be handled before the test inspects it.
        QCoreApplication::processEvents();
    }
    CMyListCtrl& List() { return *dialog.Control<CMyListCtrl>(D::IDC_RULE_LIST); }
    void Press(int id) { dialog.Control<QPushButton>(id)->click(); }
    bool Enabled(int id) const { return dialog.IsEnabled(id); }
    void Select(int row) {
        // Clearing first makes the call replace the selection rather than add to it, and lets
        // Select(-1) end with no row selected.
        List().clearSelection();
        List().SelectItem(row);
    }
    QWidget* Focused() const { return dialog.focusWidget(); }
    // Closes the editor by its done button, Enter or Esc on the list, or its close box.
    void Close(CloseWay how) {
        // Enter and Esc go to the list, so it takes the focus first; in a text field Enter would
        // run the test instead, as enterInTheTextsOfARuleRunsTheTest shows.
        if (how == CloseWay::Enter || how == CloseWay::Escape) dialog.SetFocus(D::IDC_RULE_LIST);
        CloseDialog(dialog, how, D::IDC_DONE, &List());
    }
    QWidget* Widget(int id) const { return dialog.ControlWidget(id); }
    // The three texts of every row, "index|pattern|replacement".
    QStringList Rows() {
        // Same format as StoredRules, so the shown list and the store compare directly.
        QStringList rows;
        for (int row = 0; row < List().ItemCount(); ++row) {
            rows << QString::fromStdString(List().ItemText(row, 0) + "|" + List().ItemText(row, 1) +
                                           "|" + List().ItemText(row, 2));
        }
        return rows;
    }
    // Tests a rule with the texts typed in; returns the messages shown.
    std::vector<std::string> TestRule(const std::string& sample, const std::string& pattern,
                                      const std::string& replacement) {
        // All three fields are set on every call, replacing whatever was typed before.
        dialog.SetText(D::IDC_SAMPLE_NAME, sample);
        dialog.SetText(D::IDC_FIND_PATTERN, pattern);
        dialog.SetText(D::IDC_REPLACEMENT, replacement);
        // The recorder lives only for this press, so the returned texts belong to this test run
        // alone.
        MessageRecorder messages;
        Press(D::IDC_TEST);
        return messages.Texts();
    }

    D dialog;
};

// Reads the rules from the store, not from the dialog.
QStringList StoredRules() {
    QStringList rows;
    for (const ValueRow& rule : rule_list::Read()) {
        rows << QString::fromStdString(rule.index + "|" + rule.pattern + "|" + rule.replacement);
    }
    return rows;
}

void StoreRules(const QStringList& pairs) {
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split('|');
        // Add numbers the rules itself, so they get indexes 0001, 0002 and so on in the order
        // given; each pair is pattern|replacement.
        rule_list::Add(parts[0].toStdString(), parts[1].toStdString());
    }
}

// Picks the row whose first column is `text` in the picker and chooses it.
void ChooseInPicker(CKeywordInsertDlg& picker, const std::string& text) {
    auto* list = picker.Control<CMyListCtrl>(CKeywordInsertDlg::IDC_LIST);
    for (int row = 0; row < list->ItemCount(); ++row) {
        if (list->ItemText(row, 0) == text) list->SelectItem(row);
    }
    // The choose button is clicked even when no row matched the text.
    picker.Control<QPushButton>(CKeywordInsertDlg::IDC_CHOOSE)->click();
}

}  // namespace

class CAdvancedOptionDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets its own settings home, dropped in cleanup, so stored rules and
    // samples never carry over.
    void init() { home_ = std::make_unique<ScopedSettingsHome>(); }
    void cleanup() { home_.reset(); }

    void aFreshStoreShowsTheDefaultSampleAnEmptyListAndCreatesTheRuleKey() {
        // Before the editor opens, the rule key does not exist; opening the editor creates it, as
        // checked further down.
        QVERIFY(!SettingsStore().SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting));
        OpenEditor editor;
        QCOMPARE(editor.dialog.windowTitle(), QString("고급 옵션"));
        // A fresh store has no sample, so the editor shows DSC_1234.
        QCOMPARE(editor.dialog.Text(D::IDC_SAMPLE_NAME), std::string("DSC_1234"));
        QCOMPARE(editor.dialog.Text(D::IDC_FIND_PATTERN), std::string());
        QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string());
        QCOMPARE(editor.List().ItemCount(), 0);
        // With no rules and no passing test, only Test is usable.
        for (int id : {D::IDC_DELETE, D::IDC_UP, D::IDC_DOWN, D::IDC_ADD})
            QVERIFY2(!editor.Enabled(id), qPrintable(QString::number(id)));
        QVERIFY(editor.Enabled(D::IDC_TEST));
        QCOMPARE(editor.dialog.Text(D::IDC_UP) + "|" + editor.dialog.Text(D::IDC_DOWN),
                 std::string("위로|아래로"));
        QVERIFY(SettingsStore().SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting));

        auto* header = editor.List().horizontalHeader();
        QCOMPARE(editor.List().ColumnCount(), 3);
        const QStringList headings = {"순서", "정규표현식", "변환할 문자열"};
        // Column widths as the header reports them.
        const int widths[] = {40, 175, 215};
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(editor.List().model()->headerData(column, Qt::Horizontal).toString(),
                     headings[column]);
            QCOMPARE(header->sectionSize(column), widths[column]);
        }
    }

    void aFilledStoreShowsItsSampleAndRulesInIndexOrder() {
        SettingsStore().WriteString(setting::kSampleFileName, "IMG_0042");
        // Stored as 0001 to 0003 in this order; the editor lists them by that index.
        StoreRules({"DSC_|{date}_", "$|_{model2}", "[0-9]{4}|{ID}"});
        OpenEditor editor;
        QCOMPARE(editor.dialog.Text(D::IDC_SAMPLE_NAME), std::string("IMG_0042"));
        QCOMPARE(editor.Rows(),
                 QStringList({"0001|DSC_|{date}_", "0002|$|_{model2}", "0003|[0-9]{4}|{ID}"}));
        // Delete is enabled here although no row is selected; pressing it then asks for a
        // selection, as deletingAsksFirstAndRenumbersTheRulesAfterIt shows.
        QVERIFY(editor.Enabled(D::IDC_DELETE));
        for (int id : {D::IDC_UP, D::IDC_DOWN, D::IDC_ADD}) QVERIFY(!editor.Enabled(id));
        QCOMPARE(editor.dialog.SelectedRow(), -1);
    }

    void theTestShowsItsOutcomeAndMovesTheFocus_data() {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("message");  // the whole message, or a part of a success
        QTest::addColumn<int>("focus");        // field with the focus after it, 0 = unchanged
        QTest::addColumn<bool>("addable");
        // DSC_ found in DSC_1234 and replaced by nothing leaves 1234; a changed, non-empty name
        // makes the rule addable.
        QTest::newRow("prefix removed") << "DSC_1234"
                                        << "DSC_"
                                        << ""
                                        << "변환 전 : DSC_1234\n  변환 후 : 1234\n"
                                        << 0 << true;
        // ^ and $ match the empty start and end, so A lands before or after the whole name.
        QTest::newRow("insert before") << "DSC_1234"
                                       << "^"
                                       << "A"
                                       << "변환 후 : ADSC_1234\n"
                                       << 0 << true;
        QTest::newRow("insert after") << "DSC_1234"
                                      << "$"
                                      << "A"
                                      << "변환 후 : DSC_1234A\n"
                                      << 0 << true;
        // .* takes the whole name, leaving nothing, while XYZ matches nothing, so the name stays
        // the same; both are refused and the focus stays put.
        QTest::newRow("name erased")
            << "DSC_1234"
            << ".*"
            << ""
            << "파일이름이 완전히 지워졌습니다. 이런 정규표현식은 허용하지 않습니다." << 0 << false;
        QTest::newRow("name unchanged")
            << "DSC_1234"
            << "XYZ"
            << "A"
            << "변환된 문자열이 입력 문자열과 동일합니다. 이런 정규표현식은 허용하지 않습니다." << 0
            << false;
        // Faults in the input move the focus to the field at fault: the sample for an empty name
        // or one with an extension, and the pattern for the rest.
        QTest::newRow("empty sample") << ""
                                      << "DSC_"
                                      << ""
                                      << "샘플 파일명을 입력하세요!" << D::IDC_SAMPLE_NAME << false;
        QTest::newRow("sample with extension")
            << "DSC_1234.jpg"
            << "DSC_"
            << ""
            << "확장자를 제외한 순수 파일 이름만 입력해 주세요. ex) DSC_0012" << D::IDC_SAMPLE_NAME
            << false;
        QTest::newRow("empty pattern")
            << "DSC_1234"
            << ""
            << "A"
            << "정규 표현식을 입력하세요!" << D::IDC_FIND_PATTERN << false;
        QTest::newRow("pattern with extension")
            << "DSC_1234"
            << "\\.JPG"
            << ""
            << "확장자는 정규표현식 검색 대상이 아닙니다. .JPG는 정규표현식에서 제거해주세요!"
            << D::IDC_FIND_PATTERN << false;
        QTest::newRow("invalid pattern") << "DSC_1234"
                                         << "DSC_("
                                         << "A"
                                         << "정규표현식이 올바르지 않습니다. 다시 입력해 주세요!"
                                         << D::IDC_FIND_PATTERN << false;
    }
    void theTestShowsItsOutcomeAndMovesTheFocus() {
        QFETCH(QString, sample);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, message);
        QFETCH(int, focus);
        QFETCH(bool, addable);
        OpenEditor editor;
        // The focus starts on the replacement, so a 0 in the focus column means it stays there.
        editor.dialog.SetFocus(D::IDC_REPLACEMENT);
        const auto shown =
            editor.TestRule(sample.toStdString(), pattern.toStdString(), replacement.toStdString());
        // Every case shows exactly one message.
        QCOMPARE(shown.size(), size_t(1));
        if (addable) {
            // A success shows a longer message with the name before and after, so only a part is
            // compared; refusals are compared whole.
            QVERIFY2(QString::fromStdString(shown[0]).contains(message), shown[0].c_str());
        } else {
            QCOMPARE(QString::fromStdString(shown[0]), message);
        }
        QCOMPARE(editor.Focused(), editor.Widget(focus == 0 ? D::IDC_REPLACEMENT : focus));
        QCOMPARE(editor.Enabled(D::IDC_ADD), addable);
        QVERIFY(editor.dialog.isVisible());  // an invalid pattern leaves the dialog usable
    }

    void anyChangeOfPatternOrReplacementTakesBackThePermissionToAdd() {
        OpenEditor editor;
        // Each call runs a passing test with the same texts, which grants Add again.
        const auto passes = [&] {
            editor.TestRule("DSC_1234", "DSC_", "X_");
            return editor.Enabled(D::IDC_ADD);
        };
        QVERIFY(passes());
        // One key typed into the pattern field is enough to take Add back.
        QTest::keyClick(editor.Widget(D::IDC_FIND_PATTERN), Qt::Key_A);
        QVERIFY(!editor.Enabled(D::IDC_ADD));

        editor.dialog.SetText(D::IDC_FIND_PATTERN, "DSC_");
        QVERIFY(passes());
        QTest::keyClick(editor.Widget(D::IDC_REPLACEMENT), Qt::Key_B);
        QVERIFY(!editor.Enabled(D::IDC_ADD));

        QVERIFY(passes());
        // Picking a keyword appends it to the replacement, which counts as a change too.
        WhenModalOpens<CKeywordInsertDlg> keyword(
            [](CKeywordInsertDlg& picker) { ChooseInPicker(picker, "{date}"); });
        editor.Press(D::IDC_PICK_KEYWORD);
        QVERIFY(keyword.Ran());
        QVERIFY(!editor.Enabled(D::IDC_ADD));

        QVERIFY(passes());
        // Picking a pattern replaces the pattern and likewise takes Add back.
        WhenModalOpens<CKeywordInsertDlg> pattern(
            [](CKeywordInsertDlg& picker) { ChooseInPicker(picker, "^"); });
        editor.Press(D::IDC_PICK_PATTERN);
        QVERIFY(pattern.Ran());
        QVERIFY(!editor.Enabled(D::IDC_ADD));
    }

    void aFailingTestAfterAPassingOneLeavesTheRuleAddable() {
        OpenEditor editor;
        editor.TestRule("DSC_1234", "DSC_", "{date}_");
        QVERIFY(editor.Enabled(D::IDC_ADD));
        // The empty sample makes the next test fail with a refusal.
        editor.dialog.SetText(D::IDC_SAMPLE_NAME, "");
        MessageRecorder refusal;
        editor.Press(D::IDC_TEST);
        QCOMPARE(refusal.Texts(), std::vector<std::string>({"샘플 파일명을 입력하세요!"}));
        // The refusal does not take back the permission the earlier pass gave, and Add stores the
        // pattern and replacement still in the fields.
        QVERIFY(editor.Enabled(D::IDC_ADD));
        editor.Press(D::IDC_ADD);
        QCOMPARE(StoredRules(), QStringList({"0001|DSC_|{date}_"}));
    }

    void addingStoresTheRuleUnexpandedAtTheEndAndClearsTheFields() {
        // Three rules are already stored, so the new one takes index 0004.
        StoreRules({"A|a", "B|b", "C|c"});
        OpenEditor editor;
        editor.TestRule("DSC_1234", "DSC_", "{date}_");
        MessageRecorder messages;
        editor.Press(D::IDC_ADD);
        // Adding a valid rule shows no message.
        QVERIFY(messages.requests.empty());
        // {date} is stored as typed, not expanded for the sample.
        QCOMPARE(StoredRules().last(), QString("0004|DSC_|{date}_"));
        QCOMPARE(editor.Rows().last(), QString("0004|DSC_|{date}_"));
        QCOMPARE(editor.List().ItemCount(), 4);
        QCOMPARE(editor.dialog.Text(D::IDC_FIND_PATTERN), std::string());
        QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string());
        // After adding, Add is off again, the focus is back on the pattern and no row is selected,
        // ready for the next rule.
        QVERIFY(!editor.Enabled(D::IDC_ADD));
        QCOMPARE(editor.Focused(), editor.Widget(D::IDC_FIND_PATTERN));
        QCOMPARE(editor.List().FirstSelectedRow(), -1);
    }

    // Longer texts could not be stored (replacement) or read back (pattern in the value name).
    void addingRefusesTextsTheStoreCouldNotKeep_data() {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QString>("refusal");  // empty = stored
        QTest::addColumn<int>("focus");
        // x? is two bytes and matches even nothing, so 123 of them make 246 bytes: 4 + 246 = 250
        // and, with the extra dot, 251. Both patterns still change DSC_1234, so Test passes for
        // each.
        const QByteArray pattern250 = "DSC_" + QByteArray("x?").repeated(123);
        const QByteArray pattern251 = "DSC_." + QByteArray("x?").repeated(123);
        // Stored rows put the focus on the pattern, as any add does; a refusal puts it on the
        // field whose text is too long.
        QTest::newRow("pattern of 250 bytes")
            << pattern250 << QByteArray("A") << "" << D::IDC_FIND_PATTERN;
        QTest::newRow("pattern of 251 bytes")
            << pattern251 << QByteArray("A") << D::kPatternTooLong << D::IDC_FIND_PATTERN;
        // The replacement limit sits one byte higher: 254 bytes are stored, 255 refused.
        QTest::newRow("replacement of 254 bytes")
            << QByteArray("DSC_") << QByteArray(254, 'r') << "" << D::IDC_FIND_PATTERN;
        // 85 Korean characters of three bytes each.
        QTest::newRow("replacement of 255 bytes")
            << QByteArray("DSC_") << QString("가").repeated(85).toUtf8() << D::kReplacementTooLong
            << D::IDC_REPLACEMENT;
    }
    void addingRefusesTextsTheStoreCouldNotKeep() {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, refusal);
        QFETCH(int, focus);
        OpenEditor editor;
        editor.TestRule("DSC_1234", pattern.toStdString(), replacement.toStdString());
        // Every row passes the test first, so only the add decides the outcome.
        QVERIFY(editor.Enabled(D::IDC_ADD));
        MessageRecorder messages;
        editor.Press(D::IDC_ADD);
        if (refusal.isEmpty()) {
            QVERIFY(messages.requests.empty());
            QCOMPARE(StoredRules(), QStringList({"0001|" + QString::fromUtf8(pattern) + "|" +
                                                 QString::fromUtf8(replacement)}));
        } else {
            // A refusal stores nothing and leaves both texts in place for editing.
            QCOMPARE(messages.Texts(), std::vector<std::string>({refusal.toStdString()}));
            QCOMPARE(messages.requests[0].caption, std::string("Sorvane"));
            QVERIFY(StoredRules().isEmpty());
            QCOMPARE(editor.dialog.Text(D::IDC_FIND_PATTERN), pattern.toStdString());
            QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), replacement.toStdString());
        }
        QCOMPARE(editor.Focused(), editor.Widget(focus));
    }

    // Say the settings file turned into something that cannot be read: the rule is not stored
    // (the file must not be replaced), the user is told why, and can add it again later.
    void aRuleThatCannotBeStoredSaysWhyAndKeepsItsTexts() {
        OpenEditor editor;
        editor.TestRule("DSC_1234", "DSC_", "{date}_");
        const std::string path = RegistryFile::DefaultPath();
        // Replacing the settings file by a folder at the same path makes it unreadable for the
        // store.
        std::filesystem::remove(path);
        std::filesystem::create_directories(path);
        {
            MessageRecorder messages;
            editor.Press(D::IDC_ADD);
            // The message joins kRuleNotStored, the reason, the path and what was found there.
            QCOMPARE(messages.Texts(),
                     std::vector<std::string>({std::string(D::kRuleNotStored) + "\n\n" +
                                               "설정 파일을 읽을 수 없어서, 그 안의 설정을 잃지 "
                                               "않도록 저장하지 않았습니다.\n" +
                                               path + "\n(파일이 아니라 폴더입니다)"}));
        }
        // The texts stay and Add stays enabled, so the user can try again.
        QCOMPARE(editor.dialog.Text(D::IDC_FIND_PATTERN), std::string("DSC_"));
        QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string("{date}_"));
        QVERIFY(editor.Enabled(D::IDC_ADD));
        QCOMPARE(editor.List().ItemCount(), 0);

        // With the folder gone, the same press stores the rule without any message.
        std::filesystem::remove(path);
        MessageRecorder none;
        editor.Press(D::IDC_ADD);
        QVERIFY(none.requests.empty());
        QCOMPARE(StoredRules(), QStringList({"0001|DSC_|{date}_"}));
    }

    void deletingAsksFirstAndRenumbersTheRulesAfterIt() {
        StoreRules({"A|a", "B|b", "C|c", "D|d"});
        OpenEditor editor;
        {
            MessageRecorder nothingSelected;
            // With nothing selected, Delete asks for a selection instead of deleting.
            editor.Press(D::IDC_DELETE);
            QCOMPARE(nothingSelected.Texts(),
                     std::vector<std::string>({"삭제할 설정을 먼저 선택하세요!"}));
        }
        editor.Select(1);
        {
            // The recorder answers the confirmation with Cancel, so nothing is deleted.
            MessageRecorder cancelled(IDCANCEL);
            editor.Press(D::IDC_DELETE);
            QCOMPARE(cancelled.requests.size(), size_t(1));
            QCOMPARE(cancelled.requests[0].text, std::string("정말 삭제하시겠습니까?"));
            QCOMPARE(cancelled.requests[0].caption, std::string("삭제확인"));
            QVERIFY(cancelled.requests[0].buttons == MessageButtons::OkCancel);
            QCOMPARE(int(StoredRules().size()), 4);
        }
        MessageRecorder confirmed(IDOK);
        editor.Press(D::IDC_DELETE);
        // Deleting B renumbers C and D to 0002 and 0003, both in the store and in the list.
        const QStringList expected = {"0001|A|a", "0002|C|c", "0003|D|d"};
        QCOMPARE(StoredRules(), expected);
        QCOMPARE(editor.Rows(), expected);
        QCOMPARE(editor.List().FirstSelectedRow(), -1);

        // Nothing is selected after the refill: delete asks for a selection again.
        confirmed.requests.clear();
        editor.Press(D::IDC_DELETE);
        QCOMPARE(confirmed.Texts(), std::vector<std::string>({"삭제할 설정을 먼저 선택하세요!"}));
        QCOMPARE(StoredRules(), expected);
    }

    // Another copy of the program changed the rules after the list was shown: a delete or a
    // move of the shown rows would hit the wrong rule, so nothing changes and the list is read
    // again.
    void aChangeMadeElsewhereIsToldAndTheListReadAgain() {
        StoreRules({"A|a", "B|b", "C|c"});
        OpenEditor editor;
        editor.Select(2);
        // Deletes the first rule behind the editor's back, while the editor still shows A, B and C
        // with row 2 selected.
        QVERIFY(rule_list::Delete(rule_list::Read(), 0).Done());
        {
            MessageRecorder messages;
            // The move is refused with a notice instead of touching the store.
            editor.Press(D::IDC_UP);
            QCOMPARE(messages.Texts(), std::vector<std::string>({D::kRulesChangedElsewhere}));
        }
        const QStringList changed = {"0001|B|b", "0002|C|c"};
        QCOMPARE(StoredRules(), changed);
        QCOMPARE(editor.Rows(), changed);
        // After the reread, Delete is disabled.
        QVERIFY(!editor.Enabled(D::IDC_DELETE));

        // Another rule is added elsewhere, so the shown list is stale again.
        QVERIFY(rule_list::Add("D", "d").Done());
        editor.Select(0);
        MessageRecorder messages(IDOK);
        editor.Press(D::IDC_DELETE);
        // The notice is the last message shown; the stale delete removes nothing, and the list is
        // reread with D in it.
        QCOMPARE(messages.Texts().back(), std::string(D::kRulesChangedElsewhere));
        QCOMPARE(StoredRules(), QStringList({"0001|B|b", "0002|C|c", "0003|D|d"}));
        QCOMPARE(editor.Rows(), StoredRules());
    }

    void deletingTheLastRowsEmptiesTheListAndDisablesDelete() {
        StoreRules({"A|a", "B|b"});
        OpenEditor editor;
        MessageRecorder confirmed(IDOK);
        // The recorder confirms every deletion in this test.
        editor.Select(1);
        editor.Press(D::IDC_DELETE);
        QCOMPARE(editor.Rows(), QStringList({"0001|A|a"}));
        QCOMPARE(StoredRules(), QStringList({"0001|A|a"}));
        QVERIFY(editor.Enabled(D::IDC_DELETE));
        editor.Select(0);
        editor.Press(D::IDC_DELETE);
        QCOMPARE(editor.List().ItemCount(), 0);
        QVERIFY(StoredRules().isEmpty());
        // With the last rule gone, Delete is disabled.
        QVERIFY(!editor.Enabled(D::IDC_DELETE));
    }

    void theButtonsFollowTheSelection_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("first") << 0 << false << true;
        QTest::newRow("middle") << 1 << true << true;
        QTest::newRow("last") << 2 << true << false;
        QTest::newRow("none") << -1 << false << false;
    }
    void theButtonsFollowTheSelection() {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(bool, down);
        StoreRules({"A|a", "B|b", "C|c"});
        OpenEditor editor;
        // Selecting row 1 first makes each case change an existing selection, so the none case
        // also checks that clearing it updates the buttons.
        editor.Select(1);
        editor.Select(row);
        QCOMPARE(editor.dialog.SelectedRow(), row);
        QCOMPARE(editor.Enabled(D::IDC_DELETE), row >= 0);
        // Up is enabled except on the first row and Down except on the last; with no selection,
        // neither is.
        QCOMPARE(editor.Enabled(D::IDC_UP), up);
        QCOMPARE(editor.Enabled(D::IDC_DOWN), down);
    }

    void upAndDownExchangeNeighboursAndKeepTheMovedRuleSelected() {
        StoreRules({"A|a", "B|b", "C|c"});
        OpenEditor editor;
        editor.Select(1);
        // Moving B up swaps it with A in the store and in the list, and the selection and
        // selection mark follow it to row 0.
        editor.Press(D::IDC_UP);
        QStringList expected = {"0001|B|b", "0002|A|a", "0003|C|c"};
        QCOMPARE(StoredRules(), expected);
        QCOMPARE(editor.Rows(), expected);
        QCOMPARE(editor.List().SelectedRows(), std::vector<int>{0});
        QCOMPARE(editor.List().SelectionMark(), 0);
        QVERIFY(!editor.Enabled(D::IDC_UP));
        QVERIFY(editor.Enabled(D::IDC_DOWN));

        // B then moves down twice, from row 0 to row 2: B,A,C becomes A,B,C and then A,C,B.
        editor.Press(D::IDC_DOWN);
        editor.Press(D::IDC_DOWN);
        expected = {"0001|A|a", "0002|C|c", "0003|B|b"};
        QCOMPARE(StoredRules(), expected);
        QCOMPARE(editor.Rows(), expected);
        QCOMPARE(editor.List().SelectedRows(), std::vector<int>{2});
        QVERIFY(editor.Enabled(D::IDC_UP));
        QVERIFY(!editor.Enabled(D::IDC_DOWN));
    }

    void thePickersAppendAKeywordAndReplaceThePattern() {
        OpenEditor editor;
        editor.dialog.SetText(D::IDC_FIND_PATTERN, "DSC");
        editor.dialog.SetText(D::IDC_REPLACEMENT, "X_");
        // The caret at the start does not matter: the keyword goes at the end.
        editor.dialog.Control<QPlainTextEdit>(D::IDC_REPLACEMENT)->moveCursor(QTextCursor::Start);
        WhenModalOpens<CKeywordInsertDlg> keyword([](CKeywordInsertDlg& picker) {
            // The keyword button opens the picker in keyword mode, and the pattern button opens it
            // in pattern mode.
            QCOMPARE(picker.pickerMode, CKeywordInsertDlg::kKeywordMode);
            ChooseInPicker(picker, "{date}");
        });
        editor.Press(D::IDC_PICK_KEYWORD);
        QVERIFY(keyword.Ran());
        QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string("X_{date}"));

        WhenModalOpens<CKeywordInsertDlg> pattern([](CKeywordInsertDlg& picker) {
            QCOMPARE(picker.pickerMode, CKeywordInsertDlg::kPatternMode);
            ChooseInPicker(picker, "[0-9]{4}");
        });
        editor.Press(D::IDC_PICK_PATTERN);
        QVERIFY(pattern.Ran());
        // The chosen pattern replaces DSC entirely instead of being appended to it.
        QCOMPARE(editor.dialog.Text(D::IDC_FIND_PATTERN), std::string("[0-9]{4}"));

        WhenModalOpens<CKeywordInsertDlg> closed([](CKeywordInsertDlg& picker) {
            picker.Control<QPushButton>(CKeywordInsertDlg::IDC_CLOSE)->click();
        });
        editor.Press(D::IDC_PICK_KEYWORD);
        QVERIFY(closed.Ran());
        // Closing the picker without choosing leaves the replacement as it was.
        QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string("X_{date}"));
    }

    void theSampleIsStoredWhenItsFieldLosesTheFocus() {
        OpenEditor editor;
        // The window is made active first so that moving the focus between fields takes effect.
        editor.dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.dialog));
        editor.dialog.SetFocus(D::IDC_SAMPLE_NAME);
        QTRY_COMPARE(editor.Focused(), editor.Widget(D::IDC_SAMPLE_NAME));
        editor.dialog.SetText(D::IDC_SAMPLE_NAME, "IMG_7");
        // Typing alone stores nothing: the read still falls back to ?.
        QCOMPARE(SettingsStore().ReadString(setting::kSampleFileName, "?"), std::string("?"));
        editor.dialog.SetFocus(D::IDC_FIND_PATTERN);
        // Leaving the field stores the text; QTRY waits until the focus change has been handled.
        QTRY_COMPARE(SettingsStore().ReadString(setting::kSampleFileName, "?"),
                     std::string("IMG_7"));

        // Too long to store: silently kept as it was.
        MessageRecorder messages;
        editor.dialog.SetFocus(D::IDC_SAMPLE_NAME);
        editor.dialog.SetText(D::IDC_SAMPLE_NAME, std::string(255, 's'));
        editor.dialog.SetFocus(D::IDC_FIND_PATTERN);
        QTRY_COMPARE(editor.Focused(), editor.Widget(D::IDC_FIND_PATTERN));
        QCOMPARE(SettingsStore().ReadString(setting::kSampleFileName, "?"), std::string("IMG_7"));
        // No message is shown for the refused sample.
        QVERIFY(messages.requests.empty());
    }

    // Enter where a rule is typed tries it, as the button does, and the editor stays open.
    void enterInTheTextsOfARuleRunsTheTest_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("sample") << int(D::IDC_SAMPLE_NAME);
        QTest::newRow("pattern") << int(D::IDC_FIND_PATTERN);
        QTest::newRow("replacement") << int(D::IDC_REPLACEMENT);
    }
    void enterInTheTextsOfARuleRunsTheTest() {
        QFETCH(int, field);
        OpenEditor editor;
        // The sample keeps the default DSC_1234, so replacing DSC_ with IMG_ gives IMG_1234.
        editor.dialog.SetText(D::IDC_FIND_PATTERN, "DSC_");
        editor.dialog.SetText(D::IDC_REPLACEMENT, "IMG_");
        editor.dialog.SetFocus(field);
        MessageRecorder messages;
        QTest::keyClick(editor.Widget(field), Qt::Key_Return);
        QCOMPARE(messages.requests.size(), size_t(1));
        QVERIFY2(messages.requests[0].text.find("IMG_1234") != std::string::npos,
                 messages.requests[0].text.c_str());
        QVERIFY(editor.dialog.isVisible());
        // A result of 0 means the dialog was not ended.
        QCOMPARE(editor.dialog.result(), 0);
        // Enter runs a passing test, so Add becomes enabled.
        QVERIFY(editor.Enabled(D::IDC_ADD));
        QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string("IMG_"));  // no new line
    }

    // However the editor is closed, a rule typed and not added is not dropped without asking.
    void closingWithATypedRuleAsksWhetherToDropIt_data() {
        QTest::addColumn<CloseWay>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("done") << CloseWay::Button << int(IDOK);
        QTest::newRow("Enter on the list") << CloseWay::Enter << int(IDOK);
        QTest::newRow("Esc") << CloseWay::Escape << int(IDCANCEL);
        QTest::newRow("close box") << CloseWay::CloseBox << int(IDCANCEL);
    }
    void closingWithATypedRuleAsksWhetherToDropIt() {
        QFETCH(CloseWay, how);
        QFETCH(int, result);
        OpenEditor editor;
        // Text in the replacement alone counts as a typed rule.
        editor.dialog.SetText(D::IDC_REPLACEMENT, "{date}");
        {
            // Answering Cancel keeps the editor open with its text.
            MessageRecorder kept(IDCANCEL);
            editor.Close(how);
            QCOMPARE(kept.Texts(), std::vector<std::string>{D::kDropTypedRule});
            QVERIFY(kept.requests[0].buttons == MessageButtons::OkCancel);
            QVERIFY(editor.dialog.isVisible());
            QCOMPARE(editor.dialog.Text(D::IDC_REPLACEMENT), std::string("{date}"));
        }
        {
            // Answering OK drops the rule and ends the editor with the result of that close way.
            MessageRecorder dropped(IDOK);
            editor.Close(how);
            QCOMPARE(dropped.Texts(), std::vector<std::string>{D::kDropTypedRule});
            QCOMPARE(editor.dialog.result(), result);
            QVERIFY(!editor.dialog.isVisible());
        }
    }

    void closingWithNothingTypedEndsAtOnce_data() {
        // Same close ways and results, but with nothing typed.
        closingWithATypedRuleAsksWhetherToDropIt_data();
    }
    void closingWithNothingTypedEndsAtOnce() {
        QFETCH(CloseWay, how);
        QFETCH(int, result);
        OpenEditor editor;
        // No question is asked; the sample name shown by default does not count as a typed rule.
        MessageRecorder messages;
        editor.Close(how);
        QCOMPARE(editor.dialog.result(), result);
        QVERIFY(!editor.dialog.isVisible());
        QVERIFY(messages.requests.empty());
    }

private:
    // Created in init and reset in cleanup, one for each test function.
    std::unique_ptr<ScopedSettingsHome> home_;
};

QTEST_MAIN(CAdvancedOptionDlgTest)
#include "CAdvancedOptionDlgTest.moc"
