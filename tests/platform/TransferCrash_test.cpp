// A copy or move killed at each moment that leaves something behind, and the rerun after it:
// what the kill leaves is exactly what the moment allows, and the clean-up before the rerun's
// first write into the folder, with the rerun's transfer, finishes the job.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileTransfer.h"
#include "platform/PathText.h"
#include "platform/TransferTestSeams.h"
#include "tests/platform/TransferPlaces.h"
#include "tests/platform/TransferTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::ChildProcess;
using testing::EntriesOf;
using testing::Exists;
using testing::IsPendingName;
using testing::Operation;
using testing::Place;
using testing::ReadFile;
using testing::ScopedPlacementMethods;
using testing::TransferPlaces;
using testing::WriteFile;

// What a kill leaves under the target name.
enum class TargetLeft { Nothing, EmptyClaim, WholeFile };

// One kill point: where the source and target live, copy or move, which placement methods the
// child may use, the step at which it dies, and what must be found afterwards under the target
// name and among hidden pending files.
struct CrashCase {
    const char* name;
    Place source;
    Place target;
    Operation operation;
    PlacementMethods methods;
    TransferStep killedAt;
    TargetLeft targetLeft;
    bool pendingFileLeft;  // a hidden pending file or move mark in the target folder
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

// Set in the forked child before the observer is installed; DieAtChosenStep reads it, since that
// function receives only the step.
TransferStep stepToDieAt;

// SIGKILL cannot be caught, so the child stops at exactly this step with no destructor or clean-up
// run.
void DieAtChosenStep(TransferStep step) {
    if (step == stepToDieAt) raise(SIGKILL);
}

// True if any entry of the folder has a pending name.
bool HasPendingFile(const std::string& folder) {
    for (const std::string& name : EntriesOf(folder))
        if (IsPendingName(name)) return true;
    return false;
}

// Gives each instantiated case its own name in the test output.
std::string CaseName(const ::testing::TestParamInfo<CrashCase>& info) { return info.param.name; }

class TransferCrashTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(TransferCrashTest, TheKillLeavesOnlyWhatItsMomentAllowsAndTheRerunFinishes) {
    const CrashCase& crash = GetParam();
    TransferPlaces places(crash.source, crash.target);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    // A non-zero pattern, so a file that is cut short or zeroed differs from it. For example, at i
    // = 1 the byte is 7919 >> 5 = 247.
    std::string content(300000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7919 >> 5);
    std::string source = places.SourceRoot() + "/DSC_0001.JPG";
    std::string folder = places.TargetRoot() + "/2017/06/25";
    std::string target = folder + "/DSC_0001.JPG";
    WriteFile(source, content);
    std::filesystem::create_directories(folder);

    // The transfer runs in a child so that it can die. return 0 is reached only if the chosen step
    // never came, and the ASSERT below then fails.
    ChildProcess child([&] {
        SetPlacementMethodsForTests(crash.methods);
        stepToDieAt = crash.killedAt;
        SetTransferStepObserverForTests(DieAtChosenStep);
        Transfer(crash.operation, source, target);
        return 0;
    });
    ChildProcess::Ending ending = child.Wait();
    ASSERT_TRUE(ending.killed) << "the transfer never came to the step it was to die at";

    EXPECT_EQ(ReadFile(source), content) << "every step here comes before the source may go";
    switch (crash.targetLeft) {
        case TargetLeft::Nothing: EXPECT_FALSE(Exists(target)); break;
        // An empty file under the target name is a claimed name not yet filled.
        case TargetLeft::EmptyClaim:
            EXPECT_TRUE(Exists(target));
            EXPECT_EQ(ReadFile(target), "");
            break;
        case TargetLeft::WholeFile: EXPECT_EQ(ReadFile(target), content); break;
    }
    EXPECT_EQ(HasPendingFile(folder), crash.pendingFileLeft);

    // The rerun, as a run does it: the folder's leftovers first, then the same transfer.
    ScopedPlacementMethods methods(crash.methods);
    // The rerun uses the same placement methods as the child, set through ScopedPlacementMethods
    // for this scope.
    testing::RemoveStaleTransferFiles(folder, std::chrono::system_clock::now());
    TransferResult rerun = Transfer(crash.operation, source, target);
    EXPECT_TRUE(rerun.Done()) << "outcome " << static_cast<int>(rerun.outcome) << ", error "
                              << rerun.error;
    EXPECT_EQ(ReadFile(target), content);
    EXPECT_EQ(Exists(source), crash.operation == Operation::Copy);
    // The folder must end with exactly the one transferred file.
    EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{"DSC_0001.JPG"})
        << "nothing of the killed transfer may stay";
}

// Short aliases keep each CrashCase row to one or two lines.
constexpr PlacementMethods kAny = PlacementMethods::Any;
constexpr PlacementMethods kClaimOnly = PlacementMethods::ClaimAndRenameOnly;
constexpr Operation kCopy = Operation::Copy;
constexpr Operation kMove = Operation::Move;
constexpr TransferStep kCopied = TransferStep::ContentCopied;
constexpr TransferStep kClaimed = TransferStep::TargetClaimed;
constexpr TransferStep kDurable = TransferStep::MoveCopyDurable;
constexpr Place kLocal = Place::Local;
constexpr Place kTmpfs = Place::Tmpfs;
constexpr Place kExfat = Place::Exfat;

// Every case allowed only to claim and rename, and every exFAT case, leaves a pending file. The
// nameless copy, and the moves to another file system killed after the durable copy, leave none.
INSTANTIATE_TEST_SUITE_P(
    Moments, TransferCrashTest,
    ::testing::Values(
        // A nameless copy leaves nothing at all.
        CrashCase{"NamelessCopyWritten", kLocal, kLocal, kCopy, kAny, kCopied, TargetLeft::Nothing,
                  false},
        CrashCase{"FallbackCopyWritten", kLocal, kLocal, kCopy, kClaimOnly, kCopied,
                  TargetLeft::Nothing, true},
        CrashCase{"FallbackCopyClaimed", kLocal, kLocal, kCopy, kClaimOnly, kClaimed,
                  TargetLeft::EmptyClaim, true},
        CrashCase{"FallbackMoveClaimed", kLocal, kLocal, kMove, kClaimOnly, kClaimed,
                  TargetLeft::EmptyClaim, true},
        // Between the durable copy and the removal of the source: the file in both places.
        CrashCase{"MoveAcrossDurable", kLocal, kTmpfs, kMove, kAny, kDurable, TargetLeft::WholeFile,
                  false},
        CrashCase{"FallbackMoveAcrossClaimed", kLocal, kTmpfs, kMove, kClaimOnly, kClaimed,
                  TargetLeft::EmptyClaim, true},
        CrashCase{"ExfatCopyWritten", kExfat, kExfat, kCopy, kAny, kCopied, TargetLeft::Nothing,
                  true},
        CrashCase{"ExfatCopyClaimed", kExfat, kExfat, kCopy, kAny, kClaimed, TargetLeft::EmptyClaim,
                  true},
        CrashCase{"ExfatMoveClaimed", kExfat, kExfat, kMove, kAny, kClaimed, TargetLeft::EmptyClaim,
                  true},
        CrashCase{"MoveOntoExfatDurable", kLocal, kExfat, kMove, kAny, kDurable,
                  TargetLeft::WholeFile, false},
        CrashCase{"MoveOntoExfatClaimed", kLocal, kExfat, kMove, kAny, kClaimed,
                  TargetLeft::EmptyClaim, true}),
    CaseName);

}  // namespace
}  // namespace sorvane
