/*
 * Exercises RegistryFile's Load and Update against real files in temporary folders. A missing file
 * loads as an empty document, and a change made through Update is written as REGEDIT4 text with
 * mode 0600. Something at the path that cannot be read, that is too large, or that is mostly not
 * registry text is left byte for byte as it was, while LastFailure reports the problem, the system
 * error and the path. SetValue and ValueText write and read one string value under a single fixed
 * key, so each test states only a name and a text. Cases that need root or a read-only mount skip
 * themselves where these are not available.
 */
#include "platform/RegistryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/ReadOnlyBindMount.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Every value in these tests lives under this one key. The doubled backslashes are C escapes for
// the single separators that registry text uses, as the section header in kSettings shows.
constexpr const char* kKey = "Software\\TarnelTools\\Sorvane";

// Creates the key if needed and stores text as a REG_SZ value whose data includes a trailing '\0'.
// The lambda agrees to every change, so a false result comes from RegistryFile itself, and
// LastFailure holds the reason.
bool SetValue(RegistryFile& file, const std::string& name, const std::string& text) {
    return file.Update([&](RegistryDocument& document) {
        document.CreateKey(kKey).SetValue({name, kRegSz, text + '\0'});
        return true;
    });
}

// Cuts the data at its first null, so stored "/in\0" gives "/in". A missing key or value yields
// "(missing)", so an EXPECT_EQ shows what was absent instead of dereferencing a null pointer.
std::string ValueText(const RegistryDocument& document, const std::string& name) {
    const RegistryKey* key = document.FindKey(kKey);
    const RegistryValue* value = key ? key->FindValue(name) : nullptr;
    return value ? value->data.substr(0, value->data.find('\0')) : "(missing)";
}

// The exact bytes expected after SetValue(file, "INPUT_DIRECTORY", "/in") on an empty document:
// the header, a blank line, the key's section, and the value as a quoted string. The literal is
// split only for line length.
const std::string kSettings =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane]\n\"INPUT_DIRECTORY\"=\"/"
    "in\"\n";

TEST(RegistryFileTest, WritesAndReadsBackWithinTheLockAndAMissingFileIsEmpty) {
    TempFolder folder;
    RegistryFile file(folder / "sorvane/registry.reg");
    // The sorvane folder does not exist yet, so the load has no refusal, and the successful Update
    // below must create the folder itself.
    LoadedRegistry missing = file.Load();
    EXPECT_FALSE(missing.refusal);
    EXPECT_EQ(missing.document.FindKey(kKey), nullptr);

    ASSERT_TRUE(SetValue(file, "INPUT_DIRECTORY", "/in"));
    EXPECT_FALSE(file.LastFailure());
    // The comparison is byte for byte, so any change to the output format must change kSettings
    // too.
    EXPECT_EQ(ReadFile(file.Path()), kSettings);
    EXPECT_EQ(ValueText(file.Load().document, "INPUT_DIRECTORY"), "/in");
    struct stat status;
    ASSERT_EQ(stat(file.Path().c_str(), &status), 0);
    // Masking with 0777 drops the file type bits and leaves only the permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "a settings file is the user's own";

    // A change function that returns false makes Update return false without writing anything.
    EXPECT_FALSE(file.Update([](RegistryDocument&) { return false; }));
    EXPECT_FALSE(file.LastFailure()) << "a change that declines is no failure";
}

// What stands at the file's path cannot be read: it is never replaced, and every write says why.
TEST(RegistryFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    // A folder at the path fails with EISDIR. A FIFO is reported as NotAFile with no system error,
    // and the test relies on Load returning rather than waiting on the FIFO for a writer.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        RegistryFileProblem problem;
        int systemError;
    } cases[] = {
        {"a folder",
         [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
         RegistryFileProblem::Unreadable, EISDIR},
        {"a FIFO, which must not block the reader",
         [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         RegistryFileProblem::NotAFile, 0},
    };
    // Each case gets a fresh TempFolder, so no case sees another's leftovers.
    for (const Case& c : cases) {
        TempFolder folder;
        std::string path = folder / "sorvane/registry.reg";
        // The parent is made first, so make adds only the last entry, at the settings path.
        std::filesystem::create_directories(folder / "sorvane");
        c.make(path);
        RegistryFile file(path);
        LoadedRegistry loaded = file.Load();
        EXPECT_EQ(loaded.refusal.problem, c.problem) << c.what;
        EXPECT_EQ(loaded.refusal.systemError, c.systemError) << c.what;
        EXPECT_EQ(loaded.document.FindKey(kKey), nullptr) << c.what;

        // Update refuses with the same problem and error that Load reported, and LastFailure names
        // the settings path.
        EXPECT_FALSE(SetValue(file, "INPUT_DIRECTORY", "/in")) << c.what;
        EXPECT_EQ(file.LastFailure().problem, c.problem) << c.what;
        EXPECT_EQ(file.LastFailure().systemError, c.systemError) << c.what;
        EXPECT_EQ(file.LastFailure().path, path) << c.what;
        // Loading again still gives the refusal, which shows that the folder or FIFO was not
        // written over.
        EXPECT_EQ(file.Load().refusal.problem, c.problem) << c.what << " is still there";
    }
}

// A file far larger than settings is something else: what can be read is read, and it is kept.
TEST(RegistryFileTest, AFileTooLargeToBeSettingsIsReadButNotReplaced) {
    TempFolder folder;
    std::string path = folder / "registry.reg";
    // Valid settings followed by a cut-off VERSION line; truncate then pads the file with zero
    // bytes.
    WriteFile(path, kSettings + "\"VERSION\"=\"1.");
    // 17 * 1024 * 1024 = 17,825,792 bytes, enough for Load to report TooLarge.
    constexpr off_t kSize = 17 * 1024 * 1024;
    ASSERT_EQ(truncate(path.c_str(), kSize), 0);  // sparse: no time spent writing zeros

    RegistryFile file(path);
    LoadedRegistry loaded = file.Load();
    // The readable start still parses, so INPUT_DIRECTORY is found even though the refusal is
    // TooLarge.
    EXPECT_EQ(ValueText(loaded.document, "INPUT_DIRECTORY"), "/in");
    EXPECT_EQ(loaded.refusal.problem, RegistryFileProblem::TooLarge);
    EXPECT_FALSE(SetValue(file, "VERSION", "1.1"));
    EXPECT_EQ(file.LastFailure().problem, RegistryFileProblem::TooLarge);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The unchanged size shows that the file was not rewritten.
    EXPECT_EQ(status.st_size, kSize);
}

// A rewrite may drop a few damaged lines of a settings file, never the greater part of it, and
// never replaces a file that does not begin as one, however short.
TEST(RegistryFileTest, AFileMostlyNotRegistryTextIsNotReplaced) {
    // Each line is 39 bytes, so the loop stops after 206 lines, at 8034 bytes.
    std::string prose;
    while (prose.size() < 8000) prose += "This is a letter, not a settings file.\n";
    // UTF-16LE text: the FF FE mark, then each character of the header line followed by a zero
    // byte. The s suffix makes the range-for skip the literal's terminating null.
    std::string unicodeExport = "\xff\xfe";
    for (char c : "Windows Registry Editor Version 5.00\r\n"s) unicodeExport += {c, '\0'};
    // The damaged-line case is replaced because most of its lines are still settings. Damaged
    // lines alone, notes, a header found only on the second line or running on as REGEDIT42, and
    // settings followed by 8034 bytes of prose are all kept.
    struct Case {
        const char* what;
        std::string content;
        bool replaced;
    } cases[] = {
        {"settings with a damaged line", kSettings + "garbage\n\"VERSION\"=\"1.\n", true},
        {"settings with blanks after the header", "REGEDIT4 \r\n\"VERSION\"=\"1.\n", true},
        {"a registry editor's UTF-16 export", unicodeExport, true},
        {"a few damaged lines alone", "\0\xff[x\n\"VERSION\"=\"1.\n"s, false},
        {"a few lines of notes", "films to see:\n- Oldboy\n", false},
        {"notes that name the header later", "my notes\nREGEDIT4\n", false},
        {"a header that goes on", "REGEDIT42\n", false},
        {"a long letter", prose, false},
        {"settings in a long letter", kSettings + prose, false},
        {"a long letter in UTF-16 without its mark", "\0" + prose, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string path = folder / "registry.reg";
        WriteFile(path, c.content);
        RegistryFile file(path);
        EXPECT_EQ(SetValue(file, "VERSION", "1.1"), c.replaced) << c.what;
        if (c.replaced) {
            EXPECT_EQ(ValueText(file.Load().document, "VERSION"), "1.1") << c.what;
        } else {
            EXPECT_EQ(file.LastFailure().problem, RegistryFileProblem::NotRegistryText) << c.what;
            // When the file is not replaced, its bytes must be exactly what was written.
            EXPECT_EQ(ReadFile(path), c.content) << c.what;
        }
    }
}

// A link at the lock file's name, dangling or not, would make or lock a file wherever it leads,
// outside the settings folder: it is refused, and nothing is made or written.
TEST(RegistryFileTest, ALinkAsTheLockFileIsNeverFollowed) {
    // The link is made before any Update runs. SCOPED_TRACE tags each failure with the kind of
    // link.
    for (bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        TempFolder folder;
        std::string path = folder / "sorvane/registry.reg";
        WriteFile(path, kSettings);
        std::string elsewhere = folder / "elsewhere/lock";
        if (!dangling) WriteFile(elsewhere, "another's file");
        std::filesystem::create_directories(folder / "elsewhere");
        // The lock file sits beside the settings file, as registry.lock in the same folder.
        ASSERT_EQ(symlink(elsewhere.c_str(), (folder / "sorvane/registry.lock").c_str()), 0);

        RegistryFile file(path);
        EXPECT_FALSE(SetValue(file, "VERSION", "1.1"));
        EXPECT_EQ(file.LastFailure().problem, RegistryFileProblem::LockIsLink);
        EXPECT_EQ(file.LastFailure().path, folder / "sorvane/registry.lock");
        EXPECT_EQ(ReadFile(path), kSettings);
        // A dangling link must not bring a file into being, which Exists checks on the next line;
        // a link to a real file must leave that file's contents as they were.
        EXPECT_EQ(ReadFile(elsewhere), dangling ? "" : "another's file");
        EXPECT_EQ(testing::Exists(elsewhere), !dangling);
    }
}

TEST(RegistryFileTest, WritesOnAReadOnlyFileSystemFailWithTheSystemsReason) {
    TempFolder folder;
    std::string path = folder / "sorvane/registry.reg";
    WriteFile(path, kSettings);
    // The lock file already exists, so the refusal comes from replacing the settings file rather
    // than from making the lock.
    WriteFile(folder / "sorvane/registry.lock", "");
    {
        testing::ReadOnlyBindMount readOnly(folder / "sorvane");
        if (!readOnly.ReadOnly()) GTEST_SKIP() << "no read-only bind mount here (needs root)";
        RegistryFile file(path);
        EXPECT_FALSE(SetValue(file, "VERSION", "1.1"));
        EXPECT_EQ(file.LastFailure().problem, RegistryFileProblem::NotReplaced);
        EXPECT_EQ(file.LastFailure().systemError, EROFS);
        EXPECT_EQ(file.LastFailure().path, path);
        EXPECT_EQ(ReadFile(path), kSettings);
    }
    // A read-only file system where the folder would have to be made.
    testing::TmpfsMount readOnlyParent = testing::TmpfsMount::ReadOnly(folder.Path());
    ASSERT_TRUE(readOnlyParent.Mounted());
    RegistryFile file(path);
    EXPECT_FALSE(SetValue(file, "VERSION", "1.1"));
    EXPECT_EQ(file.LastFailure().problem, RegistryFileProblem::FolderNotCreated);
    EXPECT_EQ(file.LastFailure().systemError, EROFS);
    EXPECT_EQ(file.LastFailure().path, folder / "sorvane");
}

TEST(RegistryFileTest, ReplacingKeepsTheOwnerAndModeOfTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can write a file that another user owns";
    TempFolder folder;
    std::string path = folder / "registry.reg";
    WriteFile(path, kSettings);
    // Owner, group and mode 0640 are all unlike what a newly written file gets (0600, as the first
    // test shows), so finding them after the write shows they were carried over.
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    RegistryFile file(path);
    ASSERT_TRUE(SetValue(file, "VERSION", "1.1"));
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// A writer killed between making its temporary file and renaming it leaves the file behind; the
// next writer removes it, and nothing else.
TEST(RegistryFileTest, TemporaryFilesOfKilledWritersAreRemoved) {
    TempFolder folder;
    std::string path = folder / "registry.reg";
    // Only the name with a six-character suffix after .new- is taken as a killed writer's file.
    // The longer .new- name and .backup must stay.
    WriteFile(path + ".new-a1B2c3", "half a settings fi");
    WriteFile(path + ".new-backup-of-mine", "kept");
    WriteFile(path + ".backup", "kept");
    RegistryFile file(path);
    ASSERT_TRUE(SetValue(file, "VERSION", "1.1"));
    EXPECT_FALSE(testing::Exists(path + ".new-a1B2c3"));
    EXPECT_TRUE(testing::Exists(path + ".new-backup-of-mine"));
    EXPECT_TRUE(testing::Exists(path + ".backup"));
}

}  // namespace
}  // namespace sorvane
