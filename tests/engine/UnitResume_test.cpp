// A unit a run began and did not finish: the rerun finishes it at the names it began with, on its
// date, and leaves no file of it behind alone or twice.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::Photo;
using testing::RecordingReporter;
using Tree = testing::FileTree;

class UnitResumeTest : public testing::JobFixture {
public:
    UnitResumeTest() {
        // Sidecars are not photos: alone, this choice would not take one.
        ChooseFileTypes(FileTypeChoice::PhotosAndVideos);
        // Names from the dating member's time: what is left of a unit, dated again by itself,
        // would get another name and folder (the RAW file's clock is a day behind).
        Set(setting::kApplyAdvancedOption, 1u);
        rule_list::Add("IMG", "{timedetail}");
    }

    // A photo alone, then a pair with its sidecar; the pair's JPG dates and names it, and goes
    // first.
    void MakeInput() {
        fs::remove_all(In());
        fs::remove_all(Out());
        fs::remove_all(config_.Path() + "/state");
        OldFile("A.JPG", testing::JpegBytes(Photo("2017:06:25 09:00:00", "alone")));
        OldFile("IMG_2.NEF", testing::TiffBytes(Photo("2017:06:24 23:59:59", "raw")));
        OldFile("IMG_2.JPG", testing::JpegBytes(Photo("2017:06:25 11:00:01", "jpg")));
        OldFile("IMG_2.xmp", "edits");
    }

    // Runs the job in a child process that dies at its step-th step of a file's change (a
    // change recorded, or made); false when the run ended before that step.
    bool RunKilledAt(TransferMode mode, int step) {
        ChildProcess child([&] {
            RecordingReporter reporter;
            JobRunner runner(mode, reporter);
            int steps = 0;
            runner.ObserveChangeSteps([&] {
                if (++steps == step) raise(SIGKILL);
            });
            return RunToEnd(runner) == JobRunner::StepResult::Completed ? 0 : 1;
        });
        const ChildProcess::Ending ending = child.Wait();
        EXPECT_TRUE(ending.killed || ending.code == 0) << "step " << step;
        return ending.killed;
    }

    JobRunner::StepResult Rerun(TransferMode mode, RecordingReporter& reporter) {
        JobRunner runner(mode, reporter);
        return RunToEnd(runner);
    }
};

TEST_F(UnitResumeTest, AUnitKilledAtEveryStepIsFinishedAtItsNames) {
    const Tree arranged = {
        {"2017-06-25/A.JPG", testing::JpegBytes(Photo("2017:06:25 09:00:00", "alone"))},
        {"2017-06-25/110001_2.JPG", testing::JpegBytes(Photo("2017:06:25 11:00:01", "jpg"))},
        {"2017-06-25/110001_2.NEF", testing::TiffBytes(Photo("2017:06:24 23:59:59", "raw"))},
        {"2017-06-25/110001_2.xmp", "edits"}};
    for (const TransferMode mode : {TransferMode::Move, TransferMode::Copy}) {
        int step = 1;
        for (;; ++step) {
            SCOPED_TRACE((mode == TransferMode::Move ? "move killed at step " : "copy killed at step ") +
                         std::to_string(step));
            MakeInput();
            const Tree input = testing::ReadTree(In());
            if (!RunKilledAt(mode, step)) break;

            // The preview of the rerun plans what the run then does.
            Tree planned;
            for (const PlanEntry& row : Preview().rows)
                planned[fs::relative(row.targetPath, Out())] = "";
            RecordingReporter reporter;
            ASSERT_EQ(Rerun(mode, reporter), JobRunner::StepResult::Completed);
            EXPECT_TRUE(reporter.leftBehind.empty()) << reporter.leftBehind.front();
            EXPECT_EQ(testing::ReadTree(Out()), arranged);
            EXPECT_EQ(testing::ReadTree(In()), mode == TransferMode::Move ? Tree() : input);
            for (const auto& [target, bytes] : planned) EXPECT_TRUE(arranged.contains(target)) << target;
        }
        EXPECT_GT(step, 8);  // two steps for each of the four files
    }
}

// Into another output folder, what is left of the unit keeps the unit's date and is named by the
// job's rules.
TEST_F(UnitResumeTest, TheRestOfAUnitKeepsItsDateInAnotherOutputFolder) {
    MakeInput();
    ASSERT_TRUE(RunKilledAt(TransferMode::Move, 5));  // the pair's photo has moved
    const std::string otherOutput = Path("elsewhere", "");
    Set(setting::kOutputDirectory, otherOutput);
    RecordingReporter reporter;
    ASSERT_EQ(Rerun(TransferMode::Move, reporter), JobRunner::StepResult::Completed);
    EXPECT_TRUE(testing::ReadTree(In()).empty());
    for (const auto& [name, bytes] : testing::ReadTree(otherOutput))
        EXPECT_EQ(name.rfind("2017-06-25/", 0), 0u) << name;
    EXPECT_EQ(testing::ReadTree(otherOutput).size() + testing::ReadTree(Out()).size(), 4u);
}

// A file put under the name of one a unit left unfinished is another file: it is planned by the
// rules, not at the unit's target.
TEST_F(UnitResumeTest, AnotherFileUnderAnUnfinishedNameIsPlannedByTheRules) {
    MakeInput();
    ASSERT_TRUE(RunKilledAt(TransferMode::Move, 5));
    const Tree left = testing::ReadTree(In());
    ASSERT_EQ(left.size(), 2u);
    for (const auto& [name, bytes] : left) fs::remove(In(name));
    OldFile("IMG_2.xmp", "another card's sidecar");
    RecordingReporter reporter;
    ASSERT_EQ(Rerun(TransferMode::Move, reporter), JobRunner::StepResult::Completed);
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"IMG_2.xmp", "another card's sidecar"}}));
}

// A full disk between the files of a unit splits it as a kill does; once there is room, the rerun
// finishes it on the unit's date, not on the RAW file's own.
TEST_F(UnitResumeTest, AUnitSplitByAFullDiskIsFinishedOnceThereIsRoom) {
    fs::create_directories(Out());
    mounts_.push_back(testing::TmpfsMount::Small(Out(), "1m"));
    if (!mounts_.back().Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const std::string raw =
        testing::TiffBytes(Photo("2017:06:24 23:59:59", "raw")) + std::string(400 * 1024, 'r');
    OldFile("IMG_2.JPG", testing::JpegBytes(Photo("2017:06:25 11:00:01", "jpg")));
    OldFile("IMG_2.NEF", raw);
    OldFile("IMG_2.xmp", "edits");
    testing::WriteFile(Out("filler"), std::string(700 * 1024, 'f'));  // the RAW file cannot fit

    RecordingReporter full;
    JobRunner first(TransferMode::Move, full);
    EXPECT_EQ(RunToEnd(first), JobRunner::StepResult::Stopped);
    EXPECT_EQ(first.End(), JobRunner::RunEnd::DiskFull);
    ASSERT_TRUE(testing::ReadTree(In()).contains("IMG_2.NEF"));

    fs::remove(Out("filler"));
    RecordingReporter reporter;
    ASSERT_EQ(Rerun(TransferMode::Move, reporter), JobRunner::StepResult::Completed);
    EXPECT_TRUE(testing::ReadTree(In()).empty());
    const Tree output = testing::ReadTree(Out());
    std::vector<std::string> names;  // the names alone: the RAW file's bytes are long to print
    for (const auto& [name, bytes] : output) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"2017-06-25/110001_2.JPG", "2017-06-25/110001_2.NEF",
                                               "2017-06-25/110001_2.xmp"}));
    EXPECT_TRUE(output.contains("2017-06-25/110001_2.NEF") &&
                output.at("2017-06-25/110001_2.NEF") == raw);
}

}  // namespace
}  // namespace sorvane
