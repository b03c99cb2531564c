#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/framework/Dialog.h"

namespace sorvane {

class CMyListCtrl;

// The runs of the history, newest first: number, start, copy or move, the files placed and
// left, input → output, and whether the run was undone. "되돌리기" undoes the selected run in
// the progress window, which shows how the undo goes and how it ended.
class CHistoryDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 114;
    static constexpr int IDC_RUN_LIST = 1401;
    static constexpr int IDC_UNDO = 1402;
    static constexpr int IDC_DONE = 1403;

    static constexpr const char* kTitle = "작업 기록";

    explicit CHistoryDlg(QWidget* parent = nullptr);

    // The run of a row of the list.
    int64_t RunOfRow(int row) const { return runs_.at(static_cast<size_t>(row)); }

private:
    static std::span<const EventEntry<CHistoryDlg>> EventMap();

    void OnInitDialog();
    void OnSelectionChanged();
    void OnUndo();
    void OnDone();
    void Refill();
    CMyListCtrl& List() const;

    std::vector<int64_t> runs_;       // by row
    std::vector<bool> undoable_;      // by row: neither undone nor running
};

}  // namespace sorvane
