#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "ui/framework/Dialog.h"

class QThread;

namespace sorvane {

// Whether a job copies its files or moves them.
enum class JobMode { Copy, Move };

// The window a copy or move job runs in. Timer 1 loads and scans the stored job once the
// window is up; timer 2 then handles one file per tick, showing its paths, the counter and the
// bar; after the last file the completion line stays until the user closes the window.
//
// A single file can take long (a video of several gigabytes), so its copy or move runs on a
// thread of its own while the window goes on painting and answering. The window never goes
// while that thread works: closing it then takes effect once the file is done, which leaves
// either the whole target or none.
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

    static constexpr int kLoadTimer = 1;
    static constexpr int kFileTimer = 2;
    static constexpr int kLoadDelayMs = 10;

    static constexpr const char* kCopyLabel = "복사 경로 : ";
    static constexpr const char* kMoveLabel = "이동 경로 : ";

    explicit CProgressDlg(JobMode mode, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    // Whether the current file is being copied or moved right now.
    bool Transferring() const { return transfer_ != nullptr; }

    // Ends the dialog; while a file is being copied or moved, as soon as that file is done.
    void done(int result) override;

private:
    static std::span<const EventEntry<CProgressDlg>> EventMap();

    void OnInitDialog();
    void OnLoadTimer();
    void OnFileTimer();
    void OnClose();

    void StartTransfer();
    void OnTransferFinished();

    // What the job shows.
    void ShowMessage(const std::string& text) override;
    void ShowPaths(const std::string& source, const std::string& target) override;
    void ShowRange(int fileCount) override;
    void ShowProgress(int filesDone, int fileCount) override;
    void ShowCompletion(const std::string& line) override;
    void ReportPlanned(int fileCount, int planned) override;

    JobRunner runner_;
    std::unique_ptr<QThread> transfer_;  // the copy or move in hand; set only while it runs
    std::optional<int> pendingResult_;   // how the window ends once that file is done
};

}  // namespace sorvane
