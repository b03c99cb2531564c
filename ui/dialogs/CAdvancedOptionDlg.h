#pragma once

#include <span>
#include <vector>

#include "settings/RuleList.h"
#include "settings/ValueRow.h"
#include "ui/framework/Dialog.h"

namespace sorvane {

class CMyListCtrl;

// The rename rule editor: a rule is tested on a sample name before it may be added at the end
// of the list; rules can be deleted and moved up or down. Every change goes to the store at
// once; only a rule typed and not yet added would be lost by closing, so the dialog asks first.
// The opener looks only at IDOK ("완료").
class CAdvancedOptionDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 106;
    static constexpr int IDC_SAMPLE_NAME = 1044;
    static constexpr int IDC_FIND_PATTERN = 1042;
    static constexpr int IDC_PICK_PATTERN = 1062;
    static constexpr int IDC_REPLACEMENT = 1043;
    static constexpr int IDC_PICK_KEYWORD = 1048;
    static constexpr int IDC_TEST = 1074;
    static constexpr int IDC_ADD = 1072;
    static constexpr int IDC_UP = 1066;
    static constexpr int IDC_DOWN = 1067;
    static constexpr int IDC_DELETE = 1041;
    static constexpr int IDC_DONE = 1036;
    static constexpr int IDC_RULE_LIST = 1040;
    static constexpr int IDC_FOOTER_LINE = 1049;  // above 완료

    static constexpr const char* kSelectFirst = "삭제할 설정을 먼저 선택하세요!";
    static constexpr const char* kConfirmDelete = "정말 삭제하시겠습니까?";
    static constexpr const char* kConfirmCaption = "삭제확인";
    static constexpr const char* kDropTypedRule =
        "입력한 규칙이 아직 목록에 추가되지 않았습니다.\n추가하지 않고 닫으시겠습니까?";
    // A longer pattern would make the rule's stored name unreadable, and a longer replacement
    // is not stored at all: both are refused before they could be lost.
    static constexpr const char* kPatternTooLong =
        "찾을 문자열이 너무 깁니다. 250바이트 이내로 입력해 주세요!";
    static constexpr const char* kReplacementTooLong =
        "변경할 문자열이 너무 깁니다. 254바이트 이내로 입력해 주세요!";
    static constexpr const char* kRuleListFull = "규칙은 9999개까지만 추가할 수 있습니다!";
    // Followed by the store's own sentences on the file and the reason.
    static constexpr const char* kRuleNotStored = "규칙을 저장하지 못했습니다.";
    // Another copy of the program (or the command line) changed the rules meanwhile.
    static constexpr const char* kRulesChangedElsewhere =
        "규칙 목록이 다른 곳에서 바뀌었습니다. 바뀐 목록을 다시 읽었으니 확인 후 다시 시도하세요.";

    explicit CAdvancedOptionDlg(QWidget* parent = nullptr);

    // The 0-based row selected in the list, -1 when none.
    int SelectedRow() const { return selectedRow_; }

private:
    static std::span<const EventEntry<CAdvancedOptionDlg>> EventMap();

    void OnInitDialog();
    void OnSelectionChanged();
    void OnRuleTextChanged();
    void OnTest();
    void OnAdd();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnPickKeyword();
    void OnPickPattern();
    void OnDone();
    void OnCancel();
    void OnEnter();

    // Whether the dialog may close: yes without a typed rule, else as the user answers.
    bool MayDropTypedRule();
    void RefillList();
    void MoveSelectedRule(int offset);
    // Words a delete's or a move's refusal; false when the change was made.
    bool TellRefusal(const rule_list::Result& result);
    std::vector<ValueRow> ShownRows() const;
    CMyListCtrl& List() const;

    int selectedRow_ = -1;
};

}  // namespace sorvane
