#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArrangeJob.h"
#include "engine/JobReporter.h"
#include "engine/PlanEntry.h"

namespace sorvane {

// Runs one arranging job from the stored settings: loads and scans, plans each file in scan
// order and, when executing, copies or moves it. The progress window drives it one file per
// timer tick, the preview plans with it on a worker thread, and the command line runs it in a
// loop; what it shows goes to its reporter.
class JobRunner {
public:
    // Who owns the messages of LoadJob: the run's own window ends itself when the scan finds
    // nothing; any other owner (the preview) is told nothing about an empty scan.
    enum class MessageOwner { RunWindow, Other };
    enum class LoadResult { NoFolders, NoFiles, Loaded };
    // How one step of an executing run ended.
    enum class StepResult { FileDone, Completed, Refused };

    static constexpr const char* kNoFoldersMessage = "입력 또는 출력 디렉토리가 이상합니다";
    static constexpr const char* kNoFilesMessage =
        "설정하신 디렉토리에 현재 탐색 조건에 맞는 파일이 하나도 없습니다 !";
    static constexpr const char* kRefusedMessage =
        "파일 생성에 실패했습니다. 관리자 권한이 필요한 디렉토리는 출력 디렉토리로 지정하지 "
        "마세요!";

    JobRunner(bool moveMode, JobReporter& reporter);
    ~JobRunner();

    // The job-running operations.
    LoadResult LoadJob(MessageOwner owner);
    void ScanFolder(const std::string& folder, std::vector<std::string>& files);
    std::string PlanFile(const std::string& sourcePath, bool execute, uint32_t& error);
    bool BuildPreview(std::vector<PlanEntry>& rows, int& collisionCount);
    void RemoveEmptyFolders(const std::string& folder);

    // The executing run. StartRun is the first timer tick: it loads the job and sets up the
    // progress. Each RunNextFile handles one file, or does the completion step after the last.
    LoadResult StartRun();
    StepResult RunNextFile();

    // RunNextFile in three parts, so a window can carry the copy or move of a large file out
    // on another thread: PlanNextFile plans the file (creating its folder), TransferPlannedFile
    // copies or moves it and touches nothing but the job's current plan, FinishFile counts it.
    // PlanNextFile answers Completed when no file was left (the completion step is done).
    StepResult PlanNextFile();
    bool TransferPlannedFile();
    void FinishFile();

    // Milliseconds to wait before the next file: 500 / N, so the waits of a run add up to at
    // most half a second.
    unsigned TickInterval() const;

    const std::vector<std::string>& Files() const { return files_; }
    size_t NextIndex() const { return nextIndex_; }
    size_t FileCount() const { return fileCount_; }
    bool MoveMode() const { return moveMode_; }
    ArrangeJob* Job() const { return job_.get(); }

    // Planning is stopped at the next file (the preview window closing); thread-safe.
    void RequestStop();

private:
    std::string PlanWithoutTransfer(const std::string& sourcePath, bool execute, uint32_t& error);
    void CompleteRun();

    std::vector<std::string> files_;
    size_t nextIndex_ = 0;
    std::unique_ptr<ArrangeJob> job_;
    bool moveMode_;
    JobReporter& reporter_;
    size_t fileCount_ = 0;  // N: the files listed by the scan, kept after the list is emptied
    std::atomic<bool> stopRequested_{false};
    std::vector<char> headBuffer_;  // the read buffer of the JPG being dated, kept between files
};

// The completion line of an executing run.
std::string CompletionLine(int fileCount);

}  // namespace sorvane
