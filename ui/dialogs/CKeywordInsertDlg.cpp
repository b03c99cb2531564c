/*
 * Fills a two-column pick list from one of two tables, chosen by pickerMode. The opener must set
 * pickerMode before the dialog runs, because OnInitDialog reads it. TextsFor gives the title,
 * button caption, column heading, empty-selection message and rows for a mode. Choosing by button,
 * Enter or double-click goes through TakeSelectedRow, which copies the first-column text to
 * chosenText and ends with IDOK. The close button ends with IDCANCEL.
 */
#include "ui/dialogs/CKeywordInsertDlg.h"

#include <vector>

#include "engine/KeywordList.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {

namespace {
using enum ControlKind;

// The choose button's caption is left empty here; OnInitDialog sets it for the mode.
constexpr ControlSpec kControls[] = {
    {CKeywordInsertDlg::IDC_LIST, ReportList, nullptr, 0, 0, 283, 233},
    {CKeywordInsertDlg::IDC_CHOOSE, FlatButton, "", 57, 238, 101, 17},
    {CKeywordInsertDlg::IDC_CLOSE, FlatButton, "닫기", 161, 238, 50, 17},
};

constexpr DialogTemplate kTemplate{
    CKeywordInsertDlg::kTemplateId, "키워드 선택", 284, 260, Style::SystemMenu, kControls};

constexpr ControlBinding kBindings[] = {Bind<CMyListCtrl>(CKeywordInsertDlg::IDC_LIST)};

// The rows of the keyword mode: the engine's keyword list, which the expansion shares.
std::span<const TextPair> KeywordRows() {
    // The vector is built once, on the first call, from KeywordList(). The static storage keeps
    // the returned span valid for the rest of the program.
    static const std::vector<TextPair> rows = [] {
        std::vector<TextPair> pairs;
        for (const KeywordEntry& entry : KeywordList())
            pairs.push_back({entry.text, entry.description});
        return pairs;
    }();
    return rows;
}

// The first column holds the pattern inserted as-is; the second holds the description shown beside
// it.
constexpr TextPair kPatterns[] = {
    // Anchored: ".*" alone would match the empty end of the name too and replace twice.
    {"^.*$", "파일이름 전부"},
    {"^", "파일이름 앞에 문자열을 삽입하고 싶은 경우"},
    {"$", "파일이름 뒤에 문자열을 삽입하고 싶은 경우"},
    {"[a-z]+", "연속된 소문자들"},
    {"[A-Z]+", "연속된 대문자들"},
    {"[a-zA-Z]+", "연속된 알파벳들"},
    {"[0-9]+", "연속된 숫자들"},
    {"[^0-9]+", "연속된 숫자 아닌 문자들"},
    {"[0-9]{4}", "연속된 숫자 네자리. {}안의 숫자를 바꾸면 자릿수 변경 가능"},
};

struct ModeTexts {
    const char* title;
    const char* chooseCaption;
    const char* firstColumn;
    const char* nothingSelected;
    std::span<const TextPair> rows;
};

constexpr int kFirstColumnWidth = 100;
constexpr int kDescriptionWidth = 390;

// Any mode other than kPatternMode, including an out-of-range value, gets the keyword texts.
ModeTexts TextsFor(int mode) {
    if (mode == CKeywordInsertDlg::kPatternMode) {
        return {"정규표현식 선택", "선택한 정규표현식 삽입", "정규표현식",
                "삽입할 정규표현식을 먼저 선택하세요!", kPatterns};
    }
    return {"키워드 선택", "선택한 키워드 삽입", "키워드", "삽입할 키워드를 먼저 선택하세요!",
            KeywordRows()};
}
}  // namespace

std::span<const EventEntry<CKeywordInsertDlg>> CKeywordInsertDlg::EventMap() {
    static constexpr EventEntry<CKeywordInsertDlg> kEntries[] = {
        {Event::Init, 0, &CKeywordInsertDlg::OnInitDialog},
        {Event::Clicked, IDC_CHOOSE, &CKeywordInsertDlg::OnChoose},
        {Event::DoubleClicked, IDC_LIST, &CKeywordInsertDlg::OnListDoubleClick},
        {Event::Clicked, IDC_CLOSE, &CKeywordInsertDlg::OnClose},
        // Enter outside the buttons chooses, as the choose button does.
        {Event::Clicked, IDOK, &CKeywordInsertDlg::OnChoose},
    };
    return kEntries;
}

CKeywordInsertDlg::CKeywordInsertDlg(QWidget* parent) : Dialog(kTemplate, kBindings, parent) {
    ConnectEvents(this, EventMap());
}

CMyListCtrl& CKeywordInsertDlg::List() const { return *Control<CMyListCtrl>(IDC_LIST); }

void CKeywordInsertDlg::OnInitDialog() {
    // The mode is read once at init; changing pickerMode after the dialog is shown does not change
    // the list.
    const ModeTexts texts = TextsFor(pickerMode);
    SetTitle(texts.title);
    SetText(IDC_CHOOSE, texts.chooseCaption);
    List().AddColumn(texts.firstColumn, kFirstColumnWidth);
    List().AddColumn("설명", kDescriptionWidth);
    List().FillPairs(texts.rows);
}

bool CKeywordInsertDlg::TakeSelectedRow() {
    const int row = List().FirstSelectedRow();
    if (row < 0) {
        return false;
    }
    // Column 0 is the keyword or pattern itself, not its description.
    chosenText = List().ItemText(row, 0);
    EndDialog(IDOK);
    return true;
}

void CKeywordInsertDlg::OnChoose() {
    if (!TakeSelectedRow()) {
        // The empty-selection message is shown only on this path (button or Enter), never on a
        // double-click.
        MessageBox(this, TextsFor(pickerMode).nothingSelected);
    }
}

// A double-click with no selected row does nothing and shows no message.
void CKeywordInsertDlg::OnListDoubleClick() { TakeSelectedRow(); }

// IDCANCEL leaves chosenText as it was.
void CKeywordInsertDlg::OnClose() { EndDialog(IDCANCEL); }

}  // namespace sorvane
