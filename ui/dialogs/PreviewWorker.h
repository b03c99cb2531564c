#pragma once

#include <chrono>
#include <string>

#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "engine/PreviewPlan.h"
#include "engine/ReportPacer.h"
#include "ui/dialogs/PreviewPlanner.h"

namespace sorvane {

class CPreviewDlg;

// The preview's planning, run on a worker thread: loads and scans the stored job with a runner
// of its own and plans every file without touching the file system. It reaches its window only
// by posting to it, so it never waits for the window's thread; the window outlives it.
class PreviewWorker : public PreviewPlanner, private JobReporter {
public:
    // Shortest time between two progress reports, so a huge tree does not flood the window.
    static constexpr std::chrono::milliseconds kReportSpacing{5};

    explicit PreviewWorker(CPreviewDlg& window);
    ~PreviewWorker() override;

    void Run() override;
    void RequestStop() override { runner_.RequestStop(); }
    PreviewPlan TakePlan() override { return std::move(plan_); }

private:
    void ShowMessage(const std::string& text) override;
    void ReportScanned(int filesFound) override;
    void ReportPlanned(int fileCount, int planned) override;

    CPreviewDlg& window_;
    JobRunner runner_;
    PreviewPlan plan_;
    ReportPacer pacer_{kReportSpacing};
    bool reportedPlanning_ = false;  // the first planning report, which sets up the bar, went
};

}  // namespace sorvane
