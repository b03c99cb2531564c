// Links in a shared output folder, planted where a date folder or a target name will be, or
// swapped in while a run works: never followed, never replaced, and the files they stand in the
// way of stay where they are, with the reason.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestMedia.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::Photo;
using testing::RecordingReporter;
using testing::Strings;
using Tree = testing::FileTree;
constexpr TransferMode kCopy = TransferMode::Copy, kMove = TransferMode::Move;

const char* Verb(TransferMode mode) { return mode == kCopy ? "복사" : "이동"; }

class JobLinksTest : public testing::JobFixture {
public:
    JobLinksTest() {
        ChooseFileTypes(FileTypeChoice::PhotosAndVideos);
        Jpeg("a.JPG", Photo("2008:05:30 10:00:00", "alone"));
        // A unit: a photo, its RAW file and the sidecar of the RAW file.
        Jpeg("P.JPG", Photo("2008:05:30 11:00:00", "pair photo"));
        testing::WriteFile(In("P.CR2"), testing::TiffBytes(Photo("2008:05:30 11:00:00", "raw")));
        testing::WriteFile(In("P.CR2.xmp"), "edits");
        input_ = testing::ReadTree(In());
    }

    // Another user's copy of an input file, and a link to it at the file's target name.
    void PlantLinkToCopyOf(const std::string& name) {
        testing::WriteFile(Theirs(name), input_[name]);
        fs::create_directories(Out("2008-05-30"));
        fs::create_symlink(Theirs(name), Out("2008-05-30/" + name));
    }
    std::string Theirs(const std::string& name = "") const { return Path("theirs", name); }

    std::vector<FileReport> Run(TransferMode mode, RecordingReporter& reporter) {
        JobRunner runner(mode, reporter);
        EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
        return reporter.files;
    }

    // Nothing but links below the output folder, each still leading where it led.
    void ExpectOnlyTheLinksInTheOutput(const std::vector<std::string>& names) {
        EXPECT_TRUE(testing::ReadTree(Out()).size() == names.size());
        for (const std::string& name : names) {
            const fs::path link = Out("2008-05-30/" + name);
            ASSERT_TRUE(fs::is_symlink(link)) << name;
            EXPECT_EQ(fs::read_symlink(link), Theirs(name));
            EXPECT_EQ(testing::ReadFile(Theirs(name)), input_[name]) << "another's copy stays";
        }
    }

    Tree input_;
};

// The name a photo will get holds another's link to a copy of that very photo: a move must not
// take it for already there and remove the only copy; a copy must not call a link a copy. A unit
// is held back whole when one of its names holds a link.
TEST_F(JobLinksTest, ALinkAtATargetNameLeavesItsFileOrItsWholeUnitBehind) {
    PlantLinkToCopyOf("a.JPG");
    PlantLinkToCopyOf("P.CR2");
    PreviewPlan preview = Preview();
    EXPECT_EQ(preview.linkCount, 4);
    EXPECT_EQ(preview.alreadyThereCount, 0);
    EXPECT_EQ(
        preview.ResultLine(),
        "총 4개 파일: 링크가 있어 건너뜀 4개. 이동/복사할 파일이 없습니다. 남겨질 4개는 그대로 "
        "둡니다.");
    for (TransferMode mode : {kCopy, kMove}) {
        SCOPED_TRACE(Verb(mode));
        RecordingReporter reporter;
        for (const FileReport& file : Run(mode, reporter))
            EXPECT_EQ(file.state, FileState::LinkInTheWay) << file.source;
        EXPECT_EQ(reporter.leftBehind, Strings{std::string("4개의 파일이 ") + Verb(mode) +
                                               "되지 않았습니다 (링크가 있어 건너뜀 4개)."});
        EXPECT_EQ(testing::ReadTree(In()), input_) << "no source is removed";
        ExpectOnlyTheLinksInTheOutput({"a.JPG", "P.CR2"});
    }
}

// With numbering a link holds its name as any other file does: the files take the next free
// names, and a move then truly has placed them.
TEST_F(JobLinksTest, NumberingPassesOverALinkAndNeverComparesThroughIt) {
    Set(setting::kNumberCollisions, 1u);
    PlantLinkToCopyOf("a.JPG");
    PlantLinkToCopyOf("P.CR2");
    RecordingReporter reporter;
    for (const FileReport& file : Run(kMove, reporter))
        EXPECT_EQ(file.state, FileState::Placed) << file.source;
    EXPECT_TRUE(testing::ReadTree(In()).empty());
    EXPECT_EQ(testing::ReadFile(Out("2008-05-30/a_2.JPG")), input_["a.JPG"]);
    EXPECT_EQ(testing::ReadFile(Out("2008-05-30/P_2.CR2")), input_["P.CR2"]);
    EXPECT_EQ(testing::ReadFile(Out("2008-05-30/P_2.CR2.xmp")), "edits");
    EXPECT_TRUE(fs::is_symlink(Out("2008-05-30/a.JPG")));
    EXPECT_EQ(testing::ReadFile(Theirs("a.JPG")), input_["a.JPG"]);
}

// A link where a date folder will be, to a folder of another's or another private folder of the
// user's: nothing goes through it, its files stay, and files for other dates still go.
TEST_F(JobLinksTest, ALinkWhereADateFolderShouldBeIsNeverFollowed) {
    Jpeg("b.JPG", Photo("2008:05:31 10:00:00", "another day"));
    input_ = testing::ReadTree(In());
    testing::WriteFile(Path("private", "mine.jpg"), "private photo");
    fs::create_directories(Out());
    fs::create_symlink(Path("private", ""), Out("2008-05-30"));
    const Tree privateFolder = testing::ReadTree(Path("private", ""));
    EXPECT_EQ(Preview().linkCount, 4);
    for (TransferMode mode : {kCopy, kMove}) {
        SCOPED_TRACE(Verb(mode));
        RecordingReporter reporter;
        for (const FileReport& file : Run(mode, reporter))
            EXPECT_EQ(file.state,
                      file.source == In("b.JPG") ? FileState::Placed : FileState::LinkInTheWay)
                << file.source;
        EXPECT_EQ(reporter.folderProblems,
                  Strings{"출력 폴더 안에 폴더를 만들 수 없습니다.\n폴더: " + Out("2008-05-30") +
                          "\n이유: 폴더 자리에 링크가 있습니다."});
        EXPECT_EQ(reporter.leftBehind, Strings{std::string("4개의 파일이 ") + Verb(mode) +
                                               "되지 않았습니다 (링크가 있어 건너뜀 4개)."});
        EXPECT_EQ(testing::ReadTree(Path("private", "")), privateFolder);
        EXPECT_EQ(testing::ReadFile(Out("2008-05-31/b.JPG")), input_["b.JPG"]);
        fs::remove_all(Out("2008-05-31"));
        testing::WriteFile(In("b.JPG"), input_["b.JPG"]);
        EXPECT_EQ(testing::ReadTree(In()), input_);
    }
}

// Another process swaps the date folders for links to a private folder and back, as fast as it
// can, while a run works (rename-exchange, so that one of the two always stands there). Each
// file lands in a real date folder or stays, never in the private folder.
TEST_F(JobLinksTest, AFolderSwappedForALinkDuringARunRedirectsNothing) {
    fs::remove_all(In());
    const char* days[] = {"2008-05-30", "2008-05-31"};
    for (int i = 0; i < 40; ++i)
        Jpeg("f" + std::to_string(i) + ".JPG",
             Photo(std::string(i % 2 ? "2008:05:31" : "2008:05:30") + " 10:00:00",
                   "photo " + std::to_string(i)));
    input_ = testing::ReadTree(In());
    testing::WriteFile(Path("private", "mine.jpg"), "private photo");
    for (const char* day : days) {
        fs::create_directories(Out(day));
        fs::create_symlink(Path("private", ""), Out(std::string(day) + ".swap"));
    }
    for (TransferMode mode : {kCopy, kMove}) {
        SCOPED_TRACE(Verb(mode));
        // Bounded: the run is short, and the swapping process goes with it.
        testing::ChildProcess swapper([&] {
            for (long round = 0; round < 100'000'000; ++round)
                for (const char* day : days)
                    renameat2(AT_FDCWD, Out(day).c_str(), AT_FDCWD,
                              Out(std::string(day) + ".swap").c_str(), RENAME_EXCHANGE);
            return 0;
        });
        RecordingReporter reporter;
        std::vector<FileReport> files = Run(mode, reporter);
        swapper.KillAfter(std::chrono::microseconds(0));
        EXPECT_EQ(testing::ReadTree(Path("private", "")), (Tree{{"mine.jpg", "private photo"}}));
        std::vector<std::string> realFolders;  // under whichever names they have now
        for (const char* day : days)
            for (const std::string& name : {std::string(day), std::string(day) + ".swap"})
                if (!fs::is_symlink(Out(name))) realFolders.push_back(Out(name));
        int placed = 0;
        for (const FileReport& file : files) {
            const std::string name = file.source.substr(In().size() + 1);
            ASSERT_TRUE(file.state == FileState::Placed || file.state == FileState::LinkInTheWay)
                << name << " " << ReasonCode(file.state);
            if (file.state == FileState::Placed) {
                ++placed;
                bool found = false;
                for (const std::string& folder : realFolders)
                    found = found || testing::ReadFile(folder + "/" + name) == input_[name];
                EXPECT_TRUE(found) << name;
            }
            EXPECT_EQ(testing::Exists(file.source),
                      mode == kCopy || file.state != FileState::Placed)
                << name;
        }
        std::printf("[ swap     ] %s: %d of %zu files placed, the rest left behind for a link\n",
                    Verb(mode), placed, files.size());
        // The next round starts from the same input, with the folders back in their places.
        for (const char* day : days) {
            if (fs::is_symlink(Out(day)))
                renameat2(AT_FDCWD, Out(day).c_str(), AT_FDCWD,
                          Out(std::string(day) + ".swap").c_str(), RENAME_EXCHANGE);
            for (const auto& entry : fs::directory_iterator(Out(day))) fs::remove(entry.path());
        }
        for (const auto& [name, content] : input_) testing::WriteFile(In(name), content);
    }
}

}  // namespace
}  // namespace sorvane
