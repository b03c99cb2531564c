#include <QHeaderView>
#include <QHelpEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QToolTip>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "JobFolders.h"
#include "UiTestSupport.h"
#include "engine/JobRunner.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CPreviewDlg.h"

using sorvane::CMyListCtrl;
using sorvane::CPreviewDlg;
using sorvane::IDCANCEL;
using sorvane::IDOK;
using sorvane::testing::JobFolders;
using sorvane::testing::MessageRecorder;
using sorvane::testing::TooltipOf;
using Rows = std::vector<std::pair<std::string, std::string>>;

Q_DECLARE_METATYPE(Rows)

namespace {

constexpr int kPlanTimeoutMs = 60000;
constexpr const char* kCollisionLine =
    "1개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!";
constexpr const char* kAllClearLine =
    "모든 파일이 중복없이 설정한 규칙대로 재배치될 수 있습니다. '이동/복사'를 눌러 작업을 "
    "시작하세요. ";
constexpr const char* kNothingFoundLine = "현재 설정 조건에서 검색된 파일이 하나도 없습니다";

CMyListCtrl& List(const CPreviewDlg& dialog) {
    return *dialog.Control<CMyListCtrl>(CPreviewDlg::IDC_LIST);
}
QProgressBar& Bar(const CPreviewDlg& dialog) {
    return *dialog.Control<QProgressBar>(CPreviewDlg::IDC_PROGRESS);
}

bool Done(const CPreviewDlg& dialog) { return dialog.IsEnabled(CPreviewDlg::IDC_OK); }

// The two columns fill the list's width in equal parts.
bool ColumnsShareTheWidth(const CMyListCtrl& list) {
    const int source = list.columnWidth(0), target = list.columnWidth(1);
    return source + target == list.viewport()->width() && std::abs(source - target) <= 1;
}

// The rows as listed, sorted: the scan's order is the file system's.
Rows ListedRows(const CPreviewDlg& dialog) {
    Rows rows;
    for (int row = 0; row < List(dialog).ItemCount(); ++row) {
        rows.emplace_back(List(dialog).ItemText(row, 0), List(dialog).ItemText(row, 1));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

class CPreviewDlgTest : public QObject {
    Q_OBJECT
private slots:
    void windowOpensEmptyWithItsColumnsAndBar() {
        MessageRecorder messages;
        JobFolders folders;
        CPreviewDlg dialog;
        dialog.Create();
        QCOMPARE(dialog.windowTitle(), QString("미리보기"));
        QCOMPARE(dialog.size(), QSize(728, 335));  // 416 x 223 dialog units
        QCOMPARE(dialog.minimumSize(), dialog.size());
        QVERIFY(dialog.maximumWidth() > 728 && dialog.maximumHeight() > 335);
        QVERIFY(ColumnsShareTheWidth(List(dialog)));
        QCOMPARE(List(dialog).ColumnCount(), 2);
        QCOMPARE(List(dialog).model()->headerData(0, Qt::Horizontal).toString(),
                 QString("원본파일경로"));
        QCOMPARE(List(dialog).model()->headerData(1, Qt::Horizontal).toString(),
                 QString("복사될 파일 경로"));
        QCOMPARE(List(dialog).ItemCount(), 0);
        QVERIFY(!dialog.IsEnabled(CPreviewDlg::IDC_OK));
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_OK), std::string("확인"));
        QVERIFY(dialog.IsVisible(CPreviewDlg::IDC_PROGRESS));
        QVERIFY(List(dialog).geometry().contains(Bar(dialog).geometry()));
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_RESULT), std::string());
    }

    void planShowsItsRowsAndResultLine_data() {
        QTest::addColumn<Rows>("inputs");   // relative path, content
        QTest::addColumn<Rows>("targets");  // relative input path, relative target path
        QTest::addColumn<QString>("line");
        QTest::newRow("collision") << Rows{{"one/x.txt", "1"}, {"two/x.txt", "2"}, {"y.txt", "3"}}
                                   << Rows{{"one/x.txt", "2017-06-25/x.txt"},
                                           {"two/x.txt", "2017-06-25/x.txt"},
                                           {"y.txt", "2017-06-25/y.txt"}}
                                   << kCollisionLine;
        QTest::newRow("all clear") << Rows{{"a.txt", "1"}, {"b.txt", "2"}, {"sub/c.txt", "3"}}
                                   << Rows{{"a.txt", "2017-06-25/a.txt"},
                                           {"b.txt", "2017-06-25/b.txt"},
                                           {"sub/c.txt", "2017-06-25/c.txt"}}
                                   << kAllClearLine;
        QTest::newRow("one file") << Rows{{"a.txt", "1"}} << Rows{{"a.txt", "2017-06-25/a.txt"}}
                                  << kAllClearLine;
        // One unit of three files: the first report already counts all of them.
        QTest::newRow("a pair and its sidecar")
            << Rows{{"p.jpg", "1"}, {"p.mp4", "2"}, {"p.xmp", "3"}}
            << Rows{{"p.jpg", "2017-06-25/p.jpg"},
                    {"p.mp4", "2017-06-25/p.mp4"},
                    {"p.xmp", "2017-06-25/p.xmp"}}
            << kAllClearLine;
        QTest::newRow("nothing found") << Rows{} << Rows{} << kNothingFoundLine;
    }
    void planShowsItsRowsAndResultLine() {
        QFETCH(Rows, inputs);
        QFETCH(Rows, targets);
        QFETCH(QString, line);
        MessageRecorder messages;
        JobFolders folders;
        for (const auto& [name, content] : inputs) folders.AddFile(name, content);
        CPreviewDlg dialog;
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Done(dialog); }, kPlanTimeoutMs));

        QCOMPARE(QString::fromStdString(dialog.Text(CPreviewDlg::IDC_RESULT)), line);
        Rows expected;
        for (const auto& [source, target] : targets)
            expected.emplace_back(folders.In(source), folders.Out(target));
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ListedRows(dialog), expected);
        QVERIFY(!dialog.IsVisible(CPreviewDlg::IDC_PROGRESS));
        if (!inputs.empty()) {
            QCOMPARE(Bar(dialog).maximum(), int(inputs.size()));
            QCOMPARE(Bar(dialog).value(), int(inputs.size()));
        }
        QVERIFY(messages.requests.empty());
        QVERIFY(!std::filesystem::exists(folders.Out()));
        QVERIFY(!dialog.Planning());
    }

    // The list takes what the window gains; the result line and the button stay at the bottom,
    // the bar over the middle of the list.
    void resizingGivesTheRoomToTheList() {
        MessageRecorder messages;
        JobFolders folders;
        CPreviewDlg dialog;
        dialog.Create();
        auto geometryOf = [&](int id) { return dialog.ControlWidget(id)->geometry(); };
        const QRect list = geometryOf(CPreviewDlg::IDC_LIST), ok = geometryOf(CPreviewDlg::IDC_OK),
                    bar = geometryOf(CPreviewDlg::IDC_PROGRESS),
                    line = geometryOf(CPreviewDlg::IDC_RESULT);
        const QSize growth(400, 300);
        dialog.resize(dialog.size() + growth);
        QCoreApplication::processEvents();

        QCOMPARE(geometryOf(CPreviewDlg::IDC_LIST), QRect(list.topLeft(), list.size() + growth));
        QCOMPARE(geometryOf(CPreviewDlg::IDC_OK), ok.translated(growth.width(), growth.height()));
        QCOMPARE(geometryOf(CPreviewDlg::IDC_RESULT),
                 QRect(line.topLeft() + QPoint(0, growth.height()),
                       line.size() + QSize(growth.width(), 0)));
        QCOMPARE(geometryOf(CPreviewDlg::IDC_PROGRESS),
                 bar.translated(growth.width() / 2, growth.height() / 2));
        QVERIFY(ColumnsShareTheWidth(List(dialog)));
    }

    // A path too long for its column keeps its file name in view; the whole path is its tooltip.
    void aLongPathShowsItsFileNameAndItsWholeTextAsTooltip() {
        MessageRecorder messages;
        JobFolders folders;
        const std::string deep = "2017 여름 여행/바다에서 보낸 첫째 날의 사진들/보정하지 않은 원본";
        folders.AddFile(deep + "/DSC_0001.txt", "1");
        CPreviewDlg dialog;
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Done(dialog); }, kPlanTimeoutMs));
        CMyListCtrl& list = List(dialog);
        QVERIFY(list.LongTextsShown() == sorvane::LongTexts::ElidedAtTheFront);
        const std::string source = folders.In(deep + "/DSC_0001.txt");
        QCOMPARE(list.ItemText(0, 0), source);
        QCOMPARE(TooltipOf(list, 0, 0), QString::fromStdString(source));
        // Wide enough for the whole path, the cell shows it all and gives no tooltip.
        dialog.resize(3000, 400);
        QCoreApplication::processEvents();
        QCOMPARE(TooltipOf(list, 0, 0), QString());
    }

    void missingFoldersAreToldByThePreviewBeforeItsResult() {
        MessageRecorder messages;
        sorvane::testing::ScopedSettingsHome emptySettings;
        CPreviewDlg dialog;
        std::vector<bool> onWindowThread, resultShownWhileBoxUp;
        // Like a real box, this one runs the window's events until it is answered.
        sorvane::SetMessageBoxHook([&](const sorvane::MessageRequest& request) {
            messages.requests.push_back(request);
            onWindowThread.push_back(QThread::currentThread() == dialog.thread());
            QTest::qWait(300);
            resultShownWhileBoxUp.push_back(Done(dialog));
            return IDOK;
        });
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Done(dialog); }, kPlanTimeoutMs));
        QCOMPARE(messages.Texts(), std::vector<std::string>{sorvane::JobRunner::kNoFoldersMessage});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QCOMPARE(onWindowThread, std::vector<bool>{true});
        QCOMPARE(resultShownWhileBoxUp, std::vector<bool>{false});
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_RESULT), std::string(kNothingFoundLine));
        QCOMPARE(List(dialog).ItemCount(), 0);
    }

    void closingInAnyWayGivesItsResult_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "ok" << IDOK;
        QTest::newRow("Esc") << "escape" << IDCANCEL;
        QTest::newRow("close box") << "closebox" << IDCANCEL;
    }
    void closingInAnyWayGivesItsResult() {
        QFETCH(QString, how);
        QFETCH(int, result);
        MessageRecorder messages;
        JobFolders folders;
        folders.AddFile("a.txt", "1");
        CPreviewDlg dialog;
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Done(dialog); }, kPlanTimeoutMs));
        if (how == "ok") {
            dialog.Control<QPushButton>(CPreviewDlg::IDC_OK)->click();
        } else if (how == "escape") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            dialog.close();
        }
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }

    // A tree large enough that planning is still under way when the window closes.
    void closingWhilePlanningStopsTheWorkerAndLeavesThePlanUnshown_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void closingWhilePlanningStopsTheWorkerAndLeavesThePlanUnshown() {
        QFETCH(bool, destroy);
        MessageRecorder messages;
        JobFolders folders;
        sorvane::SettingsStore().WriteString(sorvane::setting::kInputDirectory, LargeTree());
        auto dialog = std::make_unique<CPreviewDlg>();
        dialog->Create();
        // Close at the first report, while the worker plans the rest.
        QTimer wake;
        wake.start(50);
        QElapsedTimer waited;
        waited.start();
        while (Bar(*dialog).value() < 1 && waited.elapsed() < kPlanTimeoutMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QVERIFY(dialog->Planning());
        if (destroy) {
            dialog.reset();
            QCoreApplication::processEvents();
            return;  // the sanitizer build tells when the worker touched the window after this
        }
        dialog->close();
        QCOMPARE(dialog->result(), IDCANCEL);
        QVERIFY(!dialog->Planning());
        QTest::qWait(100);  // what the worker had posted arrives; the plan must not
        QVERIFY(Bar(*dialog).value() < sorvane::testing::LargeTree::kFiles);
        QCOMPARE(List(*dialog).ItemCount(), 0);
        QCOMPARE(dialog->Text(CPreviewDlg::IDC_RESULT), std::string());
        QVERIFY(!dialog->IsEnabled(CPreviewDlg::IDC_OK));
        QVERIFY(messages.requests.empty());
    }

    // While the input is scanned the bar is busy and the result line counts the files found
    // so far; closing the window then stops the scan at once and shows nothing of it.
    void scanCountsTheFilesFoundAndClosingStopsIt() {
        MessageRecorder messages;
        JobFolders folders;
        sorvane::SettingsStore().WriteString(sorvane::setting::kInputDirectory, LargeTree());
        CPreviewDlg dialog;
        std::vector<int> counts;  // each count the line showed, in order
        bool busyWhileCounting = true;
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, [&] {
            const std::string line = dialog.Text(CPreviewDlg::IDC_RESULT);
            const std::string start = "파일을 찾는 중입니다 (";
            if (line.rfind(start, 0) != 0) {
                return;
            }
            const int count = std::stoi(line.substr(start.size()));
            if (counts.empty() || counts.back() != count) {
                counts.push_back(count);
            }
            busyWhileCounting = busyWhileCounting && Bar(dialog).maximum() == 0;
        });
        watch.start();
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return !counts.empty(); }, kPlanTimeoutMs));

        QElapsedTimer closing;
        closing.start();
        dialog.close();
        QVERIFY2(closing.elapsed() < 1000, std::to_string(closing.elapsed()).c_str());
        QVERIFY(!dialog.Planning());
        QVERIFY(busyWhileCounting);
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QVERIFY(counts.front() >= 1 && counts.back() <= sorvane::testing::LargeTree::kFiles);
        QTest::qWait(100);
        QCOMPARE(List(dialog).ItemCount(), 0);
        QVERIFY(!dialog.IsEnabled(CPreviewDlg::IDC_OK));
        QVERIFY(messages.requests.empty());
    }

private:
    // Made once for every test that needs it.
    std::string LargeTree() {
        if (!largeTree_) largeTree_ = std::make_unique<sorvane::testing::LargeTree>();
        return largeTree_->Path();
    }

    std::unique_ptr<sorvane::testing::LargeTree> largeTree_;
};

QTEST_MAIN(CPreviewDlgTest)
#include "CPreviewDlgTest.moc"
