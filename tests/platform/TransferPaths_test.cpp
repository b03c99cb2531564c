// What copy and move promise, held on each way of placing a file: the nameless file of ext4
// and tmpfs, the claim and rename forced on ext4, and a real exFAT volume through FUSE, within
// it and from another file system.

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileTransfer.h"
#include "platform/FolderOps.h"
#include "tests/platform/TransferPlaces.h"
#include "tests/platform/TransferTestSupport.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::EntriesOf;
using testing::Exists;
using testing::Operation;
using testing::Place;
using testing::ReadFile;
using testing::ScopedPlacementMethods;
using testing::TransferPlaces;
using testing::WriteFile;

struct PathCase {
    const char* name;
    Place source;
    Place target;
    PlacementMethods methods;
};

std::string PathName(const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; }

// What a test's listing and a skip message show of its case.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

const char* OutcomeName(TransferOutcome outcome) {
    switch (outcome) {
        case TransferOutcome::Placed: return "Placed";
        case TransferOutcome::AlreadyThere: return "AlreadyThere";
        case TransferOutcome::TargetTaken: return "TargetTaken";
        case TransferOutcome::LinkInTheWay: return "LinkInTheWay";
        case TransferOutcome::SourceUnreadable: return "SourceUnreadable";
        case TransferOutcome::SourceChanged: return "SourceChanged";
        case TransferOutcome::TargetRefused: return "TargetRefused";
        case TransferOutcome::NoSpace: return "NoSpace";
        case TransferOutcome::Failed: return "Failed";
    }
    return "?";
}

constexpr int64_t kOldTime = 1498386600;  // 2017-06-25

// A source folder and a target folder on the path's file systems, with its placement methods.
class TransferPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        if (!places_.Ready()) GTEST_SKIP() << places_.Problem();
        in_ = places_.SourceRoot();
        out_ = places_.TargetRoot();
    }

    TransferPlaces places_{GetParam().source, GetParam().target};
    ScopedPlacementMethods methods_{GetParam().methods};
    std::string in_;
    std::string out_;
};

TEST_P(TransferPathTest, PlacesTheContentAndTimeAndLeavesNothingElse) {
    std::string photo = "photo bytes\n" + std::string(500000, 'x');
    for (Operation operation : {Operation::Copy, Operation::Move}) {
        std::string source = in_ + (operation == Operation::Copy ? "/copied.jpg" : "/moved.jpg");
        std::string target = out_ + (operation == Operation::Copy ? "/c.jpg" : "/m.jpg");
        WriteFile(source, photo);
        testing::SetLastWriteTime(source, kOldTime);
        EXPECT_EQ(Transfer(operation, source, target).outcome, TransferOutcome::Placed);
        EXPECT_EQ(ReadFile(target), photo);
        struct stat status = {};
        stat(target.c_str(), &status);
        EXPECT_EQ(status.st_mtim.tv_sec, kOldTime);
        EXPECT_EQ(Exists(source), operation == Operation::Copy);
    }
    std::vector<std::string> placed = EntriesOf(out_);
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<std::string>{"c.jpg", "m.jpg"}));
}

// A taken name is never replaced; the same bytes under it count as there, and a move then
// gives up its source.
TEST_P(TransferPathTest, NeverReplacesAndFinishesOverTheSameBytes) {
    struct Row {
        Operation operation;
        const char* existing;
        TransferOutcome outcome;
        bool sourceStays;
    };
    const Row rows[] = {
        {Operation::Copy, "other bytes", TransferOutcome::TargetTaken, true},
        {Operation::Copy, "the photo", TransferOutcome::AlreadyThere, true},
        {Operation::Copy, "the phot0", TransferOutcome::TargetTaken, true},
        {Operation::Move, "other bytes", TransferOutcome::TargetTaken, true},
        {Operation::Move, "the phot0", TransferOutcome::TargetTaken, true},
        {Operation::Move, "the photo", TransferOutcome::AlreadyThere, false},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index);
        std::string source = in_ + "/" + std::to_string(index) + ".jpg";
        std::string target = out_ + "/" + std::to_string(index++) + ".jpg";
        WriteFile(source, "the photo");
        WriteFile(target, row.existing);
        TransferResult result = Transfer(row.operation, source, target);
        EXPECT_STREQ(OutcomeName(result.outcome), OutcomeName(row.outcome));
        EXPECT_EQ(ReadFile(target), row.existing);
        EXPECT_EQ(Exists(source), row.sourceStays);
    }
    EXPECT_EQ(EntriesOf(out_).size(), std::size(rows)) << "no pending file may stay behind";
}

TEST_P(TransferPathTest, SaysWhichSideFailed) {
    WriteFile(in_ + "/a.jpg", "photo");
    mkdir((in_ + "/folder.jpg").c_str(), 0755);
    struct Row {
        std::string source;
        std::string target;
        TransferOutcome outcome;
    };
    const Row rows[] = {
        {in_ + "/missing.jpg", out_ + "/b.jpg", TransferOutcome::SourceUnreadable},
        {in_ + "/folder.jpg", out_ + "/b.jpg", TransferOutcome::SourceUnreadable},
        {in_ + "/a.jpg", out_ + "/no/such/folder/b.jpg", TransferOutcome::Failed},
    };
    for (const Row& row : rows) {
        for (Operation operation : {Operation::Copy, Operation::Move}) {
            SCOPED_TRACE(row.source + " -> " + row.target);
            TransferResult result = Transfer(operation, row.source, row.target);
            EXPECT_STREQ(OutcomeName(result.outcome), OutcomeName(row.outcome));
            EXPECT_NE(result.error, 0);
        }
    }
    EXPECT_EQ(ReadFile(in_ + "/a.jpg"), "photo");
    EXPECT_TRUE(EntriesOf(out_).empty());
}

// A link to a file arrives as the file's content, and only the link goes.
TEST_P(TransferPathTest, AMovedLinkDeliversItsFile) {
    WriteFile(in_ + "/real.jpg", "linked photo");
    if (symlink((in_ + "/real.jpg").c_str(), (in_ + "/link.jpg").c_str()) != 0)
        GTEST_SKIP() << "no symbolic links on this file system";
    EXPECT_EQ(Transfer(Operation::Move, in_ + "/link.jpg", out_ + "/a.jpg").outcome,
              TransferOutcome::Placed);
    EXPECT_EQ(ReadFile(out_ + "/a.jpg"), "linked photo");
    EXPECT_FALSE(Exists(in_ + "/link.jpg"));
    EXPECT_EQ(ReadFile(in_ + "/real.jpg"), "linked photo");
}

std::string LinkTarget(const std::string& link) {
    char target[4096];
    ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length < 0 ? "(not a link)" : std::string(target, static_cast<size_t>(length));
}

// A link at the target name, wherever it leads, is neither followed (not even to compare) nor
// replaced: the file is left behind for it and nothing changes on either side.
TEST_P(TransferPathTest, ALinkAtTheTargetNameIsNeitherFollowedNorReplaced) {
    const std::string photo = "the photo";
    WriteFile(in_ + "/theirs/copy.jpg", photo);  // another's copy of the same bytes
    const std::string leadsTo[] = {in_ + "/theirs/copy.jpg", in_ + "/theirs/missing.jpg",
                                   in_ + "/theirs"};
    for (size_t i = 0; i < std::size(leadsTo); ++i)
        if (symlink(leadsTo[i].c_str(), (out_ + "/" + std::to_string(i) + ".jpg").c_str()) != 0)
            GTEST_SKIP() << "no symbolic links on this file system";
    for (Operation operation : {Operation::Copy, Operation::Move}) {
        for (size_t i = 0; i < std::size(leadsTo); ++i) {
            SCOPED_TRACE(leadsTo[i]);
            const std::string source = in_ + "/a.jpg",
                              link = out_ + "/" + std::to_string(i) + ".jpg";
            WriteFile(source, photo);
            TransferResult result = Transfer(operation, source, link);
            EXPECT_STREQ(OutcomeName(result.outcome), OutcomeName(TransferOutcome::LinkInTheWay));
            EXPECT_EQ(ReadFile(source), photo) << "the source stays";
            EXPECT_EQ(LinkTarget(link), leadsTo[i]);
        }
    }
    EXPECT_EQ(ReadFile(in_ + "/theirs/copy.jpg"), photo);
    EXPECT_FALSE(Exists(in_ + "/theirs/missing.jpg"));
    EXPECT_EQ(EntriesOf(out_).size(), std::size(leadsTo)) << "no pending file may stay behind";
}

// The scan found a file; by its turn a link stands at its name. The link is not read through
// (it may lead to another's private file) and nothing is placed or removed.
TEST_P(TransferPathTest, ASourceThatTurnedIntoALinkSinceTheScanIsLeftBehind) {
    WriteFile(in_ + "/private/mine.jpg", "a private photo");
    if (symlink((in_ + "/private/mine.jpg").c_str(), (in_ + "/a.jpg").c_str()) != 0)
        GTEST_SKIP() << "no symbolic links on this file system";
    std::optional<TargetFolder> out = testing::HeldFolder(out_);
    ASSERT_TRUE(out);
    const SourceFile scannedAsAFile(in_ + "/a.jpg");
    EXPECT_EQ(CopyFileNoReplace(scannedAsAFile, *out, "a.jpg").outcome,
              TransferOutcome::LinkInTheWay);
    EXPECT_EQ(MoveFileNoReplace(scannedAsAFile, *out, "a.jpg").outcome,
              TransferOutcome::LinkInTheWay);
    EXPECT_TRUE(EntriesOf(out_).empty());
    EXPECT_EQ(LinkTarget(in_ + "/a.jpg"), in_ + "/private/mine.jpg");
    EXPECT_EQ(ReadFile(in_ + "/private/mine.jpg"), "a private photo");
}

constexpr PlacementMethods kAny = PlacementMethods::Any;
constexpr PlacementMethods kClaimOnly = PlacementMethods::ClaimAndRenameOnly;

INSTANTIATE_TEST_SUITE_P(
    Paths, TransferPathTest,
    ::testing::Values(PathCase{"Nameless", Place::Local, Place::Local, kAny},
                      PathCase{"Across", Place::Local, Place::Tmpfs, kAny},
                      PathCase{"ClaimAndRename", Place::Local, Place::Local, kClaimOnly},
                      PathCase{"ClaimAndRenameAcross", Place::Local, Place::Tmpfs, kClaimOnly},
                      PathCase{"Exfat", Place::Exfat, Place::Exfat, kAny},
                      PathCase{"OntoExfat", Place::Local, Place::Exfat, kAny}),
    PathName);

// A full target file system: the partial copy goes, nothing stands under the target name and a
// moved file stays where it was.
class FullDiskTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FullDiskTest, LeavesNothingBehindAndKeepsTheSource) {
    TransferPlaces places(GetParam().source, GetParam().target, 8);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    ScopedPlacementMethods methods(GetParam().methods);
    std::string big(12 << 20, 'v');
    WriteFile(places.SourceRoot() + "/big.mov", big);
    for (Operation operation : {Operation::Copy, Operation::Move}) {
        TransferResult result =
            Transfer(operation, places.SourceRoot() + "/big.mov", places.TargetRoot() + "/big.mov");
        EXPECT_STREQ(OutcomeName(result.outcome), OutcomeName(TransferOutcome::NoSpace))
            << "error " << result.error;
        EXPECT_TRUE(EntriesOf(places.TargetRoot()).empty()) << "the partial copy must be gone";
        EXPECT_EQ(ReadFile(places.SourceRoot() + "/big.mov"), big);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FullDiskTest,
                         ::testing::Values(PathCase{"Tmpfs", Place::Local, Place::Tmpfs, kAny},
                                           PathCase{"ClaimAndRename", Place::Local, Place::Tmpfs,
                                                    kClaimOnly},
                                           PathCase{"Exfat", Place::Local, Place::Exfat, kAny}),
                         PathName);

// exFAT ignores letter case: another spelling of a taken name is taken, and a file moved onto
// its own name in another case stays, since removing the "source" would remove the file.
TEST(ExfatTransferTest, LetterCaseNamesOneFile) {
    TransferPlaces places(Place::Exfat, Place::Exfat);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    std::string in = places.SourceRoot(), out = places.TargetRoot();
    WriteFile(in + "/a.jpg", "new photo");
    WriteFile(out + "/IMG.JPG", "old photo");
    EXPECT_EQ(Transfer(Operation::Copy, in + "/a.jpg", out + "/img.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_EQ(Transfer(Operation::Move, in + "/a.jpg", out + "/img.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_EQ(ReadFile(out + "/IMG.JPG"), "old photo");
    EXPECT_EQ(ReadFile(in + "/a.jpg"), "new photo");

    EXPECT_EQ(Transfer(Operation::Move, out + "/IMG.JPG", out + "/img.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(ReadFile(out + "/IMG.JPG"), "old photo");
    WriteFile(out + "/Day/DSC.JPG", "day photo");
    EXPECT_EQ(Transfer(Operation::Move, out + "/day/DSC.JPG", out + "/Day/DSC.JPG").outcome,
              TransferOutcome::AlreadyThere)
        << "one folder under two spellings";
    EXPECT_EQ(ReadFile(out + "/Day/DSC.JPG"), "day photo");

    // A true duplicate is another file: the move finishes by removing it.
    WriteFile(in + "/dup.jpg", "old photo");
    EXPECT_EQ(Transfer(Operation::Move, in + "/dup.jpg", out + "/img.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_FALSE(Exists(in + "/dup.jpg"));
    EXPECT_EQ(ReadFile(out + "/IMG.JPG"), "old photo");
}

}  // namespace
}  // namespace sorvane
