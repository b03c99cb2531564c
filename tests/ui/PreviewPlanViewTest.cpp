// The preview window over a plan made up row by row: what each column shows for each state and
// way of dating, a unit under its first file, the filters and their counts, a click on a month,
// sorting, the buttons that start a run, and what the window remembers.
#include <QCheckBox>
#include <QHeaderView>
#include <QSplitter>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "JobFolders.h"
#include "UiTestSupport.h"
#include "engine/PreviewPlan.h"
#include "settings/SettingsStore.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/PlanRows.h"
#include "ui/dialogs/PreviewPlanner.h"
#include "ui/preview/MonthChart.h"
#include "ui/thumbnails/ThumbnailPane.h"

using namespace sorvane;
using sorvane::testing::JobFolders;
using sorvane::testing::MessageRecorder;
using sorvane::testing::TooltipOf;

namespace {

constexpr int kTimeoutMs = 20000;

// One made-up row: paths below the job's folders, and what the planner knew of the file.
struct Row {
    std::string source, target;
    FileState state;
    DatedBy datedBy;
    UnitPlace place;
    std::optional<LocalDateTime> date;
    std::string match;
};

LocalDateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
    return LocalDateTime{year, month, day, hour, minute, 0, 0};
}

// Rows 0 to 8: a photo, a second one whose target name the first holds, one already in the
// output, one dated by a sidecar, one by its name, one by its last-write time, a photo with its
// video and sidecar (a unit of three), and a file that could not be read.
std::vector<Row> Rows(const JobFolders& folders) {
    using enum FileState;
    const auto in = [&](const char* path) { return folders.In(path); };
    const auto out = [&](const char* path) { return folders.Out(path); };
    return {
        {in("camera/IMG_0001.JPG"), out("2021/05/IMG_0001.JPG"), Planned, DatedBy::Capture,
         UnitPlace::Alone, At(2021, 5, 6, 7, 8), {}},
        {in("camera/IMG_0002.JPG"), out("2021/05/IMG_0001.JPG"), Collision, DatedBy::Capture,
         UnitPlace::Alone, At(2021, 5, 6, 7, 9), {}},
        {in("phone/PXL_0003.jpg"), out("2021/06/PXL_0003.jpg"), AlreadyThere, DatedBy::Capture,
         UnitPlace::Alone, At(2021, 6, 1), out("2021/06/PXL_0003.jpg")},
        {in("takeout/photo.png"), out("2020/01/photo.png"), Planned, DatedBy::Sidecar,
         UnitPlace::Alone, At(2020, 1, 2), {}},
        {in("phone/Screenshot_20190304-101112.png"), out("2019/03/Screenshot_20190304-101112.png"),
         Planned, DatedBy::Name, UnitPlace::Alone, At(2019, 3, 4, 10, 11), {}},
        {in("docs/notes.txt"), out("2024/01/notes.txt"), Planned, DatedBy::FileTime,
         UnitPlace::Alone, At(2024, 1, 2, 3, 4), {}},
        {in("pair/P.JPG"), out("2021/05/P.JPG"), Planned, DatedBy::Capture, UnitPlace::Head,
         At(2021, 5, 20), {}},
        {in("pair/P.MOV"), out("2021/05/P.MOV"), Planned, DatedBy::Capture, UnitPlace::Member,
         At(2021, 5, 20), {}},
        {in("pair/P.XMP"), out("2021/05/P.XMP"), Planned, DatedBy::Capture, UnitPlace::Member,
         At(2021, 5, 20), {}},
        {in("broken.jpg"), "", Unreadable, DatedBy::None, UnitPlace::Alone, std::nullopt, {}},
    };
}

// Hands the window a plan of the rows at once.
class TablePlanner : public PreviewPlanner {
public:
    explicit TablePlanner(std::vector<Row> rows) : rows_(std::move(rows)) {}
    void Run() override {}
    void RequestStop() override {}
    PreviewPlan TakePlan() override {
        auto sources = std::make_shared<PathList>();
        for (const Row& row : rows_) sources->Append(row.source);
        PreviewPlan plan;
        plan.loaded = LoadResult::Loaded;
        plan.complete = true;
        plan.rows = PlanTable(sources);
        for (size_t r = 0; r < rows_.size(); ++r) {
            const Row& row = rows_[r];
            plan.rows.Add(r, row.target, RowFacts{row.state, row.datedBy, row.place, row.date});
            if (!row.match.empty()) plan.rows.SetState(r, row.state, row.match);
        }
        return plan;
    }

private:
    std::vector<Row> rows_;
};

struct OpenPreview {
    explicit OpenPreview(std::vector<Row> rows)
        : dialog([rows](CPreviewDlg&) { return std::make_unique<TablePlanner>(rows); }) {
        dialog.Create();
        QVERIFY(QTest::qWaitFor([&] { return dialog.IsEnabled(CPreviewDlg::IDC_OK); }, kTimeoutMs));
    }
    CMyListCtrl& List() { return *dialog.Control<CMyListCtrl>(CPreviewDlg::IDC_LIST); }
    MonthChart& Chart() { return *dialog.Control<MonthChart>(CPreviewDlg::IDC_CHART); }
    // The plan's rows the list shows, from the top.
    std::vector<size_t> Shown() {
        std::vector<size_t> rows;
        for (int row = 0; row < List().ItemCount(); ++row)
            rows.push_back(dialog.Rows()->PlanRow(static_cast<size_t>(row)));
        return rows;
    }
    void ClickHeading(int column) {
        QHeaderView* header = List().horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QVERIFY(QTest::qWaitFor([&] { return !dialog.Sorting(); }, kTimeoutMs));
    }
    void ClickFilter(PlanFilter filter) {
        for (size_t f = 0; f < kPlanFilters.size(); ++f)
            if (kPlanFilters[f] == filter)
                QTest::mouseClick(dialog.Control<QAbstractButton>(CPreviewDlg::IDC_FIRST_FILTER + int(f)),
                                  Qt::LeftButton);
    }

    CPreviewDlg dialog;
};

}  // namespace

class PreviewPlanViewTest : public QObject {
    Q_OBJECT
private slots:
    // Each row's columns: paths below the folders, the state in words with its mark, the date
    // with how it was found; a unit's members moved in under its first file.
    void columnsShowStateAndDateSource() {
        MessageRecorder messages;
        JobFolders folders;
        OpenPreview preview(Rows(folders));
        CMyListCtrl& list = preview.List();
        const struct {
            std::string source, target, state, date;
            CellMark mark;
            int indent;
        } expected[] = {
            {"camera/IMG_0001.JPG", "2021/05/IMG_0001.JPG", "예정", "2021-05-06 07:08 촬영 시각",
             CellMark::kCheck, 0},
            {"camera/IMG_0002.JPG", "2021/05/IMG_0001.JPG", "이름 중복",
             "2021-05-06 07:09 촬영 시각", CellMark::kWarning, 0},
            {"phone/PXL_0003.jpg", "2021/06/PXL_0003.jpg", "이미 있음",
             "2021-06-01 12:00 촬영 시각", CellMark::kSame, 0},
            {"takeout/photo.png", "2020/01/photo.png", "예정", "2020-01-02 12:00 사이드카",
             CellMark::kCheck, 0},
            {"phone/Screenshot_20190304-101112.png", "2019/03/Screenshot_20190304-101112.png",
             "예정", "2019-03-04 10:11 파일 이름", CellMark::kCheck, 0},
            {"docs/notes.txt", "2024/01/notes.txt", "예정", "2024-01-02 03:04 수정 시각",
             CellMark::kCheck, 0},
            {"pair/P.JPG", "2021/05/P.JPG", "예정", "2021-05-20 12:00 촬영 시각", CellMark::kCheck, 0},
            {"pair/P.MOV", "2021/05/P.MOV", "예정", "2021-05-20 12:00 촬영 시각", CellMark::kCheck, 1},
            {"pair/P.XMP", "2021/05/P.XMP", "예정", "2021-05-20 12:00 촬영 시각", CellMark::kCheck, 1},
            {"broken.jpg", "", "읽을 수 없는 파일", "", CellMark::kCross, 0},
        };
        QCOMPARE(list.ItemCount(), int(std::size(expected)));
        const ListRows& rows = list.Rows();
        for (int row = 0; row < list.ItemCount(); ++row) {
            const auto& e = expected[row];
            QCOMPARE(list.ItemText(row, 0), e.source);
            QCOMPARE(list.ItemText(row, 1), e.target);
            QCOMPARE(list.ItemText(row, 2), e.state);
            QCOMPARE(list.ItemText(row, 3), e.date);
            QCOMPARE(rows.Look(size_t(row), 2).mark, e.mark);
            QCOMPARE(rows.Look(size_t(row), 0).indent, e.indent);
        }
        // Each way of dating has its colour, the last-write time one of its own.
        QVERIFY(rows.Look(5, 3).markColour != rows.Look(0, 3).markColour);
        QVERIFY(rows.Look(3, 3).markColour != rows.Look(4, 3).markColour);
        QCOMPARE(rows.Look(9, 3).mark, CellMark::kNone);
        // The whole paths as tooltips; an already-there file names the file it matches.
        QCOMPARE(TooltipOf(list, 0, 0), QString::fromStdString(folders.In("camera/IMG_0001.JPG")));
        QCOMPARE(TooltipOf(list, 2, 2),
                 QString::fromStdString("같은 내용의 파일: " + folders.Out("2021/06/PXL_0003.jpg")));
        QCOMPARE(preview.dialog.Text(CPreviewDlg::IDC_RESULT),
                 std::string("총 10개 파일: 예정 7개, 이미 있음 1개, 이름 중복 1개, 읽을 수 없는 "
                             "파일 1개. '이동/복사'를 누르면 7개 파일을 출력 디렉토리에 "
                             "정리합니다. 이미 있는 1개는 복사하지 않고, 이동하면 원본만 "
                             "지웁니다. 이름 중복인 1개는 옮기지 않습니다. 설정을 다시 "
                             "조정하세요! 남겨질 1개는 그대로 둡니다."));
    }

    // Each filter shows its rows and their count on its button.
    void filtersShowTheirRowsWithTheirCounts() {
        MessageRecorder messages;
        JobFolders folders;
        OpenPreview preview(Rows(folders));
        const struct {
            PlanFilter filter;
            std::string button;
            std::vector<size_t> rows;
        } cases[] = {
            {PlanFilter::kCollisions, "이름 중복 (1)", {1}},
            {PlanFilter::kDatedByFileTime, "수정 시각으로 정해진 날짜 (1)", {5}},
            {PlanFilter::kAlreadyThere, "이미 있음 (1)", {2}},
            {PlanFilter::kLeftBehind, "남겨질 파일 (2)", {1, 9}},
            {PlanFilter::kAll, "전체 (10)", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        };
        for (size_t f = 0; f < std::size(cases); ++f) {
            const auto& c = cases[f];
            preview.ClickFilter(c.filter);
            QCOMPARE(preview.Shown(), c.rows);
            const int id = CPreviewDlg::IDC_FIRST_FILTER +
                           int(std::find(kPlanFilters.begin(), kPlanFilters.end(), c.filter) -
                               kPlanFilters.begin());
            QCOMPARE(preview.dialog.Text(id), c.button);
        }
    }

    // The chart has a bar per month from the first date to the last, stacked by how the files
    // were dated; a click on one shows its files only, within the filter, and 전체 shows all.
    void aClickOnAMonthShowsItsFiles() {
        MessageRecorder messages;
        JobFolders folders;
        OpenPreview preview(Rows(folders));
        MonthChart& chart = preview.Chart();
        QCOMPARE(chart.BarCount(), 59);  // 2019-03 to 2024-01
        int may2021 = -1;
        for (int bar = 0; bar < chart.BarCount(); ++bar)
            if (chart.BarPeriod(bar) == ChartPeriod{2021, 5}) may2021 = bar;
        QCOMPARE(chart.BarTotal(may2021), 5);
        QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.BarSlot(may2021).center());
        QCOMPARE(preview.Shown(), (std::vector<size_t>{0, 1, 6, 7, 8}));
        preview.ClickFilter(PlanFilter::kCollisions);
        QCOMPARE(preview.Shown(), (std::vector<size_t>{1}));
        preview.ClickFilter(PlanFilter::kAll);
        QVERIFY(!chart.Selected());
        QCOMPARE(preview.Shown().size(), size_t(10));
    }

    // A click on a heading sorts by its column, a second the other way round; a unit stays
    // together behind its first file, and equal keys keep the plan's order. The selected file
    // stays selected.
    void headingsSortTheRowsKeepingUnitsTogether() {
        MessageRecorder messages;
        JobFolders folders;
        OpenPreview preview(Rows(folders));
        preview.List().SelectItem(3);
        preview.ClickHeading(1);
        QCOMPARE(preview.Shown(), (std::vector<size_t>{9, 4, 3, 0, 1, 6, 7, 8, 2, 5}));
        preview.ClickHeading(1);
        QCOMPARE(preview.Shown(), (std::vector<size_t>{5, 2, 6, 7, 8, 0, 1, 3, 4, 9}));
        preview.ClickHeading(2);
        QCOMPARE(preview.Shown(), (std::vector<size_t>{0, 3, 4, 5, 6, 7, 8, 2, 1, 9}));
        preview.ClickHeading(3);
        QCOMPARE(preview.Shown(), (std::vector<size_t>{9, 4, 3, 0, 1, 6, 7, 8, 2, 5}));
        QCOMPARE(preview.dialog.Rows()->PlanRow(size_t(preview.List().FirstSelectedRow())),
                 size_t(3));
        // Filtered and sorted at once.
        preview.ClickFilter(PlanFilter::kLeftBehind);
        QCOMPARE(preview.Shown(), (std::vector<size_t>{9, 1}));
    }

    // The selected file's picture shows beside the list; the list's thumbnails come and go
    // with their switch, which the window remembers.
    void selectedFileShowsInThePicturePane() {
        MessageRecorder messages;
        JobFolders folders;
        OpenPreview preview(Rows(folders));
        auto& pane = *preview.dialog.Control<ThumbnailPane>(CPreviewDlg::IDC_PICTURE);
        QCOMPARE(pane.File(), std::string());
        preview.List().SelectItem(6);
        QCOMPARE(pane.File(), folders.In("pair/P.JPG"));
        const int plainHeight = preview.List().RowHeight();
        QTest::mouseClick(preview.dialog.Control<QCheckBox>(CPreviewDlg::IDC_THUMBNAILS),
                          Qt::LeftButton);
        QCOMPARE(preview.List().Thumbnails(), &preview.dialog.Thumbnails());
        QVERIFY(preview.List().RowHeight() > plainHeight);
        QCOMPARE(SettingsStore().ReadDword(CPreviewDlg::kThumbnailsSetting, 0), 1u);
        OpenPreview again(Rows(folders));
        QVERIFY(again.dialog.IsChecked(CPreviewDlg::IDC_THUMBNAILS));
        QVERIFY(again.List().Thumbnails() != nullptr);
    }

    // 복사 and 이동 end the window for the main window to run the job; each is there only when
    // it has something to do.
    void copyAndMoveEndTheWindowWithTheirResult() {
        MessageRecorder messages;
        JobFolders folders;
        {
            OpenPreview preview(Rows(folders));
            QVERIFY(preview.dialog.IsEnabled(CPreviewDlg::IDC_COPY));
            QVERIFY(preview.dialog.IsEnabled(CPreviewDlg::IDC_MOVE));
            QTest::mouseClick(preview.dialog.Control<QAbstractButton>(CPreviewDlg::IDC_COPY),
                              Qt::LeftButton);
            QCOMPARE(preview.dialog.result(), CPreviewDlg::kCopyResult);
        }
        {
            OpenPreview preview(Rows(folders));
            QTest::mouseClick(preview.dialog.Control<QAbstractButton>(CPreviewDlg::IDC_MOVE),
                              Qt::LeftButton);
            QCOMPARE(preview.dialog.result(), CPreviewDlg::kMoveResult);
        }
        // Only files already there: a copy has nothing to do, a move removes their sources.
        std::vector<Row> alreadyThere = {Rows(folders)[2]};
        OpenPreview preview(alreadyThere);
        QVERIFY(!preview.dialog.IsEnabled(CPreviewDlg::IDC_COPY));
        QVERIFY(preview.dialog.IsEnabled(CPreviewDlg::IDC_MOVE));
    }

    // The window opens at the size it had when it was last closed, its picture pane as wide.
    void sizeAndPictureWidthAreRemembered() {
        MessageRecorder messages;
        JobFolders folders;
        QSize closedAt;
        int pictureWidth = 0;
        {
            OpenPreview preview(Rows(folders));
            preview.dialog.resize(preview.dialog.size() + QSize(300, 200));
            QCoreApplication::processEvents();
            auto& splitter = *preview.dialog.Control<QSplitter>(CPreviewDlg::IDC_SPLITTER);
            splitter.setSizes({splitter.width() - 333, 333});
            closedAt = preview.dialog.size();
            pictureWidth = splitter.sizes()[1];
            preview.dialog.EndDialog(IDOK);
        }
        OpenPreview preview(Rows(folders));
        QCOMPARE(preview.dialog.size(), closedAt);
        QCOMPARE(preview.dialog.Control<QSplitter>(CPreviewDlg::IDC_SPLITTER)->sizes()[1],
                 pictureWidth);
    }
};

QTEST_MAIN(PreviewPlanViewTest)
#include "PreviewPlanViewTest.moc"
