/*
 * Runs a copy, move or undo job from the window's thread and hands each long step to a worker
 * thread. StartWork starts the step, and a finished handler on the window's thread joins it
 * through EndWork. A job goes like this: the load timer scans on a worker, OnLoadFinished checks
 * the result and the free space, then each file-timer tick plans one unit here and transfers it on
 * a worker, until PlanNextFile stops returning FileDone. Stop requests reach the runner and take
 * effect between units. A close asked for while a worker runs waits in pendingResult_ until that
 * worker's finished handler carries it out.
 */
#include "ui/dialogs/CProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include <cstdio>

#include "engine/Messages.h"
#include "engine/DiskUndoFileOps.h"
#include "engine/RunHistory.h"
#include "ui/dialogs/CLeftFilesDlg.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {

namespace {
using enum ControlKind;

// The close button starts with the close caption. OnInitDialog swaps it for the stop caption, and
// ShowEnded and OnUndoFinished put the close caption back. The show-left and undo buttons start
// hidden and are shown only once a run has ended.
constexpr ControlSpec kControls[] = {
    {CProgressDlg::IDC_CLOSE, PushButton, CProgressDlg::kCloseCaption, 161, 110, 41, 18},
    {CProgressDlg::IDC_PROGRESS, ProgressBar, nullptr, 9, 16, 348, 14, Style::Border},
    {-1, Label, "원본 파일 : ", 13, 42, 38, 8},
    {CProgressDlg::IDC_TARGET_LABEL, Label, CProgressDlg::kCopyLabel, 13, 58, 38, 8},
    {CProgressDlg::IDC_SOURCE_PATH, Label, "...", 51, 42, 301, 8},
    {CProgressDlg::IDC_TARGET_PATH, Label, "...", 51, 58, 302, 8},
    {-1, GrayFrame, nullptr, 8, 35, 349, 39},
    {CProgressDlg::IDC_COUNTER, Label, "", 313, 4, 42, 8, Style::RightAlign},
    {CProgressDlg::IDC_COMPLETION, Label, "", 8, 4, 300, 8},
    // Room for three lines of reasons.
    {CProgressDlg::IDC_LEFT_BEHIND, Label, "", 8, 79, 349, 27},
    {CProgressDlg::IDC_SHOW_LEFT, PushButton, "남은 파일 보기", 92, 110, 64, 18, Style::Hidden},
    {CProgressDlg::IDC_UNDO, PushButton, "되돌리기(&U)", 207, 110, 50, 18, Style::Hidden},
};

// The close box stops a run that works, as the button does.
constexpr DialogTemplate kTemplate{CProgressDlg::kTemplateId, "작업 진행 상태", 364, 134,
                                   Style::SystemMenu,         kControls};
}  // namespace

// IDOK and IDCANCEL both go to StopOrClose, so while a run works, Enter and Esc ask for a stop
// instead of ending the window.
std::span<const EventEntry<CProgressDlg>> CProgressDlg::EventMap() {
    static constexpr EventEntry<CProgressDlg> kEntries[] = {
        {Event::Init, 0, &CProgressDlg::OnInitDialog},
        {Event::Timer, kLoadTimer, &CProgressDlg::OnLoadTimer},
        {Event::Timer, kFileTimer, &CProgressDlg::OnFileTimer},
        {Event::Clicked, IDC_CLOSE, &CProgressDlg::StopOrClose},
        {Event::Clicked, IDC_SHOW_LEFT, &CProgressDlg::OnShowLeft},
        {Event::Clicked, IDC_UNDO, &CProgressDlg::OnUndo},
        // Enter, Esc and the close box.
        {Event::Clicked, IDOK, &CProgressDlg::StopOrClose},
        {Event::Clicked, IDCANCEL, &CProgressDlg::StopOrClose},
    };
    return kEntries;
}

// The runner gets this window as its reporter, so its calls land in the Show and Report overrides
// below.
CProgressDlg::CProgressDlg(TransferMode mode, QWidget* parent)
    : Dialog(kTemplate, {}, parent), runner_(mode, *this), leftFiles_(mode) {
    ConnectEvents(this, EventMap());
}

// Copy is passed only so that runner_ and leftFiles_ can be built. The stored run makes
// OnInitDialog start the undo in place of the load timer.
CProgressDlg::CProgressDlg(UndoOf undo, QWidget* parent)
    : CProgressDlg(TransferMode::Copy, parent) {
    undoRun_ = undo.run;
}

CProgressDlg::~CProgressDlg() {
    // The thread works on the runner, which goes with this object.
    if (thread_) {
        // The stop is asked for before the wait, so a scan ends at its next entry instead of
        // running to its end.
        runner_.RequestStop();
        thread_->wait();
    }
}

void CProgressDlg::OnInitDialog() {
    SetText(IDC_TARGET_LABEL, runner_.Mode() == TransferMode::Move ? kMoveLabel : kCopyLabel);
    SetText(IDC_CLOSE, kStopCaption);
    Control<QLabel>(IDC_LEFT_BEHIND)->setWordWrap(true);
    SetFocus(IDC_CLOSE);
    if (undoRun_) {
        StartUndo(*undoRun_);
        return;
    }
    // Starting from a timer lets the scan begin only after initialisation has returned.
    SetTimer(kLoadTimer, kLoadDelayMs);
}

// The scan, and the room the files take, are measured beside the window.
void CProgressDlg::OnLoadTimer() {
    KillTimer(kLoadTimer);
    StartWork(
        Work::Loading,
        [this] {
            // loaded_ and spaceNeed_ are written on the worker and read in OnLoadFinished only
            // after EndWork has joined it.
            loaded_ = runner_.StartRun();
            if (loaded_ == LoadResult::Loaded) spaceNeed_ = runner_.NeedOfSpace();
        },
        &CProgressDlg::OnLoadFinished);
}

void CProgressDlg::OnLoadFinished() {
    EndWork();
    if (pendingResult_) {
        Finish(*pendingResult_);  // closed while scanning: the scan stopped there
        return;
    }
    messages_.ThenRun([this] {
        SetText(IDC_COMPLETION, "");  // the count of files found goes
        // A NoFiles load after a stop is not closed here. MayStart returns true while stopping, so
        // the file timer runs as it does after any other load.
        if ((loaded_ == LoadResult::NoFiles && !stopping_) || loaded_ == LoadResult::NoJournal) {
            EndDialog(IDCANCEL);  // the runner has told the user
            return;
        }
        if (MayStart()) SetTimer(kFileTimer, 0);
    });
}

bool CProgressDlg::MayStart() {
    // No question is asked when stopping, when nothing was measured (the load was not Loaded), or
    // when the files fit. Otherwise Cancel ends the window with IDCANCEL and the timer is never
    // set.
    if (stopping_ || !spaceNeed_ || spaceNeed_->Fits()) return true;
    const std::string question =
        messages::NotEnoughSpace(spaceNeed_->bytesNeeded, spaceNeed_->bytesFree) + "\n\n" +
        kStartAnyway;
    if (MessageBox(this, question, kApplicationName, MessageButtons::OkCancel) == IDOK) return true;
    EndDialog(IDCANCEL);  // nothing was done
    return false;
}

// Each tick takes up one unit, or finds the run at its end (all done, or stopped), which the
// runner has told.
void CProgressDlg::OnFileTimer() {
    KillTimer(kFileTimer);
    // Planning runs on the window's thread; only the transfer of the planned unit goes to a
    // worker.
    if (runner_.PlanNextFile() != JobRunner::StepResult::FileDone) {
        ShowEnded();
        return;
    }
    StartWork(
        Work::Transferring, [this] { runner_.TransferPlannedFile(); },
        &CProgressDlg::OnTransferFinished);
}

void CProgressDlg::OnTransferFinished() {
    EndWork();
    // FinishFile runs after the worker is joined and before any pending close, so a unit that was
    // started is finished before Finish.
    runner_.FinishFile();
    if (pendingResult_) {
        Finish(*pendingResult_);
        return;
    }
    // While stopping, the next tick comes at once so the end shows without the pacing interval;
    // otherwise TickInterval spaces the units.
    SetTimer(kFileTimer, stopping_ ? 0 : static_cast<int>(runner_.TickInterval()));
}

void CProgressDlg::StopOrClose() {
    if (ended_) {
        EndDialog(IDCANCEL);
        return;
    }
    // A second press while stopping does nothing.
    if (stopping_) return;
    stopping_ = true;
    // Until the unit in hand is done; then the button closes the window.
    Disable(IDC_CLOSE);
    runner_.RequestStop();
}

void CProgressDlg::ShowEnded() {
    ended_ = true;
    // Files from NextIndex on were never reached, and they join the left-behind list.
    leftFiles_.AddUnreached(runner_.Files(), runner_.NextIndex());
    SetText(IDC_CLOSE, kCloseCaption);
    Enable(IDC_CLOSE);
    if (leftFiles_.RowCount() > 0) ControlWidget(IDC_SHOW_LEFT)->show();
    // The run can be undone here, once its journal holds it.
    if (runner_.RunId() != 0) ControlWidget(IDC_UNDO)->show();
    SetFocus(IDC_CLOSE);
}

void CProgressDlg::OnUndo() {
    // Ignored while a worker runs, or when the run has no journal id (0).
    if (thread_ || runner_.RunId() == 0) return;
    StartUndo(runner_.RunId());
}

void CProgressDlg::StartUndo(int64_t run) {
    ended_ = false;
    Disable(IDC_UNDO);
    Disable(IDC_CLOSE);  // until the undo has ended: it is not stopped half-way
    SetText(IDC_TARGET_LABEL, kUndoLabel);
    SetText(IDC_LEFT_BEHIND, "");
    SetText(IDC_COMPLETION, messages::UndoingLine(run));
    StartWork(
        Work::Undoing,
        [this, run] {
            // An unreadable history ends the undo with a HistoryUnreadable report. ShowMessage
            // posts the line through messages_ because this code runs on the worker.
            auto opened = RunHistory::Open();
            if (auto* error = std::get_if<HistoryError>(&opened)) {
                ShowMessage(messages::HistoryUnreadableLine(*error));
                undoReport_ = {};
                undoReport_.status = UndoStatus::HistoryUnreadable;
                return;
            }
            DiskUndoFileOps files;
            // This window is handed to RunUndo, and ShowPaths and ShowProgress queue that call's
            // reports, made on this thread, back to the window.
            undoReport_ = RunUndo(*std::get<0>(opened), files, *this).Undo(run);
        },
        &CProgressDlg::OnUndoFinished);
}

void CProgressDlg::OnUndoFinished() {
    EndWork();
    ended_ = true;
    Hide(IDC_UNDO);
    Hide(IDC_SHOW_LEFT);
    SetText(IDC_CLOSE, kCloseCaption);
    Enable(IDC_CLOSE);
    SetText(IDC_COMPLETION, messages::UndoEndLine(undoReport_));
    std::string kept;
    // Kept files are joined one per line; for example, two kept files give "a\nb". The label has
    // room for three lines, and ShowLeftBehind also puts the whole text in its tooltip.
    for (const KeptFile& file : undoReport_.kept)
        kept += (kept.empty() ? "" : "\n") + messages::KeptFileLine(file);
    ShowLeftBehind(kept);
    // A close asked for during the undo happens only after its report is shown.
    if (pendingResult_) Finish(*pendingResult_);
}

void CProgressDlg::OnShowLeft() {
    CLeftFilesDlg list(leftFiles_, this);
    list.DoModal();
}

void CProgressDlg::StartWork(Work kind, std::function<void()> work,
                             void (CProgressDlg::*finished)()) {
    work_ = kind;
    // The stack size must be set before start. The finished handler is connected to this window,
    // which lives on the window's thread, so Qt queues the call there.
    thread_.reset(QThread::create(std::move(work)));
    thread_->setStackSize(kWorkStackBytes);
    connect(thread_.get(), &QThread::finished, this, finished);
    thread_->start();
}

void CProgressDlg::EndWork() {
    // finished is emitted just before the thread ends, so the wait makes sure it has fully stopped
    // before reset deletes the QThread.
    thread_->wait();
    thread_.reset();
    work_ = Work::None;
}

void CProgressDlg::done(int result) {
    if (thread_) {
        // Only the first close asked for is kept; later ones are ignored while the worker runs.
        if (!pendingResult_) {
            pendingResult_ = result;
            Disable(IDC_CLOSE);     // the close is under way
            runner_.RequestStop();  // a scan stops at its next entry; a file in hand goes on
        }
        return;
    }
    Finish(result);
}

void CProgressDlg::Finish(int result) {
    messages_.Close();
    QDialog::done(result);
}

// thread() is the thread this object lives on, the window's.
bool CProgressDlg::OnWindowThread() const { return QThread::currentThread() == thread(); }

void CProgressDlg::ShowMessage(const std::string& text) {
    if (OnWindowThread()) {
        MessageBox(this, text);
    } else {
        messages_.Post(text);
    }
}

void CProgressDlg::ReportScanned(int filesFound) {
    // Only counts the pacer lets through are queued to the window. The first file found is flagged
    // to the pacer.
    if (scanPacer_.Due(filesFound == 1)) {
        QMetaObject::invokeMethod(
            this, [this, filesFound] { SetText(IDC_COMPLETION, messages::ScanningLine(filesFound)); },
            Qt::QueuedConnection);
    }
}

void CProgressDlg::ShowPaths(const std::string& source, const std::string& target) {
    if (!OnWindowThread()) {  // an undo
        // source and target are captured by value, so the queued call does not depend on the
        // caller's strings.
        QMetaObject::invokeMethod(
            this, [this, source, target] { ShowPaths(source, target); }, Qt::QueuedConnection);
        return;
    }
    SetText(IDC_SOURCE_PATH, source);
    SetText(IDC_TARGET_PATH, target);
}

void CProgressDlg::ShowRange(int fileCount) {
    if (!OnWindowThread()) {
        QMetaObject::invokeMethod(
            this, [this, fileCount] { ShowRange(fileCount); }, Qt::QueuedConnection);
        return;
    }
    auto* bar = Control<QProgressBar>(IDC_PROGRESS);
    // An empty range would make the bar a busy indicator; an empty run shows an empty bar.
    bar->setRange(0, fileCount > 0 ? fileCount : 1);
    bar->setValue(0);
}

void CProgressDlg::ShowProgress(int filesDone, int fileCount) {
    if (!OnWindowThread()) {  // an undo
        QMetaObject::invokeMethod(
            this, [this, filesDone, fileCount] { ShowProgress(filesDone, fileCount); },
            Qt::QueuedConnection);
        return;
    }
    char counter[32];
    // For example, "12/340"; 32 bytes holds two ints with the slash.
    std::snprintf(counter, sizeof counter, "%d/%d", filesDone, fileCount);
    SetText(IDC_COUNTER, counter);
    Control<QProgressBar>(IDC_PROGRESS)->setValue(filesDone);
}

// A line longer than its place shows whole as the tooltip.
void CProgressDlg::ShowCompletion(const std::string& line) {
    SetText(IDC_COMPLETION, line);
    ControlWidget(IDC_COMPLETION)->setToolTip(QString::fromStdString(line));
}

void CProgressDlg::ShowLeftBehind(const std::string& line) {
    SetText(IDC_LEFT_BEHIND, line);
    ControlWidget(IDC_LEFT_BEHIND)->setToolTip(QString::fromStdString(line));
}

void CProgressDlg::ReportFile(const FileReport& file) { leftFiles_.Add(file); }

}  // namespace sorvane
