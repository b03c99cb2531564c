#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ArrangeJob.h"
#include "engine/FileFactsReader.h"
#include "engine/FileName.h"
#include "platform/FileTransfer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

using testing::LocalTime;
using testing::TempFolder;
using testing::TestPhoto;

constexpr FolderRule kRuleDay = FolderRule::DayDashed;
constexpr FolderRule kRuleNoDateFolders = FolderRule::WithoutDateFolders;

constexpr PlanMode kPlanOnly = PlanMode::PlanOnly, kExecute = PlanMode::Execute;

// Plans one file as a unit of its own, as a run does; its target.
std::string PlanAlone(ArrangeJob& job, const FileFacts& facts, PlanMode mode) {
    return job.PlanUnit({&facts, 1}, 1, mode).front();
}

// A file known by its path and last-write time alone, as the scan gives a file without a capture
// time or a date in its name; it need not exist.
std::string PlanByFileTime(ArrangeJob& job, const std::string& path, int64_t lastWrite,
                           PlanMode mode) {
    FileFacts facts;
    facts.path = path;
    facts.lastWriteTime = lastWrite;
    return PlanAlone(job, facts, mode);
}

// Writes a JPG into the input folder and plans it from the facts read of it, by its photo values.
std::string PlanPhoto(ArrangeJob& job, const TempFolder& temp, const std::string& name,
                      const TestPhoto& photo, PlanMode mode = PlanMode::PlanOnly) {
    std::string path = temp / ("in/" + name);
    testing::WriteJpeg(path, photo);
    FileFacts facts = FileFactsReader().Read(SourceFile(path));
    EXPECT_NE(facts.Photo(), nullptr) << path;
    return PlanAlone(job, facts, mode);
}

// Carries out the plan of one file; its result.
TransferResult TransferAlone(ArrangeJob& job, TransferMode mode) {
    std::vector<TransferResult> results = job.TransferCurrent(mode);
    EXPECT_EQ(results.size(), 1u);
    return results.empty() ? TransferResult{} : results.front();
}

constexpr TransferMode kCopy = TransferMode::Copy, kMove = TransferMode::Move;

// Every regular file below a folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

struct PhotoNameCase {
    const char* label;
    NameOptions options;
    TestPhoto photo;
    const char* expectedName;
};

void PrintTo(const PhotoNameCase& c, std::ostream* out) { *out << c.label; }

TestPhoto Shot(const char* time, uint32_t fNumberTenths, uint32_t focalTenths) {
    TestPhoto photo;
    photo.dateTimeOriginal = std::string("2017:06:25 ") + time;
    if (fNumberTenths) photo.fNumberNumerator = fNumberTenths, photo.fNumberDenominator = 10;
    if (focalTenths) photo.focalLengthNumerator = focalTenths, photo.focalLengthDenominator = 10;
    return photo;
}

class PhotoNames : public ::testing::TestWithParam<PhotoNameCase> {};

TEST_P(PhotoNames, AppendTheChosenPhotoValues) {
    const PhotoNameCase& c = GetParam();
    TempFolder temp;
    ArrangeJob job(temp / "out", kRuleNoDateFolders, c.options);
    EXPECT_EQ(PlanPhoto(job, temp, "IMG_0001.JPG", c.photo), temp / "out/" + c.expectedName);
}

constexpr NameOption kF = NameOption::AddAperture, kD = NameOption::AddFocalLength,
                     kT = NameOption::AddShootTime, kW = NameOption::AddWeekday;

INSTANTIATE_TEST_SUITE_P(
    SimpleOptions, PhotoNames,
    ::testing::Values(
        PhotoNameCase{"All", kF | kD | kT, Shot("14:05:33", 28, 350),
                      "IMG_0001(F2.8, 35.0mm)(14시05분).JPG"},
        // What the file does not carry is left out, parentheses and all.
        PhotoNameCase{"NoFNumber", kF, Shot("14:05:33", 0, 350), "IMG_0001.JPG"},
        PhotoNameCase{"OnlyFocalLength", kF | kD, Shot("14:05:33", 0, 350), "IMG_0001(35.0mm).JPG"},
        PhotoNameCase{"OnlyFNumber", kF | kD, Shot("14:05:33", 28, 0), "IMG_0001(F2.8).JPG"},
        PhotoNameCase{"NeitherValue", kF | kD | kT, Shot("14:05:33", 0, 0),
                      "IMG_0001(14시05분).JPG"},
        PhotoNameCase{"ShortFocalLength", kD, Shot("14:05:33", 28, 43), "IMG_0001( 4.3mm).JPG"},
        PhotoNameCase{"EarlyTime", kT, Shot("09:07:59", 0, 0), "IMG_0001(09시07분).JPG"},
        PhotoNameCase{"WeekdayOnly", kW, Shot("09:07:59", 28, 350), "IMG_0001.JPG"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FileTimeNames, KeepTheNameWhateverTheSimpleOptions) {
    TempFolder temp;
    ArrangeJob job(temp / "out", kRuleDay, kF | kD | kT | kW);
    int64_t sunday = LocalTime(2017, 6, 25, 14, 5);
    for (const char* name :
         {"README", "a.tar.gz", "scan.jpeg", "page.tiff", "photo.png", "IMG_1.JPG"}) {
        EXPECT_EQ(PlanByFileTime(job, "/in/" + std::string(name), sunday, kPlanOnly),
                  temp / "out/2017-06-25(일)/" + name);
    }
}

TEST(FileTimeNames, RulesChangeOnlyTheStem) {
    TempFolder temp;
    ArrangeJob job(temp / "out", kRuleNoDateFolders, NameOption::ApplyRenameRules);
    job.AddRule("tar|gz", "zip");
    job.AddRule("^README$", "LIESMICH");
    int64_t time = LocalTime(2017, 6, 25);
    EXPECT_EQ(PlanByFileTime(job, "/in/a.tar.gz", time, kPlanOnly), temp / "out/a.zip.gz");
    EXPECT_EQ(PlanByFileTime(job, "/in/README", time, kPlanOnly), temp / "out/LIESMICH");
}

TEST(Collisions, CountEveryRepeatedTargetByExactBytes) {
    ArrangeJob job("/out", kRuleDay, {});
    int64_t time = LocalTime(2017, 6, 25);
    std::string first = PlanByFileTime(job, "/in/a/IMG_1.JPG", time, kPlanOnly);
    EXPECT_EQ(PlanByFileTime(job, "/in/b/IMG_1.JPG", time, kPlanOnly), first);
    EXPECT_EQ(PlanByFileTime(job, "/in/c/IMG_1.JPG", time, kPlanOnly), first);
    EXPECT_EQ(job.CollisionCount(), 2);
    EXPECT_EQ(job.TargetCount(first), 3);

    ArrangeJob caseJob("/out", kRuleDay, {});
    PlanByFileTime(caseJob, "/in/IMG_1.JPG", time, kPlanOnly);
    PlanByFileTime(caseJob, "/in/img_1.jpg", time, kPlanOnly);
    EXPECT_EQ(caseJob.CollisionCount(), 0);
    EXPECT_EQ(caseJob.TargetCount("/out/2017-06-25/IMG_1.JPG"), 1);
    EXPECT_EQ(caseJob.TargetCount("/out/2017-06-25/img_1.jpg"), 1);
    EXPECT_EQ(caseJob.TargetCount("/out/2017-06-25/other.jpg"), 0);
}

TEST(SequenceNumbers, CountPerTargetFolderInPlanningOrder) {
    int64_t day1 = LocalTime(2017, 6, 25), day2 = LocalTime(2017, 6, 26);
    std::vector<int64_t> times = {day1, day2, day1, day1, day2};

    ArrangeJob perDay("/out", kRuleDay, NameOption::ApplyRenameRules);
    perDay.AddRule("^IMG", "{ID}");
    std::vector<std::string> targets;
    for (int64_t time : times)
        targets.push_back(PlanByFileTime(perDay, "/in/IMG.JPG", time, kPlanOnly));
    EXPECT_EQ(targets,
              (std::vector<std::string>{"/out/2017-06-25/0001.JPG", "/out/2017-06-26/0001.JPG",
                                        "/out/2017-06-25/0002.JPG", "/out/2017-06-25/0003.JPG",
                                        "/out/2017-06-26/0002.JPG"}));

    // Without date folders every file shares the output folder, so the numbers run through.
    ArrangeJob oneFolder("/out", kRuleNoDateFolders, NameOption::ApplyRenameRules);
    oneFolder.AddRule("^IMG", "{ID}");
    for (int64_t time : times) PlanByFileTime(oneFolder, "/in/IMG.JPG", time, kPlanOnly);
    ASSERT_EQ(oneFolder.CurrentUnit().size(), 1u);
    EXPECT_EQ(oneFolder.CurrentUnit().front().targetPath, "/out/0005.JPG");
    EXPECT_EQ(oneFolder.CollisionCount(), 0);
}

TEST(Execute, CreatesTheTargetFolderOnlyWhenExecuting) {
    TempFolder temp;
    ArrangeJob job(temp / "out", FolderRule::YearMonthDay, {});
    int64_t time = LocalTime(2017, 6, 25);
    PlanByFileTime(job, "/in/a.png", time, kPlanOnly);
    EXPECT_FALSE(testing::Exists(temp / "out"));
    EXPECT_EQ(PlanByFileTime(job, "/in/a.png", time, kExecute), temp / "out/2017/06/25/a.png");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "out/2017/06/25"));
}

TEST(Execute, ARefusedFolderGivesNoTargetAndChangesNothingElse) {
    TempFolder temp;
    std::filesystem::create_directory(temp / "locked");
    testing::TmpfsMount mount = testing::TmpfsMount::ReadOnly(temp / "locked");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    ArrangeJob job(temp / "locked/out", kRuleDay, NameOption::ApplyRenameRules);
    job.AddRule("$", "#{ID}");
    int64_t time = LocalTime(2017, 6, 25);
    const std::string folder = temp / "locked/out/2017-06-25/";
    std::string planned = PlanByFileTime(job, "/in/a.png", time, kPlanOnly);
    EXPECT_EQ(planned, folder + "a#0001.png");

    EXPECT_EQ(PlanByFileTime(job, "/in/b.png", time, kExecute), "");
    EXPECT_EQ(job.CurrentFolderTrouble().problem, FolderProblem::NotMade);
    EXPECT_EQ(job.CurrentFolderTrouble().error, EROFS);
    EXPECT_EQ(job.CurrentFolderTrouble().where, temp / "locked/out");
    EXPECT_TRUE(job.CurrentUnit().empty())
        << "the run goes on: nothing of a's plan is left to redo";
    EXPECT_EQ(job.TargetCount(folder + "b#0002.png"), 0);
    EXPECT_EQ(job.CollisionCount(), 0);
    // Nor was b numbered: the next file of its folder is the second.
    EXPECT_EQ(PlanByFileTime(job, "/in/c.png", time, kPlanOnly), folder + "c#0002.png");
}

TEST(Transfer, CopyAndMoveNeverReplaceAnExistingFile) {
    TempFolder temp;
    testing::WriteFile(temp / "in/a.png", "new");
    testing::WriteFile(temp / "out/a.png", "old");
    ArrangeJob job(temp / "out", kRuleNoDateFolders, {});
    int64_t time = LocalTime(2017, 6, 25);

    PlanByFileTime(job, temp / "in/a.png", time, kExecute);
    EXPECT_EQ(TransferAlone(job, kCopy).outcome, TransferOutcome::TargetTaken);
    EXPECT_TRUE(job.CurrentUnit().empty());
    PlanByFileTime(job, temp / "in/a.png", time, kExecute);
    EXPECT_EQ(TransferAlone(job, kMove).outcome, TransferOutcome::TargetTaken);
    EXPECT_TRUE(job.CurrentUnit().empty());
    EXPECT_EQ(testing::ReadFile(temp / "out/a.png"), "old");
    EXPECT_EQ(testing::ReadFile(temp / "in/a.png"), "new");
}

TEST(Transfer, CopyKeepsAndMoveRemovesTheSource) {
    TempFolder temp;
    testing::WriteFile(temp / "in/a.png", "A");
    testing::WriteFile(temp / "in/b.png", "B");
    ArrangeJob job(temp / "out", kRuleDay, {});
    int64_t time = LocalTime(2017, 6, 25);
    PlanByFileTime(job, temp / "in/a.png", time, kExecute);
    EXPECT_EQ(TransferAlone(job, kCopy).outcome, TransferOutcome::Placed);
    PlanByFileTime(job, temp / "in/b.png", time, kExecute);
    EXPECT_EQ(TransferAlone(job, kMove).outcome, TransferOutcome::Placed);
    EXPECT_EQ(testing::ReadFile(temp / "out/2017-06-25/a.png"), "A");
    EXPECT_EQ(testing::ReadFile(temp / "out/2017-06-25/b.png"), "B");
    EXPECT_TRUE(testing::Exists(temp / "in/a.png"));
    EXPECT_FALSE(testing::Exists(temp / "in/b.png"));
}

std::string Repeated(const std::string& text, size_t times) {
    std::string result;
    for (size_t i = 0; i < times; ++i) result += text;
    return result;
}

struct SafeNameCase {
    NameParts parts;
    std::string expected;
};

TEST(SafeFileName, KeepsEveryNameOneVisibleEntryOfItsFolder) {
    const std::string hangul = "가";  // three bytes in UTF-8
    const std::string options = "(F2.8, 35.0mm)(14시05분)";
    const std::vector<SafeNameCase> cases = {
        {{"IMG_1", "", ".JPG"}, "IMG_1.JPG"},
        {{"IMG_1", options, ".JPG"}, "IMG_1" + options + ".JPG"},
        // Separators and NUL would make the name a path, or cut it short.
        {{"../../x", "", ".JPG"}, "_.._.._x.JPG"},
        {{"/", "", ""}, "_"},
        {{std::string("a\0b", 3), "", ".png"}, "a_b.png"},
        // No name is empty, "." or "..", nor hidden by a leading dot.
        {{"", "", ""}, "_"},
        {{"", "", ".JPG"}, "_.JPG"},
        {{"", options, ".JPG"}, "_" + options + ".JPG"},
        {{".", "", ""}, "_."},
        {{"..", "", ""}, "_.."},
        {{"", "", "."}, "_."},
        {{"..", "", ".jpg"}, "_...jpg"},
        {{".hidden", "", ".png"}, "_.hidden.png"},
        // Too long: the stem loses its end, at a character boundary; what follows stays whole.
        {{Repeated(hangul, 100), "", ".JPG"}, Repeated(hangul, 83) + ".JPG"},
        {{Repeated(hangul, 100), options, ".JPG"},
         Repeated(hangul, (255 - options.size() - 4) / 3) + options + ".JPG"},
        {{std::string(300, 'a'), "", ""}, std::string(255, 'a')},
        {{std::string(254, 'a') + hangul, "", ""}, std::string(254, 'a')},
        {{"." + std::string(300, 'a'), "", ".png"}, "_." + std::string(249, 'a') + ".png"},
    };
    for (const SafeNameCase& c : cases) {
        const std::string name = SafeFileName(c.parts);
        EXPECT_EQ(name, c.expected)
            << "stem of " << c.parts.stem.size() << " bytes: " << c.parts.stem;
        EXPECT_LE(name.size(), kMaxNameBytes);
    }
}

TEST(SafeFileName, NothingLeavesTheOutputFolderOrHidesItself) {
    TempFolder temp;
    ArrangeJob job(temp / "a/b/out", kRuleNoDateFolders, NameOption::ApplyRenameRules);
    job.AddRule("^rule$", "../../x");
    job.AddRule("^slash$", "/etc/y");
    job.AddRule("^dots$", "..");
    job.AddRule("^maker$", "{maker}");
    job.AddRule("^gone$", "");
    TestPhoto photo;
    photo.dateTimeOriginal = "2017:06:25 10:30:00";
    photo.make = "../..";
    int64_t time = LocalTime(2017, 6, 25);
    for (const char* name : {"rule", "slash", "dots", "gone.png"}) {
        testing::WriteFile(temp / ("in/" + std::string(name)), name);
        PlanByFileTime(job, temp / ("in/" + std::string(name)), time, kExecute);
        EXPECT_TRUE(TransferAlone(job, kCopy).Done()) << name;
    }
    PlanPhoto(job, temp, "maker.JPG", photo, kExecute);
    EXPECT_TRUE(TransferAlone(job, kCopy).Done());

    EXPECT_EQ(FilesBelow(temp / "a"),
              (std::vector<std::string>{"b/out/_..", "b/out/_.._...JPG", "b/out/_.._.._x",
                                        "b/out/_.png", "b/out/_etc_y"}));
}

// A name the platform cannot hold is cut in the original stem: the options and what the rules
// add ("{ID}", a date) survive, so that cut names stay apart.
TEST(LongNames, LoseTheEndOfTheOriginalStemOnly) {
    TempFolder temp;
    const std::string longStem = std::string(250, 'x');
    TestPhoto photo = Shot("14:05:33", 28, 350);

    ArrangeJob options(temp / "out", kRuleNoDateFolders, kF | kD | kT);
    const std::string suffix = "(F2.8, 35.0mm)(14시05분).JPG";
    EXPECT_EQ(PlanPhoto(options, temp, longStem + ".JPG", photo),
              temp / "out/" + std::string(255 - suffix.size(), 'x') + suffix);

    struct Case {
        std::string pattern, replacement;
        std::string expectedStem;  // of the second file, id 2
    } cases[] = {
        {"$", "({ID})", std::string(245, 'x') + "(0002)"},
        {"^", "{date}_", "2017-06-25" + std::string(241, 'x')},
        {"^(.*)$", "{ID}-$1-{ID}", "0002-" + std::string(241, 'x') + "-0002"},
        // Rules that make the name longer than the original stem can shrink: cut at the end.
        {"^.*$", std::string(300, 'y'), std::string(251, 'y')},
    };
    for (const Case& c : cases) {
        ArrangeJob rules(temp / "out", kRuleNoDateFolders, NameOption::ApplyRenameRules);
        rules.AddRule(c.pattern, c.replacement);
        PlanPhoto(rules, temp, longStem + ".JPG", photo);
        const std::string target = PlanPhoto(rules, temp, longStem + ".JPG", photo);
        EXPECT_EQ(target, temp / "out/" + c.expectedStem + ".JPG") << c.pattern;
    }
}

}  // namespace
}  // namespace sorvane
