#include "platform/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/UniqueFd.h"
#include "tests/platform/TransferTestSupport.h"
#include "tests/support/PendingLeftover.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::EntriesOf;
using testing::Exists;
using testing::LeavePendingFile;
using testing::RemoveStaleTransferFiles;
using testing::TempFolder;
using testing::WriteFile;

using Clock = std::chrono::system_clock;

// A run that starts after everything a test made, and one that started before.
Clock::time_point LaterRun() { return Clock::now() + std::chrono::seconds(2); }
Clock::time_point EarlierRun() { return Clock::now() - std::chrono::seconds(60); }

// A pending file for a target in folder, made as a transfer makes it.
std::optional<PendingFile> MakePending(const std::string& folder, const std::string& targetName,
                                       PendingPurpose purpose) {
    UniqueFd folderFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return PendingFile::Create(folderFd.Get(), targetName, purpose, Nameless::Refused);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::vector<std::string> SortedEntries(const std::string& folder) {
    std::vector<std::string> names = EntriesOf(folder);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PendingFileTest, IsHiddenLockedAndGoneWithTheObjectUnlessPlaced) {
    TempFolder temp;
    std::string path;
    {
        std::optional<PendingFile> pending =
            MakePending(temp.Path(), "a.jpg", PendingPurpose::CopyData);
        ASSERT_TRUE(pending);
        path = temp / pending->Name();
        EXPECT_EQ(NameOf(path).rfind(".sorvane-copying-", 0), 0u) << path;
        RemoveStaleTransferFiles(temp.Path(), LaterRun());
        EXPECT_TRUE(Exists(path)) << "a pending file in use is never taken for a leftover";
    }
    EXPECT_FALSE(Exists(path));

    std::optional<PendingFile> placed = MakePending(temp.Path(), "b.jpg", PendingPurpose::MoveMark);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->Name().rfind(".sorvane-moving-", 0), 0u);
    ASSERT_EQ(rename((temp / placed->Name()).c_str(), (temp / "b.jpg").c_str()), 0);
    placed->ForgetName();
    placed.reset();
    EXPECT_TRUE(Exists(temp / "b.jpg")) << "a placed file keeps its new name";
}

TEST(RemoveStaleTransferFilesTest, RemovesLeftoversOfDeadRunsAndNothingElse) {
    TempFolder temp;
    std::string copyData = LeavePendingFile(temp / "a.jpg", PendingPurpose::CopyData, "part");
    std::string moveMark = LeavePendingFile(temp / "b.jpg", PendingPurpose::MoveMark);
    WriteFile(temp / ".sorvane-copy-Ab12Cd", "an earlier version's temporary file");
    // The user's own files, and names that only look like Sorvane's.
    std::vector<std::string> kept = {"photo.jpg",
                                     ".hidden",
                                     "empty.jpg",
                                     ".sorvane-copying-xyz",
                                     ".sorvane-copy-Ab12Cd7",
                                     ".sorvane-copy-Ab-2Cd",
                                     NameOf(copyData).substr(1),
                                     NameOf(copyData) + ".jpg",
                                     ".sorvane-copying-0123456789ABCDEF-0123456789abcdef"};
    for (const std::string& name : kept)
        WriteFile(temp / name, name == "empty.jpg" ? "" : "user data");
    std::string lookalikeFolder = NameOf(moveMark);
    lookalikeFolder.back() = lookalikeFolder.back() == '0' ? '1' : '0';
    ASSERT_EQ(mkdir((temp / lookalikeFolder).c_str(), 0755), 0);
    kept.push_back(lookalikeFolder);

    // A run that began before they were left: their free locks say that their makers are dead,
    // whatever their age. An earlier version's file has no lock: its age keeps it.
    RemoveStaleTransferFiles(temp.Path(), EarlierRun());
    EXPECT_FALSE(Exists(copyData));
    EXPECT_FALSE(Exists(moveMark));
    EXPECT_TRUE(Exists(temp / ".sorvane-copy-Ab12Cd")) << "younger than the run: not stale";

    RemoveStaleTransferFiles(temp.Path(), LaterRun());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(SortedEntries(temp.Path()), kept);
}

// A transfer that died between claiming its target name and renaming onto it left an empty file
// there; the clean-up removes it only where the leftover beside it says it was such a claim.
struct ClaimCase {
    const char* name;
    PendingPurpose purpose;
    const char* pendingContent;
    const char* pendingFor;  // the target name the pending file was made for
    const char* targetName;  // the file found in the folder
    const char* targetContent;
    bool targetRemoved;
};

void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.name; }

class ClaimCleanUpTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(ClaimCleanUpTest, RemovesOnlyTheEmptyClaimOfADeadTransfer) {
    const ClaimCase& claim = GetParam();
    TempFolder temp;
    std::string pending =
        LeavePendingFile(temp / claim.pendingFor, claim.purpose, claim.pendingContent);
    WriteFile(temp / claim.targetName, claim.targetContent);

    RemoveStaleTransferFiles(temp.Path(), LaterRun());
    EXPECT_FALSE(Exists(pending));
    EXPECT_EQ(Exists(temp / claim.targetName), !claim.targetRemoved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimCleanUpTest,
    ::testing::Values(ClaimCase{"CopyDiedHoldingTheName", PendingPurpose::CopyData, "photo",
                                "a.jpg", "a.jpg", "", true},
                      ClaimCase{"MoveDiedHoldingTheName", PendingPurpose::MoveMark, "", "a.jpg",
                                "a.jpg", "", true},
                      // An empty file copied is already whole under its name.
                      ClaimCase{"EmptyFileCopied", PendingPurpose::CopyData, "", "a.jpg", "a.jpg",
                                "", false},
                      ClaimCase{"CopyTargetWithContent", PendingPurpose::CopyData, "photo", "a.jpg",
                                "a.jpg", "other photo", false},
                      ClaimCase{"MoveTargetWithContent", PendingPurpose::MoveMark, "", "a.jpg",
                                "a.jpg", "moved photo", false},
                      ClaimCase{"EmptyFileOfAnotherName", PendingPurpose::MoveMark, "", "a.jpg",
                                "b.jpg", "", false},
                      ClaimCase{"NameDiffersInCase", PendingPurpose::CopyData, "photo", "a.jpg",
                                "A.jpg", "", false}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

TEST(RemoveStaleTransferFilesTest, KeepsTheClaimOfATransferStillRunning) {
    TempFolder temp;
    std::optional<PendingFile> running =
        MakePending(temp.Path(), "a.jpg", PendingPurpose::MoveMark);
    ASSERT_TRUE(running);
    WriteFile(temp / "a.jpg", "");
    RemoveStaleTransferFiles(temp.Path(), LaterRun());
    EXPECT_TRUE(Exists(temp / running->Name()));
    EXPECT_TRUE(Exists(temp / "a.jpg"));
}

}  // namespace
}  // namespace sorvane
