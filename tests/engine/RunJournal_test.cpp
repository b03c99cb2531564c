/*
 * Checks RunJournal, which begins a run in a history file and records its file changes, against
 * RunHistory, which reads that file back. RunJournal::Begin returns either a journal or a
 * HistoryError, and the helpers below unwrap that result. The tests cover a history whose folder
 * cannot be made and a damaged file that is set aside. They also show that a run's running flag
 * clears when its journal goes or its process is killed, and that only the newest kRunsKept runs
 * stay.
 */
#include "engine/RunJournal.h"

#include <gtest/gtest.h>

#include "engine/RunHistory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::ChildProcess;
using testing::TempFolder;
using testing::WriteFile;

RunStart CopyRun() { return {TransferMode::Copy, "/in", "/out", 1}; }

// A HistoryError becomes a non-fatal failure naming the file, and the helper returns null, so
// callers check the journal with ASSERT_TRUE before use.
std::unique_ptr<RunJournal> Begin(const std::string& history, RunStart start = CopyRun()) {
    auto begun = RunJournal::Begin(start, history);
    if (auto* error = std::get_if<HistoryError>(&begun)) {
        ADD_FAILURE() << error->path << ": " << error->detail;
        return nullptr;
    }
    return std::move(std::get<0>(begun));
}

// Returns null whenever Open yields anything but a history.
std::unique_ptr<RunHistory> OpenHistory(const std::string& path) {
    auto opened = RunHistory::Open(path);
    if (!std::holds_alternative<std::unique_ptr<RunHistory>>(opened)) return nullptr;
    return std::move(std::get<0>(opened));
}

// Without a history that can be written no run starts, and the error names the file.
TEST(RunJournalTest, NoRunBeginsWithoutAWritableHistory) {
    TempFolder temp;
    // A plain file at "state/sorvane" means the history's own folder can never be created, so
    // Begin has to fail.
    WriteFile(temp / "state/sorvane", "a file where the history's folder should be");
    const std::string history = temp / "state/sorvane/history.sqlite";
    auto begun = RunJournal::Begin(CopyRun(), history);
    ASSERT_TRUE(std::holds_alternative<HistoryError>(begun));
    EXPECT_EQ(std::get<HistoryError>(begun).path, history);
    EXPECT_FALSE(std::get<HistoryError>(begun).detail.empty());
}

TEST(RunJournalTest, ADamagedHistoryIsSetAsideAndANewOneBegun) {
    TempFolder temp;
    const std::string history = temp / "history.sqlite";
    // 3000 '#' bytes cannot be read as a history. The test expects them moved intact to
    // SetAsidePath and a fresh file whose first run gets id 1.
    WriteFile(history, std::string(3000, '#'));
    std::unique_ptr<RunJournal> journal = Begin(history);
    ASSERT_TRUE(journal);
    EXPECT_EQ(testing::ReadFile(journal->SetAsidePath()), std::string(3000, '#'));
    EXPECT_EQ(journal->RunId(), 1);
}

// The lock tells a run in progress, and goes with its process, however it ends; what the run
// recorded before it was killed stays.
TEST(RunJournalTest, TheLockTellsARunInProgressUntilItsProcessEnds) {
    TempFolder temp;
    const std::string history = temp / "history.sqlite";
    FileChange change;
    change.source = "/in/a.jpg";
    change.target = "/out/a.jpg";
    {
        std::unique_ptr<RunJournal> journal = Begin(history);
        ASSERT_TRUE(journal);
        journal->Record(change);  // a run that reached no file leaves no history
        // While the journal is alive, its run reads as running from a separate RunHistory.
        EXPECT_TRUE(OpenHistory(history)->Run(journal->RunId())->running);
    }
    ASSERT_TRUE(OpenHistory(history)->Run(1));
    EXPECT_FALSE(OpenHistory(history)->Run(1)->running);

    // The child writes one byte after recording, so the parent reads run 2 only once that run
    // exists.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ChildProcess child([&] {
        std::unique_ptr<RunJournal> journal = Begin(history);
        journal->Record(change);
        char ready = 1;
        if (write(pipe[1], &ready, 1) != 1) return 1;
        // The child blocks here holding its run open until the parent kills it.
        pause();
        return 0;
    });
    char ready;
    ASSERT_EQ(read(pipe[0], &ready, 1), 1);
    EXPECT_TRUE(OpenHistory(history)->Run(2)->running);
    // The child is killed with End never called: running still clears, endedNs stays empty, and
    // the recorded change is kept.
    EXPECT_TRUE(child.KillAfter(std::chrono::microseconds(0)).killed);
    close(pipe[0]);
    close(pipe[1]);
    std::unique_ptr<RunHistory> after = OpenHistory(history);
    ASSERT_TRUE(after->Run(2));
    EXPECT_FALSE(after->Run(2)->running);
    EXPECT_FALSE(after->Run(2)->endedNs);
    ASSERT_EQ(after->Changes(2).size(), 1u);
    EXPECT_EQ(after->Changes(2)[0].source, "/in/a.jpg");
}

TEST(RunJournalTest, KeepsTheNewestRuns) {
    TempFolder temp;
    const std::string history = temp / "history.sqlite";
    // kRunsKept + 3 runs are each recorded and ended, so the three oldest (ids 1 to 3) must be
    // dropped.
    for (int run = 1; run <= HistoryFile::kRunsKept + 3; ++run) {
        std::unique_ptr<RunJournal> journal = Begin(history);
        FileChange change;
        change.source = "/in/" + std::to_string(run);
        journal->Record(change);
        journal->End({1, 0, 0});
    }
    std::vector<RunSummary> runs = OpenHistory(history)->Runs();
    ASSERT_EQ(runs.size(), static_cast<size_t>(HistoryFile::kRunsKept));
    // Runs() lists newest first, so front is the last run begun and back is id 4.
    EXPECT_EQ(runs.front().id, HistoryFile::kRunsKept + 3);
    EXPECT_EQ(runs.back().id, 4);
    // Dropping run 3 removes its changes as well as its summary.
    EXPECT_TRUE(OpenHistory(history)->Changes(3).empty());
    EXPECT_EQ(OpenHistory(history)->Changes(4).size(), 1u);
}

}  // namespace
}  // namespace sorvane
