/*
 * Drives the job runner end to end on real temporary folders, from scanning through preview
 * planning to copy and move runs, and checks the files that arrive, the files that stay, and every
 * report line. Most tests fill the fixture's input folder, set options through the settings store,
 * then either build a preview or step a JobRunner to its end and compare whole trees byte for
 * byte. A parameterized suite plans the same trees with several read-ahead shapes and requires the
 * same outcome as the sequential planner. Some cases need a tmpfs mount and skip themselves where
 * mounting is refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/FolderRules.h"
#include "engine/Formatted.h"
#include "engine/InputScan.h"
#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"
#include "engine/RenameRuleChain.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TempFolder.h"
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
using testing::TestPhoto;
using Tree = testing::FileTree;
// Short names for the two transfer modes, because most cases below loop over both or pass one to a
// JobRunner.
constexpr TransferMode kCopy = TransferMode::Copy, kMove = TransferMode::Move;

// Lists every real folder below the given one as a path relative to it, sorted so that tests can
// compare against a fixed list. A link to a folder is left out even though is_directory follows
// it. The iterator does not descend into folder links by default, so folders behind a link are not
// listed either.
Strings FoldersBelow(const std::string& folder) {
    Strings folders;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_directory() && !entry.is_symlink())
            folders.push_back(entry.path().lexically_relative(folder).string());
    // The iterator's order depends on the file system, so sorting is what makes the result
    // comparable.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Uses the shared job fixture unchanged; the later free functions and the parameterized suite take
// it by reference to reach In, Out, Set, Jpeg and FileAt.
class JobRunnerTest : public testing::JobFixture {};

// Checks that a copy run places each file under its date folder by exact bytes, leaves the input
// untouched, and reports progress once per file.
TEST_F(JobRunnerTest, CopyRunArrangesTheTreeByteForByte) {
    Jpeg("2017/IMG_0001.JPG", Photo("2017:06:25 10:30:00", "one"));
    Jpeg("2017/sub/IMG_0002.jpg", Photo("2017:06:26 23:59:59", "two"));
    // A non-JPG with a chosen last-write time; with every file type searched it is dated by that
    // time, giving the 2016-01-02 folder.
    FileAt("scan.png", "png bytes", LocalTime(2016, 1, 2, 8, 0));
    // Named like a JPG but holding no picture, so the expected folder comes from its last-write
    // time, 2015-03-04.
    FileAt("noexif.JPG", "not a picture", LocalTime(2015, 3, 4, 9, 15));
    // Real camera photos, kept in the repository so that every clone runs this test.
    fs::create_directories(In("camera"));
    // Photos from the repository's test folder supply genuine camera metadata; the expected names
    // carry their capture days and times.
    for (const char* photo : {"Canon_40D.jpg", "Nikon_D70.jpg"})
        fs::copy_file(testing::TestPhotosDir() + "/" + photo, In("camera/") + photo);
    fs::create_directories(In("empty"));  // stays: empty folders are removed only when asked
    // Searching every type lets the png and the fake JPG into the job; the expected tree has six
    // files because of it.
    Set(setting::kSearchAllType, 1u);
    Set(setting::kAddWeekday, 1u);
    Set(setting::kAddShootTime, 1u);
    // Snapshot taken before the run, so the same map supplies the expected output bytes and the
    // check that the input is unchanged.
    Tree input = testing::ReadTree(In());

    JobRunner runner(kCopy, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);

    // Each name gets the weekday in its folder and the shoot time in its file name, but the time
    // suffix appears only on files with a capture time: scan.png and noexif.JPG keep their names.
    EXPECT_EQ(testing::ReadTree(Out()),
              (Tree{
                  {"2017-06-25(일)/IMG_0001(10시30분).JPG", input["2017/IMG_0001.JPG"]},
                  {"2017-06-26(월)/IMG_0002(23시59분).jpg", input["2017/sub/IMG_0002.jpg"]},
                  {"2016-01-02(토)/scan.png", "png bytes"},
                  {"2015-03-04(수)/noexif.JPG", "not a picture"},
                  {"2008-05-30(금)/Canon_40D(15시56분).jpg", input["camera/Canon_40D.jpg"]},
                  {"2008-03-15(토)/Nikon_D70(09시52분).jpg", input["camera/Nikon_D70.jpg"]},
              }));
    // A copy never changes the input, so the tree must match the snapshot exactly.
    EXPECT_EQ(testing::ReadTree(In()), input);
    // The empty folder survives because the delete-empty-folders option is off in this test.
    EXPECT_TRUE(fs::is_directory(In("empty")));
    // One range report carrying the total of six, then six counter steps from 1/6 to 6/6.
    EXPECT_EQ(reporter_.ranges, std::vector<int>{6});
    // The counter shows the file's position over the total: the third file gives 3/6.
    EXPECT_EQ(reporter_.counters, (Strings{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
    // Only when nothing is left behind does the completion line say that every job finished.
    EXPECT_EQ(reporter_.completions, Strings{"모든 작업(총 6건)이 완료되었습니다."});
    EXPECT_TRUE(reporter_.leftBehind.empty());
    EXPECT_TRUE(reporter_.messages.empty());
    // Zero left behind, matching the empty leftBehind list.
    EXPECT_EQ(runner.LeftBehindCount(), 0);
    // Each file's source and target are shown before it is copied, in name order.
    Strings shownSources;
    // Each reported pair names a source and its target; comparing their bytes shows the copy is
    // complete, and collecting the sources records the order files were handled in.
    for (const auto& [source, target] : reporter_.paths) {
        EXPECT_EQ(testing::ReadFile(source), testing::ReadFile(target)) << source;
        // Strips the input folder and the separator after it, leaving a path relative to In.
        shownSources.push_back(source.substr(In().size() + 1));
    }
    // Name order puts the 2017 folder, then camera, then the two loose files, which is why
    // noexif.JPG follows camera.
    EXPECT_EQ(shownSources,
              (Strings{"2017/IMG_0001.JPG", "2017/sub/IMG_0002.jpg", "camera/Canon_40D.jpg",
                       "camera/Nikon_D70.jpg", "noexif.JPG", "scan.png"}));
}

// Folder entries are taken in name order, whatever order the file system keeps: the plan, the
// numbering and which of two colliding files wins follow the names.
TEST_F(JobRunnerTest, EntriesArePlannedNumberedAndRunInNameOrder) {
    // Text files are included; all six entries are text, dated by last-write time.
    Set(setting::kSearchAllType, 1u);
    // Without date folders every target lies directly in the output folder, so the four x.txt
    // files share one target.
    Set(setting::kFolderCreateOption, FolderRuleNumber(FolderRule::WithoutDateFolders));
    // One last-write day for all files, so only names decide the plan order.
    const int64_t day = LocalTime(2017, 6, 25);
    // Made in an order that is not the name order.
    for (const char* name : {"c/x.txt", "B/x.txt", "a.txt", "a/x.txt", "_/x.txt", "A.txt"})
        FileAt(name, name, day);
    // Letters without regard to case, then bytes; a name before the longer names it begins.
    const Strings nameOrder = {"a/x.txt", "A.txt", "a.txt", "B/x.txt", "c/x.txt", "_/x.txt"};

    // A rule matching the empty start of every name prefixes the file's ID, which makes every
    // target distinct and shows the ID order.
    Set(setting::kApplyAdvancedOption, 1u);
    // IDs follow the plan order: a/x.txt gets 0001 and _/x.txt gets 0006.
    rule_list::Add("^", "{ID}#");
    // Sources are reduced to paths relative to In so they can be compared with the expected name
    // order.
    Strings sources;
    for (const PlanEntry& row : Preview().rows)
        sources.push_back(row.sourcePath.substr(In().size() + 1));
    // The expected order places "_" after every letter, and "A.txt" before "a.txt" where the
    // letters are equal.
    EXPECT_EQ(sources, nameOrder);
    // Targets in plan order: the rule prefixes each name with its ID, 0001 for the first row
    // through 0006 for the last.
    EXPECT_EQ(PreviewTargets(), (Strings{"0001#x.txt", "0002#A.txt", "0003#a.txt", "0004#x.txt",
                                         "0005#x.txt", "0006#x.txt"}));

    // Without the rule the four x.txt collide; the first by name is placed.
    Set(setting::kApplyAdvancedOption, 0u);
    // A move with the rule off: A.txt and a.txt are different names and both arrive, while only
    // the first x.txt by name order arrives.
    JobRunner runner(kMove, reporter_);
    // The result is not checked here; the output tree and the left-behind line show what happened.
    RunToEnd(runner);
    // The content "a/x.txt" shows the placed x.txt came from folder a, the first by name order.
    EXPECT_EQ(testing::ReadTree(Out()),
              (Tree{{"A.txt", "A.txt"}, {"a.txt", "a.txt"}, {"x.txt", "a/x.txt"}}));
    // Three of the four x.txt files collided and stayed where they were.
    EXPECT_EQ(reporter_.leftBehind, Strings{"3개의 파일이 이동되지 않았습니다 (이름 중복 3개)."});
}

// Checks that a move of two same-named photos places the first by name, keeps the second in place,
// and cleans up only the folders it emptied.
TEST_F(JobRunnerTest, MoveRunLeavesTheSecondOfCollidingFilesAndLosesNothing) {
    // Three photos over two names on one day, so a/IMG_1 and b/IMG_1 share a target.
    Jpeg("a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "from a"));
    Jpeg("b/IMG_1.JPG", Photo("2017:06:25 11:00:00", "from b"));
    Jpeg("c/IMG_2.JPG", Photo("2017:06:25 12:00:00", "from c"));
    // Folders emptied by the move are removed; folder b still holds its file and must stay.
    Set(setting::kDeleteEmptyDirectory, 1u);
    // Snapshot taken before the move, whose sources disappear.
    Tree input = testing::ReadTree(In());

    // With move, a placed file's source is gone afterwards, so what stays in In is exactly what
    // was left behind.
    JobRunner runner(kMove, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    // The first by name got the target; the other stayed where it was, and so did its folder,
    // while the emptied folders are gone.
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.JPG", input["a/IMG_1.JPG"]},
                                              {"2017-06-25/IMG_2.JPG", input["c/IMG_2.JPG"]}}));
    // Only b's photo is still in the input, with its original bytes.
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"b/IMG_1.JPG", input["b/IMG_1.JPG"]}}));
    // Folders a and c were emptied and removed; b, still holding its file, is the only folder
    // left.
    EXPECT_EQ(FoldersBelow(In()), Strings{"b"});
    // Three files in total: two moved, none already there, one left behind.
    EXPECT_EQ(reporter_.completions,
              Strings{"작업이 끝났습니다: 3건 중 2건 이동, 0건 이미 있음, 1건 남김"});
    // The one collision is counted under its reason.
    EXPECT_EQ(reporter_.leftBehind, Strings{"1개의 파일이 이동되지 않았습니다 (이름 중복 1개)."});
    // The runner's count agrees with the reporter's line.
    EXPECT_EQ(runner.LeftBehindCount(), 1);
}

// A target already on disk: with the same bytes it is already there, with any other content
// (or held by anything else) it collides, and a link there, wherever it leads, is never followed:
// the file is left behind for it. The preview counts them all before anything is touched.
TEST_F(JobRunnerTest, PreviewCountsTargetsAlreadyOnDisk) {
    // Expected line when both files are planned.
    const std::string allClear =
        "총 2개 파일: 예정 2개. '이동/복사'를 누르면 2개 파일을 출력 디렉토리에 정리합니다.";
    // Expected line when a.txt's target is held by different content or by a folder.
    const std::string collision =
        "총 2개 파일: 예정 1개, 이름 중복 1개. '이동/복사'를 누르면 1개 파일을 출력 디렉토리에 "
        "정리합니다. 이름 중복인 1개는 옮기지 않습니다. 설정을 다시 조정하세요!";
    // Expected line when a link sits at a.txt's target.
    const std::string link =
        "총 2개 파일: 예정 1개, 링크가 있어 건너뜀 1개. '이동/복사'를 누르면 1개 파일을 출력 "
        "디렉토리에 정리합니다. 남겨질 1개는 그대로 둡니다.";
    // Makes a target preparer that puts a symbolic link at the target, pointing to the given path;
    // the parent folders are made first because the output folder was just removed.
    auto linkTo = [](const std::string& to) {
        // The closure captures the link destination by value, so each case keeps its own.
        return [to](const std::string& t) {
            fs::create_directories(fs::path(t).parent_path());
            // The destination need not exist, which is how the dangling case is made.
            fs::create_symlink(to, t);
        };
    };
    // An outside file holding the same bytes as a.txt, the destination of the link whose bytes
    // would match.
    testing::WriteFile(temp_ / "theirs/copy.txt", "photo");
    // One kind of obstacle at a.txt's target per case, with the counts and line the preview must
    // give for it.
    struct Case {
        const char* name;
        std::function<void(const std::string& target)> onDisk;
        int collisions, alreadyThere, links;
        std::string line;
    } cases[] = {
        {"nothing", [](const std::string&) {}, 0, 0, 0, allClear},
        {"same bytes", [](const std::string& t) { testing::WriteFile(t, "photo"); }, 0, 1, 0,
         "총 2개 파일: 예정 1개, 이미 있음 1개. '이동/복사'를 누르면 1개 파일을 출력 디렉토리에 "
         "정리합니다. 이미 있는 1개는 복사하지 않고, 이동하면 원본만 지웁니다."},
        {"other bytes", [](const std::string& t) { testing::WriteFile(t, "other"); }, 1, 0, 0,
         collision},
        {"same size, other bytes", [](const std::string& t) { testing::WriteFile(t, "PHOTO"); }, 1,
         0, 0, collision},
        {"dangling link", linkTo("missing"), 0, 0, 1, link},
        {"link to the same bytes", linkTo(temp_ / "theirs/copy.txt"), 0, 0, 1, link},
        {"link to a folder", linkTo(temp_ / "theirs"), 0, 0, 1, link},
        {"a folder", [](const std::string& t) { fs::create_directories(t); }, 1, 0, 0, collision},
    };
    // Text files are searched, so a.txt and b.txt both enter the job.
    Set(setting::kSearchAllType, 1u);
    // Only a.txt's target is prepared by the cases; its bytes "photo" are what "same bytes"
    // compares against.
    FileAt("a.txt", "photo", LocalTime(2017, 6, 25));
    // b.txt always has a free target, so exactly one row is planned apart from a.txt.
    FileAt("b.txt", "fresh", LocalTime(2017, 6, 25));
    // Each case starts from an empty output folder so that one case's obstacle does not reach the
    // next.
    for (const Case& c : cases) {
        fs::remove_all(Out());
        // The obstacle is placed exactly where a.txt will be planned: its last-write day's folder.
        c.onDisk(Out("2017-06-25/a.txt"));
        // The plan is read from disk each time, so it reflects the obstacle just made.
        PreviewPlan plan = Preview();
        // Both files appear as rows whatever the target holds; only their states differ.
        EXPECT_EQ(plan.rows.size(), 2u) << c.name;
        EXPECT_EQ(plan.collisionCount, c.collisions) << c.name;
        EXPECT_EQ(plan.alreadyThereCount, c.alreadyThere) << c.name;
        EXPECT_EQ(plan.linkCount, c.links) << c.name;
        // The expected state follows the checks' precedence: a link first, then a collision, then
        // already there, else planned.
        EXPECT_EQ(plan.rows.State(0), c.links          ? FileState::LinkInTheWay
                                      : c.collisions   ? FileState::Collision
                                      : c.alreadyThere ? FileState::AlreadyThere
                                                       : FileState::Planned)
            << c.name;
        // The result line counts rows per state, as in the strings above.
        EXPECT_EQ(plan.ResultLine(), c.line) << c.name;
    }
}

// Checks that a target planned twice and already on disk is counted once as already there and once
// as a collision, not both for one file.
TEST_F(JobRunnerTest, TargetPlannedTwiceAndOnDiskCountsOnceEach) {
    // Text files are searched so the three notes enter the job.
    Set(setting::kSearchAllType, 1u);
    // a/x.txt and b/x.txt share the target 2017-06-25/x.txt; the disk copy there matches a's
    // bytes.
    FileAt("a/x.txt", "first", LocalTime(2017, 6, 25));
    FileAt("b/x.txt", "second", LocalTime(2017, 6, 25));
    // y.txt's target holds its exact bytes, so it is already there.
    FileAt("c/y.txt", "third", LocalTime(2017, 6, 25));
    // Same bytes as a/x.txt, so a is already there; b, with other bytes, is planned a second time
    // onto that target.
    testing::WriteFile(Out("2017-06-25/x.txt"), "first");
    testing::WriteFile(Out("2017-06-25/y.txt"), "third");
    // Two already there (a and c) and one collision (b), three rows in all.
    PreviewPlan plan = Preview();
    // b/x.txt collides with the plan for a, not with the disk copy, and is counted once.
    EXPECT_EQ(plan.collisionCount, 1);  // b/x.txt: planned a second time
    EXPECT_EQ(plan.alreadyThereCount, 2);
    // With no planned row the line says there is nothing to copy or move, then explains the
    // already-there and collision counts.
    EXPECT_EQ(plan.ResultLine(),
              "총 3개 파일: 이미 있음 2개, 이름 중복 1개. 이동/복사할 파일이 없습니다. 이미 있는 "
              "2개는 복사하지 않고, 이동하면 원본만 지웁니다. 이름 중복인 1개는 옮기지 않습니다. "
              "설정을 다시 조정하세요!");
}

// A rerun over the output of an interrupted run finishes the job: copies already made are
// skipped, moves already copied lose their source; only other content is left behind.
TEST_F(JobRunnerTest, RerunFinishesWhatAnEarlierRunStarted) {
    // One case per mode and earlier target content, with what In and Out hold afterwards and the
    // lines reported.
    struct Case {
        TransferMode mode;
        std::string onDisk;  // the earlier content of the target of a.txt
        Tree input, output;
        std::string completion;
        Strings leftBehind;
    } cases[] = {
        {kCopy,
         "A",
         {{"a.txt", "A"}, {"b.txt", "B"}},
         {{"2017-06-25/a.txt", "A"}, {"2017-06-25/b.txt", "B"}},
         "모든 작업(총 2건)이 완료되었습니다.",
         {}},
        {kMove,
         "A",
         {},
         {{"2017-06-25/a.txt", "A"}, {"2017-06-25/b.txt", "B"}},
         "모든 작업(총 2건)이 완료되었습니다.",
         {}},
        {kCopy,
         "older",
         {{"a.txt", "A"}, {"b.txt", "B"}},
         {{"2017-06-25/a.txt", "older"}, {"2017-06-25/b.txt", "B"}},
         "작업이 끝났습니다: 2건 중 1건 복사, 0건 이미 있음, 1건 남김",
         {"1개의 파일이 복사되지 않았습니다 (이름 중복 1개)."}},
        {kMove,
         "older",
         {{"a.txt", "A"}},
         {{"2017-06-25/a.txt", "older"}, {"2017-06-25/b.txt", "B"}},
         "작업이 끝났습니다: 2건 중 1건 이동, 0건 이미 있음, 1건 남김",
         {"1개의 파일이 이동되지 않았습니다 (이름 중복 1개)."}},
    };
    // The inputs are text files, found only with all types searched.
    Set(setting::kSearchAllType, 1u);
    // Each case rebuilds both folders so earlier moves do not affect it.
    for (const Case& c : cases) {
        fs::remove_all(In());
        fs::remove_all(Out());
        // Same names, bytes and day for every case; only the earlier target content of a.txt
        // differs.
        FileAt("a.txt", "A", LocalTime(2017, 6, 25));
        FileAt("b.txt", "B", LocalTime(2017, 6, 25));
        // Simulates an interrupted earlier run that already wrote a.txt's target, with matching or
        // other bytes.
        testing::WriteFile(Out("2017-06-25/a.txt"), c.onDisk);
        RecordingReporter reporter;
        JobRunner runner(c.mode, reporter);
        EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
        // Label added to each failure so the failing case is identifiable.
        const std::string label = (c.mode == kMove ? "move over " : "copy over ") + c.onDisk;
        // A move removes a source whose target already holds its bytes; "older" differs from "A",
        // so that source stays.
        EXPECT_EQ(testing::ReadTree(In()), c.input) << label;
        // Other content at the target is never overwritten: "older" survives and a.txt stays
        // behind.
        EXPECT_EQ(testing::ReadTree(Out()), c.output) << label;
        // Matching bytes count as done, so the first two cases end with the all-complete line.
        EXPECT_EQ(reporter.completions, Strings{c.completion}) << label;
        // Only the other-content cases report a file left behind.
        EXPECT_EQ(reporter.leftBehind, c.leftBehind) << label;
    }
}

// Every file that does not arrive is counted under its reason in one added line.
TEST_F(JobRunnerTest, CompletionTellsHowManyFilesStayedBehindAndWhy) {
    // Both notes are text files, so all types are searched.
    Set(setting::kSearchAllType, 1u);
    // One reason per case: prepare builds the obstacle before the run and returns false where it
    // cannot be made; the second hook acts after the scan.
    struct Case {
        const char* reason;
        std::function<bool(JobRunnerTest&)> prepare;  // false: cannot be made here
        std::function<void(JobRunnerTest&)> betweenScanAndRun;
        std::string line;
    } cases[] = {
        {"collision",
         [](JobRunnerTest& t) {
             // A different file already at a.txt's target, since a.txt is dated 2017-06-24.
             testing::WriteFile(t.Out("2017-06-24/a.txt"), "other");
             // Nothing here can fail, so the case always runs.
             return true;
         },
         [](JobRunnerTest&) {}, "1개의 파일이 복사되지 않았습니다 (이름 중복 1개)."},
        {"unreadable source", [](JobRunnerTest&) { return true; },
         [](JobRunnerTest& t) { fs::remove(t.In("a.txt")); },
         "1개의 파일이 복사되지 않았습니다 (읽을 수 없는 파일 1개)."},
        {"refused folder",
         [](JobRunnerTest& t) {
             // The folder must exist before a read-only tmpfs can be mounted on it.
             fs::create_directories(t.Out("2017-06-24"));
             // The mount is kept in the fixture's list so it stays alive until cleared.
             t.mounts_.push_back(testing::TmpfsMount::ReadOnly(t.Out("2017-06-24")));
             // Without privileges the mount fails; returning false skips only this case.
             return t.mounts_.back().Mounted();
         },
         [](JobRunnerTest&) {}, "1개의 파일이 복사되지 않았습니다 (출력 디렉토리 쓰기 거부 1개)."},
    };
    // The cases share In and Out, so each clears them and the previous case's mounts first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Cleared before the folders are removed, so the next remove_all does not run into the
        // previous case's mount.
        mounts_.clear();
        fs::remove_all(In());
        fs::remove_all(Out());
        // Dated one day earlier than b.txt so that only a.txt's target folder is affected.
        FileAt("a.txt", "a", LocalTime(2017, 6, 24));  // the file that stays behind
        FileAt("b.txt", "b", LocalTime(2017, 6, 25));
        // Printed rather than GTEST_SKIP, which would end the whole test and drop the remaining
        // cases.
        if (!c.prepare(*this)) {
            std::cout << "skipped '" << c.reason << "': cannot mount a tmpfs here (needs root)\n";
            continue;
        }
        RecordingReporter reporter;
        JobRunner runner(kCopy, reporter);
        // The run is started and stepped by hand so the hook can act between the scan and the
        // first file.
        runner.StartRun();
        // For the unreadable case this deletes a.txt after it was scanned, so it fails only when
        // its turn comes.
        c.betweenScanAndRun(*this);
        JobRunner::StepResult result;
        // FileDone means another file was handled; any other result ends the loop.
        while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
        EXPECT_EQ(result, JobRunner::StepResult::Completed);
        // Both files are counted, the one left behind included.
        EXPECT_EQ(reporter.counters, (Strings{"1/2", "2/2"}));
        // Not "모든 작업 ... 완료": a file stayed behind.
        EXPECT_EQ(reporter.completions,
                  Strings{"작업이 끝났습니다: 2건 중 1건 복사, 0건 이미 있음, 1건 남김"});
        // The single line names the case's reason with a count of one.
        EXPECT_EQ(reporter.leftBehind, Strings{c.line});
        EXPECT_EQ(runner.LeftBehindCount(), 1);
        // A run that left a file behind is not counted as a success.
        EXPECT_FALSE(runner.Succeeded());
        // The other file still arrives whatever happened to a.txt.
        EXPECT_EQ(testing::ReadTree(Out()).count("2017-06-25/b.txt"), 1u);
    }
    // Clears the last case's mounts before the fixture tears down.
    mounts_.clear();
}

// Checks that removing empty folders skips hidden folders, folders holding only hidden files, and
// links, and never removes In itself, in both modes.
TEST_F(JobRunnerTest, EmptyFolderCleanUpStaysOutOfHiddenFoldersAndLinks) {
    // Two nested empty folders, the only ones expected to disappear.
    fs::create_directories(In("empty/deeper"));
    fs::create_directories(In(".git/refs/tags"));  // a repository's empty folders
    // A hidden empty folder below a visible one; the expected list keeps photos/.cache/empty too.
    fs::create_directories(In("photos/.cache/empty"));
    // A folder whose only file is hidden; the file keeps it from being empty, and it stays.
    testing::WriteFile(In("hiddenonly/.desktop.ini"), "x");
    // A folder outside In, reached only through the link below; it must not be removed through the
    // link.
    fs::create_directories(temp_ / "elsewhere/empty");
    // A link to a folder inside In; FoldersBelow leaves it out, so it is checked separately.
    fs::create_directory_symlink(temp_ / "elsewhere", In("link"));
    // The only file in the job, so Out ends with exactly one file.
    Jpeg("photos/a.JPG", Photo("2017:06:25 10:30:00", "a"));
    Set(setting::kDeleteEmptyDirectory, 1u);
    // The copy runs first; in the move that follows, the target already holds the same bytes, so
    // only the source is removed.
    for (TransferMode mode : {kCopy, kMove}) {
        JobRunner runner(mode, reporter_);
        EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
        // empty and empty/deeper are the only folders gone; every hidden folder and the folder
        // with a hidden file remain.
        EXPECT_EQ(FoldersBelow(In()), (Strings{".git", ".git/refs", ".git/refs/tags", "hiddenonly",
                                               "photos", "photos/.cache", "photos/.cache/empty"}));
        EXPECT_TRUE(fs::is_symlink(In("link")));
        EXPECT_TRUE(fs::is_directory(temp_ / "elsewhere/empty"));
        // The input root stays even when the runs leave it with little in it.
        EXPECT_TRUE(fs::is_directory(In()));
    }
    // Both runs share one target, so one file arrives.
    EXPECT_EQ(testing::ReadTree(Out()).size(), 1u);
}

// A link to a file is arranged as that file: its content arrives, never a link; a move takes
// the link away and leaves the file it points to.
TEST_F(JobRunnerTest, LinkToAFileIsArrangedAsThatFileInEveryMode) {
    // link.txt is a text file, so all types must be searched.
    Set(setting::kSearchAllType, 1u);
    testing::WriteFile(temp_ / "elsewhere/real.txt", "content");
    // The date comes from the linked file's last-write time, which the preview below expects.
    testing::SetLastWriteTime(temp_ / "elsewhere/real.txt", LocalTime(2017, 6, 25));
    fs::create_directories(In());
    // The link sits in In while its file lies outside, so a move must remove only the link.
    fs::create_symlink(temp_ / "elsewhere/real.txt", In("link.txt"));
    // The target keeps the link's name but takes the folder of the file's date.
    EXPECT_EQ(PreviewTargets(), Strings{"2017-06-25/link.txt"});  // dated as the file
    for (TransferMode mode : {kCopy, kMove}) {
        // Each mode starts with an empty output so the copy's result does not turn the move into
        // already there.
        fs::remove_all(Out());
        JobRunner runner(mode, reporter_);
        EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
        const std::string target = Out("2017-06-25/link.txt");
        // The target is a regular file with the content, not a copied link.
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(testing::ReadFile(target), "content");
        // Copy leaves the link in place; move removes it.
        EXPECT_EQ(fs::is_symlink(In("link.txt")), mode == kCopy);
        // In either mode the file the link points to is untouched.
        EXPECT_EQ(testing::ReadFile(temp_ / "elsewhere/real.txt"), "content");
    }
    // Neither run left anything behind.
    EXPECT_TRUE(reporter_.leftBehind.empty());
}

// Checks that an empty output directory setting stops loading for either message owner, and that a
// run then ends without starting.
TEST_F(JobRunnerTest, MissingFoldersAreReportedToEveryOwnerAndTheRunDoesNotStart) {
    // An empty output setting is what makes the folders unusable here.
    Set(setting::kOutputDirectory, "");
    // Unlike an empty scan, missing folders are told to every owner, the run window and any other.
    for (auto owner : {JobRunner::MessageOwner::RunWindow, JobRunner::MessageOwner::Other}) {
        RecordingReporter reporter;
        JobRunner runner(kCopy, reporter);
        // Loading fails before any job is made.
        EXPECT_EQ(runner.LoadJob(owner), LoadResult::NoFolders);
        EXPECT_EQ(reporter.messages, Strings{messages::kNoFolders});
        // No job object exists after the failure.
        EXPECT_EQ(runner.Job(), nullptr);
    }
    JobRunner runner(kCopy, reporter_);
    // RunToEnd still reaches Completed, but End reports NotStarted and the completion line says
    // the job could not start.
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(reporter_.completions, Strings{"작업을 시작하지 못했습니다."});
    EXPECT_EQ(runner.End(), JobRunner::RunEnd::NotStarted);
    // Pins the message text shown to the user.
    EXPECT_EQ(std::string(messages::kNoFolders), "입력 또는 출력 디렉토리가 이상합니다");
    // The preview path reports the same load failure.
    EXPECT_EQ(Preview().loaded, LoadResult::NoFolders);
}

// Checks that a scan finding no matching files is told to the user only when the run window asked.
TEST_F(JobRunnerTest, EmptyScanIsToldOnlyByTheRunWindow) {
    // A single text file, which is not among the files searched by default.
    testing::WriteFile(In("note.txt"), "not a JPG");
    RecordingReporter window, preview;
    // Two runners over the same folders, differing only in the owner they load for.
    JobRunner windowRunner(kCopy, window), previewRunner(kCopy, preview);
    EXPECT_EQ(windowRunner.LoadJob(JobRunner::MessageOwner::RunWindow), LoadResult::NoFiles);
    EXPECT_EQ(previewRunner.LoadJob(JobRunner::MessageOwner::Other), LoadResult::NoFiles);
    // Only the run-window runner's reporter gets the no-files message.
    EXPECT_EQ(window.messages,
              Strings{"설정하신 디렉토리에 현재 탐색 조건에 맞는 파일이 하나도 없습니다 !"});
    EXPECT_TRUE(preview.messages.empty());
    // An empty scan leaves no job and no file list.
    EXPECT_EQ(windowRunner.Job(), nullptr);
    EXPECT_TRUE(windowRunner.Files().empty());
}

// Checks that a JPG vanishing after the scan is still counted in the total but is neither planned
// nor copied.
TEST_F(JobRunnerTest, UnreadableJpgCountsButIsNotPlanned) {
    // Ten photos with one capture time, so all share the folder 2017-06-25.
    for (int i = 0; i < 10; ++i)
        Jpeg("IMG_" + std::to_string(i) + ".JPG", Photo("2017:06:25 10:30:00", std::to_string(i)));
    JobRunner runner(kCopy, reporter_);
    // Scanning happens here, so the removal below comes after the file is in the list.
    runner.StartRun();
    fs::remove(In("IMG_4.JPG"));  // gone between the scan and its turn
    JobRunner::StepResult result;
    // Step until the runner stops reporting a finished file.
    while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
    EXPECT_EQ(result, JobRunner::StepResult::Completed);
    // The counter still reaches ten: the vanished file keeps its place in the total.
    EXPECT_EQ(reporter_.counters.back(), "10/10");
    EXPECT_EQ(reporter_.completions,
              Strings{"작업이 끝났습니다: 10건 중 9건 복사, 0건 이미 있음, 1건 남김"});
    EXPECT_EQ(testing::ReadTree(Out()).size(), 9u);
    EXPECT_EQ(testing::ReadTree(Out()).count("2017-06-25/IMG_4.JPG"), 0u);
    // The vanished file gets no source-and-target pair, which is why nine are shown for ten files.
    EXPECT_EQ(reporter_.paths.size(), 9u);  // the unreadable file shows no paths
}

// A date folder that cannot be made is one reason among others: its files stay where they are,
// the folder is named once, and the files bound for the other folders are placed.
TEST_F(JobRunnerTest, ARefusedFolderLeavesItsFilesBehindAndTheRunGoesOn) {
    // One folder a month, a folder a day in it: the month June is read-only.
    constexpr uint32_t kRuleMonthThenDay = 12;  // YYYY-MM/DD
    // The month folder must exist for the tmpfs to be mounted on it; day folders would then have
    // to be made inside it.
    fs::create_directories(Out("2017-06"));
    // Mounted before any file is written, so the mount covers June for both modes.
    testing::TmpfsMount mount = testing::TmpfsMount::ReadOnly(Out("2017-06"));
    // Without mount rights the whole test is skipped: no refused folder can be made.
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    // The month-then-day rule sends b and d to 2017-06/25, inside the read-only mount.
    Set(setting::kFolderCreateOption, kRuleMonthThenDay);
    // a and c fall in May and July, outside the mount, so they are placed.
    Jpeg("a.JPG", Photo("2017:05:30 10:30:00", "a"));
    Jpeg("b.JPG", Photo("2017:06:25 10:30:00", "b"));
    Jpeg("c.JPG", Photo("2017:07:01 10:30:00", "c"));
    Jpeg("d.JPG", Photo("2017:06:25 11:30:00", "d"));
    // Both modes run over the same input; the end of each loop restores what the move took.
    for (TransferMode mode : {kCopy, kMove}) {
        SCOPED_TRACE(mode == kCopy ? "copy" : "move");
        Tree input = testing::ReadTree(In());
        RecordingReporter reporter;
        JobRunner runner(mode, reporter);
        // Run stepped by hand, as elsewhere, until the runner stops returning FileDone.
        runner.StartRun();
        JobRunner::StepResult result;
        while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
        EXPECT_EQ(result, JobRunner::StepResult::Completed);
        const std::string verb = mode == kCopy ? "복사" : "이동";
        // Four files: two transferred, two left behind.
        EXPECT_EQ(reporter.completions,
                  Strings{"작업이 끝났습니다: 4건 중 2건 " + verb + ", 0건 이미 있음, 2건 남김"});
        EXPECT_EQ(reporter.leftBehind,
                  Strings{"2개의 파일이 " + verb + "되지 않았습니다 (폴더를 만들 수 없음 2개)."});
        // The problem message names the day folder that could not be made and the reason from the
        // file system.
        EXPECT_EQ(reporter.folderProblems,
                  Strings{"출력 폴더 안에 폴더를 만들 수 없습니다.\n폴더: " + Out("2017-06/25") +
                          "\n이유: 읽기 전용 파일 시스템입니다."})
            << "named once, for both its files";
        EXPECT_TRUE(reporter.messages.empty()) << "no message box stops the run";
        // Each of the four files gets one report, with its state and what dated it.
        ASSERT_EQ(reporter.files.size(), 4u);
        for (const FileReport& file : reporter.files) {
            // b and d are the two bound for the refused June day folder.
            const bool refused = file.source == In("b.JPG") || file.source == In("d.JPG");
            EXPECT_EQ(file.state, refused ? FileState::FolderRefused : FileState::Placed)
                << file.source;
            // Every file, refused or not, was dated by its capture time.
            EXPECT_EQ(file.datedBy, DatedBy::Capture) << file.source;
        }
        // Only the May and July files arrive.
        EXPECT_EQ(testing::ReadTree(Out()).size(), 2u);
        // The refused files keep their bytes in the input in either mode.
        EXPECT_EQ(testing::ReadFile(In("b.JPG")), input["b.JPG"]);
        EXPECT_EQ(testing::ReadFile(In("d.JPG")), input["d.JPG"]);
        // Removed so that the next mode starts without those targets and does not find them
        // already there.
        fs::remove_all(Out("2017-05"));
        fs::remove_all(Out("2017-07"));
        if (mode == kMove) {
            // The move took a.JPG and c.JPG out of In; rewriting them restores the input for any
            // later run.
            testing::WriteFile(In("a.JPG"), input["a.JPG"]);
            testing::WriteFile(In("c.JPG"), input["c.JPG"]);
        }
    }
}

// Checks that the tick interval is 500 divided by the file count with the remainder dropped, 0
// past 500 files.
TEST_F(JobRunnerTest, TickIntervalSpreadsHalfASecondOverTheFiles) {
    Set(setting::kSearchAllType, 1u);
    // Files accumulate across iterations: each step adds only the files missing up to its count.
    int made = 0;
    for (auto [fileCount, interval] :
         {std::pair{1, 500u}, {2, 250u}, {3, 166u}, {500, 1u}, {600, 0u}}) {
        // Empty files with distinct names; all types are searched, so each enters the job.
        for (; made < fileCount; ++made) testing::WriteFile(In("f" + std::to_string(made)), "");
        JobRunner runner(kCopy, reporter_);
        // Loading alone scans the files and sets the interval; no run is needed.
        runner.LoadJob(JobRunner::MessageOwner::RunWindow);
        EXPECT_EQ(runner.TickInterval(), interval) << fileCount << " files";
    }
}

// Checks that a preview reports scan and plan progress, touches no file, and gives the same
// targets a run reports.
TEST_F(JobRunnerTest, PreviewPlansWhatTheRunDoesAndTouchesNothing) {
    // Three photos of one day with the same name, so two of them collide.
    Jpeg("a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Jpeg("b/IMG_1.JPG", Photo("2017:06:25 10:30:00", "b"));
    Jpeg("c/IMG_1.JPG", Photo("2017:06:25 10:30:00", "c"));
    // A photo of another day, giving a second folder.
    Jpeg("d/IMG_9.JPG", Photo("2017:06:26 10:30:00", "d"));
    Tree input = testing::ReadTree(In());
    int collisions = -1;
    Strings targets = PreviewTargets(&collisions);
    // The first IMG_1 is planned; the other two collide.
    EXPECT_EQ(collisions, 2);
    // Colliding rows keep the target they would have taken.
    EXPECT_EQ(targets, (Strings{"2017-06-25/IMG_1.JPG", "2017-06-25/IMG_1.JPG",
                                "2017-06-25/IMG_1.JPG", "2017-06-26/IMG_9.JPG"}));
    // The scan reports the running count of files found, one report per file.
    EXPECT_EQ(reporter_.scanned, (std::vector<int>{1, 2, 3, 4}));
    // Each plan report pairs the total with the number planned so far.
    EXPECT_EQ(reporter_.plannedReports,
              (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {4, 3}, {4, 4}}));
    // A preview makes no folder, not even the output root.
    EXPECT_FALSE(testing::Exists(Out()));
    EXPECT_EQ(testing::ReadTree(In()), input);

    // A run by a fresh runner and reporter, after the preview, over the same tree.
    RecordingReporter runReporter;
    JobRunner runner(kCopy, runReporter);
    RunToEnd(runner);
    Strings runTargets;
    // Targets reduced to paths relative to Out to match the preview's form.
    for (const auto& [source, target] : runReporter.paths)
        runTargets.push_back(target.substr(Out().size() + 1));
    // The run reports a pair for all four rows, the colliding ones included, in preview order.
    EXPECT_EQ(runTargets, targets);
}

// The plan of a preview as its reader sees it: rows (with each one's state, date source, date and
// match), counts, messages and progress reports.
struct PreviewOutcome {
    // Source and target of each row, in plan order.
    std::vector<std::pair<std::string, std::string>> rows;
    // State, date source, date key and match of each row, joined by spaces.
    Strings rowFacts;
    int collisionCount = 0;
    int alreadyThereCount = 0;
    int unreadableCount = 0;
    bool complete = false;
    Strings messages;
    std::vector<std::pair<int, int>> plannedReports;

    // Defaulted equality compares every field, rowFacts and unreadableCount included, though
    // PrintTo shows only some of them.
    bool operator==(const PreviewOutcome&) const = default;
};

// Found by googletest through argument-dependent lookup and used to print a failing outcome:
// counts, state, message and report totals, then one line per row.
void PrintTo(const PreviewOutcome& outcome, std::ostream* out) {
    *out << outcome.rows.size() << " rows, " << outcome.collisionCount << " collisions, "
         << outcome.alreadyThereCount << " already there, "
         << (outcome.complete ? "complete" : "stopped") << ", " << outcome.messages.size()
         << " messages, " << outcome.plannedReports.size() << " reports";
    // Each row printed as source arrow target on its own line.
    for (const auto& [source, target] : outcome.rows) *out << "\n  " << source << " -> " << target;
}

// A tree the preview plans once sequentially and once with every shape of reading ahead; the
// case may change the tree between the scan and the planning.
struct ReadAheadCase {
    // Used as the test name by the instantiation below, so it must be a valid test name.
    const char* name;
    // Sets options and writes the tree before any runner scans.
    std::function<void(JobRunnerTest&)> prepare;
    // No change by default; only the vanished-files case removes files here.
    std::function<void(JobRunnerTest&)> betweenScanAndPlan = [](JobRunnerTest&) {};
};

// Printed in place of the parameter in googletest's output.
void PrintTo(const ReadAheadCase& c, std::ostream* out) { *out << c.name; }

// Parameterized over the trees below, with all the fixture's helpers.
class PreviewReadAhead : public JobRunnerTest,
                         public ::testing::WithParamInterface<ReadAheadCase> {};

// Many photos and files over few dates and folders, with names that recur, so that numbering
// and collisions depend on the order in which the planner meets them.
void PhotosOverSeveralDays(JobRunnerTest& t, int count) {
    // For i = 13: day 24 + 13 % 3 = 25, hour 13, a Nikon because i is odd, f-number 28 + 3 = 31
    // tenths, folder d1, number 13 % 9 = 4, giving d1/IMG_0004.JPG; i = 40 gives d0/IMG_0013.JPG
    // through 40 % 9 + 40 / 36 * 9 = 13.
    for (int i = 0; i < count; ++i) {
        TestPhoto photo =
            Photo(Formatted("2017:06:%02d 1%d:30:00", 24 + i % 3, i % 10), std::to_string(i));
        photo.make = i % 2 ? "NIKON CORPORATION" : "Canon";
        photo.model = i % 2 ? "NIKON D600" : "Canon EOS 40D";
        photo.fNumberNumerator = 28 + static_cast<uint32_t>(i % 5);
        photo.fNumberDenominator = 10;
        photo.focalLengthNumerator = 50;
        photo.focalLengthDenominator = 1;
        t.Jpeg(Formatted("d%d/IMG_%04d.JPG", i % 4, i % 9 + i / 36 * 9), photo);
    }
}

// For i = 10: folder f1, name note_3.txt, content "10", last written 2016-01-03 at 08:10; seven
// names over three folders and four days recur often.
void FilesOverSeveralDays(JobRunnerTest& t, int count) {
    for (int i = 0; i < count; ++i)
        t.FileAt(Formatted("f%d/note_%d.txt", i % 3, i % 7), std::to_string(i),
                 LocalTime(2016, 1, 1 + i % 4, 8, i % 60));
}

// Every read-ahead shape must produce exactly what the sequential planner produces for the same
// scan.
TEST_P(PreviewReadAhead, PlansExactlyAsTheSequentialPlanner) {
    const ReadAheadCase& c = GetParam();
    c.prepare(*this);
    // The first shape is the reference; the braced pairs give a thread count and a window size,
    // and the last is the runner's own preview setting.
    const ReadAheadShape shapes[] = {
        ReadAheadShape::Sequential(), {1, 1}, {2, 3}, {4, 16}, JobRunner::kPreviewReadAhead};
    // Every runner scans before the tree changes, then each plans.
    std::vector<std::unique_ptr<RecordingReporter>> reporters;
    // Reporters and runners are owned through pointers so each runner keeps a stable reference to
    // its reporter while the vectors grow.
    std::vector<std::unique_ptr<JobRunner>> runners;
    for (ReadAheadShape shape : shapes) {
        reporters.push_back(std::make_unique<RecordingReporter>());
        runners.push_back(std::make_unique<JobRunner>(kCopy, *reporters.back()));
        // The shape must be set before loading, since loading is where each runner scans.
        runners.back()->SetReadAhead(shape);
        // All runners scan before the case's change, so every planner meets the same vanished
        // files.
        ASSERT_EQ(runners.back()->LoadJob(JobRunner::MessageOwner::Other), LoadResult::Loaded);
    }
    // Changes the tree after every scan and before any plan.
    c.betweenScanAndPlan(*this);
    std::vector<PreviewOutcome> outcomes;
    for (size_t i = 0; i < runners.size(); ++i) {
        PreviewPlan plan;
        // Each runner plans with its own shape and reports into its own reporter.
        runners[i]->BuildPreview(plan);
        // Rows and facts are filled in below; counts, completeness, messages and plan reports come
        // straight from the plan and reporter.
        PreviewOutcome outcome{{},
                               {},
                               plan.collisionCount,
                               plan.alreadyThereCount,
                               plan.unreadableCount,
                               plan.complete,
                               reporters[i]->messages,
                               reporters[i]->plannedReports};
        for (size_t row = 0; row < plan.rows.size(); ++row) {
            outcome.rows.emplace_back(plan.rows.SourcePath(row), plan.rows.TargetPath(row));
            // The state code is taken for a copy, matching the mode the runners were made with.
            outcome.rowFacts.push_back(std::string(StateCode(plan.rows.State(row), kCopy)) + " " +
                                       DatedByCode(plan.rows.DatedByOf(row)) + " " +
                                       std::to_string(plan.rows.DateKey(row)) + " " +
                                       plan.rows.MatchOf(row));
        }
        outcomes.push_back(std::move(outcome));
    }
    // The reference must have planned every file, or the comparison would prove little.
    ASSERT_TRUE(outcomes[0].complete);
    EXPECT_GT(outcomes[0].rows.size(), 20u);  // enough files to keep every window busy
    // Index 0 is the reference, so comparison starts at 1.
    for (size_t i = 1; i < outcomes.size(); ++i)
        EXPECT_EQ(outcomes[i], outcomes[0])
            << shapes[i].threads << " threads, window of " << shapes[i].window;
}

INSTANTIATE_TEST_SUITE_P(
    Trees, PreviewReadAhead,
    ::testing::Values(
        ReadAheadCase{"CollisionsAndNameOptions",
                      [](JobRunnerTest& t) {
                          // Every type is searched and all four simple name options are on, so
                          // targets depend on weekday, time and aperture.
                          t.Set(setting::kSearchAllType, 1u);
                          t.Set(setting::kAddWeekday, 1u);
                          t.Set(setting::kAddShootTime, 1u);
                          t.Set(setting::kAddApertureToName, 1u);
                          // 48 photos and 30 notes give recurring names across folders and days.
                          PhotosOverSeveralDays(t, 48);
                          FilesOverSeveralDays(t, 30);
                      }},
        ReadAheadCase{"IdAndKeywordRules",
                      [](JobRunnerTest& t) {
                          t.Set(setting::kSearchAllType, 1u);
                          t.Set(setting::kApplyAdvancedOption, 1u);
                          // A folder rule given by number, together with two chained rename rules.
                          t.Set(setting::kFolderCreateOption, 3u);
                          rule_list::Add("^(IMG|note)_", "{date}_{model2}_{ID}_");
                          // The second rule rewrites the trailing digits left after the first,
                          // with a capture group in the replacement.
                          rule_list::Add("_0*([0-9])$", "-$1");
                          PhotosOverSeveralDays(t, 48);
                          FilesOverSeveralDays(t, 30);
                      }},
        ReadAheadCase{"JpgOnlyRetouchedWithExifIgnoringAFolder",
                      [](JobRunnerTest& t) {
                          // Only JPGs retouched by the named program, with EXIF present, and no
                          // folder matching the ignore pattern.
                          t.Set(setting::kCheckPsRetouched, 1u);
                          t.Set(setting::kRetouchProgram, "Canon");
                          t.Set(setting::kCheckExifExistence, 1u);
                          t.Set(setting::kComboExifExistToggle, 1u);
                          // Leaves out every folder whose path ends in d2.
                          t.Set(setting::kIgnoreDirectory, "d2$");
                          // 96 photos so that enough remain after the filters; with i / 36 * 9
                          // names reach past IMG_0008.
                          PhotosOverSeveralDays(t, 96);
                          FilesOverSeveralDays(t, 10);
                          TestPhoto jfif = Photo("2017:06:25 10:30:00", "jfif");
                          jfif.make = "Canon";  // retouched, but its EXIF block comes second
                          jfif.jfifFirst = true;
                          // Ten identical JFIF-first photos in one folder.
                          for (int i = 0; i < 10; ++i) t.Jpeg(Formatted("j/JFIF_%d.JPG", i), jfif);
                      }},
        ReadAheadCase{"JpgOnlyWithoutExif",
                      [](JobRunnerTest& t) {
                          // EXIF checking on with the toggle at 0; the plain .jpg files below hold
                          // no EXIF at all.
                          t.Set(setting::kCheckExifExistence, 1u);
                          t.Set(setting::kComboExifExistToggle, 0u);
                          PhotosOverSeveralDays(t, 10);
                          // 30 non-photos named .jpg, 11 names over 3 folders, so names recur.
                          for (int i = 0; i < 30; ++i)
                              t.FileAt(Formatted("x%d/plain_%d.jpg", i % 3, i % 11), "not a photo",
                                       LocalTime(2015, 3, 1 + i % 5));
                      }},
        ReadAheadCase{"AllButJpgWithHiddenFiles",
                      [](JobRunnerTest& t) {
                          // File-type choice 2, with hidden entries added so their handling is
                          // compared across shapes too.
                          t.Set(setting::kSearchAllType, 2u);
                          PhotosOverSeveralDays(t, 10);
                          FilesOverSeveralDays(t, 40);
                          // A hidden folder and a hidden file in a visible folder.
                          t.FileAt(".hidden/a.txt", "h", LocalTime(2016, 1, 1));
                          t.FileAt("f0/.b.txt", "h", LocalTime(2016, 1, 1));
                      }},
        ReadAheadCase{"UnreadableAndVanishedFiles",
                      [](JobRunnerTest& t) {
                          t.Set(setting::kSearchAllType, 1u);
                          PhotosOverSeveralDays(t, 40);
                          FilesOverSeveralDays(t, 20);
                          // A file that starts like a JPG but holds no valid photo, read when
                          // planned.
                          t.FileAt("bad/garbage.JPG", "\xFF\xD8 not really", LocalTime(2014, 2, 2));
                          // A capture time the planner rejects as too early.
                          t.Jpeg("bad/too_early.JPG", Photo("1996:12:31 23:59:59", "early"));
                          // A capture time with day zero, rejected as well.
                          t.Jpeg("bad/no_day.JPG", Photo("2017:06:00 00:00:00", "no day"));
                      },
                      [](JobRunnerTest& t) {
                          // Removes d1/IMG_0000, 0002, 0004, 0006 and 0008, which photos 9, 29,
                          // 13, 33 and 17 created, so all five existed at the scan.
                          for (int i = 0; i < 9; i += 2)
                              fs::remove(t.In(Formatted("d1/IMG_%04d.JPG", i)));
                          // note_5.txt in f2 was written by note i = 5, since 5 % 3 = 2 and 5 % 7
                          // = 5.
                          fs::remove(t.In("f2/note_5.txt"));
                          // Vanishes too, after it was scanned.
                          fs::remove(t.In("bad/garbage.JPG"));
                      }},
        ReadAheadCase{"FilesAlreadyOnDisk",
                      [](JobRunnerTest& t) {
                          // Text and photos, with two notes whose targets are already on disk.
                          t.Set(setting::kSearchAllType, 1u);
                          FilesOverSeveralDays(t, 30);
                          PhotosOverSeveralDays(t, 20);
                          t.FileAt("here/same.txt", "same", LocalTime(2016, 5, 5));
                          t.FileAt("here/other.txt", "mine", LocalTime(2016, 5, 5));
                          // Same bytes: already there.
                          testing::WriteFile(t.Out("2016-05-05/same.txt"), "same");
                          // Other bytes: a collision.
                          testing::WriteFile(t.Out("2016-05-05/other.txt"), "theirs");
                      }},
        ReadAheadCase{
            "PairsSidecarsNameDatesAndNumbering",
            [](JobRunnerTest& t) {
                // Photos and videos with numbering, rename rules and a clock shift limited to one
                // model.
                t.ChooseFileTypes(FileTypeChoice::PhotosAndVideos);
                t.Set(setting::kNumberCollisions, 1u);
                t.Set(setting::kApplyAdvancedOption, 1u);
                // 90 minutes for the Nikon photos only; the Canon ones keep their capture time.
                t.Set(setting::kClockShiftMinutes, 90u);
                t.Set(setting::kClockShiftModel, "NIKON D600");
                // Rewrites the prefix of IMG and PXL names with date, model and ID.
                rule_list::Add("^(IMG|PXL)_", "{date}_{model2}_{ID}_");
                PhotosOverSeveralDays(t, 40);
                // Pairs of a RAW file and a photo, with sidecars in both shapes, and
                // units of different sizes side by side, so that a unit's files are
                // taken across the edges of the window.
                for (int i = 0; i < 24; ++i) {
                    // Capture days 24 and 25 and four minute values, so pairs of the same stem
                    // share or differ in time.
                    TestPhoto raw =
                        Photo(Formatted("2017:06:%02d 09:%02d:00", 24 + i % 2, i % 4), "raw");
                    // Eight stems over three folders.
                    const std::string stem = Formatted("p%d/IMG_%04d", i % 3, i % 8);
                    // Every stem has a RAW file; odd i add a JPG, i not divisible by 3 a sidecar,
                    // and i % 4 == 1 a second sidecar named after the RAW file.
                    t.FileAt(stem + ".CR2", testing::TiffBytes(raw), LocalTime(2016, 1, 1));
                    if (i % 2) t.Jpeg(stem + ".JPG", raw);
                    if (i % 3) t.FileAt(stem + ".xmp", "x", LocalTime(2016, 1, 1));
                    if (i % 4 == 1) t.FileAt(stem + ".CR2.xmp", "y", LocalTime(2016, 1, 1));
                }
                // Videos, and files dated only by their names.
                for (int i = 0; i < 12; ++i) {
                    // Three capture times an hour apart, over five names in two folders.
                    t.FileAt(Formatted("v%d/MOV_%d.mp4", i % 2, i % 5),
                             testing::Mp4Bytes(1'500'000'000 + i % 3 * 3600, std::to_string(i)),
                             LocalTime(2016, 1, 1));
                    // Photo-named files without EXIF, with a date in their names.
                    t.FileAt(Formatted("v%d/PXL_2023041%d_153012345.jpg", i % 2, i % 4),
                             "no EXIF" + std::to_string(i), LocalTime(2016, 1, 1));
                }
                // A file already in one output date folder, so every planner finds that folder
                // present on disk.
                testing::WriteFile(t.Out("2017-06-24/ignored"), "");
            }}),
    [](const ::testing::TestParamInfo<ReadAheadCase>& info) { return info.param.name; });

// Checks that a trailing slash, or two, on the configured folders does not change the planned
// source or target paths.
TEST_F(JobRunnerTest, FoldersTypedWithAClosingSlashGiveTheSamePaths) {
    Jpeg("a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    // One trailing slash on the input.
    Set(setting::kInputDirectory, In() + "/");
    // Two on the output.
    Set(setting::kOutputDirectory, Out() + "//");
    PreviewPlan plan = Preview();
    ASSERT_EQ(plan.rows.size(), 1u);
    // The source path has a single separator after the input folder.
    EXPECT_EQ(plan.rows[0].sourcePath, In("a/IMG_1.JPG"));
    // The target likewise has a single separator after the output folder.
    EXPECT_EQ(plan.rows[0].targetPath, Out("2017-06-25/IMG_1.JPG"));
}

// Checks that a name which is not valid UTF-8 is moved with its bytes unchanged.
TEST_F(JobRunnerTest, NamesThatAreNotUtf8AreMovedByteForByte) {
    Set(setting::kSearchAllType, 1u);
    // Written through FileAt and read back by ReadTree, so any change to the bytes shows as a
    // different key.
    const std::string name = "caf\xE9 \xFF.png";  // Latin-1 bytes, not UTF-8
    FileAt(name, "bytes", LocalTime(2017, 6, 25));
    JobRunner runner(kMove, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    // The name arrives with exactly the same bytes.
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/" + name, "bytes"}}));
    // The move took the only file, leaving no file in In.
    EXPECT_TRUE(testing::ReadTree(In()).empty());
}

// Checks that a stop requested after loading ends the preview before anything is planned.
TEST_F(JobRunnerTest, StoppedPreviewScansAndPlansNoFurther) {
    Jpeg("IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Jpeg("IMG_2.JPG", Photo("2017:06:25 10:30:00", "b"));
    JobRunner runner(kCopy, reporter_);
    // The scan runs fully here; the stop comes afterwards.
    runner.LoadJob(JobRunner::MessageOwner::Other);
    runner.RequestStop();  // the preview window closed
    PreviewPlan plan;
    // BuildPreview returns false when stopped.
    EXPECT_FALSE(runner.BuildPreview(plan));
    EXPECT_FALSE(plan.complete);
    EXPECT_TRUE(plan.rows.empty());
    // No plan report was sent.
    EXPECT_TRUE(reporter_.plannedReports.empty());
}

// A reporter that asks the scan to stop once it has heard of some files.
class StoppingReporter : public JobReporter {
public:
    // Records each count, then at the third asks the same runner to stop during its scan.
    void ReportScanned(int filesFound) override {
        reports.push_back(filesFound);
        if (filesFound == 3) runner->RequestStop();
    }
    // Set after the runner is made, since the runner is constructed with this reporter.
    JobRunner* runner = nullptr;
    // The counts heard, in order.
    std::vector<int> reports;
};

// Checks that a stop asked for during the scan ends it at once, leaving exactly the files found so
// far.
TEST_F(JobRunnerTest, ScanReportsEachFileFoundAndStopsWhenAsked) {
    Set(setting::kSearchAllType, 1u);
    // 20 empty files in four folders, far more than the three at which the stop comes.
    for (int folder = 0; folder < 4; ++folder)
        for (int file = 0; file < 5; ++file)
            testing::WriteFile(In("d" + std::to_string(folder) + "/f" + std::to_string(file)), "");
    StoppingReporter reporter;
    JobRunner runner(kCopy, reporter);
    reporter.runner = &runner;
    // PlanPreview both loads and plans; the stop during loading leaves nothing planned.
    PreviewPlan plan = runner.PlanPreview();
    // Reports end at three: the scan found no further file after the stop.
    EXPECT_EQ(reporter.reports, (std::vector<int>{1, 2, 3}));
    // The file list keeps the three found before the stop.
    EXPECT_EQ(runner.Files().size(), 3u);
    EXPECT_FALSE(plan.complete);
    EXPECT_TRUE(plan.rows.empty());
}

// The line counts every file under its state and says what a copy or a move would do.
TEST_F(JobRunnerTest, PreviewResultLines) {
    using enum FileState;
    // States to put in a hand-made plan, the line it must give, and the number of folders that
    // could not be listed.
    struct Case {
        std::vector<FileState> states;
        std::string line;
        int unreadableFolders = 0;
    } cases[] = {
        {{}, "현재 설정 조건에서 검색된 파일이 하나도 없습니다"},
        // Folders that could not be listed come first: their files are in no row.
        {{}, "읽을 수 없는 폴더 2개의 파일은 이동/복사되지 않습니다. 현재 설정 조건에서 검색된 "
             "파일이 하나도 없습니다", 2},
        {{Planned, Unreadable},
         "읽을 수 없는 폴더 1개의 파일은 이동/복사되지 않습니다. 총 2개 파일: 예정 1개, 읽을 수 "
         "없는 파일 1개. '이동/복사'를 누르면 1개 파일을 출력 디렉토리에 정리합니다. 남겨질 1개는 "
         "그대로 둡니다.", 1},
        {{Planned, Planned, Planned},
         "총 3개 파일: 예정 3개. '이동/복사'를 누르면 3개 파일을 출력 디렉토리에 정리합니다."},
        {{Planned, Collision, Collision, Unreadable, AlreadyThere},
         "총 5개 파일: 예정 1개, 이미 있음 1개, 이름 중복 2개, 읽을 수 없는 파일 1개. "
         "'이동/복사'를 "
         "누르면 1개 파일을 출력 디렉토리에 정리합니다. 이미 있는 1개는 복사하지 않고, 이동하면 "
         "원본만 지웁니다. 이름 중복인 2개는 옮기지 않습니다. 설정을 다시 조정하세요! 남겨질 1개는 "
         "그대로 둡니다."},
        // Nothing to copy or move: the line says so instead of asking to start.
        {{AlreadyThere, AlreadyThere},
         "총 2개 파일: 이미 있음 2개. 이동/복사할 파일이 없습니다. 이미 있는 2개는 복사하지 않고, "
         "이동하면 원본만 지웁니다."},
        {{Unreadable, LinkInTheWay},
         "총 2개 파일: 읽을 수 없는 파일 1개, 링크가 있어 건너뜀 1개. 이동/복사할 파일이 없습니다. "
         "남겨질 2개는 그대로 둡니다."},
    };
    // Plans are built without any scan, so each line depends only on the states and counts given.
    for (const Case& c : cases) {
        PreviewPlan plan;
        // A non-zero count adds the unreadable-folder sentence before the rest.
        plan.unreadableFolderCount = c.unreadableFolders;
        // One shared source list holding the same path once per row.
        auto sources = std::make_shared<PathList>();
        for (size_t row = 0; row < c.states.size(); ++row) sources->Append("/in", "a.txt");
        // The table reads its sources from the shared list.
        plan.rows = PlanTable(sources);
        for (size_t row = 0; row < c.states.size(); ++row) {
            RowFacts facts;
            facts.state = c.states[row];
            // Each row gets the same target and only its state set.
            plan.rows.Add(row, "/out/a.txt", facts);
        }
        // The line lists the counts in a fixed order: planned, already there, collision,
        // unreadable, link.
        EXPECT_EQ(plan.ResultLine(), c.line);
    }
}

// Checks which capture times are accepted: a real date from 1997-01-01 to 3000-12-31 with a valid
// time in the exact colon form; anything else falls back to the last-write time.
TEST_F(JobRunnerTest, ShootingTimeIsUsedOnlyWhenCompleteAndPlausible) {
    // The fallback folder, from the last-write time set below.
    const std::string lastWriteFolder = "2015-03-04";
    struct Case {
        std::string dateTime, expectedFolder;
    } cases[] = {
        {"2017:06:25 10:30:00", "2017-06-25"},    {"1997:01:01 00:00:00", "1997-01-01"},
        {"2016:02:29 12:00:00", "2016-02-29"},    {"3000:12:31 23:59:59", "3000-12-31"},
        {"2017:02:31 12:00:00", lastWriteFolder}, {"2017:02:29 12:00:00", lastWriteFolder},
        {"2017:04:31 12:00:00", lastWriteFolder},
        {"1996:12:31 23:59:59", lastWriteFolder}, {"2017:13:01 00:00:00", lastWriteFolder},
        {"2017:06:00 00:00:00", lastWriteFolder}, {"2017:06:32 00:00:00", lastWriteFolder},
        {"2017:06:25 10:30", lastWriteFolder},    {"", lastWriteFolder},
        {"2017:06:25 24:00:00", lastWriteFolder}, {"2017:06:25 10:60:00", lastWriteFolder},
        {"2017:06:25 10:30:60", lastWriteFolder}, {"3001:01:01 00:00:00", lastWriteFolder},
        {"2017-06-25 10:30:00", lastWriteFolder}, {"2017:06:25 10:30:0x", lastWriteFolder},
    };
    // One JPG per case, rewritten after clearing In.
    for (const Case& c : cases) {
        fs::remove_all(In());
        testing::WriteJpeg(In("IMG.JPG"), Photo(c.dateTime, "x"));
        // Every case shares this last-write time, so a rejected capture time always gives
        // 2015-03-04.
        testing::SetLastWriteTime(In("IMG.JPG"), LocalTime(2015, 3, 4));
        // 2016 is a leap year and accepts 02-29; 2017 is not and falls back, as do 02-31 and
        // 04-31.
        EXPECT_EQ(PreviewTargets(), Strings{c.expectedFolder + "/IMG.JPG"})
            << "'" << c.dateTime << "'";
    }
}

// A JPG by any of its names is read for its shooting time, whatever the file-type choice.
TEST_F(JobRunnerTest, JpgFilesByAnyNameAreReadForTheirShootingTime) {
    // All types searched, to show the JPG reading is not tied to the file-type choice.
    Set(setting::kSearchAllType, 1u);
    // Four JPG extensions in mixed case.
    const char* names[] = {"IMG_1.JPEG", "IMG_2.jPg", "IMG_3.jpe", "IMG_4.JFIF"};
    for (const char* name : names) {
        testing::WriteJpeg(In(name), Photo("2017:06:25 10:30:00", name));
        // An older last-write time, so only a read capture time gives 2017-06-25.
        testing::SetLastWriteTime(In(name), LocalTime(2015, 3, 4));
    }
    // All four are dated by their capture time.
    EXPECT_EQ(PreviewTargets(), (Strings{"2017-06-25/IMG_1.JPEG", "2017-06-25/IMG_2.jPg",
                                         "2017-06-25/IMG_3.jpe", "2017-06-25/IMG_4.JFIF"}));
}

// Checks that a last-write time before 1900 gives no date folder: the file is planned and moved
// straight into the output folder.
TEST_F(JobRunnerTest, LastWriteTimeBefore1900PlansIntoTheOutputFolder) {
    Set(setting::kSearchAllType, 1u);
    // Folder rule 5; the expected targets show a year/month/day tree for the dated file.
    Set(setting::kFolderCreateOption, 5u);
    // Many disk file systems store no time before 1901; a tmpfs does.
    fs::create_directories(In());
    // The mount must exist before the file is written so that the file lies on the tmpfs.
    testing::TmpfsMount mount = testing::TmpfsMount::Small(In(), "1m");
    FileAt("old.png", "old", LocalTime(1850, 6, 1));
    struct stat status;
    // Skips when the time read back is not the 1850 time written.
    if (stat(In("old.png").c_str(), &status) != 0 || status.st_mtim.tv_sec != LocalTime(1850, 6, 1))
        GTEST_SKIP() << "no file system here keeps a last-write time before 1901";
    // A file with a normal date, for contrast with the old one.
    FileAt("new.png", "new", LocalTime(2017, 6, 25));
    // The old file has no date folder; the new one is three levels deep.
    EXPECT_EQ(PreviewTargets(), (Strings{"2017/06/25/new.png", "old.png"}));
    JobRunner runner(kMove, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    // The move places both where the preview said.
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017/06/25/new.png", "new"}, {"old.png", "old"}}));
}

// Checks that rename rules, once on, replace the simple name suffixes but leave the weekday on the
// folder.
TEST_F(JobRunnerTest, RenameRulesReplaceTheSimpleOptions) {
    Jpeg("IMG_0001.JPG", Photo("2017:06:25 14:05:00", "x"));
    // Every simple option on, so their removal under the rules is visible.
    for (const char* name : {setting::kAddWeekday, setting::kAddApertureToName,
                             setting::kAddFocalLengthToName, setting::kAddShootTime})
        Set(name, 1u);
    Set(setting::kApplyAdvancedOption, 1u);
    // No rule key yet: the name stays, the weekday still applies.
    EXPECT_EQ(PreviewTargets(), Strings{"2017-06-25(일)/IMG_0001.JPG"});
    // First rule: IMG_0001 becomes PIC_0001.
    rule_list::Add("IMG", "PIC");
    // Applied to PIC_0001: "_000" becomes "x0001", leaving the final 1, hence PICx00011.
    rule_list::Add("_0+", "x{ID}");
    // The two rules run in order on the name without its extension.
    EXPECT_EQ(PreviewTargets(), Strings{"2017-06-25(일)/PICx00011.JPG"});
    Set(setting::kApplyAdvancedOption, 0u);
    // With the rules off the shoot time returns; aperture and focal length add nothing, since the
    // test photo here sets neither.
    EXPECT_EQ(PreviewTargets(), Strings{"2017-06-25(일)/IMG_0001(14시05분).JPG"});
}

// Rules see characters where names are UTF-8, and a camera's "$" is a dollar sign.
TEST_F(JobRunnerTest, RulesWorkOnCharactersAndTakeCameraTextsLiterally) {
    // A model text holding the characters that replacement strings would otherwise read as group
    // references.
    TestPhoto photo = Photo("2017:06:25 14:05:00", "x");
    photo.model = "Z$1$&";
    // A three-character UTF-8 name, each character several bytes.
    Jpeg("가나다.JPG", photo);
    Set(setting::kApplyAdvancedOption, 1u);
    // "^." matches the whole first character, not only its first byte.
    rule_list::Add("^.", "{model}");
    // The model is inserted as it stands, and the rest of the name is kept.
    EXPECT_EQ(PreviewTargets(), Strings{"2017-06-25/Z$1$&나다.JPG"});
}

// Checks that an invalid rule pattern is skipped with one message for the job, however many files,
// while later rules still apply.
TEST_F(JobRunnerTest, InvalidRulePatternIsSkippedWithOneMessage) {
    Jpeg("IMG_0001.JPG", Photo("2017:06:25 14:05:00", "x"));
    Jpeg("IMG_0002.JPG", Photo("2017:06:25 14:05:00", "y"));
    Set(setting::kApplyAdvancedOption, 1u);
    // An unbalanced pattern that cannot be compiled.
    rule_list::Add("([", "broken");
    // The valid rule after it still renames both files.
    rule_list::Add("IMG", "PIC");
    EXPECT_EQ(PreviewTargets(), (Strings{"2017-06-25/PIC_0001.JPG", "2017-06-25/PIC_0002.JPG"}));
    // Two files, one message.
    ASSERT_EQ(reporter_.messages.size(), 1u);
    // The message quotes the pattern.
    EXPECT_NE(reporter_.messages[0].find("(["), std::string::npos) << reporter_.messages[0];
}

// Checks that an invalid ignore pattern ignores no folder and is told once.
TEST_F(JobRunnerTest, InvalidIgnorePatternIsToldOnceAndSkipsNothing) {
    Jpeg("Backup/a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Jpeg("Backup/b/IMG_2.JPG", Photo("2017:06:25 10:30:00", "b"));
    // Unbalanced parenthesis: the pattern cannot be compiled.
    Set(setting::kIgnoreDirectory, "Backup(");
    // Both Backup files are still planned.
    EXPECT_EQ(PreviewTargets().size(), 2u);
    // One message, not one per folder.
    EXPECT_EQ(reporter_.messages, Strings{messages::InvalidIgnorePattern("Backup(")});
}

// A pattern on which the bounded matcher gives up is named once per job, however many names
// it gave up on; the names stay as they were, the folders are scanned.
TEST_F(JobRunnerTest, PatternsTheMatcherGivesUpOnAreNamedOncePerJob) {
    // Backtracks without end on a run of "a"; "#" is in no path here, so it never matches.
    const std::string exploding = "(a*)*#";
    // Folder and file names of thirty a's, long enough to make the matcher give up.
    const std::string as(30, 'a');
    // One case for a rename rule and one for an ignore pattern, each expecting the names unchanged
    // and one message.
    struct Case {
        const char* setting;
        Strings expectedTargets;
        std::string message;
    } cases[] = {
        {"rule",
         {"2017-06-25/" + as + "1.JPG", "2017-06-25/" + as + "2.JPG"},
         messages::RuleGaveUp(exploding)},
        {"ignore",
         {"2017-06-25/" + as + "1.JPG", "2017-06-25/" + as + "2.JPG"},
         messages::IgnorePatternGaveUp(exploding)},
    };
    // Two files in one folder, so the pattern meets several names and still yields a single
    // message.
    Jpeg(as + "/" + as + "1.JPG", Photo("2017:06:25 10:30:00", "1"));
    Jpeg(as + "/" + as + "2.JPG", Photo("2017:06:25 10:30:00", "2"));
    // Each case uses its own reporter, so messages are counted per job.
    for (const Case& c : cases) {
        RecordingReporter reporter;
        // The rule case turns the rules on and clears the ignore pattern; the ignore case does the
        // reverse.
        const bool rule = std::string(c.setting) == "rule";
        Set(setting::kApplyAdvancedOption, rule ? 1u : 0u);
        // The rule stays in the list for the ignore case, but with rules off it is not applied.
        if (rule) rule_list::Add(exploding, "X");
        Set(setting::kIgnoreDirectory, rule ? "" : exploding);
        JobRunner runner(kCopy, reporter);
        Strings targets;
        // PlanPreview loads and plans in one call.
        for (const PlanEntry& row : runner.PlanPreview().rows)
            targets.push_back(row.targetPath.substr(Out().size() + 1));
        // The names are kept and the folder is scanned, so both files are planned unchanged.
        EXPECT_EQ(targets, c.expectedTargets) << c.setting;
        // Exactly one message per job, naming the pattern.
        EXPECT_EQ(reporter.messages, Strings{c.message}) << c.setting;
    }
    // The message quotes the pattern between single quotes.
    EXPECT_NE(messages::RuleGaveUp(exploding).find("'(a*)*#'"), std::string::npos);
}

}  // namespace
}  // namespace sorvane
