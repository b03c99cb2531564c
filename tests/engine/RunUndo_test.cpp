#include "engine/RunUndo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "engine/HashCache.h"
#include "engine/JournalledChanges.h"
#include "engine/KnownFiles.h"
#include "engine/DiskUndoFileOps.h"
#include "engine/RunJournal.h"
#include "platform/OutputFolder.h"
#include "platform/PathText.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

using testing::ChildProcess;
using testing::FileTree;
using testing::ReadFile;
using testing::ReadTree;
using testing::TempFolder;
using testing::WriteFile;

// One file of a run: where it goes, and the unit it belongs to.
struct Planned {
    std::string source;  // below the input folder
    std::string target;  // below the output folder
    int64_t unit;
};

class RunUndoTest : public ::testing::Test {
protected:
    std::string In(const std::string& relative = "") const { return Below("in", relative); }
    std::string Out(const std::string& relative = "") const { return Below("out", relative); }
    std::string Below(const std::string& top, const std::string& relative) const {
        return relative.empty() ? temp_ / top : temp_ / (top + "/" + relative);
    }
    std::string History() const { return temp_ / "state/history.sqlite"; }

    // A run as the job carries one out: each file already in the output (known) is skipped or
    // its source removed, every other one copied or moved, folders made on the way; the input's
    // emptied folders go at the end.
    int Run(TransferMode mode, const std::vector<Planned>& files,
            const std::function<void()>& beforeEachFile = {}) {
        auto begun = RunJournal::Begin({mode, In(), Out(), static_cast<int>(files.size())},
                                       History());
        if (!std::holds_alternative<std::unique_ptr<RunJournal>>(begun)) return 1;
        RunJournal& journal = *std::get<0>(begun);
        HashCache cache(temp_ / "cache.sqlite");
        KnownFiles known(LibraryIndex::Walk(Out(), In()), cache,
                         mode == TransferMode::Move ? MatchOwners::RunningUser
                                                    : MatchOwners::Anyone);
        JournalledChanges changes(journal, mode, known.Index());
        OutputFolder output(Out());
        for (const Planned& file : files) {
            if (beforeEachFile) beforeEachFile();
            const SourceFile source(In(file.source));
            const std::string target = Out(file.target);
            if (std::optional<KnownMatch> match = known.Find(source)) {
                changes.SettleKnown(source, *match, file.unit);
                continue;
            }
            const std::vector<std::string> missing = output.MissingFolders(FolderOf(target));
            if (!missing.empty() && !changes.RecordFolders(missing)) continue;
            const FolderOpening folder = output.Open(FolderOf(target), FolderCreation::MakeMissing);
            if (!folder) continue;
            struct stat status;
            if (changes.Transfer({source.Path(), target}, *folder.folder, file.unit).Done() &&
                lstat(target.c_str(), &status) == 0)
                known.AddPlaced(target, status.st_size);
        }
        changes.RemoveEmptyFolders(In());
        journal.End({});
        return 0;
    }

    UndoReport Undo(std::optional<int64_t> run = std::nullopt) {
        auto opened = RunHistory::Open(History());
        if (!std::holds_alternative<std::unique_ptr<RunHistory>>(opened)) return {};
        DiskUndoFileOps files;
        JobReporter reporter;
        return RunUndo(*std::get<0>(opened), files, reporter).Undo(run);
    }

    TempFolder temp_;
};

// Each file of a tree by its path, with a short stand-in for its content: enough to tell a file
// missing, doubled or changed, without printing thousands of bytes when one is.
std::map<std::string, std::string> Digest(const FileTree& tree) {
    std::map<std::string, std::string> digest;
    for (const auto& [path, content] : tree)
        digest[path] = std::to_string(content.size()) + ":" +
                       std::to_string(std::hash<std::string>()(content) % 100000);
    return digest;
}

std::vector<std::string> KeptPaths(const UndoReport& report, KeptReason reason) {
    std::vector<std::string> paths;
    for (const KeptFile& kept : report.kept)
        if (kept.reason == reason) paths.push_back(kept.path);
    return paths;
}

TEST_F(RunUndoTest, UndoingACopyRemovesItsCopiesAndFoldersOnce) {
    WriteFile(In("a.jpg"), "first");
    WriteFile(In("sub/b.jpg"), "second");
    WriteFile(Out("old/kept.jpg"), "from before");
    const FileTree input = ReadTree(In()), output = ReadTree(Out());
    ASSERT_EQ(Run(TransferMode::Copy, {{"a.jpg", "2017/06/a.jpg", 0},
                                       {"sub/b.jpg", "2017/07/b.jpg", 1}}),
              0);
    ASSERT_NE(ReadTree(Out()), output);

    UndoReport report = Undo();
    EXPECT_EQ(report.status, UndoStatus::Undone);
    EXPECT_EQ(report.restored, 2);
    EXPECT_EQ(ReadTree(In()), input);
    EXPECT_EQ(ReadTree(Out()), output);
    EXPECT_FALSE(testing::Exists(Out("2017")));

    EXPECT_EQ(Undo(report.runId).status, UndoStatus::AlreadyUndone);
    EXPECT_EQ(Undo().status, UndoStatus::NothingToUndo);
    EXPECT_EQ(Undo(99).status, UndoStatus::NoSuchRun);
}

// A copy stays when it is no longer what was placed, or when its source no longer stands
// beside it with the same bytes (a card wiped after the copy): each is named with its reason.
TEST_F(RunUndoTest, UndoingACopyKeepsWhatIsNotAnExtraCopy) {
    for (const char* name : {"changed.jpg", "wiped.jpg", "edited.jpg", "plain.jpg"})
        WriteFile(In(name), std::string("bytes of ") + name);
    std::vector<Planned> files;
    for (const char* name : {"changed.jpg", "wiped.jpg", "edited.jpg", "plain.jpg"})
        files.push_back({name, std::string("day/") + name, static_cast<int64_t>(files.size())});
    ASSERT_EQ(Run(TransferMode::Copy, files), 0);
    WriteFile(Out("day/changed.jpg"), "the user edited the copy");
    std::filesystem::remove(In("wiped.jpg"));
    WriteFile(In("edited.jpg"), "the user edited the source");

    UndoReport report = Undo();
    EXPECT_EQ(report.status, UndoStatus::SomethingKept);
    EXPECT_EQ(KeptPaths(report, KeptReason::Changed), std::vector{Out("day/changed.jpg")});
    EXPECT_EQ(KeptPaths(report, KeptReason::SourceGone), std::vector{Out("day/wiped.jpg")});
    EXPECT_EQ(KeptPaths(report, KeptReason::SourceChanged), std::vector{Out("day/edited.jpg")});
    EXPECT_FALSE(testing::Exists(Out("day/plain.jpg")));
    EXPECT_EQ(ReadFile(Out("day/wiped.jpg")), "bytes of wiped.jpg");
    EXPECT_EQ(Undo(report.runId).status, UndoStatus::AlreadyUndone);
}

TEST_F(RunUndoTest, UndoingAMovePutsEverySourceBackAsItWas) {
    WriteFile(In("trip/a.jpg"), "photo a");
    WriteFile(In("trip/day2/b.jpg"), "photo b");
    WriteFile(In("again/b-copy.jpg"), "photo b");  // removed: the run placed its bytes already
    WriteFile(Out("library/x.jpg"), "photo x");
    WriteFile(In("x-again.jpg"), "photo x");      // removed: the library held its bytes
    chmod(In("trip/a.jpg").c_str(), 0640);
    testing::SetLastWriteTime(In("trip/a.jpg"), 1500000000);
    testing::SetLastWriteTime(In("x-again.jpg"), 1400000000);
    const FileTree input = ReadTree(In()), output = ReadTree(Out());

    ASSERT_EQ(Run(TransferMode::Move, {{"trip/a.jpg", "2017/a.jpg", 0},
                                       {"trip/day2/b.jpg", "2017/b.jpg", 1},
                                       {"again/b-copy.jpg", "2017/b-copy.jpg", 2},
                                       {"x-again.jpg", "2017/x-again.jpg", 3}}),
              0);
    EXPECT_FALSE(testing::Exists(In("trip")));  // the clean-up took the emptied folders

    UndoReport report = Undo();
    EXPECT_EQ(report.status, UndoStatus::Undone);
    EXPECT_EQ(report.restored, 4);
    EXPECT_EQ(ReadTree(In()), input);
    EXPECT_EQ(ReadTree(Out()), output);
    struct stat status;
    ASSERT_EQ(stat(In("trip/a.jpg").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_mtim.tv_sec, 1500000000);
    ASSERT_EQ(stat(In("x-again.jpg").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1400000000);
}

// A unit comes back whole: while the source path of one of its files holds another file, none
// of it goes back, and that file is named.
TEST_F(RunUndoTest, AMovedUnitComesBackWholeOrNotAtAll) {
    WriteFile(In("IMG_1.JPG"), "photo");
    WriteFile(In("IMG_1.CR2"), "raw");
    WriteFile(In("IMG_2.JPG"), "other photo");
    ASSERT_EQ(Run(TransferMode::Move, {{"IMG_1.JPG", "d/IMG_1.JPG", 0},
                                       {"IMG_1.CR2", "d/IMG_1.CR2", 0},
                                       {"IMG_2.JPG", "d/IMG_2.JPG", 2}}),
              0);
    WriteFile(In("IMG_1.CR2"), "a new file under the old name");

    UndoReport report = Undo();
    EXPECT_EQ(report.status, UndoStatus::SomethingKept);
    EXPECT_EQ(KeptPaths(report, KeptReason::SourcePathTaken), std::vector{In("IMG_1.CR2")});
    EXPECT_EQ(KeptPaths(report, KeptReason::UnitKept), std::vector{Out("d/IMG_1.JPG")});
    EXPECT_EQ(ReadFile(Out("d/IMG_1.JPG")), "photo");
    EXPECT_EQ(ReadFile(Out("d/IMG_1.CR2")), "raw");
    EXPECT_EQ(ReadFile(In("IMG_1.CR2")), "a new file under the old name");
    EXPECT_EQ(ReadFile(In("IMG_2.JPG")), "other photo");
}

// A later move removed a source because a copy of an earlier run held its bytes: that copy
// stays while the later run is not undone, and the later run's source comes back from it.
TEST_F(RunUndoTest, AFileALaterRunMatchedStaysForThatRunsUndo) {
    WriteFile(In("a.jpg"), "photo");
    ASSERT_EQ(Run(TransferMode::Copy, {{"a.jpg", "lib/a.jpg", 0}}), 0);
    WriteFile(In("card/a-again.jpg"), "photo");
    ASSERT_EQ(Run(TransferMode::Move, {{"card/a-again.jpg", "lib/a-again.jpg", 0}}), 0);
    ASSERT_FALSE(testing::Exists(In("card/a-again.jpg")));

    UndoReport first = Undo(1);
    EXPECT_EQ(KeptPaths(first, KeptReason::MatchOfLaterRun), std::vector{Out("lib/a.jpg")});
    EXPECT_EQ(ReadFile(Out("lib/a.jpg")), "photo");

    EXPECT_EQ(Undo(2).status, UndoStatus::Undone);
    EXPECT_EQ(ReadFile(In("card/a-again.jpg")), "photo");
}

// After a run, anyone who may write into a shared output folder can put a date folder away and
// a link in its place. Undo must not follow it: the files at its far end, though they are the
// very files the run placed, are neither removed nor taken back, and are named.
TEST_F(RunUndoTest, UndoNeverReachesThroughAFolderSwappedForALink) {
    for (TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
        SCOPED_TRACE(mode == TransferMode::Copy ? "copy" : "move");
        std::filesystem::remove_all(In());
        std::filesystem::remove_all(Out());
        std::filesystem::remove_all(temp_ / "elsewhere");
        WriteFile(In("a.jpg"), "photo a");
        WriteFile(In("b.jpg"), "photo b");
        ASSERT_EQ(Run(mode, {{"a.jpg", "2017/06/a.jpg", 0}, {"b.jpg", "2017/07/b.jpg", 1}}), 0);
        std::filesystem::create_directories(temp_ / "elsewhere");
        std::filesystem::rename(Out("2017/06"), temp_ / "elsewhere/06");
        std::filesystem::create_directory_symlink(temp_ / "elsewhere/06", Out("2017/06"));
        const FileTree elsewhere = ReadTree(temp_ / "elsewhere");

        UndoReport report = Undo();
        EXPECT_EQ(report.status, UndoStatus::SomethingKept);
        EXPECT_EQ(KeptPaths(report, KeptReason::LinkInTheWay), std::vector{Out("2017/06/a.jpg")});
        EXPECT_EQ(ReadTree(temp_ / "elsewhere"), elsewhere);
        EXPECT_EQ(testing::Exists(In("a.jpg")), mode == TransferMode::Copy);
        // The rest of the run is undone as usual.
        EXPECT_EQ(ReadFile(In("b.jpg")), "photo b");
        EXPECT_FALSE(testing::Exists(Out("2017/07")));
    }
}

TEST_F(RunUndoTest, ARunStillRunningIsNotUndone) {
    WriteFile(In("a.jpg"), "photo");
    auto begun = RunJournal::Begin({TransferMode::Move, In(), Out(), 1}, History());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<RunJournal>>(begun));
    EXPECT_EQ(Undo().status, UndoStatus::StillRunning);
}

// Moves killed at any moment, then undone (the undo itself killed at times and run again):
// every source is back with its bytes, and nothing of the run is left in the output.
TEST_F(RunUndoTest, KilledMovesAreUndoneAsFarAsTheirJournalGoes) {
    struct Setup {
        const char* name;
        bool otherFileSystem;
    };
    std::mt19937 random(19);
    for (const Setup setup : {Setup{"one file system", false}, Setup{"across file systems", true}}) {
        SCOPED_TRACE(setup.name);
        std::filesystem::create_directories(Out());
        std::optional<testing::TmpfsMount> mount;
        if (setup.otherFileSystem) {
            mount.emplace(testing::TmpfsMount::Small(Out(), "64m"));
            if (!mount->Mounted()) {
                std::cerr << "no tmpfs here (not root): the moves across file systems are "
                             "not tried\n";
                continue;
            }
        }
        for (int trial = 0; trial < 15; ++trial) {
            std::filesystem::remove_all(In());
            for (const auto& entry : std::filesystem::directory_iterator(Out()))
                std::filesystem::remove_all(entry.path());
            std::filesystem::remove(History());
            std::vector<Planned> files;
            for (int i = 0; i < 24; ++i) {
                const std::string name = "f" + std::to_string(i) + ".jpg";
                // Every fourth file repeats the one before: the run removes its source.
                const int content = i % 4 == 3 ? i - 1 : i;
                WriteFile(In("d" + std::to_string(i % 3) + "/" + name),
                          std::string(20000 + content, static_cast<char>('a' + content % 26)));
                files.push_back({"d" + std::to_string(i % 3) + "/" + name,
                                 "day" + std::to_string(i % 2) + "/" + name, i / 2});
            }
            const FileTree input = ReadTree(In());

            // The child tells when it comes to each file; it dies at a random file, a random
            // moment after it came to it.
            int pipe[2];
            ASSERT_EQ(::pipe(pipe), 0);
            ChildProcess run([&] {
                return Run(TransferMode::Move, files, [&] {
                    char next = 1;
                    if (write(pipe[1], &next, 1) != 1) _exit(3);
                });
            });
            close(pipe[1]);
            const size_t dyingAt = random() % (files.size() + 1);
            char next;
            for (size_t file = 0; file < dyingAt; ++file) ASSERT_EQ(read(pipe[0], &next, 1), 1);
            run.KillAfter(std::chrono::microseconds(random() % 400));
            close(pipe[0]);
            for (int attempt = 0; attempt < 3; ++attempt) {
                ChildProcess undo([&] { return static_cast<int>(Undo().status); });
                if (!undo.KillAfter(std::chrono::microseconds(random() % 20000)).killed) break;
            }
            UndoReport report = Undo();
            EXPECT_TRUE(report.status == UndoStatus::Undone ||
                        report.status == UndoStatus::AlreadyUndone ||
                        report.status == UndoStatus::NothingToUndo)
                << static_cast<int>(report.status) << " in trial " << trial;
            for (const KeptFile& kept : report.kept)
                ADD_FAILURE() << "kept " << kept.path << " (" << KeptReasonCode(kept.reason)
                              << ") in trial " << trial;
            EXPECT_EQ(Digest(ReadTree(In())), Digest(input)) << "trial " << trial;
            EXPECT_EQ(Digest(ReadTree(Out())), Digest({})) << "trial " << trial;
        }
    }
}

}  // namespace
}  // namespace sorvane
