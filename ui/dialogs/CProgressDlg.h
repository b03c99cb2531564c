#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "engine/ReportPacer.h"
#include "engine/RunUndo.h"
#include "engine/SpaceCheck.h"
#include "ui/dialogs/LeftFileRows.h"
#include "ui/dialogs/WorkerMessages.h"
#include "ui/framework/Dialog.h"

class QThread;

namespace sorvane {

// The window a copy or move job runs in. Timer 1 loads and scans the stored job once the
// window is up; timer 2 then handles one unit of files per tick, showing its paths, the counter
// and the bar. When the run ends the first line says how: all done only when every file is in
// place; else how many files were copied or moved, already there and left, with the reasons on
// the line below and the files left behind one button away. The window stays until the user
// closes it.
//
// While the run works, its button stops it ("중지"), and so do Esc and the close box: the unit in
// hand is finished, never a file or a unit cut in half, and the window says what was done. A
// full disk stops the run the same way at once, and says how much room the rest needs. Before
// the first file, a run whose files would not fit the output's disk asks whether to start. Once a
// run has ended, "되돌리기" undoes it in the same window; the window also undoes a run of the
// history it was opened for, showing how the undo goes and how it ended.
//
// Scanning a huge tree and copying a single large file (a video of several gigabytes) both take
// long, so each runs on a thread of its own while the window goes on painting and answering;
// while the scan runs, the first line counts the files found so far.
class CProgressDlg : public Dialog, private JobReporter {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 108;
    static constexpr int IDC_CLOSE = 1100;
    static constexpr int IDC_PROGRESS = 1016;
    static constexpr int IDC_SOURCE_PATH = 1017;
    static constexpr int IDC_TARGET_PATH = 1018;
    static constexpr int IDC_COUNTER = 1030;
    static constexpr int IDC_COMPLETION = 1080;
    static constexpr int IDC_TARGET_LABEL = 1081;
    // Below the frame: why files were not copied or moved.
    static constexpr int IDC_LEFT_BEHIND = 1082;
    // Beside the close button, once a run has left files behind: lists them.
    static constexpr int IDC_SHOW_LEFT = 1083;
    // Right of the close button once a run has ended: undoes it here.
    static constexpr int IDC_UNDO = 1084;

    static constexpr int kLoadTimer = 1;
    static constexpr int kFileTimer = 2;
    static constexpr int kLoadDelayMs = 10;

    // Shortest time between two counts of the files found, so a huge tree does not flood the
    // window.
    static constexpr std::chrono::milliseconds kScanReportSpacing{20};
    // The scan's ignore pattern and the rename rules' matcher need stack to spare.
    static constexpr unsigned kWorkStackBytes = 8u << 20;

    static constexpr const char* kCopyLabel = "복사 경로 : ";
    static constexpr const char* kMoveLabel = "이동 경로 : ";
    static constexpr const char* kCloseCaption = "닫기(&C)";
    static constexpr const char* kStopCaption = "중지(&S)";
    static constexpr const char* kStartAnyway = "그래도 작업을 시작하시겠습니까?";
    static constexpr const char* kUndoLabel = "출력 파일 : ";

    // A run of the history to undo.
    struct UndoOf {
        int64_t run;
    };

    explicit CProgressDlg(TransferMode mode, QWidget* parent = nullptr);
    // The window that undoes a run of the history instead of running a job.
    explicit CProgressDlg(UndoOf undo, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    // Whether the input is being scanned right now.
    bool Loading() const { return work_ == Work::Loading; }
    // Whether the current unit is being copied or moved right now.
    bool Transferring() const { return work_ == Work::Transferring; }
    // Whether the run has ended, however: the window waits for the user.
    bool Ended() const { return ended_; }
    // Whether a run is being undone right now.
    bool Undoing() const { return work_ == Work::Undoing; }
    // The files the run left behind, as "남은 파일 보기" lists them.
    const LeftFileRows& LeftFiles() const { return leftFiles_; }

    // Ends the dialog; while a scan or a copy or move is under way, as soon as it is done.
    void done(int result) override;

private:
    static std::span<const EventEntry<CProgressDlg>> EventMap();

    void OnInitDialog();
    void OnLoadTimer();
    void OnFileTimer();
    void OnShowLeft();
    void OnUndo();

    // Stops a run that works (after the unit in hand); closes the window of one that has ended.
    void StopOrClose();
    // Asks the user, when the files would not fit the output's disk, whether to start; false
    // when the window closes instead.
    bool MayStart();
    // The run has ended and told how: the window waits for the user.
    void ShowEnded();

    enum class Work { None, Loading, Transferring, Undoing };
    // Runs work on a thread of its own, then finished on the window's thread.
    void StartWork(Work kind, std::function<void()> work, void (CProgressDlg::*finished)());
    void EndWork();
    // Ends the dialog now.
    void Finish(int result);
    void OnLoadFinished();
    // Undoes a run on a thread of its own; the window shows how it goes and how it ended.
    void StartUndo(int64_t run);
    void OnUndoFinished();
    void OnTransferFinished();
    bool OnWindowThread() const;

    // What the job shows. While the input is scanned these come from the scanning thread.
    void ShowMessage(const std::string& text) override;
    void ReportScanned(int filesFound) override;
    void ShowPaths(const std::string& source, const std::string& target) override;
    void ShowRange(int fileCount) override;
    void ShowProgress(int filesDone, int fileCount) override;
    void ShowCompletion(const std::string& line) override;
    void ShowLeftBehind(const std::string& line) override;
    // A folder the run cannot make, or a link in its place: told as any message, once each.
    void ShowFolderProblem(const std::string& line) override { ShowMessage(line); }
    void ReportFile(const FileReport& file) override;

    JobRunner runner_;
    std::unique_ptr<QThread> thread_;  // the scan or the copy or move in hand, while it runs
    Work work_ = Work::None;
    std::optional<int> pendingResult_;  // how the window ends once that work is done
    LoadResult loaded_ = LoadResult::NoFolders;
    std::optional<SpaceNeed> spaceNeed_;  // measured with the scan
    bool stopping_ = false;
    bool ended_ = false;
    LeftFileRows leftFiles_;
    std::optional<int64_t> undoRun_;  // a window opened to undo a run
    UndoReport undoReport_;           // how the undo ended
    WorkerMessages messages_{*this};
    ReportPacer scanPacer_{kScanReportSpacing};  // used by the scanning thread
};

}  // namespace sorvane
