#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "JobFolders.h"
#include "UiTestSupport.h"
#include "engine/JobRunner.h"
#include "tests/support/TmpfsMount.h"
#include "ui/dialogs/CProgressDlg.h"

using sorvane::CProgressDlg;
using sorvane::IDCANCEL;
using sorvane::JobRunner;
using sorvane::TransferMode;
using sorvane::testing::JobFolders;
using sorvane::testing::MessageRecorder;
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

bool Completed(const CProgressDlg& dialog) {
    return !dialog.Text(CProgressDlg::IDC_COMPLETION).empty();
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
        QCOMPARE(dialog.size(), QSize(637, 150));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(QString::fromStdString(dialog.Text(CProgressDlg::IDC_TARGET_LABEL)), targetLabel);
        QCOMPARE(dialog.Text(CProgressDlg::IDC_CLOSE), std::string("닫기(&C)"));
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
        QVERIFY(QTest::qWaitFor([&] { return Completed(dialog); }, kRunTimeoutMs));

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
        QTest::qWait(100);
        QVERIFY(dialog.isVisible());
        Press(dialog, CProgressDlg::IDC_CLOSE);
        QCOMPARE(dialog.result(), IDCANCEL);
        QVERIFY(!dialog.isVisible());
    }

    // Files that were not copied are counted, with the reason, below the completion line.
    void filesLeftBehindAreToldBelowTheFrame() {
        MessageRecorder messages;
        JobFolders folders;
        folders.AddFile("one/x.txt", "1");
        folders.AddFile("two/x.txt", "2");
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Completed(dialog); }, kRunTimeoutMs));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("모든 작업(총 2건)이 완료되었습니다."));
        const std::string line = "1개의 파일이 복사되지 않았습니다 (이름 중복 1개).";
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND), line);
        QCOMPARE(dialog.ControlWidget(CProgressDlg::IDC_LEFT_BEHIND)->toolTip().toStdString(),
                 line);
        QVERIFY(messages.requests.empty());
    }

    void scanFindingNoFileClosesTheWindowWithItsMessage() {
        MessageRecorder messages;
        JobFolders folders;
        CProgressDlg dialog(TransferMode::Copy);
        QCOMPARE(RunModal(dialog), IDCANCEL);
        QCOMPARE(messages.Texts(), std::vector<std::string>{JobRunner::kNoFilesMessage});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QCOMPARE(messages.requests[0].caption, std::string("Sorvane"));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string());
        QVERIFY(!std::filesystem::exists(folders.Out()));
    }

    void missingFoldersAreToldAndTheRunCompletesWithNothing() {
        MessageRecorder messages;
        sorvane::testing::ScopedSettingsHome emptySettings;
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Completed(dialog); }, kRunTimeoutMs));
        QCOMPARE(messages.Texts(), std::vector<std::string>{JobRunner::kNoFoldersMessage});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("모든 작업(총 0건)이 완료되었습니다."));
        QVERIFY(dialog.isVisible());
        // Empty, not a busy indicator.
        QCOMPARE(Bar(dialog).value(), 0);
        QVERIFY(Bar(dialog).maximum() > 0);
    }

    // A folder that cannot be made is one reason among others: the run completes and tells it
    // below the frame, with no message box, and the files stay where they are.
    void refusedFolderLeavesItsFilesBehindAndTheRunCompletes() {
        MessageRecorder messages;
        JobFolders folders;
        LockedFolder locked(folders.Root() + "/locked");
        if (!locked.Locked()) {
            QSKIP(
                "cannot make folder creation fail here: no read-only tmpfs mount and no permission "
                "bits that bind");
        }
        sorvane::SettingsStore().WriteString(sorvane::setting::kOutputDirectory,
                                             folders.Root() + "/locked/out");
        const Tree input = ThreeFiles(folders);
        CProgressDlg dialog(TransferMode::Move);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Completed(dialog); }, kRunTimeoutMs));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("모든 작업(총 3건)이 완료되었습니다."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_LEFT_BEHIND),
                 std::string("3개의 파일이 이동되지 않았습니다 (폴더를 만들 수 없음 3개)."));
        QVERIFY(messages.requests.empty());
        QCOMPARE(JobFolders::Tree(folders.In()), input);
    }

    void closingBetweenFilesEndsTheRunThere_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close button") << false;
        QTest::newRow("Esc") << true;
    }
    void closingBetweenFilesEndsTheRunThere() {
        QFETCH(bool, escape);
        MessageRecorder messages;
        JobFolders folders;
        ThreeFiles(folders);
        CProgressDlg dialog(TransferMode::Copy);
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return dialog.Text(CProgressDlg::IDC_COUNTER) == "1/3"; },
                                kRunTimeoutMs));
        QVERIFY(!dialog.Transferring());
        if (escape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            Press(dialog, CProgressDlg::IDC_CLOSE);
        }
        QCOMPARE(dialog.result(), IDCANCEL);
        QVERIFY(!dialog.isVisible());
        QTest::qWait(800);  // longer than the two ticks that would have followed
        QCOMPARE(JobFolders::Tree(folders.Out()).size(), size_t(1));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string("1/3"));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION), std::string());
    }

    // The scan runs beside the window, which counts the files found in its completion line
    // and can be closed meanwhile: the scan stops at once and no file is touched.
    void scanCountsTheFilesFoundAndClosingStopsIt() {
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

        QElapsedTimer closing;
        closing.start();
        Press(dialog, CProgressDlg::IDC_CLOSE);
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kRunTimeoutMs));
        QVERIFY2(closing.elapsed() < 1000, std::to_string(closing.elapsed()).c_str());
        QCOMPARE(dialog.result(), IDCANCEL);
        QVERIFY(!dialog.Loading());
        QTest::qWait(100);
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string());
        QVERIFY(!std::filesystem::exists(folders.Out()));
        QVERIFY(messages.requests.empty());
    }

    void closingDuringACopyLetsThatCopyFinishBeforeTheWindowGoes() {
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
        QCOMPARE(dialog.result(), 0);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.IsEnabled(CProgressDlg::IDC_CLOSE));
        QVERIFY(QTest::qWaitFor([&] { return dialog.result() != 0; }, kRunTimeoutMs));
        QCOMPARE(dialog.result(), IDCANCEL);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Transferring());

        // The large file arrived whole, with the files before it, and nothing after it.
        const std::string counter = dialog.Text(CProgressDlg::IDC_COUNTER);
        const int done = std::stoi(counter.substr(0, counter.find('/')));
        QCOMPARE(counter.substr(counter.find('/')), std::string("/4"));
        QTest::qWait(800);
        const std::map<std::string, std::uintmax_t> output = JobFolders::Sizes(folders.Out());
        QCOMPARE(int(output.size()), done);
        QCOMPARE(output.at("2017-06-25/big.bin"), kBigFileBytes);
        for (const auto& [name, size] : output) {
            QVERIFY2(name == "2017-06-25/big.bin" || name == "2017-06-25/a.txt" ||
                         name == "2017-06-25/b.txt" || name == "2017-06-25/c.txt",
                     name.c_str());
        }
        QVERIFY(messages.requests.empty());
    }
};

QTEST_MAIN(CProgressDlgTest)
#include "CProgressDlgTest.moc"
