#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "JobFolders.h"
#include "UiTestSupport.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"
#include "tests/support/TmpfsMount.h"
#include "ui/dialogs/CLeftFilesDlg.h"
#include "ui/dialogs/CProgressDlg.h"

using sorvane::CLeftFilesDlg;
using sorvane::CProgressDlg;
using sorvane::IDCANCEL;
using sorvane::JobRunner;
using sorvane::TransferMode;
using sorvane::testing::CloseDialog;
using sorvane::testing::CloseWay;
using sorvane::testing::JobFolders;
using sorvane::testing::MessageRecorder;
using sorvane::testing::WhenModalOpens;
using Tree = std::map<std::string, std::string>;

Q_DECLARE_METATYPE(TransferMode)

namespace {

constexpr int kRunTimeoutMs = 30000;
constexpr const char* kDay = "2017-06-25/";

// Runs the dialog modally, as its opener does; a fault cannot hang the suite.
int RunModal(CProgressDlg& dialog) {
    QTimer::singleShot(kRunTimeoutMs, &dialog, [&dialog] { dialog.EndDialog(-1); });
    return dialog.DoModal();
}

QProgressBar& Bar(const CProgressDlg& dialog) {
    return *dialog.Control<QProgressBar>(CProgressDlg::IDC_PROGRESS);
}

// The run has ended and the window waits for the user.
bool Ended(const CProgressDlg& dialog) { return dialog.Ended(); }

// The left files' list as the user copies it whole.
std::string CopiedLeftFiles(CProgressDlg& dialog) {
    std::string copied;
    WhenModalOpens<CLeftFilesDlg> list([&](CLeftFilesDlg& window) {
        window.Control<QPushButton>(CLeftFilesDlg::IDC_COPY_ALL)->click();
        copied = QGuiApplication::clipboard()->text().toStdString();
        window.EndDialog(IDCANCEL);
    });
    dialog.Control<QPushButton>(CProgressDlg::IDC_SHOW_LEFT)->click();
    return list.Ran() ? copied : "<no list>";
}

void Press(CProgressDlg& dialog, int id) { dialog.Control<QPushButton>(id)->click(); }

Tree ThreeFiles(JobFolders& folders) {
    const Tree input = {{"a.txt", "alpha"}, {"b.txt", "bravo"}, {"sub/c.txt", "charlie"}};
    for (const auto& [name, content] : input) folders.AddFile(name, content);
    return input;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A folder in which nothing can be created for the object's life: a read-only tmpfs over it as
// root, whom permission bits do not stop; permission bits for anyone else.
class LockedFolder {
public:
    explicit LockedFolder(const std::string& path)
        : path_(path),
          mount_((std::filesystem::create_directories(path),
                  sorvane::testing::TmpfsMount::ReadOnly(path))) {
        locked_ = mount_.Mounted() || (geteuid() != 0 && chmod(path.c_str(), 0555) == 0);
    }
    ~LockedFolder() {
        if (!mount_.Mounted()) chmod(path_.c_str(), 0755);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Locked() const { return locked_; }

private:
    std::string path_;
    sorvane::testing::TmpfsMount mount_;
    bool locked_ = false;
};

}  // namespace

class CProgressDlgTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsItsTextsAndTheTargetLabelOfItsMode_data() {
        QTest::addColumn<TransferMode>("mode");
        QTest::addColumn<QString>("targetLabel");
        QTest::newRow("copy") << TransferMode::Copy << "복사 경로 : ";
        QTest::newRow("move") << TransferMode::Move << "이동 경로 : ";
    }
    void windowShowsItsTextsAndTheTargetLabelOfItsMode() {
        QFETCH(TransferMode, mode);
        QFETCH(QString, targetLabel);
        MessageRecorder messages;
        JobFolders folders;
        CProgressDlg dialog(mode);
        dialog.Create();
        QCOMPARE(dialog.windowTitle(), QString("작업 진행 상태"));
        QCOMPARE(dialog.size(), QSize(637, 201));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(QString::fromStdString(dialog.Text(CProgressDlg::IDC_TARGET_LABEL)), targetLabel);
        QCOMPARE(dialog.Text(CProgressDlg::IDC_CLOSE), std::string("중지(&S)"));
        QVERIFY(!dialog.IsVisible(CProgressDlg::IDC_SHOW_LEFT));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_SOURCE_PATH), std::string("..."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_TARGET_PATH), std::string("..."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string());
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION), std::string());
        QCOMPARE(dialog.Control<QLabel>(CProgressDlg::IDC_COUNTER)->alignment() & Qt::AlignRight,
                 Qt::AlignRight);
        bool sourceLabel = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            sourceLabel |= label->text() == "원본 파일 : ";
        QVERIFY(sourceLabel);
        QCOMPARE(dialog.focusWidget(), dialog.ControlWidget(CProgressDlg::IDC_CLOSE));
        // A path's underscores and descenders stay inside its line.
        const QWidget* sourcePath = dialog.ControlWidget(CProgressDlg::IDC_SOURCE_PATH);
        QVERIFY(sourcePath->height() >= sourcePath->fontMetrics().height());
    }

    void runCountsEachFileOnItsOwnTickThenCompletes_data() {
        QTest::addColumn<TransferMode>("mode");
        QTest::newRow("copy") << TransferMode::Copy;
        QTest::newRow("move") << TransferMode::Move;
    }
    void runCountsEachFileOnItsOwnTickThenCompletes() {
        QFETCH(TransferMode, mode);
        MessageRecorder messages;
        JobFolders folders;
        const Tree input = ThreeFiles(folders);
        CProgressDlg dialog(mode);
        // The counter and the bar's position at every move of the bar: the counter is written
        // first, so each move shows the pair the user sees.
        std::vector<std::string> steps;
        dialog.Create();
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER) + "@" + std::to_string(Bar(dialog).value()),
                 std::string("@0"));
        connect(&Bar(dialog), &QProgressBar::valueChanged, [&](int value) {
            steps.push_back(dialog.Text(CProgressDlg::IDC_COUNTER) + "@" + std::to_string(value));
        });
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));

        std::string seen;
        for (const std::string& step : steps) seen += " " + step;
        QVERIFY2(steps == (std::vector<std::string>{"1/3@1", "2/3@2", "3/3@3"}), seen.c_str());
        QCOMPARE(Bar(dialog).minimum(), 0);
        QCOMPARE(Bar(dialog).maximum(), 3);
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("모든 작업(총 3건)이 완료되었습니다."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND), std::string());
        QVERIFY(messages.requests.empty());
        // The last file's paths stay.
        const std::string lastSource = dialog.Text(CProgressDlg::IDC_SOURCE_PATH);
        QVERIFY(input.count(lastSource.substr(folders.In().size() + 1)) == 1);
        QCOMPARE(dialog.Text(CProgressDlg::IDC_TARGET_PATH),
                 folders.Out(kDay + FileName(lastSource)));

        const Tree arranged = {{"2017-06-25/a.txt", "alpha"},
                               {"2017-06-25/b.txt", "bravo"},
                               {"2017-06-25/c.txt", "charlie"}};
        QCOMPARE(JobFolders::Tree(folders.Out()), arranged);
        QCOMPARE(JobFolders::Tree(folders.In()), mode == TransferMode::Move ? Tree() : input);

        // Done, the window waits for the user; its close button just closes it.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Text(CProgressDlg::IDC_CLOSE), std::string("닫기(&C)"));
        QVERIFY(!dialog.IsVisible(CProgressDlg::IDC_SHOW_LEFT));
        Press(dialog, CProgressDlg::IDC_CLOSE);
        QCOMPARE(dialog.result(), IDCANCEL);
        QVERIFY(!dialog.isVisible());
    }

    // A run that left a file behind does not say that all was done: it says how many files of
    // how many went where, the reason below, and lists the file left with its reason.
    void filesLeftBehindAreToldCountedAndListed() {
        MessageRecorder messages;
        JobFolders folders;
        folders.AddFile("one/x.txt", "1");
        folders.AddFile("two/x.txt", "2");
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("작업이 끝났습니다: 2건 중 1건 복사, 0건 이미 있음, 1건 남김"));
        const std::string line = "1개의 파일이 복사되지 않았습니다 (이름 중복 1개).";
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND), line);
        QVERIFY(messages.requests.empty());
        QVERIFY(dialog.IsVisible(CProgressDlg::IDC_SHOW_LEFT));
        QCOMPARE(CopiedLeftFiles(dialog), "이름 중복\t" + folders.In("two/x.txt") + "\t" +
                                              folders.Out("2017-06-25/x.txt") + "\n");
        QVERIFY(dialog.isVisible());
    }

    void scanFindingNoFileClosesTheWindowWithItsMessage() {
        MessageRecorder messages;
        JobFolders folders;
        CProgressDlg dialog(TransferMode::Copy);
        QCOMPARE(RunModal(dialog), IDCANCEL);
        QCOMPARE(messages.Texts(), std::vector<std::string>{sorvane::messages::kNoFiles});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QCOMPARE(messages.requests[0].caption, std::string("Sorvane"));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string());
        QVERIFY(!std::filesystem::exists(folders.Out()));
    }

    void missingFoldersAreToldAndTheWindowSaysTheRunDidNotStart() {
        MessageRecorder messages;
        sorvane::testing::ScopedSettingsHome emptySettings;
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QCOMPARE(messages.Texts(), std::vector<std::string>{sorvane::messages::kNoFolders});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("작업을 시작하지 못했습니다."));
        QVERIFY(dialog.isVisible());
        // Empty, not a busy indicator.
        QCOMPARE(Bar(dialog).value(), 0);
        QVERIFY(Bar(dialog).maximum() > 0);
    }

    // A folder that cannot be made (the first of the missing ones, below the locked year) is named
    // once with why; the run goes on with every file (all bound for it here, so all stay), and the
    // window keeps the run's summary.
    void refusedFolderIsNamedOnceAndTheRunGoesOn() {
        MessageRecorder messages;
        JobFolders folders;
        sorvane::SettingsStore().WriteDword(sorvane::setting::kFolderCreateOption, 5);  // Y/M/D
        LockedFolder locked(folders.Out("2017"));
        if (!locked.Locked()) {
            QSKIP(
                "cannot make folder creation fail here: no read-only tmpfs mount and no permission "
                "bits that bind");
        }
        const Tree input = ThreeFiles(folders);
        CProgressDlg dialog(TransferMode::Move);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QCOMPARE(messages.requests.size(), size_t(1));
        const std::string& message = messages.requests[0].text;
        const std::string named =
            "출력 폴더 안에 폴더를 만들 수 없습니다.\n폴더: " + folders.Out("2017/06") + "\n이유: ";
        QVERIFY2(message.rfind(named, 0) == 0, message.c_str());
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("작업이 끝났습니다: 3건 중 0건 이동, 0건 이미 있음, 3건 남김"));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND),
                 std::string("3개의 파일이 이동되지 않았습니다 (폴더를 만들 수 없음 3개)."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_CLOSE), std::string("닫기(&C)"));
        QVERIFY(dialog.IsVisible(CProgressDlg::IDC_SHOW_LEFT));
        QCOMPARE(JobFolders::Tree(folders.In()), input);
    }

    // While the run works, its button, Esc and the close box stop it between two units; the
    // window stays and says how far the run came, and only then closes.
    void stoppingBetweenFilesEndsTheRunThereAndTheWindowStays_data() {
        QTest::addColumn<CloseWay>("how");
        QTest::newRow("stop button") << CloseWay::Button;
        QTest::newRow("Esc") << CloseWay::Escape;
        QTest::newRow("close box") << CloseWay::CloseBox;
    }
    void stoppingBetweenFilesEndsTheRunThereAndTheWindowStays() {
        QFETCH(CloseWay, how);
        MessageRecorder messages;
        JobFolders folders;
        ThreeFiles(folders);
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return dialog.Text(CProgressDlg::IDC_COUNTER) == "1/3"; },
                                kRunTimeoutMs));
        QVERIFY(!dialog.Transferring());
        const bool closed = CloseDialog(dialog, how, CProgressDlg::IDC_CLOSE);
        if (how == CloseWay::CloseBox) QVERIFY(!closed);  // the window stays to say how it ended
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("작업을 중지했습니다: 3건 중 1건 완료."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND),
                 std::string("2개의 파일이 복사되지 않았습니다 (중지로 남은 파일 2개)."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string("1/3"));
        QCOMPARE(JobFolders::Tree(folders.Out()).size(), size_t(1));
        QCOMPARE(dialog.LeftFiles().RowCount(), size_t(2));

        QCOMPARE(dialog.Text(CProgressDlg::IDC_CLOSE), std::string("닫기(&C)"));
        Press(dialog, CProgressDlg::IDC_CLOSE);
        QCOMPARE(dialog.result(), IDCANCEL);
        QVERIFY(!dialog.isVisible());
        QVERIFY(messages.requests.empty());
    }

    // The scan runs beside the window, which counts the files found in its first line and can
    // be stopped meanwhile: the scan stops there and no file is touched.
    void scanCountsTheFilesFoundAndAStopEndsItThere() {
        MessageRecorder messages;
        JobFolders folders;
        sorvane::testing::LargeTree tree;
        sorvane::SettingsStore().WriteString(sorvane::setting::kInputDirectory, tree.Path());
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        const std::string start = "파일을 찾는 중입니다 (";
        QVERIFY(QTest::qWaitFor(
            [&] { return dialog.Text(CProgressDlg::IDC_COMPLETION).rfind(start, 0) == 0; },
            kRunTimeoutMs));
        QVERIFY(dialog.Loading());
        const int shown = std::stoi(dialog.Text(CProgressDlg::IDC_COMPLETION).substr(start.size()));
        QVERIFY(shown >= 1 && shown < sorvane::testing::LargeTree::kFiles);

        Press(dialog, CProgressDlg::IDC_CLOSE);
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QVERIFY(dialog.isVisible());
        const std::string stopped = "작업을 중지했습니다: ";
        const std::string line = dialog.Text(CProgressDlg::IDC_COMPLETION);
        QVERIFY2(line.rfind(stopped, 0) == 0 && line.find("건 중 0건 완료.") != std::string::npos,
                 line.c_str());
        QVERIFY(std::stoi(line.substr(stopped.size())) < sorvane::testing::LargeTree::kFiles);
        QVERIFY(!std::filesystem::exists(folders.Out()));
        QVERIFY(messages.requests.empty());
    }

    // A stop during a copy lets that copy finish, whole, and takes up nothing after it.
    void aStopDuringACopyLetsThatCopyFinishWhole() {
        constexpr std::uintmax_t kBigFileBytes = std::uintmax_t{256} << 20;
        MessageRecorder messages;
        JobFolders folders;
        folders.AddSparseFile("big.bin", kBigFileBytes);
        ThreeFiles(folders);
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        // The window's thread goes on while the large file is copied: this wait sees the copy
        // under way, before its target appears.
        const std::string big = folders.In("big.bin");
        const std::string bigTarget = folders.Out("2017-06-25/big.bin");
        QVERIFY(QTest::qWaitFor(
            [&] {
                return dialog.Transferring() && dialog.Text(CProgressDlg::IDC_SOURCE_PATH) == big &&
                       !std::filesystem::exists(bigTarget);
            },
            kRunTimeoutMs));

        Press(dialog, CProgressDlg::IDC_CLOSE);
        QVERIFY(!dialog.IsEnabled(CProgressDlg::IDC_CLOSE));  // until the copy in hand is done
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.IsEnabled(CProgressDlg::IDC_CLOSE));

        // The large file arrived whole, with the files before it, and nothing after it.
        const std::string counter = dialog.Text(CProgressDlg::IDC_COUNTER);
        const int done = std::stoi(counter.substr(0, counter.find('/')));
        QCOMPARE(counter.substr(counter.find('/')), std::string("/4"));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 "작업을 중지했습니다: 4건 중 " + std::to_string(done) + "건 완료.");
        const std::map<std::string, std::uintmax_t> output = JobFolders::Sizes(folders.Out());
        QCOMPARE(int(output.size()), done);
        QCOMPARE(output.at("2017-06-25/big.bin"), kBigFileBytes);
        QVERIFY(messages.requests.empty());
    }

    // A disk too small for the files: the window asks before the run whether to start; started
    // anyway, the run stops at once when the disk is full, with no part of a file left, and says
    // what was done and how much more room the rest needs.
    void aFullDiskIsAskedAboutFirstAndStopsTheRunAtOnce() {
        JobFolders folders;
        std::filesystem::create_directories(folders.Out());
        sorvane::testing::TmpfsMount small =
            sorvane::testing::TmpfsMount::Small(folders.Out(), "256k");
        if (!small.Mounted()) QSKIP("cannot mount a small tmpfs here (needs root)");
        folders.AddFile("a.txt", std::string(100 * 1024, 'a'));
        folders.AddFile("b.txt", std::string(400 * 1024, 'b'));
        folders.AddFile("c.txt", "c");
        {
            MessageRecorder declined(IDCANCEL);
            CProgressDlg dialog(TransferMode::Copy);
            QCOMPARE(RunModal(dialog), IDCANCEL);
            QCOMPARE(declined.requests.size(), size_t(1));
            QVERIFY(declined.requests[0].buttons == sorvane::MessageButtons::OkCancel);
            const std::string& question = declined.requests[0].text;
            QVERIFY2(question.rfind("출력 폴더의 디스크에 남은 공간(", 0) == 0 &&
                         question.find("필요한 공간(500.0 KB)보다 적습니다.\n\n그래도 작업을 "
                                       "시작하시겠습니까?") != std::string::npos,
                     question.c_str());
            QVERIFY(JobFolders::Tree(folders.Out()).empty());
        }
        MessageRecorder startedAnyway(sorvane::IDOK);
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Ended(dialog); }, kRunTimeoutMs));
        QCOMPARE(startedAnyway.requests.size(), size_t(1));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("디스크가 가득 차서 작업을 멈췄습니다: 3건 중 1건 복사, 0건 이미 "
                             "있음, 2건 남김"));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND),
                 std::string("2개의 파일이 복사되지 않았습니다 (디스크 공간 부족 1개, 중지로 남은 "
                             "파일 1개). 남은 파일에 400.0 KB의 공간이 더 필요합니다."));
        QCOMPARE(JobFolders::Sizes(folders.Out()),
                 (std::map<std::string, std::uintmax_t>{{"2017-06-25/a.txt", 100 * 1024}}));
        QCOMPARE(CopiedLeftFiles(dialog), "디스크 공간 부족\t" + folders.In("b.txt") + "\t" +
                                              folders.Out("2017-06-25/b.txt") + "\n" +
                                              "중지로 남음\t" + folders.In("c.txt") + "\t\n");
    }
};

QTEST_MAIN(CProgressDlgTest)
#include "CProgressDlgTest.moc"
