#include "ui/dialogs/CPreviewDlg.h"

#include <QProgressBar>
#include <QThread>

#include <vector>

#include "engine/JobRunner.h"
#include "engine/PreviewPlan.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/PlanRows.h"
#include "ui/dialogs/PreviewWorker.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {

namespace {
using enum ControlKind;

constexpr ControlSpec kControls[] = {
    {CPreviewDlg::IDC_LIST, ReportList, nullptr, 1, 0, 414, 191,
     Style::SingleSelection | Style::Border},
    {CPreviewDlg::IDC_OK, FlatButton, "확인", 358, 197, 50, 17, Style::Disabled},
    // Lies over the middle of the list while the plan is built.
    {CPreviewDlg::IDC_PROGRESS, ProgressBar, nullptr, 148, 89, 118, 14, Style::Border},
    {CPreviewDlg::IDC_RESULT, Label, "", 6, 203, 343, 8},
};

// The list takes all the room the window gains; the line and the button stay at the bottom and
// the bar in the middle of the list.
constexpr ControlLayout kLayout[] = {
    {CPreviewDlg::IDC_LIST, 0, 0, 100, 100},
    {CPreviewDlg::IDC_OK, 100, 100, 0, 0},
    {CPreviewDlg::IDC_PROGRESS, 50, 50, 0, 0},
    {CPreviewDlg::IDC_RESULT, 0, 100, 100, 0},
};

constexpr DialogTemplate kTemplate{CPreviewDlg::kTemplateId,
                                   "미리보기",
                                   416,
                                   223,
                                   Style::SystemMenu | Style::Resizable,
                                   kControls,
                                   kLayout};

constexpr ControlBinding kBindings[] = {Bind<CMyListCtrl>(CPreviewDlg::IDC_LIST)};
}  // namespace

std::span<const EventEntry<CPreviewDlg>> CPreviewDlg::EventMap() {
    static constexpr EventEntry<CPreviewDlg> kEntries[] = {
        {Event::Init, 0, &CPreviewDlg::OnInitDialog},
        {Event::Message, kStartPlanningMessage, &CPreviewDlg::OnStartPlanning},
        {Event::Message, kScanProgressMessage, &CPreviewDlg::OnScanProgress},
        {Event::Message, kPlanProgressMessage, &CPreviewDlg::OnPlanProgress},
        {Event::Clicked, IDC_OK, &CPreviewDlg::OnOk},
    };
    return kEntries;
}

CPreviewDlg::CPreviewDlg(QWidget* parent)
    : CPreviewDlg([](CPreviewDlg& window) { return std::make_unique<PreviewWorker>(window); },
                  parent) {}

CPreviewDlg::CPreviewDlg(PlannerFactory makePlanner, QWidget* parent)
    : Dialog(kTemplate, kBindings, parent), makePlanner_(std::move(makePlanner)) {
    ConnectEvents(this, EventMap());
}

CPreviewDlg::~CPreviewDlg() { StopPlanning(); }

CMyListCtrl& CPreviewDlg::List() const { return *Control<CMyListCtrl>(IDC_LIST); }

bool CPreviewDlg::Planning() const { return thread_ != nullptr && !thread_->isFinished(); }

void CPreviewDlg::OnInitDialog() {
    List().AddColumn("원본파일경로", kColumnWidth);
    // The dialog does not know the mode, so the heading says copy for a move too.
    List().AddColumn("복사될 파일 경로", kColumnWidth);
    List().ShareWidthAmongColumns();
    List().SetLongTexts(LongTexts::ElidedAtTheFront);
    PostMessage(kStartPlanningMessage);
}

void CPreviewDlg::OnStartPlanning(intptr_t, intptr_t) {
    if (closed_ || thread_) {
        return;
    }
    planner_ = makePlanner_(*this);
    thread_.reset(QThread::create([planner = planner_.get()] { planner->Run(); }));
    thread_->setStackSize(kWorkerStackBytes);
    connect(thread_.get(), &QThread::finished, this, &CPreviewDlg::OnPlanningFinished);
    thread_->start();
}

// Nobody knows yet how many files there are: the bar is busy, the line counts.
void CPreviewDlg::OnScanProgress(intptr_t filesFound, intptr_t) {
    Control<QProgressBar>(IDC_PROGRESS)->setRange(0, 0);
    SetText(IDC_RESULT, ScanningLine(static_cast<int>(filesFound)));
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
    PreviewPlan plan = planner_->TakePlan();
    Hide(IDC_PROGRESS);
    SetText(IDC_RESULT, plan.ResultLine());
    Enable(IDC_OK);
    List().ShowRows(std::make_unique<PlanRows>(std::move(plan.rows)));
}

void CPreviewDlg::StopPlanning() {
    if (thread_) {
        planner_->RequestStop();
        thread_->wait();
    }
}

void CPreviewDlg::done(int result) {
    closed_ = true;
    messages_.Close();
    StopPlanning();
    QDialog::done(result);
}

}  // namespace sorvane
