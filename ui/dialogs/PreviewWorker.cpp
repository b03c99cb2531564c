#include "ui/dialogs/PreviewWorker.h"

#include <utility>

#include "ui/dialogs/CPreviewDlg.h"

namespace sorvane {

// The preview does not know whether a copy or a move follows; planning is the same for both.
PreviewWorker::PreviewWorker(CPreviewDlg& window)
    : window_(window), runner_(TransferMode::Copy, *this) {}

PreviewWorker::~PreviewWorker() = default;

void PreviewWorker::Run() { plan_ = runner_.PlanPreview(); }

void PreviewWorker::ShowMessage(const std::string& text) { window_.PostWorkerMessage(text); }

void PreviewWorker::ReportScanned(int filesFound) {
    if (pacer_.Due(filesFound == 1)) {
        window_.PostMessage(CPreviewDlg::kScanProgressMessage, filesFound);
    }
}

// The first report sets the bar's range and the last one fills it, so both always go out.
void PreviewWorker::ReportPlanned(int fileCount, int planned) {
    if (pacer_.Due(!std::exchange(reportedPlanning_, true) || planned == fileCount)) {
        window_.PostMessage(CPreviewDlg::kPlanProgressMessage, fileCount, planned);
    }
}

}  // namespace sorvane
