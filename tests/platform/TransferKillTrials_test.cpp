// Kill -9 at random moments of copy and move runs, on each kind of file system: after the kill no
// file may be lost and none may stand partial under a target name, and a rerun must finish the
// job. The suite runs a few trials per case; bench/transfer-kill-soak runs many, with larger
// files, through the same tests (SORVANE_KILL_TRIALS, SORVANE_KILL_LARGE_MB, SORVANE_KILL_SEED).

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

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

struct TrialCase {
    const char* name;
    Place source;
    Place target;
    Operation operation;
    PlacementMethods methods;
};

void PrintTo(const TrialCase& c, std::ostream* out) { *out << c.name; }

int SettingFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

size_t ContentHash(const std::string& path) { return std::hash<std::string>{}(ReadFile(path)); }

// What a trial found, added up over the trials of a case.
struct Tally {
    int trials = 0;
    int killedDuringRun = 0;
    int pendingFilesLeft = 0;
    int claimsLeft = 0;
    int filesInBothPlaces = 0;
    int targetsDoneBeforeRerun = 0;
    int filesPlanned = 0;
    int rerunsFinished = 0;
    int marksInUntouchedFolders = 0;
};

// One file of a trial: where it comes from, where it goes, and its content's hash.
struct TrialFile {
    std::string source;
    std::string target;
    size_t hash = 0;
    size_t size = 0;
};

// The files of one trial, and the job that copies or moves them as a run does: each target
// folder is created and cleaned of leftovers once, before its first file, and only files still
// in the input are handled (the scan of a rerun finds no other).
class Trial {
public:
    Trial(const TransferPlaces& places, int index, std::mt19937_64& random, int largeMegabytes) {
        in_ = places.SourceRoot() + "/trial" + std::to_string(index);
        out_ = places.TargetRoot() + "/trial" + std::to_string(index);
        std::vector<size_t> sizes = {0};
        for (int i = 0; i < 6; ++i) sizes.push_back(1 + random() % (64 << 10));
        for (int i = 0; i < 2; ++i)
            sizes.push_back((size_t{1} << 20) * largeMegabytes / 2 +
                            random() % ((size_t{1} << 20) * largeMegabytes));
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::string name = "IMG_" + std::to_string(1000 + i) + ".jpg";
            std::string content(sizes[i], '\0');
            for (size_t at = 0; at < content.size(); at += 8) {
                uint64_t word = random();
                content.replace(at, std::min<size_t>(8, content.size() - at),
                                reinterpret_cast<const char*>(&word),
                                std::min<size_t>(8, content.size() - at));
            }
            std::string day = i % 2 ? "2017/06/25" : "2017/06/26";
            TrialFile file{in_ + "/" + name, out_ + "/" + day + "/" + name,
                           std::hash<std::string>{}(content), content.size()};
            WriteFile(file.source, content);
            files_.push_back(file);
        }
    }

    // The trial's files go with it, so that many trials fit on a small volume.
    ~Trial() {
        std::error_code ignored;
        std::filesystem::remove_all(in_, ignored);
        std::filesystem::remove_all(out_, ignored);
    }
    Trial(const Trial&) = delete;
    Trial& operator=(const Trial&) = delete;

    const std::vector<TrialFile>& Files() const { return files_; }

    // What a run of the job did.
    struct RunReport {
        bool allDone = true;  // every file it found was placed or was there already
        std::string failures;
        std::set<std::string> foldersWritten;
    };

    RunReport Run(Operation operation, std::chrono::system_clock::time_point runStart) const {
        RunReport report;
        for (const TrialFile& file : files_) {
            if (!Exists(file.source)) continue;
            std::string folder = FolderOf(file.target);
            std::filesystem::create_directories(folder);
            if (report.foldersWritten.insert(folder).second)
                testing::RemoveStaleTransferFiles(folder, runStart);
            TransferResult result = Transfer(operation, file.source, file.target);
            if (!result.Done())
                report.failures += file.source + ": outcome " +
                                   std::to_string(static_cast<int>(result.outcome)) + ", error " +
                                   std::to_string(result.error) + "\n";
            report.allDone = report.allDone && result.Done();
        }
        return report;
    }

    // What the kill left: every problem found, and the leftovers counted into tally.
    std::vector<std::string> CheckAfterKill(Operation operation, Tally& tally) const {
        std::vector<std::string> problems;
        for (const TrialFile& file : files_) {
            bool sourceThere = Exists(file.source);
            if (sourceThere && ContentHash(file.source) != file.hash)
                problems.push_back("source damaged: " + file.source);
            if (operation == Operation::Copy && !sourceThere)
                problems.push_back("a copy lost its source: " + file.source);
            bool targetDone = false;
            if (Exists(file.target)) {
                targetDone = ContentHash(file.target) == file.hash;
                bool claim = !targetDone && ReadFile(file.target).empty();
                if (!targetDone && !claim)
                    problems.push_back("partial file under the target name: " + file.target);
                if (claim && !HasPendingFile(FolderOf(file.target)))
                    problems.push_back(
                        "an empty file under the target name with nothing to "
                        "explain it: " +
                        file.target);
                tally.claimsLeft += claim;
            }
            if (!sourceThere && !targetDone) problems.push_back("file lost: " + file.source);
            tally.targetsDoneBeforeRerun += targetDone;
            tally.filesInBothPlaces += operation == Operation::Move && sourceThere && targetDone;
        }
        for (const std::string& folder : TargetFolders()) {
            for (const std::string& name : EntriesOf(folder)) {
                if (IsPendingName(name))
                    ++tally.pendingFilesLeft;
                else if (!IsPlannedTarget(folder + "/" + name))
                    problems.push_back("stray entry " + folder + "/" + name);
            }
        }
        return problems;
    }

    // After the rerun: every file complete under its target name, the sources as the operation
    // leaves them, and nothing else in the target folders. A move killed right after its rename
    // leaves its empty move mark; in a folder the rerun had no file for, no run cleans it, and
    // it is counted instead.
    std::vector<std::string> CheckFinished(Operation operation, const RunReport& rerun,
                                           Tally& tally) const {
        std::vector<std::string> problems;
        for (const TrialFile& file : files_) {
            if (!Exists(file.target) || ContentHash(file.target) != file.hash)
                problems.push_back("target not complete: " + file.target);
            bool sourceThere = Exists(file.source);
            if (operation == Operation::Move && sourceThere)
                problems.push_back("moved file still in the input: " + file.source);
            if (operation == Operation::Copy &&
                (!sourceThere || ContentHash(file.source) != file.hash))
                problems.push_back("copy changed its source: " + file.source);
        }
        for (const std::string& folder : TargetFolders()) {
            for (const std::string& name : EntriesOf(folder)) {
                std::string path = folder + "/" + name;
                if (IsPlannedTarget(path)) continue;
                bool untouchedMark = name.rfind(".sorvane-moving-", 0) == 0 &&
                                     ReadFile(path).empty() &&
                                     !rerun.foldersWritten.contains(folder);
                if (untouchedMark)
                    ++tally.marksInUntouchedFolders;
                else
                    problems.push_back("left behind: " + path);
            }
        }
        return problems;
    }

private:
    std::set<std::string> TargetFolders() const {
        std::set<std::string> folders;
        for (const TrialFile& file : files_) folders.insert(FolderOf(file.target));
        return folders;
    }

    bool IsPlannedTarget(const std::string& path) const {
        for (const TrialFile& file : files_)
            if (file.target == path) return true;
        return false;
    }

    static bool HasPendingFile(const std::string& folder) {
        for (const std::string& name : EntriesOf(folder))
            if (IsPendingName(name)) return true;
        return false;
    }

    std::string in_;
    std::string out_;
    std::vector<TrialFile> files_;
};

std::string CaseName(const ::testing::TestParamInfo<TrialCase>& info) { return info.param.name; }

class TransferKillTrialTest : public ::testing::TestWithParam<TrialCase> {};

TEST_P(TransferKillTrialTest, NoFileIsLostOrPartialAndARerunFinishes) {
    const TrialCase& trialCase = GetParam();
    int trials = SettingFromEnvironment("SORVANE_KILL_TRIALS", 6);
    int largeMegabytes = SettingFromEnvironment("SORVANE_KILL_LARGE_MB", 2);
    unsigned seed = static_cast<unsigned>(
        SettingFromEnvironment("SORVANE_KILL_SEED", static_cast<int>(std::random_device{}() >> 1)));
    TransferPlaces places(trialCase.source, trialCase.target, 64 + 8 * largeMegabytes);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    std::mt19937_64 random(seed);
    ScopedPlacementMethods methods(trialCase.methods);
    Tally tally;
    std::chrono::microseconds runTime(0);

    // Trial 0 runs whole and measures the run; the others are killed at a random moment of it.
    for (int index = 0; index < trials; ++index) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(index));
        Trial trial(places, index, random, largeMegabytes);
        const auto runStart = std::chrono::system_clock::now();
        auto started = std::chrono::steady_clock::now();
        ChildProcess child(
            [&] { return trial.Run(trialCase.operation, runStart).allDone ? 0 : 1; });
        ChildProcess::Ending ending;
        if (index == 0) {
            ending = child.Wait();
            runTime = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - started);
            ASSERT_FALSE(ending.killed);
            ASSERT_EQ(ending.code, 0) << "an undisturbed run must place every file";
        } else {
            std::uniform_int_distribution<int64_t> moment(0, runTime.count());
            ending = child.KillAfter(std::chrono::microseconds(moment(random)));
        }
        ++tally.trials;
        tally.killedDuringRun += ending.killed;
        tally.filesPlanned += static_cast<int>(trial.Files().size());
        for (const std::string& problem : trial.CheckAfterKill(trialCase.operation, tally))
            ADD_FAILURE() << "after the kill: " << problem;

        // At once, within the second of the kill: what the killed run left is known by its
        // free locks, not by its age.
        Trial::RunReport rerun = trial.Run(trialCase.operation, std::chrono::system_clock::now());
        EXPECT_TRUE(rerun.allDone) << "the rerun must finish the job:\n" << rerun.failures;
        std::vector<std::string> problems = trial.CheckFinished(trialCase.operation, rerun, tally);
        for (const std::string& problem : problems) ADD_FAILURE() << "after the rerun: " << problem;
        tally.rerunsFinished += problems.empty() && rerun.allDone;
    }
    std::printf(
        "[ kill -9  ] %s: seed %u, %d trials (%d files, largest %d MB), %d killed during the run; "
        "after the kills %d targets were complete, %d files in both places, %d pending files and "
        "%d claimed names left; %d of %d reruns finished with nothing lost (%d empty move marks "
        "stayed in folders the rerun had no file for)\n",
        trialCase.name, seed, tally.trials, tally.filesPlanned, largeMegabytes * 3 / 2,
        tally.killedDuringRun, tally.targetsDoneBeforeRerun, tally.filesInBothPlaces,
        tally.pendingFilesLeft, tally.claimsLeft, tally.rerunsFinished, tally.trials,
        tally.marksInUntouchedFolders);
}

constexpr PlacementMethods kAny = PlacementMethods::Any;
constexpr PlacementMethods kClaimOnly = PlacementMethods::ClaimAndRenameOnly;

INSTANTIATE_TEST_SUITE_P(
    FileSystems, TransferKillTrialTest,
    ::testing::Values(
        TrialCase{"LocalCopy", Place::Local, Place::Local, Operation::Copy, kAny},
        TrialCase{"LocalMove", Place::Local, Place::Local, Operation::Move, kAny},
        TrialCase{"TmpfsCopy", Place::Tmpfs, Place::Tmpfs, Operation::Copy, kAny},
        TrialCase{"TmpfsMove", Place::Tmpfs, Place::Tmpfs, Operation::Move, kAny},
        TrialCase{"CopyAcrossFileSystems", Place::Local, Place::Tmpfs, Operation::Copy, kAny},
        TrialCase{"MoveAcrossFileSystems", Place::Local, Place::Tmpfs, Operation::Move, kAny},
        TrialCase{"FallbackCopy", Place::Local, Place::Local, Operation::Copy, kClaimOnly},
        TrialCase{"FallbackMove", Place::Local, Place::Local, Operation::Move, kClaimOnly},
        TrialCase{"FallbackMoveAcross", Place::Local, Place::Tmpfs, Operation::Move, kClaimOnly},
        TrialCase{"ExfatCopy", Place::Exfat, Place::Exfat, Operation::Copy, kAny},
        TrialCase{"ExfatMove", Place::Exfat, Place::Exfat, Operation::Move, kAny},
        TrialCase{"CopyOntoExfat", Place::Local, Place::Exfat, Operation::Copy, kAny},
        TrialCase{"MoveOntoExfat", Place::Local, Place::Exfat, Operation::Move, kAny},
        TrialCase{"MoveOffExfat", Place::Exfat, Place::Local, Operation::Move, kAny}),
    CaseName);

}  // namespace
}  // namespace sorvane
