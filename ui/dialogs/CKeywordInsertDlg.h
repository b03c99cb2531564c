#pragma once

#include <span>
#include <string>

#include "ui/framework/Dialog.h"

namespace sorvane {

class CMyListCtrl;

// Picks one entry of a fixed table: a keyword for a replacement text (mode 0) or a ready-made
// find pattern (mode 1). Ends with IDOK and the entry's first-column text in chosenText, or
// with IDCANCEL when nothing was chosen.
class CKeywordInsertDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 110;
    static constexpr int kKeywordMode = 0;
    static constexpr int kPatternMode = 1;
    static constexpr int IDC_LIST = 1052;
    static constexpr int IDC_CHOOSE = 1053;
    static constexpr int IDC_CLOSE = 1057;

    explicit CKeywordInsertDlg(QWidget* parent = nullptr);

    // Set by the opener before the dialog runs.
    int pickerMode = kKeywordMode;
    // First-column text of the chosen row; empty until a row is chosen.
    std::string chosenText;

private:
    static std::span<const EventEntry<CKeywordInsertDlg>> EventMap();

    void OnInitDialog();
    void OnChoose();
    void OnListDoubleClick();
    void OnClose();
    // Ends with the topmost selected row; false when no row is selected.
    bool TakeSelectedRow();
    CMyListCtrl& List() const;
};

}  // namespace sorvane
