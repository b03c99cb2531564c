#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ui/dialogs/WorkerMessages.h"
#include "ui/framework/Dialog.h"

class QButtonGroup;
class QSplitter;
class QThread;

namespace sorvane {

class CMyListCtrl;
class MonthChart;
class PlanRows;
class PreviewPlanner;
class ThumbnailLoader;
class ThumbnailPane;
struct PlanSummary;

// Lists every input file beside the target path the stored settings give it, with its state
// and how and when it was dated, and says in a line what a copy or a move would do. A worker
// thread scans and plans while the window shows a progress bar over the list: busy while the
// input is scanned, with the count of files found so far in the result line, then filling as
// the files are planned. Closing the window while it scans or plans stops the worker at the
// next entry or file and waits for it, so the worker never outlives the window.
//
// Once the plan is there: the input and output folders above the list, which shows paths
// relative to them; a month chart of the dated files, stacked by how they were dated, a click
// on a month showing its files only; a row of filters with their counts; the list, sortable by
// any column (units of files kept together), and beside it the selected file's picture, with
// small thumbnails in the list if the user wants them. 복사 and 이동 end the window with
// kCopyResult or kMoveResult, for the main window to run the previewed job as its own buttons
// do. The window remembers its size, the picture pane's width and the thumbnails' switch.
class CPreviewDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 109;
    static constexpr int IDC_LIST = 1038;
    static constexpr int IDC_OK = 1039;
    static constexpr int IDC_PROGRESS = 1059;
    static constexpr int IDC_RESULT = 1060;
    static constexpr int IDC_INPUT_LINE = 1061;
    static constexpr int IDC_OUTPUT_LINE = 1062;
    static constexpr int IDC_CHART = 1063;
    // One button per filter, in the order of kPlanFilters.
    static constexpr int IDC_FIRST_FILTER = 1064;
    static constexpr int IDC_THUMBNAILS = 1069;
    static constexpr int IDC_SPLITTER = 1070;
    static constexpr int IDC_PICTURE = 1071;
    static constexpr int IDC_COPY = 1072;
    static constexpr int IDC_MOVE = 1073;

    // How the window ended when the user asked to copy or to move the previewed files.
    static constexpr int kCopyResult = IDC_COPY;
    static constexpr int kMoveResult = IDC_MOVE;

    static constexpr int kFirstPrivateMessage = 0x0400;
    // Posted to itself once the window is up: start planning.
    static constexpr int kStartPlanningMessage = kFirstPrivateMessage + 1;
    // From the worker: wParam files in all, lParam files planned so far (from 1).
    static constexpr int kPlanProgressMessage = kFirstPrivateMessage + 2;
    // From the worker while it scans: wParam files found so far.
    static constexpr int kScanProgressMessage = kFirstPrivateMessage + 3;
    // The rename rules' matcher needs 2 MiB of stack to spare below the planning code.
    static constexpr unsigned kWorkerStackBytes = 8u << 20;

    // Where the window keeps its size, its picture pane's width and its thumbnails' switch.
    static constexpr const char* kWidthSetting = "PREVIEW_WIDTH";
    static constexpr const char* kHeightSetting = "PREVIEW_HEIGHT";
    static constexpr const char* kPictureWidthSetting = "PREVIEW_PICTURE_WIDTH";
    static constexpr const char* kThumbnailsSetting = "PREVIEW_THUMBNAILS";

    // Makes what plans for a window; by default the planner of the stored job.
    using PlannerFactory = std::function<std::unique_ptr<PreviewPlanner>(CPreviewDlg& window)>;

    explicit CPreviewDlg(QWidget* parent = nullptr);
    explicit CPreviewDlg(PlannerFactory makePlanner, QWidget* parent = nullptr);
    ~CPreviewDlg() override;

    // Whether the worker thread is still planning, or a sort is under way.
    bool Planning() const;
    bool Sorting() const;

    // Ends the dialog, after stopping the worker and waiting for it.
    void done(int result) override;

    // From the worker's thread: shows text in a message box owned by this window, on the
    // window's thread.
    void PostWorkerMessage(const std::string& text);

    // The rows the list shows, once the plan is there (nullptr before).
    const PlanRows* Rows() const { return rows_; }
    ThumbnailLoader& Thumbnails() const { return *thumbnails_; }

private:
    static std::span<const EventEntry<CPreviewDlg>> EventMap();

    void OnInitDialog();
    void OnStartPlanning(intptr_t, intptr_t);
    void OnScanProgress(intptr_t filesFound, intptr_t);
    void OnPlanProgress(intptr_t fileCount, intptr_t planned);
    void OnOk();
    void OnCopy();
    void OnMove();
    void OnThumbnails();
    void OnListSelection();
    void OnPlanningFinished();
    void ShowPlan();
    void ShowCounts(const PlanSummary& summary);
    void ShowFolders();
    void ApplyFilter();
    void Sort(int column, Qt::SortOrder order);
    void OnSorted();
    // Shows the list's rows anew, keeping the file selected before in view.
    void ShowRowsKeepingSelection(const std::function<void()>& change);
    void PlaceFilterButtons();
    void PlaceProgressBar();
    void RestoreSize();
    void StoreSize();
    void StopPlanning();
    void StopSorting();
    bool eventFilter(QObject* watched, QEvent* event) override;
    CMyListCtrl& List() const;
    MonthChart& Chart() const;
    QSplitter& Splitter() const;

    PlannerFactory makePlanner_;
    std::unique_ptr<PreviewPlanner> planner_;
    std::unique_ptr<QThread> thread_;
    // What the worker makes of its plan for the window to show, once it has planned.
    struct ShownPlan;
    std::unique_ptr<ShownPlan> shownPlan_;
    std::string inputFolder_, outputFolder_;  // as the job read them when it started
    WorkerMessages messages_{*this};
    std::unique_ptr<ThumbnailLoader> thumbnails_;
    QButtonGroup* filterButtons_ = nullptr;
    PlanRows* rows_ = nullptr;  // owned by the list
    struct SortRequest {
        int column;
        Qt::SortOrder order;
    };
    std::unique_ptr<QThread> sortThread_;
    std::optional<SortRequest> nextSort_;  // asked for while another sort ran
    std::shared_ptr<std::vector<uint32_t>> sorted_;
    bool closed_ = false;
};

}  // namespace sorvane
