/*
 * Checks the folder helpers against a real temporary folder: emptiness and removal, and
 * ListFolder, which appends entries to a caller's vector, each with a name, a kind and a hidden
 * flag. The listing test builds one entry of every kind that the kind field tells apart, then
 * looks each one up by name. A fault hook is armed around a single listing to show that a listing
 * failing part-way leaves the caller's vector as it was. A last test checks FolderOf on a path's
 * text alone.
 */
#include "platform/FolderOps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(FolderOpsTest, EmptinessCountsHiddenEntries) {
    TempFolder temp;
    mkdir((temp / "empty").c_str(), 0755);
    // The folder's only entry is a dot file, so emptiness must count hidden names.
    WriteFile(temp / "hidden/.desktop.ini", "");
    EXPECT_TRUE(IsFolderEmpty(temp / "empty"));
    EXPECT_FALSE(IsFolderEmpty(temp / "hidden"));
    // A path that does not exist counts as not empty.
    EXPECT_FALSE(IsFolderEmpty(temp / "missing"));
    EXPECT_FALSE(RemoveFolder(temp / "hidden"));
    EXPECT_TRUE(RemoveFolder(temp / "empty"));
    EXPECT_FALSE(IsFolder(temp / "empty"));
}

TEST(ListFolderTest, TellsEntryKindsAndNeverFollowsALinkToAFolder) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "x");
    WriteFile(temp / ".hidden.jpg", "x");
    WriteFile(temp / "sub/b.jpg", "x");
    // A link to a file, a link back to the temporary folder itself, a dangling link and a named
    // pipe: each must be told apart without being opened or descended into.
    symlink((temp / "a.jpg").c_str(), (temp / "link.jpg").c_str());
    symlink(temp.Path().c_str(), (temp / "loop").c_str());
    symlink((temp / "gone").c_str(), (temp / "broken.jpg").c_str());
    mkfifo((temp / "pipe.jpg").c_str(), 0644);

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(temp.Path(), entries));
    auto kindOf = [&](const std::string& name) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const FolderEntry& entry) { return entry.name == name; });
        EXPECT_NE(found, entries.end()) << name;
        // After a failed lookup the lambda answers Other, so the remaining checks still run.
        return found == entries.end() ? EntryKind::Other : found->kind;
    };
    // Seven entries: the three files and folder at top level, the three links and the pipe less
    // one, i.e. no dot entries and nothing from inside sub or through loop.
    EXPECT_EQ(entries.size(), 7u);
    EXPECT_EQ(kindOf("a.jpg"), EntryKind::File);
    EXPECT_EQ(kindOf("link.jpg"), EntryKind::File);
    EXPECT_EQ(kindOf("sub"), EntryKind::Folder);
    // The link to a folder gets its own kind rather than Folder, so a walk over the listing never
    // descends through it into the same tree again.
    EXPECT_EQ(kindOf("loop"), EntryKind::LinkToFolder);
    EXPECT_EQ(kindOf("broken.jpg"), EntryKind::Other);
    EXPECT_EQ(kindOf("pipe.jpg"), EntryKind::Other);
    for (const FolderEntry& entry : entries) EXPECT_EQ(entry.hidden, entry.name[0] == '.');

    std::vector<FolderEntry> none;
    int error = 0;
    EXPECT_FALSE(ListFolder(temp / "missing", none, &error));
    EXPECT_EQ(error, ENOENT);
}

// A listing that fails part-way is a failure, not the entries read so far.
TEST(ListFolderTest, AListingThatFailsPartWayGivesNoEntries) {
    TempFolder temp;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) WriteFile(temp / name, "x");
    // The vector starts with one entry, so a failed listing must leave it untouched and a good one
    // must append: 1 kept plus 4 files gives the 5 checked below.
    std::vector<FolderEntry> entries = {{"kept", EntryKind::File, false}};
    int error = 0;
    // Armed and disarmed with no assertion in between, so a failing check below cannot leave the
    // fault armed for the next listing.
    SetListingFaultForTests(2, EIO);
    const bool listed = ListFolder(temp.Path(), entries, &error);
    SetListingFaultForTests(0, 0);
    EXPECT_FALSE(listed);
    EXPECT_EQ(error, EIO);
    ASSERT_EQ(entries.size(), 1u) << "nothing of the failed listing is appended";
    EXPECT_EQ(entries[0].name, "kept");
    // A good listing also resets error to 0.
    EXPECT_TRUE(ListFolder(temp.Path(), entries, &error));
    EXPECT_EQ(entries.size(), 5u);
    EXPECT_EQ(error, 0);
}

}  // namespace
}  // namespace sorvane

#include "platform/PathText.h"

namespace sorvane {
namespace {

// FolderOf cuts the text at the last slash: a file in the root keeps "/" and a bare name gets ".".
TEST(PathTextTest, FolderOfAPath) {
    EXPECT_EQ(FolderOf("/home/me/a.jpg"), "/home/me");
    EXPECT_EQ(FolderOf("/a.jpg"), "/");
    EXPECT_EQ(FolderOf("a.jpg"), ".");
}

}  // namespace
}  // namespace sorvane
