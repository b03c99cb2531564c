#include "ui/dialogs/CAdvancedOptionDlg.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>

#include "engine/RenameRuleTest.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CKeywordInsertDlg.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/StoredControls.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CAdvancedOptionDlg;

constexpr ControlSpec kControls[] = {
    {D::IDC_SAMPLE_NAME, Edit, nullptr, 55, 63, 200, 14},
    {D::IDC_FIND_PATTERN, Edit, nullptr, 55, 85, 151, 14},
    {D::IDC_PICK_PATTERN, FlatButton, "예약어 선택", 208, 84, 47, 15},
    {D::IDC_REPLACEMENT, Edit, nullptr, 55, 107, 151, 25, Style::Multiline},
    {D::IDC_PICK_KEYWORD, FlatButton, "키워드 삽입", 208, 107, 47, 26},
    {D::IDC_TEST, ImageButton, "테스트", 80, 139, 50, 20, Style::None, IDI_ICON_TEST},
    {D::IDC_ADD, ImageButton, "추가", 133, 139, 50, 20, Style::Disabled, IDI_ICON_PLUS},
    {D::IDC_UP, ImageButton, "위로", 5, 291, 42, 16, Style::Disabled, IDI_ICON_UP},
    {D::IDC_DOWN, ImageButton, "아래로", 48, 291, 42, 16, Style::Disabled, IDI_ICON_DOWN},
    {D::IDC_DELETE, FlatButton, "선택한 정규표현식 삭제", 164, 291, 92, 16},
    {D::IDC_DONE, FlatButton, "완료", 110, 326, 50, 19},
    {D::IDC_RULE_LIST, ReportList, nullptr, 6, 186, 249, 103,
     Style::SingleSelection | Style::Border},
    {-1, EtchedFrame, nullptr, 6, 6, 249, 51},
    {-1, Icon, nullptr, 13, 21, 20, 20, Style::None, IDI_ICON_RULES},
    {-1, Label, "파일 이름을 변경하는 규칙을 지정합니다.", 43, 15, kAutoSize, kAutoSize},
    {-1, Label, "'찾을 문자열'에는 정규표현식을 사용하실 수 있습니다.", 42, 28, kAutoSize,
     kAutoSize},
    {-1, Label, "직접 입력하거나, '예약어 선택','키워드 삽입' 버튼을 활용하세요.", 42, 41,
     kAutoSize, kAutoSize},
    {-1, Label, "샘플 파일명", 10, 66, kAutoSize, kAutoSize},
    {-1, Label, "찾을 문자열", 9, 89, kAutoSize, kAutoSize},
    {-1, Label, "변경할 문자열", 9, 110, kAutoSize, kAutoSize},
    {-1, Label, "다음 목록의 순서대로 정규표현식이 적용됩니다. ", 6, 171, kAutoSize, kAutoSize},
    {D::IDC_FOOTER_LINE, EtchedLine, nullptr, 6, 320, 248, 1},
};

// On a screen too low for the dialog the rule list gives up rows; what is below it moves up.
constexpr ControlLayout kLayout[] = {
    {D::IDC_RULE_LIST, 0, 0, 0, 100}, {D::IDC_UP, 0, 100, 0, 0},
    {D::IDC_DOWN, 0, 100, 0, 0},      {D::IDC_DELETE, 0, 100, 0, 0},
    {D::IDC_DONE, 0, 100, 0, 0},      {D::IDC_FOOTER_LINE, 0, 100, 0, 0},
};

constexpr DialogTemplate kTemplate{D::kTemplateId,    "고급 옵션", 262,    350,
                                   Style::SystemMenu, kControls,   kLayout};

constexpr ControlBinding kBindings[] = {Bind<CMyListCtrl>(D::IDC_RULE_LIST)};

// The add button's icon is larger than the others.
constexpr int kAddIconSize = 24;

// The sample name is stored when the user leaves its field.
constexpr StoredControl kStoredControls[] = {
    {D::IDC_SAMPLE_NAME, setting::kSampleFileName, StoredAs::TextWhenLeft},
};

struct ListColumn {
    const char* heading;
    int width;
};
constexpr ListColumn kColumns[] = {{"순서", 40}, {"정규표현식", 175}, {"변환할 문자열", 215}};
}  // namespace

std::span<const EventEntry<CAdvancedOptionDlg>> CAdvancedOptionDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::SelectionChanged, IDC_RULE_LIST, &D::OnSelectionChanged},
        {Event::TextChanged, IDC_FIND_PATTERN, &D::OnRuleTextChanged},
        {Event::TextChanged, IDC_REPLACEMENT, &D::OnRuleTextChanged},
        {Event::Clicked, IDC_TEST, &D::OnTest},
        {Event::Clicked, IDC_ADD, &D::OnAdd},
        {Event::Clicked, IDC_DELETE, &D::OnDelete},
        {Event::Clicked, IDC_UP, &D::OnUp},
        {Event::Clicked, IDC_DOWN, &D::OnDown},
        {Event::Clicked, IDC_PICK_KEYWORD, &D::OnPickKeyword},
        {Event::Clicked, IDC_PICK_PATTERN, &D::OnPickPattern},
        {Event::Clicked, IDC_DONE, &D::OnDone},
        {Event::Clicked, IDOK, &D::OnEnter},
        // Esc, and the close box, which is Esc's command unless told otherwise.
        {Event::Clicked, IDCANCEL, &D::OnCancel},
    };
    return kEntries;
}

CAdvancedOptionDlg::CAdvancedOptionDlg(QWidget* parent) : Dialog(kTemplate, kBindings, parent) {
    Control<QPushButton>(IDC_ADD)->setIconSize(QSize(kAddIconSize, kAddIconSize));
    BindStoredControls(kStoredControls);
    ConnectEvents(this, EventMap());
}

CMyListCtrl& CAdvancedOptionDlg::List() const { return *Control<CMyListCtrl>(IDC_RULE_LIST); }

void CAdvancedOptionDlg::OnInitDialog() {
    ShowStoredControls();
    for (const ListColumn& column : kColumns) {
        List().AddColumn(column.heading, column.width);
    }
    RefillList();
    if (List().ItemCount() == 0) {
        Disable(IDC_DELETE);
    }
}

// Reading with create makes the rule key exist from the first opening on. Emptying the list
// reports no selection change: the buttons keep their state until the next selection.
void CAdvancedOptionDlg::RefillList() {
    {
        const QSignalBlocker quiet(List().selectionModel());
        List().DeleteAllItems();
    }
    selectedRow_ = -1;
    std::vector<std::vector<std::string>> rows;
    for (const ValueRow& rule : rule_list::Read(KeyCreation::CreateIfMissing)) {
        rows.push_back({rule.index, rule.pattern, rule.replacement});
    }
    List().FillRows(rows);
}

std::vector<ValueRow> CAdvancedOptionDlg::ShownRows() const {
    std::vector<ValueRow> rows;
    for (int row = 0; row < List().ItemCount(); ++row) {
        rows.push_back({List().ItemText(row, 0), List().ItemText(row, 1), List().ItemText(row, 2)});
    }
    return rows;
}

void CAdvancedOptionDlg::OnSelectionChanged() {
    selectedRow_ = List().FirstSelectedRow();
    const bool selected = selectedRow_ >= 0;
    SetEnabled(IDC_DELETE, selected);
    SetEnabled(IDC_UP, selected && selectedRow_ > 0);
    SetEnabled(IDC_DOWN, selected && selectedRow_ < List().ItemCount() - 1);
}

// Only a rule whose pattern and replacement are exactly those of the last passing test may be
// added, so any change, typed or set by the program, takes the permission back.
void CAdvancedOptionDlg::OnRuleTextChanged() { Disable(IDC_ADD); }

void CAdvancedOptionDlg::OnTest() {
    const RuleTestResult result =
        TestRenameRule(Text(IDC_SAMPLE_NAME), Text(IDC_FIND_PATTERN), Text(IDC_REPLACEMENT));
    MessageBox(this, result.message);
    switch (result.focus) {
        case RuleTestFocus::kSampleName: SetFocus(IDC_SAMPLE_NAME); break;
        case RuleTestFocus::kFindPattern: SetFocus(IDC_FIND_PATTERN); break;
        case RuleTestFocus::kNone: break;
    }
    if (result.Passed()) {
        Enable(IDC_ADD);
    }
}

// The rule list checks the rule and stores it; this only words its answer.
void CAdvancedOptionDlg::OnAdd() {
    using rule_list::Outcome;
    const rule_list::Result result = rule_list::Add(Text(IDC_FIND_PATTERN), Text(IDC_REPLACEMENT));
    switch (result.outcome) {
        case Outcome::Done:
            SetText(IDC_FIND_PATTERN, "");
            SetText(IDC_REPLACEMENT, "");
            SetFocus(IDC_FIND_PATTERN);
            RefillList();
            return;
        case Outcome::PatternTooLong:
            MessageBox(this, kPatternTooLong);
            SetFocus(IDC_FIND_PATTERN);
            return;
        case Outcome::ReplacementTooLong:
            MessageBox(this, kReplacementTooLong);
            SetFocus(IDC_REPLACEMENT);
            return;
        case Outcome::ListFull: MessageBox(this, kRuleListFull); return;
        default:
            // Not written: the store's sentence names the file and the reason. (A tested rule
            // is never refused otherwise.) The texts stay, so the add can be tried again.
            MessageBox(this, std::string(kRuleNotStored) + "\n\n" + result.writeError.KoreanText());
            return;
    }
}

void CAdvancedOptionDlg::OnDelete() {
    const int position = selectedRow_;
    if (position < 0) {
        MessageBox(this, kSelectFirst);
        return;
    }
    if (MessageBox(this, kConfirmDelete, kConfirmCaption, MessageButtons::OkCancel) != IDOK) {
        return;
    }
    if (TellRefusal(rule_list::Delete(ShownRows(), static_cast<size_t>(position)))) return;
    if (position == List().ItemCount() - 1) {
        const QSignalBlocker quiet(List().selectionModel());
        List().DeleteItem(position);
        selectedRow_ = -1;
    } else {
        RefillList();
    }
    if (List().ItemCount() == 0) {
        Disable(IDC_DELETE);
    }
}

void CAdvancedOptionDlg::OnUp() { MoveSelectedRule(-1); }

void CAdvancedOptionDlg::OnDown() { MoveSelectedRule(+1); }

// Exchanges the selected rule with its neighbour and keeps the moved rule selected; selecting
// it sets the three buttons for its new place.
void CAdvancedOptionDlg::MoveSelectedRule(int offset) {
    const int from = selectedRow_;
    const int to = from + offset;
    if (from < 0 || to < 0 || to >= List().ItemCount()) {
        return;
    }
    const std::vector<ValueRow> rows = ShownRows();
    const size_t position = static_cast<size_t>(from);
    if (TellRefusal(offset < 0 ? rule_list::MoveUp(rows, position)
                               : rule_list::MoveDown(rows, position))) {
        return;
    }
    RefillList();
    List().clearSelection();
    List().SelectItem(to);
    List().SetSelectionMark(to);
}

bool CAdvancedOptionDlg::TellRefusal(const rule_list::Result& result) {
    switch (result.outcome) {
        case rule_list::Outcome::Done: return false;
        case rule_list::Outcome::ListChanged:
            MessageBox(this, kRulesChangedElsewhere);
            RefillList();
            OnSelectionChanged();
            return true;
        default:
            MessageBox(this, std::string(kRuleNotStored) + "\n\n" + result.writeError.KoreanText());
            return true;
    }
}

// The keyword goes at the end of the replacement, wherever the caret was.
void CAdvancedOptionDlg::OnPickKeyword() {
    CKeywordInsertDlg picker(this);
    picker.pickerMode = CKeywordInsertDlg::kKeywordMode;
    if (picker.DoModal() == IDOK) {
        SetText(IDC_REPLACEMENT, Text(IDC_REPLACEMENT) + picker.chosenText);
    }
}

void CAdvancedOptionDlg::OnPickPattern() {
    CKeywordInsertDlg picker(this);
    picker.pickerMode = CKeywordInsertDlg::kPatternMode;
    if (picker.DoModal() == IDOK) {
        SetText(IDC_FIND_PATTERN, picker.chosenText);
    }
}

void CAdvancedOptionDlg::OnDone() {
    if (MayDropTypedRule()) EndDialog(IDOK);
}

void CAdvancedOptionDlg::OnCancel() {
    if (MayDropTypedRule()) EndDialog(IDCANCEL);
}

// Enter in one of the three texts of a rule tries the rule, as the user who typed it means to;
// elsewhere it is 완료.
void CAdvancedOptionDlg::OnEnter() {
    for (int id : {IDC_SAMPLE_NAME, IDC_FIND_PATTERN, IDC_REPLACEMENT}) {
        if (focusWidget() == ControlWidget(id)) {
            OnTest();
            return;
        }
    }
    OnDone();
}

// An add empties both texts, so a pattern or replacement still there was typed (or picked) and
// not added: the user decides whether it may go.
bool CAdvancedOptionDlg::MayDropTypedRule() {
    if (Text(IDC_FIND_PATTERN).empty() && Text(IDC_REPLACEMENT).empty()) return true;
    if (MessageBox(this, kDropTypedRule, kApplicationName, MessageButtons::OkCancel) == IDOK) {
        return true;
    }
    SetFocus(IDC_FIND_PATTERN);
    return false;
}

}  // namespace sorvane
