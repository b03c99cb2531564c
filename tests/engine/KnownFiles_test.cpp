/*
 * Tests that KnownFiles finds a file holding the same bytes as a source. The candidates come from
 * a LibraryIndex walked over a temporary output folder, and hashes are kept in a HashCache backed
 * by a SQLite file beside it. Each test writes its files first, then builds the KnownFiles, so the
 * walk sees them. Files the walk cannot see are made known in other ways: a preview learns planned
 * files by their index in a shared PathList of sources, and a run learns files once they are
 * placed. The cases cover byte matches, files that must not match, owners, planned and placed
 * files, and hashes reused across jobs.
 */
#include "engine/KnownFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/HashCache.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// Shared contents of 20 bytes. The "same size, other bytes" case uses the same text in capitals,
// so only a comparison of bytes, not the size, can reject it.
constexpr const char* kPhoto = "the bytes of a photo";

// Public, so that the table's functions can prepare a case.
class KnownFilesTest : public ::testing::Test {
public:
    // Both helpers join onto the temporary folder, so Out("") names the output folder itself,
    // which the link cases create.
    std::string Out(const std::string& relative) const { return temp_ / ("out/" + relative); }
    std::string In(const std::string& relative) const { return temp_ / ("in/" + relative); }

    // Walks the output folder again on each call, so a library built after a case is prepared sees
    // its files. Every library shares the fixture's cache. The second argument names the input
    // folder, which the walk leaves out.
    KnownFiles Library(MatchOwners owners = MatchOwners::Anyone) {
        return KnownFiles(LibraryIndex::Walk(temp_ / "out", temp_ / "in"), cache_, owners);
    }

    TempFolder temp_;
    // Declared after temp_, because members are built in declaration order and the cache path
    // needs the folder to exist.
    HashCache cache_{temp_ / "cache.sqlite"};
};

TEST_F(KnownFilesTest, FindsTheSourcesBytesAnywhereInTheLibraryAndNothingElse) {
    // make prepares the output folder after the source has been written; matches is whether Find
    // must report a match.
    struct Case {
        const char* name;
        void (*make)(KnownFilesTest& test);
        bool matches;
    };
    const Case cases[] = {
        {"renamed", [](KnownFilesTest& t) { WriteFile(t.Out("2017/other-name.jpg"), kPhoto); },
         true},
        {"in another folder, hidden",
         [](KnownFilesTest& t) { WriteFile(t.Out("deep/er/.photo.jpg"), kPhoto); }, true},
        {"same size, other bytes",
         [](KnownFilesTest& t) { WriteFile(t.Out("a.jpg"), "THE BYTES OF A PHOTO"); }, false},
        {"the source itself under another name",
         [](KnownFilesTest& t) {
             // link() creates no parent folders, so the folder is made first.
             std::filesystem::create_directories(t.Out(""));
             // A hard link gives the output the source's own file, which must not count as a copy
             // of it.
             ASSERT_EQ(link(t.In("photo.jpg").c_str(), t.Out("a.jpg").c_str()), 0);
         },
         false},
        {"a link to a copy",
         [](KnownFilesTest& t) {
             // The copy sits outside the output folder, and the output holds only a symbolic link
             // to it, which is expected not to match.
             WriteFile(t.temp_ / "elsewhere.jpg", kPhoto);
             std::filesystem::create_directories(t.Out(""));
             ASSERT_EQ(symlink((t.temp_ / "elsewhere.jpg").c_str(), t.Out("a.jpg").c_str()), 0);
         },
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case starts from an empty output folder and a freshly written source, so no file of
        // an earlier case can match.
        std::filesystem::remove_all(temp_ / "out");
        WriteFile(In("photo.jpg"), kPhoto);
        each.make(*this);
        std::optional<KnownMatch> match = Library().Find(SourceFile(In("photo.jpg")));
        EXPECT_EQ(match.has_value(), each.matches);
    }
}

TEST_F(KnownFilesTest, EmptyFilesMatchNothing) {
    WriteFile(In("empty"), "");
    WriteFile(Out("empty"), "");
    // Two empty files have equal bytes, yet they must not match.
    EXPECT_FALSE(Library().Find(SourceFile(In("empty"))));
}

// A move trusts only the running user's files: nobody else's copy makes it remove a source.
TEST_F(KnownFilesTest, AMoveMatchesOnlyTheRunningUsersFiles) {
    WriteFile(In("photo.jpg"), kPhoto);
    WriteFile(Out("theirs.jpg"), kPhoto);
    // Giving the file to another user id needs privileges; without them the change fails and the
    // test is skipped rather than failed.
    if (lchown(Out("theirs.jpg").c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a file to another user here (not root)";
    EXPECT_TRUE(Library(MatchOwners::Anyone).Find(SourceFile(In("photo.jpg"))));
    // With RunningUser, a copy owned by someone else is ignored even though its bytes are equal.
    EXPECT_FALSE(Library(MatchOwners::RunningUser).Find(SourceFile(In("photo.jpg"))));
}

// An earlier file of the job counts: in a preview, which places nothing, by its source; in a
// run, at its target once it is placed.
TEST_F(KnownFilesTest, MatchesWhatAnEarlierFileOfTheJobPlans) {
    WriteFile(In("a/first.jpg"), kPhoto);
    WriteFile(In("b/second.jpg"), kPhoto);
    // The size of kPhoto, 20 bytes, which the planned and placed entries are registered under.
    const int64_t size = std::string(kPhoto).size();
    auto sources = std::make_shared<PathList>();
    sources->Append(In("a/first.jpg"));
    // An empty input path leaves nothing excluded from the walk. The output folder does not exist
    // yet, so only the planned entry can match, and the first MayMatch call sees no candidate of
    // that size.
    KnownFiles preview(LibraryIndex::Walk(temp_ / "out", ""), cache_, MatchOwners::Anyone, sources);
    EXPECT_FALSE(preview.MayMatch(size));
    // Index 0 refers to first.jpg in the shared source list. The target is never written.
    preview.AddPlanned(0, size, Out("2017/first.jpg"));
    ASSERT_TRUE(preview.MayMatch(size));
    std::optional<KnownMatch> planned = preview.Find(SourceFile(In("b/second.jpg")));
    ASSERT_TRUE(planned);
    // In a preview, the match names the earlier source, because nothing has been placed at its
    // target.
    EXPECT_EQ(planned->path, In("a/first.jpg"));
    EXPECT_TRUE(
        preview.SameAsPlannedAt(SourceFile(In("b/second.jpg")), size, Out("2017/first.jpg")));
    EXPECT_FALSE(
        preview.SameAsPlannedAt(SourceFile(In("b/second.jpg")), size, Out("2017/other.jpg")));

    KnownFiles run(LibraryIndex::Walk(temp_ / "out", ""), cache_, MatchOwners::Anyone);
    WriteFile(Out("2017/first.jpg"), kPhoto);
    // In a run the file exists at its target, so the match names that target.
    run.AddPlaced(Out("2017/first.jpg"), size);
    std::optional<KnownMatch> placed = run.Find(SourceFile(In("b/second.jpg")));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->path, Out("2017/first.jpg"));
}

// Files of the job or of the library read once for an earlier source of their size are not read
// again, and still match the later source that holds their bytes, whichever files it is
// compared with first.
TEST_F(KnownFilesTest, FilesComparedBeforeStillMatchLaterSources) {
    // Three contents of one size, so size never tells them apart, and c.jpg has no copy anywhere.
    const std::string a(4096, 'a'), b(4096, 'b'), c(4096, 'c');
    auto sources = std::make_shared<PathList>();
    KnownFiles preview(LibraryIndex::Walk(temp_ / "out", ""), cache_, MatchOwners::Anyone, sources);
    // Both are walked before the job's outputs are written, so they learn those files only through
    // AddPlanned and AddPlaced.
    KnownFiles run(LibraryIndex::Walk(temp_ / "out", ""), cache_, MatchOwners::Anyone);
    // Placed by the job, after the library was walked.
    for (const auto& [name, bytes] : {std::pair{"a.jpg", a}, {"b.jpg", b}}) {
        WriteFile(In(name), bytes);
        WriteFile(Out(std::string("2017/") + name), bytes);
        // Sources get indexes 0 for a.jpg and 1 for b.jpg, the indexes AddPlanned uses below.
        sources->Append(In(name));
    }
    for (const auto& [name, bytes] : {std::pair{"c.jpg", c}, {"a-again.jpg", a}, {"b-again.jpg", b}})
        WriteFile(In(name), bytes);
    for (size_t i = 0; i < 2; ++i) {
        // The planned targets 2017/0 and 2017/1 are never written, so preview matches resolve to
        // the sources.
        preview.AddPlanned(i, 4096, Out("2017/" + std::to_string(i)));
        run.AddPlaced(Out(i == 0 ? "2017/a.jpg" : "2017/b.jpg"), 4096);
    }
    KnownFiles library = Library();
    for (KnownFiles* files : {&preview, &run, &library}) {
        // Looking for c.jpg first compares it with every candidate of that size, before the later
        // sources are looked up.
        EXPECT_FALSE(files->Find(SourceFile(In("c.jpg"))));
        std::optional<KnownMatch> first = files->Find(SourceFile(In("a-again.jpg")));
        std::optional<KnownMatch> second = files->Find(SourceFile(In("b-again.jpg")));
        ASSERT_TRUE(first && second);
        // Reading back the matched file confirms it holds the right bytes, whichever path is
        // returned.
        EXPECT_EQ(testing::ReadFile(first->path), a);
        EXPECT_EQ(testing::ReadFile(second->path), b);
    }
}

// Hashes are kept from job to job: a second job reads neither a candidate nor the source again.
TEST_F(KnownFilesTest, ASecondJobReadsNoFileItHashedBefore) {
    const std::string bytes(1 << 20, 'a');
    WriteFile(In("photo.jpg"), bytes);
    // A 1 MiB candidate of the same size as the source but with other bytes, so hashing is needed
    // to reject it.
    WriteFile(Out("same-size.jpg"), std::string(1 << 20, 'b'));
    EXPECT_FALSE(Library().Find(SourceFile(In("photo.jpg"))));
    // Writes the kept hashes to the SQLite file, so that a new cache opened on it finds them.
    cache_.Flush();

    HashCache fresh(temp_ / "cache.sqlite");
    KnownFiles second(LibraryIndex::Walk(temp_ / "out", ""), fresh, MatchOwners::Anyone);
    const uint64_t before = testing::BytesReadSoFar();
    EXPECT_FALSE(second.Find(SourceFile(In("photo.jpg"))));
    // 1 << 19 is 512 KiB, under half of either 1 MiB file, so neither the source nor the candidate
    // was read in full again.
    EXPECT_LT(testing::BytesReadSoFar() - before, uint64_t{1} << 19);
}

}  // namespace
}  // namespace sorvane
