#include <QHeaderView>
#include <QLabel>
#include <QHelpEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QToolTip>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "tests/ui/OffscreenScreen.h"
#include "JobFolders.h"
#include "UiTestSupport.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/PreviewWorker.h"
#include "ui/framework/DialogUnits.h"

using sorvane::CMyListCtrl;
using sorvane::CPreviewDlg;
using sorvane::IDCANCEL;
using sorvane::IDOK;
using sorvane::testing::CloseDialog;
using sorvane::testing::CloseWay;
using sorvane::testing::JobFolders;
using sorvane::testing::MessageRecorder;
using sorvane::testing::TooltipOf;
using Rows = std::vector<std::pair<std::string, std::string>>;

Q_DECLARE_METATYPE(Rows)

namespace {

constexpr int kPlanTimeoutMs = 60000;
constexpr const char* kCollisionLine =
    "총 3개 파일: 예정 2개, 이름 중복 1개. '이동/복사'를 누르면 2개 파일을 출력 디렉토리에 "
    "정리합니다. 이름 중복인 1개는 옮기지 않습니다. 설정을 다시 조정하세요!";
constexpr const char* kThreePlannedLine =
    "총 3개 파일: 예정 3개. '이동/복사'를 누르면 3개 파일을 출력 디렉토리에 정리합니다.";
constexpr const char* kOnePlannedLine =
    "총 1개 파일: 예정 1개. '이동/복사'를 누르면 1개 파일을 출력 디렉토리에 정리합니다.";
constexpr const char* kNothingFoundLine = "현재 설정 조건에서 검색된 파일이 하나도 없습니다";

CMyListCtrl& List(const CPreviewDlg& dialog) {
    return *dialog.Control<CMyListCtrl>(CPreviewDlg::IDC_LIST);
}
QProgressBar& Bar(const CPreviewDlg& dialog) {
    return *dialog.Control<QProgressBar>(CPreviewDlg::IDC_PROGRESS);
}

bool Done(const CPreviewDlg& dialog) { return dialog.IsEnabled(CPreviewDlg::IDC_OK); }

// The stored job's own planner, held after its first report until the window asks it to stop,
// and then run with the stop already asked for: the window is closed while it plans, however
// fast this machine would have planned the whole tree.
class HeldAfterFirstReport : public sorvane::PreviewPlanner {
public:
    explicit HeldAfterFirstReport(CPreviewDlg& window) : window_(window), worker_(window) {}

    void Run() override {
        window_.PostMessage(CPreviewDlg::kPlanProgressMessage,
                            sorvane::testing::LargeTree::kFiles, 1);
        std::unique_lock lock(mutex_);
        stopAsked_.wait(lock, [this] { return stopped_; });
        lock.unlock();
        worker_.Run();
    }
    void RequestStop() override {
        worker_.RequestStop();
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        stopAsked_.notify_all();
    }
    sorvane::PreviewPlan TakePlan() override { return worker_.TakePlan(); }

private:
    CPreviewDlg& window_;
    sorvane::PreviewWorker worker_;
    std::mutex mutex_;
    std::condition_variable stopAsked_;
    bool stopped_ = false;
};

// The columns fill the list's width, the paths taking the most of it.
bool ColumnsShareTheWidth(const CMyListCtrl& list) {
    int total = 0;
    for (int column = 0; column < list.ColumnCount(); ++column) total += list.columnWidth(column);
    return total == list.viewport()->width() && list.columnWidth(1) > list.columnWidth(2) &&
           list.columnWidth(0) > list.columnWidth(2);
}

// Where a control lies in the window, wherever its parent is.
QRect InWindow(const CPreviewDlg& dialog, int id) {
    const QWidget* control = dialog.ControlWidget(id);
    return QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size());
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
        const QSize templateSize(sorvane::DialogUnitsToPixelsX(520),
                                 sorvane::DialogUnitsToPixelsY(310));
        QCOMPARE(dialog.size(), templateSize);
        QCOMPARE(dialog.minimumSize(), dialog.size());
        QVERIFY(ColumnsShareTheWidth(List(dialog)));
        const QStringList headings = {"원본파일경로", "복사될 파일 경로", "상태", "날짜"};
        QCOMPARE(List(dialog).ColumnCount(), int(headings.size()));
        for (int column = 0; column < headings.size(); ++column)
            QCOMPARE(List(dialog).model()->headerData(column, Qt::Horizontal).toString(),
                     headings[column]);
        QCOMPARE(List(dialog).ItemCount(), 0);
        for (int id : {CPreviewDlg::IDC_OK, CPreviewDlg::IDC_COPY, CPreviewDlg::IDC_MOVE,
                       CPreviewDlg::IDC_FIRST_FILTER})
            QVERIFY(!dialog.IsEnabled(id));
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_OK), std::string("확인"));
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_FIRST_FILTER), std::string("전체"));
        QVERIFY(dialog.IsVisible(CPreviewDlg::IDC_PROGRESS));
        QCOMPARE(InWindow(dialog, CPreviewDlg::IDC_PROGRESS).center(),
                 InWindow(dialog, CPreviewDlg::IDC_LIST).center());
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_RESULT), std::string());
        QVERIFY(dialog.Control<QLabel>(CPreviewDlg::IDC_RESULT)->wordWrap());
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
                                   << kThreePlannedLine;
        QTest::newRow("one file") << Rows{{"a.txt", "1"}} << Rows{{"a.txt", "2017-06-25/a.txt"}}
                                  << kOnePlannedLine;
        // One unit of three files: the first report already counts all of them.
        QTest::newRow("a pair and its sidecar")
            << Rows{{"p.jpg", "1"}, {"p.mp4", "2"}, {"p.xmp", "3"}}
            << Rows{{"p.jpg", "2017-06-25/p.jpg"},
                    {"p.mp4", "2017-06-25/p.mp4"},
                    {"p.xmp", "2017-06-25/p.xmp"}}
            << kThreePlannedLine;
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
        // Paths below the folders that the lines above the list name.
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_INPUT_LINE), "입력 폴더: " + folders.In());
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_OUTPUT_LINE), "출력 폴더: " + folders.Out());
        Rows expected = targets;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ListedRows(dialog), expected);
        for (int row = 0; row < List(dialog).ItemCount(); ++row)  // dated by their file times
            QCOMPARE(List(dialog).ItemText(row, 3), std::string("2017-06-25 12:00 수정 시각"));
        QVERIFY(!dialog.IsVisible(CPreviewDlg::IDC_PROGRESS));
        if (!inputs.empty()) {
            QCOMPARE(Bar(dialog).maximum(), int(inputs.size()));
            QCOMPARE(Bar(dialog).value(), int(inputs.size()));
        }
        QVERIFY(messages.requests.empty());
        QVERIFY(!std::filesystem::exists(folders.Out()));
        QVERIFY(!dialog.Planning());
    }

    // The list takes what the window gains; the result line and the buttons stay at the bottom,
    // the bar over the middle of the list.
    void resizingGivesTheRoomToTheList() {
        MessageRecorder messages;
        JobFolders folders;
        CPreviewDlg dialog;
        dialog.Create();
        auto geometryOf = [&](int id) { return InWindow(dialog, id); };
        const QRect list = geometryOf(CPreviewDlg::IDC_LIST), ok = geometryOf(CPreviewDlg::IDC_OK),
                    picture = geometryOf(CPreviewDlg::IDC_PICTURE),
                    line = geometryOf(CPreviewDlg::IDC_RESULT);
        const QSize growth(400, 300);
        dialog.resize(dialog.size() + growth);
        QCoreApplication::processEvents();

        QCOMPARE(geometryOf(CPreviewDlg::IDC_LIST), QRect(list.topLeft(), list.size() + growth));
        QCOMPARE(geometryOf(CPreviewDlg::IDC_PICTURE).width(), picture.width());
        QCOMPARE(geometryOf(CPreviewDlg::IDC_OK), ok.translated(growth.width(), growth.height()));
        QCOMPARE(geometryOf(CPreviewDlg::IDC_RESULT),
                 QRect(line.topLeft() + QPoint(0, growth.height()),
                       line.size() + QSize(growth.width(), 0)));
        QCOMPARE(geometryOf(CPreviewDlg::IDC_PROGRESS).center(),
                 geometryOf(CPreviewDlg::IDC_LIST).center());
        QVERIFY(ColumnsShareTheWidth(List(dialog)));
    }

    // A path is shown below its folder; the whole path is its tooltip, however wide the column.
    void aPathShowsBelowItsFolderAndWholeAsTooltip() {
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
        QCOMPARE(list.ItemText(0, 0), deep + "/DSC_0001.txt");
        QCOMPARE(TooltipOf(list, 0, 0), QString::fromStdString(source));
        dialog.resize(3000, 400);
        QCoreApplication::processEvents();
        QCOMPARE(TooltipOf(list, 0, 0), QString::fromStdString(source));
    }

    void missingFoldersAreToldByThePreviewBeforeItsResult() {
        MessageRecorder messages;
        sorvane::testing::ScopedSettingsHome emptySettings;
        CPreviewDlg dialog;
        std::vector<bool> onWindowThread, endedWhileBoxUp, resultShownWhileBoxUp;
        // Like a real box, this one runs the window's events until it is answered: here until
        // the worker has ended and the window has had word of it.
        sorvane::SetMessageBoxHook([&](const sorvane::MessageRequest& request) {
            messages.requests.push_back(request);
            onWindowThread.push_back(QThread::currentThread() == dialog.thread());
            endedWhileBoxUp.push_back(
                QTest::qWaitFor([&] { return !dialog.Planning(); }, kPlanTimeoutMs));
            QCoreApplication::sendPostedEvents();
            resultShownWhileBoxUp.push_back(Done(dialog));
            return IDOK;
        });
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Done(dialog); }, kPlanTimeoutMs));
        QCOMPARE(messages.Texts(), std::vector<std::string>{sorvane::messages::kNoFolders});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        QCOMPARE(onWindowThread, std::vector<bool>{true});
        QCOMPARE(endedWhileBoxUp, std::vector<bool>{true});
        QCOMPARE(resultShownWhileBoxUp, std::vector<bool>{false});
        QCOMPARE(dialog.Text(CPreviewDlg::IDC_RESULT), std::string(kNothingFoundLine));
        QCOMPARE(List(dialog).ItemCount(), 0);
    }

    void closingInAnyWayGivesItsResult_data() {
        QTest::addColumn<CloseWay>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << CloseWay::Button << IDOK;
        QTest::newRow("Esc") << CloseWay::Escape << IDCANCEL;
        QTest::newRow("close box") << CloseWay::CloseBox << IDCANCEL;
    }
    void closingInAnyWayGivesItsResult() {
        QFETCH(CloseWay, how);
        QFETCH(int, result);
        MessageRecorder messages;
        JobFolders folders;
        folders.AddFile("a.txt", "1");
        CPreviewDlg dialog;
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return Done(dialog); }, kPlanTimeoutMs));
        CloseDialog(dialog, how, CPreviewDlg::IDC_OK);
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
        auto dialog = std::make_unique<CPreviewDlg>([](CPreviewDlg& window) {
            return std::make_unique<HeldAfterFirstReport>(window);
        });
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
        // What the worker had posted arrives; the plan must not.
        QCoreApplication::sendPostedEvents();
        QVERIFY(Bar(*dialog).value() < sorvane::testing::LargeTree::kFiles);
        QCOMPARE(List(*dialog).ItemCount(), 0);
        QCOMPARE(dialog->Text(CPreviewDlg::IDC_RESULT), std::string());
        QVERIFY(!dialog->IsEnabled(CPreviewDlg::IDC_OK));
        QVERIFY(messages.requests.empty());
    }

    // While the input is scanned the bar is busy and the result line counts the files found
    // so far; closing the window then stops the scan where it stands and shows nothing of it.
    void scanCountsTheFilesFoundAndClosingStopsIt() {
        MessageRecorder messages;
        JobFolders folders;
        sorvane::SettingsStore().WriteString(sorvane::setting::kInputDirectory, LargeTree());
        CPreviewDlg dialog;
        std::vector<int> counts;  // each count the line showed, in order
        bool busyWhileCounting = true;
        bool closed = false;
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
            // Closed at the first count shown, long before the worker has planned the tree.
            if (!closed) closed = dialog.close();
        });
        watch.start();
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return closed; }, kPlanTimeoutMs));
        QVERIFY(!dialog.Planning());

        // What the worker posted before it stopped arrives: it stopped part way, before its
        // last file, and nothing of its plan is shown.
        QCoreApplication::sendPostedEvents();
        QVERIFY(Bar(dialog).value() < sorvane::testing::LargeTree::kFiles);
        QVERIFY(busyWhileCounting);
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
        QVERIFY(counts.front() >= 1 && counts.back() <= sorvane::testing::LargeTree::kFiles);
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

// The window is wider than the offscreen platform's default screen: on a common laptop's.
int main(int argc, char* argv[]) {
    return RunOnScreen<CPreviewDlgTest>(QSize(1366, 768), 1, argc, argv);
}
#include "CPreviewDlgTest.moc"
