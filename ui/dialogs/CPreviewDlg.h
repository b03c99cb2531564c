#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "ui/dialogs/WorkerMessages.h"
#include "ui/framework/Dialog.h"

class QThread;

namespace sorvane {

class CMyListCtrl;
class PreviewPlanner;

// Lists every input file beside the target path the stored settings give it, and says in one
// line whether the plan is free of name collisions. A worker thread scans and plans while the
// window shows a progress bar over the list: busy while the input is scanned, with the count of
// files found so far in the result line, then filling as the files are planned; when it is done
// the bar goes, the line and the rows appear and OK is enabled. Closing the window while it
// scans or plans stops the worker at the next entry or file and waits for it, so the worker
// never outlives the window.
//
// The window opens at its template's size and can be resized: the list takes the room, its two
// columns share its width, and a path too long for its column keeps its file name in view.
class CPreviewDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 109;
    static constexpr int IDC_LIST = 1038;
    static constexpr int IDC_OK = 1039;
    static constexpr int IDC_PROGRESS = 1059;
    static constexpr int IDC_RESULT = 1060;

    static constexpr int kColumnWidth = 352;
    static constexpr int kFirstPrivateMessage = 0x0400;
    // Posted to itself once the window is up: start planning.
    static constexpr int kStartPlanningMessage = kFirstPrivateMessage + 1;
    // From the worker: wParam files in all, lParam files planned so far (from 1).
    static constexpr int kPlanProgressMessage = kFirstPrivateMessage + 2;
    // From the worker while it scans: wParam files found so far.
    static constexpr int kScanProgressMessage = kFirstPrivateMessage + 3;
    // The rename rules' matcher needs 2 MiB of stack to spare below the planning code.
    static constexpr unsigned kWorkerStackBytes = 8u << 20;

    // Makes what plans for a window; by default the planner of the stored job.
    using PlannerFactory = std::function<std::unique_ptr<PreviewPlanner>(CPreviewDlg& window)>;

    explicit CPreviewDlg(QWidget* parent = nullptr);
    explicit CPreviewDlg(PlannerFactory makePlanner, QWidget* parent = nullptr);
    ~CPreviewDlg() override;

    // Whether the worker thread is still planning.
    bool Planning() const;

    // Ends the dialog, after stopping the worker and waiting for it.
    void done(int result) override;

    // From the worker's thread: shows text in a message box owned by this window, on the
    // window's thread.
    void PostWorkerMessage(const std::string& text);

private:
    static std::span<const EventEntry<CPreviewDlg>> EventMap();

    void OnInitDialog();
    void OnStartPlanning(intptr_t, intptr_t);
    void OnScanProgress(intptr_t filesFound, intptr_t);
    void OnPlanProgress(intptr_t fileCount, intptr_t planned);
    void OnOk();
    void OnPlanningFinished();
    void ShowPlan();
    void StopPlanning();
    CMyListCtrl& List() const;

    PlannerFactory makePlanner_;
    std::unique_ptr<PreviewPlanner> planner_;
    std::unique_ptr<QThread> thread_;
    WorkerMessages messages_{*this};
    bool closed_ = false;
};

}  // namespace sorvane
