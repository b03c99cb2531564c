/*
 * Exercises OutputFolder, which opens folders at or below a chosen output folder, making missing
 * ones only when asked. Open returns a FolderOpening that either holds an opened folder or names a
 * problem, an errno value and the path where it arose; the opened folder is then handed to
 * CopyFileNoReplace or asked what it Holds. MissingFolders tells in advance which folders
 * MakeMissing would create. The tests cover paths outside the output folder, a link as the output
 * folder (followed), links below it (never followed or replaced), folders that cannot be made, and
 * a folder swapped for a link after it was opened.
 */
#include "platform/OutputFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileTransfer.h"
#include "tests/platform/TransferTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::ReadTree;
using testing::TempFolder;
using testing::WriteFile;

// lstat looks at the link itself, so a link reads as a link whatever it leads to.
bool IsLink(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Places a file named name into an opened folder, as a run would.
TransferOutcome CopyInto(const FolderOpening& opened, const std::string& source,
                         const std::string& name) {
    // The copy goes through the opened folder object, not through a path, which is what lets the
    // swap test below tell the two apart.
    return CopyFileNoReplace(SourceFile(source), *opened.folder, name).outcome;
}

TEST(OutputFolderTest, MakesWhatIsMissingOnlyWhenAskedAndOpensItAgain) {
    TempFolder temp;
    WriteFile(temp / "in/a.jpg", "photo");
    OutputFolder output(temp / "new/out");

    // OpenOnly on a path that does not exist yet reports Missing and creates no level of it, not
    // even the output folder.
    FolderOpening preview = output.Open(temp / "new/out/2008/05-30", FolderCreation::OpenOnly);
    EXPECT_FALSE(preview);
    EXPECT_EQ(preview.problem, FolderProblem::Missing);
    EXPECT_FALSE(Exists(temp / "new")) << "looking makes nothing";

    // MakeMissing creates every missing level: new, new/out, 2008 and 05-30.
    FolderOpening made = output.Open(temp / "new/out/2008/05-30", FolderCreation::MakeMissing);
    ASSERT_TRUE(made) << made.error;
    EXPECT_EQ(made.folder->Path(), temp / "new/out/2008/05-30");
    EXPECT_EQ(CopyInto(made, temp / "in/a.jpg", "a.jpg"), TransferOutcome::Placed);
    EXPECT_EQ(ReadFile(temp / "new/out/2008/05-30/a.jpg"), "photo");

    FolderOpening again = output.Open(temp / "new/out/2008/05-30", FolderCreation::OpenOnly);
    ASSERT_TRUE(again);
    // Holds compares the source with what the folder has under a name: the copied bytes match,
    // while the name 2008, a folder in out, counts as other content.
    EXPECT_EQ(again.folder->Holds(SourceFile(temp / "in/a.jpg"), "a.jpg"),
              TargetHolds::SameContent);
    FolderOpening itself = output.Open(temp / "new/out", FolderCreation::OpenOnly);
    ASSERT_TRUE(itself) << "the rule without date folders places into the output folder";
    EXPECT_EQ(itself.folder->Holds(SourceFile(temp / "in/a.jpg"), "2008"),
              TargetHolds::OtherContent);

    // Paths outside the output folder, whether named directly or reached through "..", fail as
    // NotMade with EINVAL and create nothing.
    FolderOpening outside = output.Open(temp / "new/elsewhere", FolderCreation::MakeMissing);
    EXPECT_EQ(outside.problem, FolderProblem::NotMade);
    EXPECT_EQ(outside.error, EINVAL);
    EXPECT_EQ(output.Open(temp / "new/out/../elsewhere", FolderCreation::MakeMissing).error,
              EINVAL);
    EXPECT_FALSE(Exists(temp / "new/elsewhere"));
}

// The user chose the output folder: a link as it, or above it, leads to where it leads.
// What a run records before it makes folders: exactly those that making them will make, parents
// first, and nothing past a link or a file in the way, where nothing would be made.
TEST(OutputFolderTest, TellsTheFoldersThatMakingOneWouldMake) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "theirs/2008");
    using Folders = std::vector<std::string>;
    {
        OutputFolder output(temp / "new/out");
        // Missing folders are listed parents first, from the topmost missing one, including those
        // above the output folder itself.
        EXPECT_EQ(output.MissingFolders(temp / "new/out/2008/05"),
                  (Folders{temp / "new", temp / "new/out", temp / "new/out/2008",
                           temp / "new/out/2008/05"}));
        EXPECT_EQ(output.MissingFolders(temp / "new/out"),
                  (Folders{temp / "new", temp / "new/out"}));
        EXPECT_FALSE(Exists(temp / "new")) << "telling makes nothing";
    }
    OutputFolder output(temp / "out");
    ASSERT_TRUE(output.Open(temp / "out/2008", FolderCreation::MakeMissing));
    WriteFile(temp / "out/2009", "a file where a folder would go");
    ASSERT_EQ(symlink((temp / "theirs").c_str(), (temp / "out/2010").c_str()), 0);
    // 2008 already exists, 2009 is a file and 2010 is a link whose target does hold a 2008 folder;
    // in none of these is anything listed past the file or the link.
    const struct {
        const char* folder;
        Folders missing;
    } cases[] = {
        {"out/2008", {}},
        {"out/2008/05/30", {temp / "out/2008/05", temp / "out/2008/05/30"}},
        {"out/2009/05", {}},
        {"out/2010/2008", {}},  // there behind the link, and never made through it
        {"out/2010/05", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(output.MissingFolders(temp / c.folder), c.missing) << c.folder;
}

TEST(OutputFolderTest, ALinkAsTheOutputFolderIsFollowed) {
    TempFolder temp;
    WriteFile(temp / "in/a.jpg", "photo");
    ASSERT_EQ(mkdir((temp / "disk").c_str(), 0755), 0);
    // The output folder is a link to disk, so what is placed under it must land in disk.
    ASSERT_EQ(symlink((temp / "disk").c_str(), (temp / "out").c_str()), 0);
    OutputFolder output(temp / "out");
    FolderOpening day = output.Open(temp / "out/2008-05-30", FolderCreation::MakeMissing);
    ASSERT_TRUE(day);
    EXPECT_EQ(CopyInto(day, temp / "in/a.jpg", "a.jpg"), TransferOutcome::Placed);
    EXPECT_EQ(ReadFile(temp / "disk/2008-05-30/a.jpg"), "photo");
}

// Below the output folder a link is neither followed nor replaced, wherever it stands on the
// way and wherever it leads, and whether or not the folder was to be made.
TEST(OutputFolderTest, ALinkWhereAFolderShouldBeIsNeitherFollowedNorReplaced) {
    // Each case runs in a fresh temporary folder under both creation modes, and each must end in
    // LinkInTheWay whether or not the link's target exists.
    struct Case {
        const char* what;
        const char* link;     // below the output folder
        const char* leadsTo;  // below the temporary folder; empty for a dangling link
    } cases[] = {
        {"the day folder, to another's folder", "2008/05-30", "private"},
        {"the day folder, dangling", "2008/05-30", ""},
        {"the year folder", "2008", "private"},
        {"the day folder without a year", "2008-05-30", "private"},
    };
    for (const Case& c : cases) {
        for (FolderCreation creation : {FolderCreation::OpenOnly, FolderCreation::MakeMissing}) {
            SCOPED_TRACE(c.what);
            TempFolder temp;
            const std::string out = temp / "out";
            const std::string link = out + "/" + c.link;
            // For a dangling link the target is a path that is never created, so the check below
            // can show nothing was made there.
            const std::string target = *c.leadsTo ? temp / c.leadsTo : temp / "nowhere";
            if (*c.leadsTo) WriteFile(target + "/mine.jpg", "private photo");
            WriteFile(out + "/.keep", "");
            std::filesystem::create_directories(std::filesystem::path(link).parent_path());
            ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

            OutputFolder output(out);
            // When the link stands in for the year folder the day folder lies beyond it; otherwise
            // the link stands where the day folder would be.
            const std::string day =
                std::string(c.link) == "2008" ? out + "/2008/05-30" : out + "/" + c.link;
            FolderOpening opened = output.Open(day, creation);
            EXPECT_FALSE(opened);
            EXPECT_EQ(opened.problem, FolderProblem::LinkInTheWay);
            // where names the link itself, not the day folder being opened.
            EXPECT_EQ(opened.where, link);
            EXPECT_TRUE(IsLink(link)) << "the link stays as it was";
            // The target keeps exactly its one file, so no day folder was made through the link.
            if (*c.leadsTo)
                EXPECT_EQ(ReadTree(target), (testing::FileTree{{"mine.jpg", "private photo"}}));
            else
                EXPECT_FALSE(Exists(target)) << "nothing is made where a dangling link leads";
        }
    }
}

TEST(OutputFolderTest, AFolderThatCannotBeMadeSaysWhereAndWhy) {
    TempFolder temp;
    // A file where the year folder belongs stops making it with ENOTDIR, reported at out/2008.
    WriteFile(temp / "out/2008", "a file where the year folder should be");
    OutputFolder output(temp / "out");
    FolderOpening blocked = output.Open(temp / "out/2008/05-30", FolderCreation::MakeMissing);
    EXPECT_EQ(blocked.problem, FolderProblem::NotMade);
    EXPECT_EQ(blocked.error, ENOTDIR);
    EXPECT_EQ(blocked.where, temp / "out/2008");

    ASSERT_EQ(mkdir((temp / "out/locked").c_str(), 0755), 0);
    // A read-only tmpfs mounted over locked makes creating inside it fail with EROFS; without root
    // the rest of the test is skipped.
    testing::TmpfsMount readOnly = testing::TmpfsMount::ReadOnly(temp / "out/locked");
    if (!readOnly.Mounted()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    FolderOpening refused = output.Open(temp / "out/locked/05-30", FolderCreation::MakeMissing);
    EXPECT_EQ(refused.problem, FolderProblem::NotMade);
    EXPECT_EQ(refused.error, EROFS);
    // where is the first folder that could not be made.
    EXPECT_EQ(refused.where, temp / "out/locked/05-30");
    EXPECT_TRUE(output.Open(temp / "out/2009", FolderCreation::MakeMissing))
        << "one refusal does not close the others";

    // Here the output folder itself is missing and lies on the read-only mount, so Open fails
    // while making the output folder, and where names it.
    OutputFolder underReadOnly(temp / "out/locked/out");
    FolderOpening root =
        underReadOnly.Open(temp / "out/locked/out/2008", FolderCreation::MakeMissing);
    EXPECT_EQ(root.problem, FolderProblem::NotMade);
    EXPECT_EQ(root.error, EROFS);
    EXPECT_EQ(root.where, temp / "out/locked/out");
}

// A folder once opened is held: renamed away and replaced by a link to a private folder, it
// still receives what goes into it, and nothing reaches the link's folder.
TEST(OutputFolderTest, AFolderSwappedForALinkAfterItWasOpenedRedirectsNothing) {
    TempFolder temp;
    WriteFile(temp / "in/a.jpg", "photo");
    WriteFile(temp / "private/mine.jpg", "private photo");
    OutputFolder output(temp / "out");
    FolderOpening day = output.Open(temp / "out/2008-05-30", FolderCreation::MakeMissing);
    ASSERT_TRUE(day);
    // The opened folder is renamed away and a link to the private folder is put under its old
    // name.
    ASSERT_EQ(rename((temp / "out/2008-05-30").c_str(), (temp / "out/moved").c_str()), 0);
    ASSERT_EQ(symlink((temp / "private").c_str(), (temp / "out/2008-05-30").c_str()), 0);

    // The copy lands in the renamed folder, because the opening stays bound to the folder it found
    // rather than to its path.
    EXPECT_EQ(CopyInto(day, temp / "in/a.jpg", "a.jpg"), TransferOutcome::Placed);
    EXPECT_EQ(ReadFile(temp / "out/moved/a.jpg"), "photo");
    EXPECT_EQ(ReadTree(temp / "private"), (testing::FileTree{{"mine.jpg", "private photo"}}));
    // A new Open of the same path walks it again and meets the link.
    EXPECT_EQ(output.Open(temp / "out/2008-05-30", FolderCreation::MakeMissing).problem,
              FolderProblem::LinkInTheWay)
        << "opened again, the link is found";
}

}  // namespace
}  // namespace sorvane
