#include "ui/dialogs/CPreviewDlg.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QThread>

#include <algorithm>
#include <vector>

#include "engine/FileName.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"
#include "engine/PreviewPlan.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/PlanRows.h"
#include "ui/dialogs/PreviewWorker.h"
#include "ui/framework/DialogUnits.h"
#include "ui/framework/MessageBox.h"
#include "ui/preview/MonthChart.h"
#include "ui/preview/PlanLooks.h"
#include "ui/thumbnails/ThumbnailLoader.h"
#include "ui/thumbnails/ThumbnailPane.h"

namespace sorvane {

namespace {
using enum ControlKind;

constexpr int kFilterTop = 80;
constexpr int kFilterHeight = 14;

constexpr ControlSpec kControls[] = {
    {CPreviewDlg::IDC_INPUT_LINE, Label, "", 6, 4, 508, 8},
    {CPreviewDlg::IDC_OUTPUT_LINE, Label, "", 6, 13, 508, 8},
    {CPreviewDlg::IDC_CHART, GrayFrame, nullptr, 4, 24, 512, 52},
    // Placed side by side at their own widths once their counts are known.
    {CPreviewDlg::IDC_FIRST_FILTER + 0, PushButton, "", 4, kFilterTop, 60, kFilterHeight,
     Style::Disabled},
    {CPreviewDlg::IDC_FIRST_FILTER + 1, PushButton, "", 66, kFilterTop, 60, kFilterHeight,
     Style::Disabled},
    {CPreviewDlg::IDC_FIRST_FILTER + 2, PushButton, "", 128, kFilterTop, 60, kFilterHeight,
     Style::Disabled},
    {CPreviewDlg::IDC_FIRST_FILTER + 3, PushButton, "", 190, kFilterTop, 60, kFilterHeight,
     Style::Disabled},
    {CPreviewDlg::IDC_FIRST_FILTER + 4, PushButton, "", 252, kFilterTop, 60, kFilterHeight,
     Style::Disabled},
    {CPreviewDlg::IDC_THUMBNAILS, CheckBox, "축소판 그림", 450, 82, 66, 10},
    // The list and the picture pane go into the splitter when the window is set up.
    {CPreviewDlg::IDC_SPLITTER, GrayFrame, nullptr, 4, 98, 512, 172},
    {CPreviewDlg::IDC_LIST, ReportList, nullptr, 4, 98, 410, 172,
     Style::SingleSelection | Style::Border},
    {CPreviewDlg::IDC_PICTURE, EtchedFrame, nullptr, 418, 98, 98, 172},
    // Lies over the middle of the list while the plan is built.
    {CPreviewDlg::IDC_PROGRESS, ProgressBar, nullptr, 150, 177, 118, 14, Style::Border},
    {CPreviewDlg::IDC_RESULT, Label, "", 6, 274, 508, 16},
    {CPreviewDlg::IDC_COPY, PushButton, "복사(&P)", 358, 292, 50, 15, Style::Disabled},
    {CPreviewDlg::IDC_MOVE, PushButton, "이동(&M)", 412, 292, 50, 15, Style::Disabled},
    {CPreviewDlg::IDC_OK, FlatButton, "확인", 466, 292, 50, 15, Style::Disabled},
};

// The list and its picture take all the room the window gains; the folders, the chart and the
// result line grow wider; the buttons stay at the bottom right.
constexpr ControlLayout kLayout[] = {
    {CPreviewDlg::IDC_INPUT_LINE, 0, 0, 100, 0}, {CPreviewDlg::IDC_OUTPUT_LINE, 0, 0, 100, 0},
    {CPreviewDlg::IDC_CHART, 0, 0, 100, 0},      {CPreviewDlg::IDC_THUMBNAILS, 100, 0, 0, 0},
    {CPreviewDlg::IDC_SPLITTER, 0, 0, 100, 100}, {CPreviewDlg::IDC_RESULT, 0, 100, 100, 0},
    {CPreviewDlg::IDC_COPY, 100, 100, 0, 0},     {CPreviewDlg::IDC_MOVE, 100, 100, 0, 0},
    {CPreviewDlg::IDC_OK, 100, 100, 0, 0},
};

constexpr DialogTemplate kTemplate{CPreviewDlg::kTemplateId,
                                   "미리보기",
                                   520,
                                   310,
                                   Style::SystemMenu | Style::Resizable,
                                   kControls,
                                   kLayout};

constexpr ControlBinding kBindings[] = {
    Bind<CMyListCtrl>(CPreviewDlg::IDC_LIST), Bind<MonthChart>(CPreviewDlg::IDC_CHART),
    Bind<QSplitter>(CPreviewDlg::IDC_SPLITTER), Bind<ThumbnailPane>(CPreviewDlg::IDC_PICTURE)};

// The columns and their first widths, which then follow the list's width in these shares.
struct Column {
    const char* heading;
    int width;
};
// The dialog does not know the mode, so the target's heading says copy for a move too.
constexpr Column kColumns[] = {
    {"원본파일경로", 210}, {"복사될 파일 경로", 270}, {"상태", 70}, {"날짜", 190}};

constexpr int kDefaultPictureWidth = 180;
constexpr int kFilterGap = 6;
// A list thumbnail is made at twice the size it is drawn, for screens of two pixels a point.
constexpr int kThumbnailScale = 2;
const QSize kPicturePaneBox(800, 800);

std::string CountedWords(const char* words, size_t count) {
    return std::string(words) + " (" + QLocale(QLocale::Korean).toString(qulonglong{count}).toStdString() +
           ")";
}

}  // namespace

struct CPreviewDlg::ShownPlan {
    std::string resultLine;
    PlanSummary summary;
    std::unique_ptr<PlanRows> rows;
};

std::span<const EventEntry<CPreviewDlg>> CPreviewDlg::EventMap() {
    static constexpr EventEntry<CPreviewDlg> kEntries[] = {
        {Event::Init, 0, &CPreviewDlg::OnInitDialog},
        {Event::Message, kStartPlanningMessage, &CPreviewDlg::OnStartPlanning},
        {Event::Message, kScanProgressMessage, &CPreviewDlg::OnScanProgress},
        {Event::Message, kPlanProgressMessage, &CPreviewDlg::OnPlanProgress},
        {Event::Clicked, IDC_OK, &CPreviewDlg::OnOk},
        {Event::Clicked, IDC_COPY, &CPreviewDlg::OnCopy},
        {Event::Clicked, IDC_MOVE, &CPreviewDlg::OnMove},
        {Event::Clicked, IDC_THUMBNAILS, &CPreviewDlg::OnThumbnails},
        {Event::SelectionChanged, IDC_LIST, &CPreviewDlg::OnListSelection},
    };
    return kEntries;
}

CPreviewDlg::CPreviewDlg(QWidget* parent)
    : CPreviewDlg([](CPreviewDlg& window) { return std::make_unique<PreviewWorker>(window); },
                  parent) {}

CPreviewDlg::CPreviewDlg(PlannerFactory makePlanner, QWidget* parent)
    : Dialog(kTemplate, kBindings, parent),
      makePlanner_(std::move(makePlanner)),
      thumbnails_(std::make_unique<ThumbnailLoader>(
          QSize(CMyListCtrl::kThumbnailSide, CMyListCtrl::kThumbnailSide) * kThumbnailScale,
          kPicturePaneBox)) {
    ConnectEvents(this, EventMap());
}

CPreviewDlg::~CPreviewDlg() {
    StopPlanning();
    StopSorting();
    // The list and the pane draw from the loader: they let it go before it goes.
    List().ShowThumbnails(nullptr);
    Control<ThumbnailPane>(IDC_PICTURE)->SetLoader(nullptr);
}

CMyListCtrl& CPreviewDlg::List() const { return *Control<CMyListCtrl>(IDC_LIST); }
MonthChart& CPreviewDlg::Chart() const { return *Control<MonthChart>(IDC_CHART); }
QSplitter& CPreviewDlg::Splitter() const { return *Control<QSplitter>(IDC_SPLITTER); }

bool CPreviewDlg::Planning() const { return thread_ != nullptr && !thread_->isFinished(); }
bool CPreviewDlg::Sorting() const { return sortThread_ != nullptr; }

void CPreviewDlg::OnInitDialog() {
    // The chart, the splitter and the pane take the places of frames, which let clicks through
    // to what lies below them: these take their clicks and drags themselves.
    for (QFrame* frame : {static_cast<QFrame*>(&Chart()), static_cast<QFrame*>(&Splitter()),
                          static_cast<QFrame*>(Control<ThumbnailPane>(IDC_PICTURE))}) {
        frame->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        frame->raise();
    }
    Chart().setFrameStyle(QFrame::NoFrame);
    Chart().setPalette(palette());  // a grey frame's ink is grey; the chart's is the window's
    Splitter().setFrameStyle(QFrame::NoFrame);
    Splitter().addWidget(&List());
    Splitter().addWidget(Control<ThumbnailPane>(IDC_PICTURE));
    Splitter().setStretchFactor(0, 1);
    Splitter().setStretchFactor(1, 0);
    Splitter().setChildrenCollapsible(false);
    Control<ThumbnailPane>(IDC_PICTURE)->SetLoader(thumbnails_.get());
    Control<QProgressBar>(IDC_PROGRESS)->raise();
    Control<QLabel>(IDC_RESULT)->setWordWrap(true);
    List().installEventFilter(this);

    for (const Column& column : kColumns) List().AddColumn(column.heading, column.width);
    List().ShareWidthAmongColumns();
    List().SetLongTexts(LongTexts::ElidedAtTheFront);
    connect(&List(), &CMyListCtrl::SortRequested, this,
            [this](int column, Qt::SortOrder order) { Sort(column, order); });

    filterButtons_ = new QButtonGroup(this);
    filterButtons_->setExclusive(true);
    for (size_t f = 0; f < kPlanFilters.size(); ++f) {
        const int id = IDC_FIRST_FILTER + static_cast<int>(f);
        auto* button = Control<QPushButton>(id);
        button->setCheckable(true);
        button->setChecked(f == 0);
        SetText(id, FilterWords(kPlanFilters[f]));
        filterButtons_->addButton(button, id);
    }
    connect(filterButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        // 전체 shows every file, of every month.
        if (id == IDC_FIRST_FILTER) Chart().ClearSelection();
        ApplyFilter();
    });
    connect(&Chart(), &MonthChart::SelectionChanged, this, &CPreviewDlg::ApplyFilter);
    PlaceFilterButtons();

    const bool thumbnails = SettingsStore().ReadDword(kThumbnailsSetting, 0) != 0;
    SetCheck(IDC_THUMBNAILS, thumbnails ? CheckState::Checked : CheckState::Unchecked);
    List().ShowThumbnails(thumbnails ? thumbnails_.get() : nullptr);
    RestoreSize();
    PostMessage(kStartPlanningMessage);
}

// The worker plans, then goes over its plan once more for what the window shows besides the
// rows (the line, the counts, the chart), so that the window's thread never walks a million rows.
void CPreviewDlg::OnStartPlanning(intptr_t, intptr_t) {
    if (closed_ || thread_) {
        return;
    }
    const SettingsStore store;
    inputFolder_ = ReadSettingText(store, setting::kInputDirectory);
    outputFolder_ = ReadSettingText(store, setting::kOutputDirectory);
    planner_ = makePlanner_(*this);
    thread_.reset(QThread::create([this, planner = planner_.get(),
                                   input = WithoutTrailingSlashes(inputFolder_),
                                   output = WithoutTrailingSlashes(outputFolder_)] {
        planner->Run();
        PreviewPlan plan = planner->TakePlan();
        auto shown = std::make_unique<ShownPlan>();
        shown->resultLine = plan.ResultLine();
        auto table = std::make_shared<const PlanTable>(std::move(plan.rows));
        shown->summary = Summarize(*table);
        shown->rows = std::make_unique<PlanRows>(std::move(table), input, output);
        shownPlan_ = std::move(shown);
    }));
    thread_->setStackSize(kWorkerStackBytes);
    connect(thread_.get(), &QThread::finished, this, &CPreviewDlg::OnPlanningFinished);
    thread_->start();
}

// Nobody knows yet how many files there are: the bar is busy, the line counts.
void CPreviewDlg::OnScanProgress(intptr_t filesFound, intptr_t) {
    Control<QProgressBar>(IDC_PROGRESS)->setRange(0, 0);
    SetText(IDC_RESULT, messages::ScanningLine(static_cast<int>(filesFound)));
}

void CPreviewDlg::OnPlanProgress(intptr_t fileCount, intptr_t planned) {
    auto* bar = Control<QProgressBar>(IDC_PROGRESS);
    // The first report ends the scan; a unit of several files makes it count more than one.
    if (bar->maximum() != static_cast<int>(fileCount)) {
        bar->setRange(0, static_cast<int>(fileCount));
        SetText(IDC_RESULT, "");  // the scan is over
    }
    bar->setValue(static_cast<int>(planned));
}

void CPreviewDlg::OnOk() { EndDialog(IDOK); }

void CPreviewDlg::OnCopy() { EndDialog(kCopyResult); }

void CPreviewDlg::OnMove() { EndDialog(kMoveResult); }

void CPreviewDlg::OnThumbnails() {
    const bool on = IsChecked(IDC_THUMBNAILS);
    List().ShowThumbnails(on ? thumbnails_.get() : nullptr);
    SettingsStore().WriteDword(kThumbnailsSetting, on ? 1 : 0);
}

void CPreviewDlg::OnListSelection() {
    const int row = List().FirstSelectedRow();
    Control<ThumbnailPane>(IDC_PICTURE)
        ->ShowFile(rows_ != nullptr && row >= 0
                       ? rows_->Plan()->SourcePath(rows_->PlanRow(static_cast<size_t>(row)))
                       : std::string());
}

void CPreviewDlg::PostWorkerMessage(const std::string& text) { messages_.Post(text); }

void CPreviewDlg::OnPlanningFinished() {
    thread_->wait();
    if (closed_) {
        return;  // stopped part way: there is no plan to show
    }
    messages_.ThenRun([this] { ShowPlan(); });
}

// The list shows the plan itself, so a plan of any size appears at once.
void CPreviewDlg::ShowPlan() {
    const std::unique_ptr<ShownPlan> shown = std::move(shownPlan_);
    if (!shown) return;
    Hide(IDC_PROGRESS);
    SetText(IDC_RESULT, shown->resultLine);
    Enable(IDC_OK);
    ShowCounts(shown->summary);
    ShowFolders();
    rows_ = shown->rows.get();
    List().ShowRows(std::move(shown->rows));
    List().SetSortable(true);
}

// The chart, the filters' counts, and the buttons that have something to do.
void CPreviewDlg::ShowCounts(const PlanSummary& summary) {
    Chart().SetCounts(DatedBySeries(), summary.months);
    for (size_t f = 0; f < kPlanFilters.size(); ++f) {
        const int id = IDC_FIRST_FILTER + static_cast<int>(f);
        SetText(id, CountedWords(FilterWords(kPlanFilters[f]), summary.filterCounts[f]));
        Enable(id);
    }
    PlaceFilterButtons();
    // A copy leaves a file already there alone; a move removes its source.
    SetEnabled(IDC_COPY, summary.planned > 0);
    SetEnabled(IDC_MOVE, summary.planned + summary.alreadyThere > 0);
}

void CPreviewDlg::ShowFolders() {
    SetText(IDC_INPUT_LINE, "입력 폴더: " + inputFolder_);
    SetText(IDC_OUTPUT_LINE, "출력 폴더: " + outputFolder_);
}

void CPreviewDlg::ApplyFilter() {
    if (rows_ == nullptr) return;
    const int checked = filterButtons_->checkedId();
    const PlanFilter filter = kPlanFilters[static_cast<size_t>(checked - IDC_FIRST_FILTER)];
    ShowRowsKeepingSelection([&] { rows_->SetFilter(filter, Chart().Selected()); });
}

void CPreviewDlg::ShowRowsKeepingSelection(const std::function<void()>& change) {
    const int selected = List().FirstSelectedRow();
    const std::optional<size_t> planRow =
        selected >= 0 ? std::optional<size_t>(rows_->PlanRow(static_cast<size_t>(selected)))
                      : std::nullopt;
    change();
    List().RowsChanged();
    const std::optional<size_t> row = planRow ? rows_->RowOf(*planRow) : std::nullopt;
    if (row) {
        const QModelIndex index = List().model()->index(static_cast<int>(*row), 0);
        List().SelectItem(static_cast<int>(*row));
        List().SetSelectionMark(static_cast<int>(*row));
        List().scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    OnListSelection();
}

// A million rows take a while to sort: the list keeps its order meanwhile and the window
// serves the user. A sort asked for meanwhile follows, the last one asked for only.
void CPreviewDlg::Sort(int column, Qt::SortOrder order) {
    if (rows_ == nullptr || closed_) return;
    if (sortThread_) {
        nextSort_ = SortRequest{column, order};
        return;
    }
    sorted_ = std::make_shared<std::vector<uint32_t>>();
    sortThread_.reset(QThread::create(
        [plan = rows_->Plan(), sorted = sorted_, column, order] {
            *sorted = SortedRows(*plan, static_cast<PlanColumn>(column), order);
        }));
    connect(sortThread_.get(), &QThread::finished, this, &CPreviewDlg::OnSorted);
    List().viewport()->setCursor(Qt::BusyCursor);
    sortThread_->start();
}

void CPreviewDlg::OnSorted() {
    sortThread_->wait();
    sortThread_.reset();
    if (closed_) return;
    List().viewport()->unsetCursor();
    ShowRowsKeepingSelection([this] { rows_->SetOrder(std::move(*sorted_)); });
    sorted_.reset();
    if (const std::optional<SortRequest> next = std::exchange(nextSort_, std::nullopt)) {
        Sort(next->column, next->order);
    }
}

void CPreviewDlg::PlaceFilterButtons() {
    const QRect first = DialogUnitsToPixels(4, kFilterTop, 0, kFilterHeight);
    int x = first.left();
    for (size_t f = 0; f < kPlanFilters.size(); ++f) {
        auto* button = Control<QPushButton>(IDC_FIRST_FILTER + static_cast<int>(f));
        const int width = button->sizeHint().width();
        button->setGeometry(x, first.top(), width, first.height());
        x += width + kFilterGap;
    }
}

// The bar lies over the middle of the list, wherever the splitter puts it.
void CPreviewDlg::PlaceProgressBar() {
    auto* bar = Control<QProgressBar>(IDC_PROGRESS);
    QRect place = bar->geometry();
    const QRect list(List().mapTo(this, QPoint(0, 0)), List().size());
    place.moveCenter(list.center());
    bar->setGeometry(place);
}

bool CPreviewDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &List() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        PlaceProgressBar();
    }
    return Dialog::eventFilter(watched, event);
}

void CPreviewDlg::RestoreSize() {
    const SettingsStore store;
    const QSize stored(static_cast<int>(store.ReadDword(kWidthSetting, 0)),
                       static_cast<int>(store.ReadDword(kHeightSetting, 0)));
    resize(size().expandedTo(stored).expandedTo(minimumSize()));
    const int picture = static_cast<int>(store.ReadDword(kPictureWidthSetting, kDefaultPictureWidth));
    const int total = Splitter().width();
    Splitter().setSizes({std::max(total - picture, 1), std::min(picture, total - 1)});
}

void CPreviewDlg::StoreSize() {
    SettingsStore store;
    store.WriteDword(kWidthSetting, static_cast<uint32_t>(width()));
    store.WriteDword(kHeightSetting, static_cast<uint32_t>(height()));
    const QList<int> sizes = Splitter().sizes();
    if (sizes.size() == 2) store.WriteDword(kPictureWidthSetting, static_cast<uint32_t>(sizes[1]));
}

void CPreviewDlg::StopPlanning() {
    if (thread_) {
        planner_->RequestStop();
        thread_->wait();
    }
}

void CPreviewDlg::StopSorting() {
    if (sortThread_) sortThread_->wait();
}

void CPreviewDlg::done(int result) {
    if (!closed_) StoreSize();
    closed_ = true;
    messages_.Close();
    StopPlanning();
    StopSorting();
    QDialog::done(result);
}

}  // namespace sorvane
