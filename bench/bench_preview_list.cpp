// Preview list benchmark: how soon the preview window shows the whole plan of a very large tree
// once planning has ended, and whether its event loop ever stalls on the way.
//
//   bench_preview_list [--rows N] [--pages P] [--tree DIR]
//
// Runs the real preview window offscreen (QT_QPA_PLATFORM=offscreen unless set otherwise) with
// a made-up plan of N rows (default 1,000,000): on the window's worker thread, a planner makes
// the rows as the real planner would (a source and a target path per file, a few dozen bytes
// each) and reports its progress to the window the same way. With --tree DIR the window plans a
// real tree of N photos in DIR instead (built there by the planning benchmark's recipe when it
// is not there yet, and kept), with its own worker: scan, reads ahead and all. It then times
//   - the list: from the end of planning until the list has drawn itself with all N rows
//     (goal: within 2 s);
//   - the event loop: the longest wait between two ticks of a 1 ms timer while planning, while
//     the list takes the plan, and while scrolling and closing (goal: none above 200 ms);
//   - scrolling: a jump to the last row and P pages down from the middle, each until drawn;
//   - closing the window, which frees the plan.

#include <sys/resource.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/PhotoTree.h"
#include "bench/PlanningJob.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/PreviewPlanner.h"
#include "ui/dialogs/PreviewWorker.h"
#include "ui/framework/ApplicationSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
using sorvane::CMyListCtrl;
using sorvane::CPreviewDlg;

constexpr double kAppearGoalSeconds = 2.0;
constexpr double kStallGoalMs = 200.0;
constexpr int kFilesPerFolder = 100;
constexpr auto kReportSpacing = std::chrono::milliseconds(5);

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// When the planner on the window's worker thread was done.
struct PlanningEnd {
    Clock::time_point at;  // set before reached
    std::atomic<bool> reached{false};

    void Reach() {
        at = Clock::now();
        reached = true;
    }
};

// A plan as a photo library gives one: dated folders, camera names, one row per file.
class MadeUpPlanner : public sorvane::PreviewPlanner {
public:
    MadeUpPlanner(CPreviewDlg& window, size_t rows, PlanningEnd& end)
        : window_(window), rowCount_(rows), end_(end) {}

    void Run() override {
        auto sources = std::make_shared<sorvane::PathList>();
        sources->reserve(rowCount_);
        rows_ = sorvane::PlanTable(sources);
        rows_.reserve(rowCount_);
        Clock::time_point lastReport;
        const int total = static_cast<int>(rowCount_);
        for (size_t i = 0; i < rowCount_ && !stop_; ++i) {
            char source[160], target[160];
            std::snprintf(source, sizeof source,
                          "/home/user/사진/카메라 백업/2017 여름 여행/d%05zu/IMG_%07zu.JPG",
                          i / kFilesPerFolder, i);
            std::snprintf(target, sizeof target,
                          "/home/user/사진/정리/2017/%02zu/%02zu/IMG_%07zu(16시%02zu분).JPG",
                          i % 12 + 1, i % 28 + 1, i, i % 60);
            sources->Append(source);
            rows_.Add(i, target);
            const int planned = static_cast<int>(i) + 1;
            const Clock::time_point now = Clock::now();
            if (planned == 1 || planned == total || now - lastReport >= kReportSpacing) {
                lastReport = now;
                window_.PostMessage(CPreviewDlg::kPlanProgressMessage, total, planned);
            }
        }
        end_.Reach();
    }
    void RequestStop() override { stop_ = true; }
    sorvane::PreviewPlan TakePlan() override {
        sorvane::PreviewPlan plan;
        plan.loaded = sorvane::LoadResult::Loaded;
        plan.complete = !stop_;
        plan.rows = std::move(rows_);
        return plan;
    }

private:
    CPreviewDlg& window_;
    size_t rowCount_;
    PlanningEnd& end_;
    sorvane::PlanTable rows_;
    std::atomic<bool> stop_{false};
};

// The preview's own planner, which notes when it is done.
class TimedWorker : public sorvane::PreviewPlanner {
public:
    TimedWorker(CPreviewDlg& window, PlanningEnd& end) : worker_(window), end_(end) {}

    void Run() override {
        worker_.Run();
        end_.Reach();
    }
    void RequestStop() override { worker_.RequestStop(); }
    sorvane::PreviewPlan TakePlan() override { return worker_.TakePlan(); }

private:
    sorvane::PreviewWorker worker_;
    PlanningEnd& end_;
};

// The longest wait between two ticks of a 1 ms timer: how long the event loop was kept from
// serving the window at worst, for each phase of the run (a wait counts for the phase that is
// current when it ends).
enum Phase { kPlanning, kTakingThePlan, kScrollingAndClosing, kPhases };

class StallMeter {
public:
    explicit StallMeter(std::function<Phase()> phase) : phase_(std::move(phase)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            double& longest = longestMs_[phase_()];
            longest = std::max(longest, MsBetween(last_, now));
            last_ = now;
        });
        last_ = Clock::now();
        timer_.start();
    }
    double LongestMs(Phase phase) const { return longestMs_[phase]; }
    double LongestMs() const { return *std::max_element(longestMs_, longestMs_ + kPhases); }

private:
    std::function<Phase()> phase_;
    QTimer timer_;
    Clock::time_point last_;
    double longestMs_[kPhases] = {};
};

// Counts the list's paints, so that "shown" means drawn, not just handed over.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* viewport) { viewport->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Runs the event loop until `done` holds, at most `timeoutMs`; whether it came to hold.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 600000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Time from now until the list has drawn itself once more after `act`.
double MsUntilDrawn(const PaintCounter& painted, const std::function<void()>& act) {
    const int before = painted.paints;
    const Clock::time_point start = Clock::now();
    act();
    RunUntil([&] { return painted.paints > before; }, 60000);
    return MsBetween(start, Clock::now());
}

// This process's peak resident memory; the benchmark starts no other process.
double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Options {
    size_t rows = 1000000;
    int pages = 100;
    std::string tree;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--rows" && i + 1 < argc) {
            options.rows = std::strtoull(argv[++i], nullptr, 10);
        } else if (word == "--pages" && i + 1 < argc) {
            options.pages = std::atoi(argv[++i]);
        } else if (word == "--tree" && i + 1 < argc) {
            options.tree = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_preview_list [--rows N] [--pages P] [--tree DIR]\n");
            std::exit(2);
        }
    }
    return options;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// Points the stored settings at the photo tree in folder, building it when it is not there.
void PrepareTree(const std::string& folder, int files) {
    namespace fs = std::filesystem;
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    fs::remove_all(folder + "/config");
    if (!fs::exists(folder + "/in"))
        std::printf("tree: %s\n", sorvane::bench::BuildPhotoTree(folder, files, 0).c_str());
    sorvane::bench::StoreJobSettings(folder + "/in", folder + "/out",
                                     sorvane::bench::JobNaming::PhotoOptions);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    sorvane::SetUpApplication(application);

    if (!options.tree.empty()) {
        try {
            PrepareTree(options.tree, static_cast<int>(options.rows));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_preview_list: %s\n", error.what());
            return 1;
        }
    }
    PlanningEnd planningEnd;
    bool plannerMade = false;
    auto window = std::make_unique<CPreviewDlg>(
        [&](CPreviewDlg& dialog) -> std::unique_ptr<sorvane::PreviewPlanner> {
            plannerMade = true;
            if (!options.tree.empty()) return std::make_unique<TimedWorker>(dialog, planningEnd);
            return std::make_unique<MadeUpPlanner>(dialog, options.rows, planningEnd);
        });
    auto& list = *window->Control<CMyListCtrl>(CPreviewDlg::IDC_LIST);
    PaintCounter painted(list.viewport());
    bool listShown = false;
    StallMeter stalls([&] {
        if (!planningEnd.reached) return kPlanning;
        return listShown ? kScrollingAndClosing : kTakingThePlan;
    });

    const Clock::time_point opened = Clock::now();
    window->Create();
    const bool planned = RunUntil([&] { return window->IsEnabled(CPreviewDlg::IDC_OK); });
    if (!planned || !plannerMade) {
        std::fprintf(stderr, "bench_preview_list: the plan never arrived\n");
        return 1;
    }
    // The list has the rows; it counts as shown once it has drawn them.
    const int paintsWithPlan = painted.paints;
    RunUntil([&] { return painted.paints > paintsWithPlan; }, 60000);
    const Clock::time_point shown = Clock::now();
    listShown = true;
    const double planningMs = MsBetween(opened, planningEnd.at);
    const double appearMs = MsBetween(planningEnd.at, shown);

    double longestScrollMs = MsUntilDrawn(painted, [&] { list.scrollToBottom(); });
    const std::string lastRow = list.ItemText(list.ItemCount() - 1, 1);
    longestScrollMs =
        std::max(longestScrollMs, MsUntilDrawn(painted, [&] {
                     list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
                 }));
    for (int page = 0; page < options.pages; ++page) {
        longestScrollMs = std::max(
            longestScrollMs, MsUntilDrawn(painted, [&] {
                list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            }));
    }
    list.SelectItem(list.ItemCount() - 1);
    const int rowsShown = list.ItemCount();

    const Clock::time_point closing = Clock::now();
    window->EndDialog(sorvane::IDOK);
    window.reset();
    QCoreApplication::processEvents();
    const double closeMs = MsBetween(closing, Clock::now());

    const bool appearMet = appearMs <= kAppearGoalSeconds * 1000;
    const bool stallMet = stalls.LongestMs() <= kStallGoalMs;
    std::printf("preview of %zu planned rows, offscreen, one 1 ms timer watching the event loop\n",
                static_cast<size_t>(rowsShown));
    std::printf("planning (%s on the worker thread) %9.0f ms\n",
                options.tree.empty() ? "made-up plan" : "the photo tree", planningMs);
    std::printf(
        "full list shown after planning ended                %9.1f ms  (goal <= %.0f ms: %s)\n",
        appearMs, kAppearGoalSeconds * 1000, Verdict(appearMet));
    std::printf("longest event-loop stall while planning             %9.1f ms\n",
                stalls.LongestMs(kPlanning));
    std::printf("longest event-loop stall while the list takes the plan %6.1f ms\n",
                stalls.LongestMs(kTakingThePlan));
    std::printf("longest event-loop stall while scrolling and closing %8.1f ms\n",
                stalls.LongestMs(kScrollingAndClosing));
    std::printf(
        "longest event-loop stall over the whole run         %9.1f ms  (goal <= %.0f ms: %s)\n",
        stalls.LongestMs(), kStallGoalMs, Verdict(stallMet));
    std::printf("longest scroll step until drawn (end, middle, %d pages) %6.1f ms\n", options.pages,
                longestScrollMs);
    std::printf("closing the window (frees the plan)                 %9.1f ms\n", closeMs);
    std::printf("peak resident memory                                %9.1f MiB\n",
                PeakResidentMiB());
    std::printf("last row's target: %s\n", lastRow.c_str());
    return appearMet && stallMet ? 0 : 1;
}
