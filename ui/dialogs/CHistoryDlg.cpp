/*
 * Lists the recorded runs in a single-selection report list and lets the user undo one. Refill
 * clears the list and the row-indexed vectors runs_ and undoable_, then reads the history and
 * appends one list row per run, keeping both vectors in step with the rows. A selection change
 * enables undo from undoable_. Undo runs a modal progress dialog for the selected run and then
 * refills, so the list reflects the undo.
 */
#include "ui/dialogs/CHistoryDlg.h"

#include <variant>

#include "engine/Messages.h"
#include "engine/RunHistory.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {

namespace {
using enum ControlKind;
using D = CHistoryDlg;

// The undo button starts disabled; only OnSelectionChanged enables it, and only for an undoable
// row.
constexpr ControlSpec kControls[] = {
    {D::IDC_RUN_LIST, ReportList, nullptr, 6, 6, 408, 160,
     Style::SingleSelection | Style::Border},
    {D::IDC_UNDO, FlatButton, "되돌리기", 150, 172, 56, 18, Style::Disabled},
    {D::IDC_DONE, FlatButton, "닫기", 212, 172, 56, 18},
};

constexpr DialogTemplate kTemplate{D::kTemplateId, D::kTitle, 420, 196, Style::SystemMenu,
                                   kControls};
// The run list is created as a CMyListCtrl, which List() relies on when it casts the control.
constexpr ControlBinding kBindings[] = {Bind<CMyListCtrl>(D::IDC_RUN_LIST)};

struct ListColumn {
    const char* heading;
    int width;
};
// There are six columns, matching the six cells Refill builds for each row, in the same order.
constexpr ListColumn kColumns[] = {{"번호", 40},  {"시작", 130}, {"작업", 40},
                                   {"파일", 190}, {"입력 → 출력", 260}, {"상태", 80}};
}  // namespace

std::span<const EventEntry<CHistoryDlg>> CHistoryDlg::EventMap() {
    static constexpr EventEntry<D> kEntries[] = {
        {Event::Init, 0, &D::OnInitDialog},
        {Event::SelectionChanged, IDC_RUN_LIST, &D::OnSelectionChanged},
        {Event::Clicked, IDC_UNDO, &D::OnUndo},
        {Event::Clicked, IDC_DONE, &D::OnDone},
    };
    return kEntries;
}

CHistoryDlg::CHistoryDlg(QWidget* parent) : Dialog(kTemplate, kBindings, parent) {
    ConnectEvents(this, EventMap());
}

CMyListCtrl& CHistoryDlg::List() const { return *Control<CMyListCtrl>(IDC_RUN_LIST); }

void CHistoryDlg::OnInitDialog() {
    for (const ListColumn& column : kColumns) List().AddColumn(column.heading, column.width);
    Refill();
}

void CHistoryDlg::Refill() {
    List().DeleteAllItems();
    runs_.clear();
    undoable_.clear();
    Disable(IDC_UNDO);
    auto opened = RunHistory::Open();
    // The clearing above has already run, so an unreadable history leaves an empty list with undo
    // disabled, plus a message naming the error.
    if (auto* error = std::get_if<HistoryError>(&opened)) {
        MessageBox(this, messages::HistoryUnreadableLine(*error));
        return;
    }
    std::vector<std::vector<std::string>> rows;
    for (const RunSummary& run : std::get<0>(opened)->Runs()) {
        // A missing leftBehind count shows as "?": a run that placed 12 and found 3 already there
        // reads "12개 <mode words>, 3개 이미 있음, ?개 남김".
        const std::string left = run.leftBehind ? std::to_string(*run.leftBehind) : "?";
        rows.push_back({std::to_string(run.id), messages::RunTimeText(run.startedNs),
                        messages::ModeWords(run.mode),
                        std::to_string(run.placed) + "개 " + messages::ModeWords(run.mode) +
                            ", " + std::to_string(run.alreadyThere) + "개 이미 있음, " + left +
                            "개 남김",
                        run.inputFolder + " → " + run.outputFolder,
                        messages::RunStateWords(run)});
        runs_.push_back(run.id);
        // The flag is captured here, so it holds only as of the last Refill; a run already undone
        // or still running is never offered for undo.
        undoable_.push_back(!run.undone && !run.running);
    }
    List().FillRows(rows);
}

void CHistoryDlg::OnSelectionChanged() {
    const int row = List().FirstSelectedRow();
    // A row of -1 (no selection) disables the button without indexing. Otherwise at() relies on
    // undoable_ having one entry per list row, which Refill keeps.
    SetEnabled(IDC_UNDO, row >= 0 && undoable_.at(static_cast<size_t>(row)));
}

void CHistoryDlg::OnUndo() {
    const int row = List().FirstSelectedRow();
    // The method returns without undoing when no row is selected.
    if (row < 0) return;
    CProgressDlg undo(CProgressDlg::UndoOf{RunOfRow(row)}, this);
    undo.DoModal();
    // The list is refilled after the modal undo returns, so the run's new state shows and the
    // button stays disabled until a row is selected again.
    Refill();
}

void CHistoryDlg::OnDone() { EndDialog(IDOK); }

}  // namespace sorvane
