/*
 * Follows a finished run back through its undo, once from the progress dialog that carried it out
 * and once from the history dialog reached through the main window. Each test builds input and
 * output folders with JobFolders, fills the input with two files, one in a subfolder, and compares
 * the folder trees before and after. The runs go on while QTest::qWaitFor spins the event loop,
 * each wait bounded by kTimeoutMs. Modal dialogs are handled by WhenModalOpens callbacks that read
 * what they need and end the dialog, and a MessageRecorder collects message requests; the first
 * test requires none.
 */
#include <QAbstractButton>
#include <QtTest>

#include "JobFolders.h"
#include "UiTestSupport.h"
#include "engine/JobRunner.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CHistoryDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/dialogs/CSorvaneDlg.h"

using sorvane::CHistoryDlg;
using sorvane::CMyListCtrl;
using sorvane::CProgressDlg;
using sorvane::CSorvaneDlg;
using sorvane::IDCANCEL;
using sorvane::JobReporter;
using sorvane::JobRunner;
using sorvane::TransferMode;
using sorvane::testing::JobFolders;
using sorvane::testing::MessageRecorder;
using sorvane::testing::WhenModalOpens;
using Tree = std::map<std::string, std::string>;

namespace {

// Upper bound in milliseconds for every qWaitFor here; the condition is polled while events are
// processed, and a timeout makes the wait return false.
constexpr int kTimeoutMs = 30000;

// Puts the two files into the input folder and returns the same tree, so a test can compare the
// input after an undo with what it held at the start.
Tree TwoFiles(JobFolders& folders) {
    const Tree input = {{"a.txt", "alpha"}, {"sub/b.txt", "bravo"}};
    for (const auto& [name, content] : input) folders.AddFile(name, content);
    return input;
}

// A run as the command line carries it out, with its journal.
void RunJob(TransferMode mode) {
    // Runs a job to the end without a dialog: the reporter stays quiet, and files are taken one at
    // a time until RunNextFile returns anything other than FileDone.
    JobReporter quiet;
    JobRunner runner(mode, quiet);
    runner.StartRun();
    while (runner.RunNextFile() == JobRunner::StepResult::FileDone) {}
}

// Clicks through QAbstractButton::click, so the clicked signal reaches the dialog as it would from
// the mouse.
void Press(sorvane::Dialog& dialog, int id) { dialog.Control<QAbstractButton>(id)->click(); }

}  // namespace

class CHistoryDlgTest : public QObject {
    Q_OBJECT
private slots:
    // The progress window offers the undo once its run has ended, and shows how it went.
    void theProgressWindowUndoesItsOwnRun() {
        MessageRecorder messages;
        JobFolders folders;
        const Tree input = TwoFiles(folders);
        // Moving empties the input, so the undo has to bring both files back, including the one in
        // the subfolder.
        CProgressDlg dialog(TransferMode::Move);
        dialog.Create();
        // The undo button stays hidden while the run is going; the wait ends once it appears.
        QVERIFY(!dialog.IsVisible(CProgressDlg::IDC_UNDO));
        QVERIFY(QTest::qWaitFor([&] { return dialog.IsVisible(CProgressDlg::IDC_UNDO); },
                                kTimeoutMs));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("모든 작업(총 2건)이 완료되었습니다."));
        QVERIFY(JobFolders::Tree(folders.In()).empty());

        Press(dialog, CProgressDlg::IDC_UNDO);
        // After the undo, the completion line reports it, the counter shows both files handled,
        // and the button is hidden again.
        QVERIFY(QTest::qWaitFor([&] { return !dialog.Undoing(); }, kTimeoutMs));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COMPLETION),
                 std::string("작업 1을(를) 되돌렸습니다: 파일 2개."));
        QCOMPARE(dialog.Text(CProgressDlg::IDC_COUNTER), std::string("2/2"));
        QVERIFY(!dialog.IsVisible(CProgressDlg::IDC_UNDO));
        QVERIFY(JobFolders::Tree(folders.In()) == input);
        QVERIFY(JobFolders::Tree(folders.Out()).empty());
        QVERIFY(messages.requests.empty());
    }

    // The main window opens the history; its undo runs in the progress window, and the list
    // then shows the run undone, no longer to be undone.
    void theHistoryListsTheRunsAndUndoesTheSelectedOne() {
        MessageRecorder messages;
        JobFolders folders;
        const Tree input = TwoFiles(folders);
        // Copying leaves the input as it was and puts both files in the output, which the undo
        // later has to remove.
        RunJob(TransferMode::Copy);
        QCOMPARE(JobFolders::Tree(folders.Out()).size(), size_t{2});

        CSorvaneDlg main;
        main.Create();
        QCOMPARE(main.Text(CSorvaneDlg::IDC_HISTORY), std::string("작업 기록(&H)"));
        // Only checks that the history button opens a CHistoryDlg modally. The callback closes it
        // at once, and the list is examined in a dialog created below.
        WhenModalOpens<CHistoryDlg> listed([](CHistoryDlg& history) {
            history.EndDialog(IDCANCEL);
        });
        Press(main, CSorvaneDlg::IDC_HISTORY);
        QVERIFY(listed.Ran());

        CHistoryDlg history;
        history.Create();
        CMyListCtrl& list = *history.Control<CMyListCtrl>(CHistoryDlg::IDC_RUN_LIST);
        QCOMPARE(list.ItemCount(), 1);
        // Column 2 holds the mode, column 3 the counts and column 5 the undo state of the run.
        QCOMPARE(list.ItemText(0, 2), std::string("복사"));
        QCOMPARE(list.ItemText(0, 3), std::string("2개 복사, 0개 이미 있음, 0개 남김"));
        QCOMPARE(list.ItemText(0, 5), std::string("되돌리지 않음"));
        // Undo is enabled only while a row is selected.
        QVERIFY(!history.IsEnabled(CHistoryDlg::IDC_UNDO));
        list.SelectItem(0);
        QVERIFY(history.IsEnabled(CHistoryDlg::IDC_UNDO));

        std::string shown;
        // The callback waits inside the modal progress dialog until the undo is over and the
        // counter has text, copies the completion line and closes. If the wait times out, shown
        // stays empty and the check below fails with it.
        WhenModalOpens<CProgressDlg> undo([&](CProgressDlg& progress) {
            if (QTest::qWaitFor([&] { return !progress.Undoing() &&
                                             !progress.Text(CProgressDlg::IDC_COUNTER).empty(); },
                                kTimeoutMs))
                shown = progress.Text(CProgressDlg::IDC_COMPLETION);
            progress.EndDialog(IDCANCEL);
        });
        Press(history, CHistoryDlg::IDC_UNDO);
        QVERIFY(undo.Ran());
        QVERIFY2(shown == "작업 1을(를) 되돌렸습니다: 파일 2개.", shown.c_str());
        QVERIFY(JobFolders::Tree(folders.Out()).empty());
        QVERIFY(JobFolders::Tree(folders.In()) == input);
        // The same list shows the row as undone without the test rebuilding it, and selecting it
        // again leaves undo disabled.
        QCOMPARE(list.ItemText(0, 5), std::string("되돌림"));
        list.SelectItem(0);
        QVERIFY(!history.IsEnabled(CHistoryDlg::IDC_UNDO));
    }
};

QTEST_MAIN(CHistoryDlgTest)
#include "CHistoryDlgTest.moc"
