// A run that reads its facts and the files it copies ahead places them exactly as one that reads
// each file in its turn: the same targets, numbers, winners of a collision, states, progress and
// trees. What it read ahead is placed only while the file is unchanged since.
#include "engine/CopyAhead.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Formatted.h"
#include "engine/JobRunner.h"
#include "platform/LocalTime.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::LocalTime;
using testing::Photo;
using testing::RecordingReporter;
using testing::Strings;
using Tree = testing::FileTree;

// Every file read ahead, whatever its open took.
constexpr std::chrono::microseconds kAlwaysRead{0};

// Ways a run may read: in turn, as in the past; one file ahead with a few KiB each, so that
// larger files are read in part and every unit meets the edge of the window; as runs read (on
// the local disk: opened ahead); as runs read from a share (read ahead).
struct Way {
    const char* name;
    ReadAheadShape facts;
    CopyAheadShape copies;
};
const Way kWays[] = {
    {"in turn", ReadAheadShape::Sequential(), CopyAheadShape::None()},
    {"one file ahead, 4 KiB each", {1, 1}, {1, 8 << 10, kAlwaysRead}},
    {"as runs read", JobRunner::kPreviewReadAhead, JobRunner::kRunCopyAhead},
    {"as runs read from a share", JobRunner::kPreviewReadAhead,
     {JobRunner::kRunCopyAhead.files, JobRunner::kRunCopyAhead.bytes, kAlwaysRead}},
};

// All a run shows and leaves behind.
struct RunOutcome {
    Strings files;
    Strings counters, completions, leftBehind, folderProblems, messages;
    Tree input, output;

    bool operator==(const RunOutcome&) const = default;
};

void PrintTo(const RunOutcome& outcome, std::ostream* out) {
    for (const std::string& file : outcome.files) *out << "\n  " << file;
    for (const std::string& line : outcome.leftBehind) *out << "\n  " << line;
    *out << "\n  input " << outcome.input.size() << " files, output " << outcome.output.size();
}

class CopyAheadTest : public testing::JobFixture {
public:
    // Empties the folders a run reads and writes, and forgets earlier runs, so that every run
    // starts from the same tree.
    void StartAfresh() {
        for (const std::string& folder : {In(), Out(), config_.Path() + "/state",
                                          config_.Path() + "/cache"})
            if (fs::exists(folder))
                for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry);
    }

    RunOutcome RunWith(TransferMode mode, const Way& way) {
        RecordingReporter reporter;
        JobRunner runner(mode, reporter);
        runner.SetReadAhead(way.facts);
        runner.SetCopyAhead(way.copies);
        EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
        RunOutcome outcome{{},
                           reporter.counters,
                           reporter.completions,
                           reporter.leftBehind,
                           reporter.folderProblems,
                           reporter.messages,
                           testing::ReadTree(In()),
                           testing::ReadTree(Out())};
        for (const FileReport& file : reporter.files) {
            const char* reason = ReasonCode(file.state);
            outcome.files.push_back(file.source + " -> " + file.target + " " +
                                    StateCode(file.state, mode) + " " + (reason ? reason : "") +
                                    " " + DatedByCode(file.datedBy) + " " +
                                    (file.date ? IsoText(*file.date) : "") + " " + file.match);
        }
        return outcome;
    }
};

// Photos and files over a few days whose names recur, so that numbering and collisions depend on
// the order of placing; some are larger than a read in part.
void PhotosAndFiles(CopyAheadTest& t) {
    t.Set(setting::kSearchAllType, 1u);
    for (int i = 0; i < 24; ++i)
        t.Jpeg(Formatted("d%d/IMG_%d.JPG", i % 3, i % 5),
               Photo(Formatted("2017:06:%02d 10:%02d:00", 24 + i % 2, i), std::to_string(i)));
    for (int i = 0; i < 16; ++i)
        t.FileAt(Formatted("f%d/note_%d.txt", i % 2, i % 3),
                 std::string(static_cast<size_t>(i % 4) * 9000 + 1, static_cast<char>('a' + i)),
                 LocalTime(2016, 1, 1 + i % 2, 8, i));
    // Already there with the same bytes, and a name held by other bytes.
    testing::WriteFile(t.Out("2016-01-01/note_0.txt"), std::string(1, 'a'));
    testing::WriteFile(t.Out("2016-01-02/note_1.txt"), "someone else's");
}

// Pairs of a RAW file and a photo with their sidecars: units of different sizes side by side.
void UnitsWithSidecars(CopyAheadTest& t) {
    t.ChooseFileTypes(FileTypeChoice::PhotosAndVideos);
    for (int i = 0; i < 12; ++i) {
        const auto raw = Photo(Formatted("2017:06:%02d 09:%02d:00", 24 + i % 2, i % 4), "raw");
        const std::string stem = Formatted("p%d/IMG_%04d", i % 3, i % 5);
        t.FileAt(stem + ".CR2", testing::TiffBytes(raw) + std::string(12000, 'r'),
                 LocalTime(2016, 1, 1));
        if (i % 2) t.Jpeg(stem + ".JPG", raw);
        if (i % 3) t.FileAt(stem + ".xmp", "x" + std::to_string(i), LocalTime(2016, 1, 1));
    }
}

struct TreeCase {
    const char* name;
    TransferMode mode;
    std::function<void(CopyAheadTest&)> settings;  // once, before the first run
    std::function<void(CopyAheadTest&)> tree;      // before every run
    bool outputOnOtherFileSystem = false;
};

void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.name; }

class RunsReadingAhead : public CopyAheadTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(RunsReadingAhead, PlaceExactlyAsRunsReadingInTurn) {
    const TreeCase& c = GetParam();
    if (c.outputOnOtherFileSystem) {
        fs::create_directories(Out());
        mounts_.push_back(testing::TmpfsMount::Small(Out(), "64m"));
        if (!mounts_.back().Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    c.settings(*this);
    std::vector<RunOutcome> outcomes;
    for (const Way& way : kWays) {
        StartAfresh();
        c.tree(*this);
        outcomes.push_back(RunWith(c.mode, way));
    }
    ASSERT_GT(outcomes[0].files.size(), 20u);
    for (size_t i = 1; i < outcomes.size(); ++i) EXPECT_EQ(outcomes[i], outcomes[0]) << kWays[i].name;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, RunsReadingAhead,
    ::testing::Values(
        TreeCase{"CopyWithCollisionsLeftBehind", TransferMode::Copy, [](CopyAheadTest&) {},
                 PhotosAndFiles},
        TreeCase{"CopyNumbered",
                 TransferMode::Copy, [](CopyAheadTest& t) { t.Set(setting::kNumberCollisions, 1u); },
                 PhotosAndFiles},
        TreeCase{"MoveWithinOneFileSystem", TransferMode::Move, [](CopyAheadTest&) {},
                 PhotosAndFiles},
        TreeCase{"MoveNumberedToAnotherFileSystem", TransferMode::Move,
                 [](CopyAheadTest& t) { t.Set(setting::kNumberCollisions, 1u); }, PhotosAndFiles,
                 true},
        TreeCase{"CopyUnits", TransferMode::Copy, [](CopyAheadTest&) {}, UnitsWithSidecars},
        TreeCase{"MoveUnitsToAnotherFileSystem", TransferMode::Move, [](CopyAheadTest&) {},
                 UnitsWithSidecars, true},
        TreeCase{"CopyFilesKnownInTheOutput", TransferMode::Copy,
                 [](CopyAheadTest& t) { t.Set(setting::kSkipKnownFiles, 1u); },
                 [](CopyAheadTest& t) {
                     PhotosAndFiles(t);
                     testing::WriteFile(t.Out("elsewhere/known.txt"), std::string(9001, 'b'));
                 }}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

// A file written to after it was read ahead, and before it is placed, is left behind as changed:
// no copy of it is placed, a move leaves its source, and the files around it go on.
TEST_F(CopyAheadTest, AFileChangedAfterItWasReadIsLeftBehindUnchanged) {
    ChooseFileTypes(FileTypeChoice::AllFiles);
    for (const bool otherFileSystem : {false, true}) {
        if (otherFileSystem) {
            fs::create_directories(Out());
            mounts_.push_back(testing::TmpfsMount::Small(Out(), "64m"));
            if (!mounts_.back().Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
        }
        // A move within one file system is a rename, which reads nothing ahead.
        const TransferMode mode = otherFileSystem ? TransferMode::Move : TransferMode::Copy;
        SCOPED_TRACE(otherFileSystem ? "move to another file system" : "copy");
        StartAfresh();
        const std::string large(50000, 'b');
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) OldFile(name, large + name);

        RecordingReporter reporter;
        JobRunner runner(mode, reporter);
        runner.SetCopyAhead({2, 1 << 20, kAlwaysRead});
        int steps = 0;
        runner.ObserveChangeSteps([&] {
            // b.txt's change is recorded (a.txt's made two steps): b.txt was read by now.
            if (++steps != 3) return;
            std::FILE* file = std::fopen(In("b.txt").c_str(), "ab");
            std::fputs(" and more", file);
            std::fclose(file);
        });
        ASSERT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);

        Strings states;
        for (const FileReport& file : reporter.files) states.push_back(StateCode(file.state, mode));
        const char* placed = mode == TransferMode::Move ? "moved" : "copied";
        ASSERT_EQ(states, (Strings{placed, "left", placed}));
        EXPECT_EQ(reporter.files[1].state, FileState::SourceChanged);
        EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2015-03-04/a.txt", large + "a.txt"},
                                                  {"2015-03-04/c.txt", large + "c.txt"}}));
        Tree input{{"b.txt", large + "b.txt and more"}};
        if (mode == TransferMode::Copy) {
            input["a.txt"] = large + "a.txt";
            input["c.txt"] = large + "c.txt";
        }
        EXPECT_EQ(testing::ReadTree(In()), input);
    }
}

// Only what a transfer copies is read ahead: a move within one file system is a rename, and a file
// that cannot be opened is opened again by its own transfer, which tells why. Files whose opens
// are answered at once are only opened ahead.
TEST_F(CopyAheadTest, OnlyCopiesAreReadAhead) {
    OldFile("a.txt", "first");
    OldFile("b.txt", "second");
    PathList files;
    for (const char* name : {"a.txt", "missing.txt", "b.txt"}) files.Append(In(name));
    const CopyAheadShape read{2, 1 << 20, kAlwaysRead}, opened{2, 1 << 20, std::chrono::hours(1)};

    CopyAhead copies(files, TransferMode::Copy, Out(), read);
    ASSERT_NE(copies.At(0), nullptr);
    EXPECT_EQ(copies.At(0)->HeldBytes(), 5u);
    EXPECT_EQ(copies.At(1), nullptr);
    ASSERT_NE(copies.At(2), nullptr);
    EXPECT_EQ(copies.At(2)->Source().Path(), In("b.txt"));
    EXPECT_EQ(copies.At(2)->HeldBytes(), 6u);

    CopyAhead openedAhead(files, TransferMode::Copy, Out(), opened);
    ASSERT_NE(openedAhead.At(0), nullptr);
    EXPECT_EQ(openedAhead.At(0)->HeldBytes(), 0u);
    EXPECT_EQ(openedAhead.At(0)->Opened().status.st_size, 5);

    CopyAhead renames(files, TransferMode::Move, Out(), read);
    EXPECT_EQ(renames.At(0), nullptr);
    EXPECT_EQ(renames.At(2), nullptr);
}

}  // namespace
}  // namespace sorvane
