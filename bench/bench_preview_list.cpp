// Preview list benchmark: how soon the preview window shows the whole plan of a very large tree
// once planning has ended, how it sorts it and shows thumbnails, and whether its event loop ever
// stalls on the way.
//
//   bench_preview_list [--rows N] [--pages P] [--tree DIR] [--photos M] [--photo-folder DIR]
//
// Runs the real preview window offscreen (QT_QPA_PLATFORM=offscreen unless set otherwise) with
// a made-up plan of N rows (default 1,000,000): on the window's worker thread, a planner makes
// the rows as the real planner would (a source and a target path per file, a few dozen bytes
// each, a state, a date and how it was found, pairs of files that travel together) and reports
// its progress to the window the same way. With --tree DIR the window plans a real tree of N
// photos in DIR instead (built there by the planning benchmark's recipe when it is not there
// yet, and kept), with its own worker: scan, reads ahead and all. It then times
//   - the list: from the end of planning until the list, the month chart and the filters' counts
//     have drawn themselves with all N rows (goal: within 2 s);
//   - sorting the N rows by their targets, off the window's thread, until the list has drawn
//     itself in the new order;
//   - the event loop: the longest wait between two ticks of a 1 ms timer while planning, while
//     the list takes the plan, while sorting, and while scrolling and closing (goal: none above
//     200 ms);
//   - scrolling: a jump to the last row and P pages down from the middle, each until drawn;
//   - closing the window, which frees the plan;
//   - thumbnails: a second window of M photo rows (default 10,000; links to the JPG files of
//     --photo-folder, or of the repository's test photos, each read once first so the file
//     cache is warm) with thumbnails on,
//     P pages scrolled down from the top, each until every row in sight shows its thumbnail
//     (goal: within 300 ms), and the longest event-loop stall meanwhile (goal: none above 50 ms).
// Settings go to a temporary settings home, so the window's remembered size stays the bench's.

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
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QTemporaryDir>

#include "bench/PhotoTree.h"
#include "bench/PlanningJob.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/controls/ListRows.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/PreviewPlanner.h"
#include "ui/dialogs/PreviewWorker.h"
#include "ui/framework/ApplicationSetup.h"
#include "ui/thumbnails/ThumbnailLoader.h"

namespace {

using Clock = std::chrono::steady_clock;
using sorvane::CMyListCtrl;
using sorvane::CPreviewDlg;

constexpr double kAppearGoalSeconds = 2.0;
constexpr double kStallGoalMs = 200.0;
constexpr double kThumbnailPageGoalMs = 300.0;
constexpr double kThumbnailStallGoalMs = 50.0;
constexpr int kFilesPerFolder = 100;
constexpr const char* kInputFolder = "/home/user/사진/카메라 백업";
constexpr const char* kOutputFolder = "/home/user/사진/정리";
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

// What the made-up planner knew of row i: most files dated by their capture time, a third by
// their file times, a few by a sidecar or their names; every tenth file the first of a pair;
// now and then a file already there, a name taken twice or a file that cannot be read.
sorvane::RowFacts FactsOf(size_t i) {
    using sorvane::DatedBy;
    using sorvane::FileState;
    sorvane::RowFacts facts;
    facts.datedBy = i % 3 == 0 ? DatedBy::FileTime
                    : i % 50 == 1 ? DatedBy::Sidecar
                    : i % 50 == 2 ? DatedBy::Name
                                  : DatedBy::Capture;
    facts.state = i % 997 == 0   ? FileState::Unreadable
                  : i % 101 == 0 ? FileState::Collision
                  : i % 31 == 0  ? FileState::AlreadyThere
                                 : FileState::Planned;
    facts.unitPlace = i % 10 == 0   ? sorvane::UnitPlace::Head
                      : i % 10 == 1 ? sorvane::UnitPlace::Member
                                    : sorvane::UnitPlace::Alone;
    if (facts.state != FileState::Unreadable) {
        facts.date = sorvane::LocalDateTime{static_cast<int>(2015 + i % 7),
                                            static_cast<int>(i % 12 + 1),
                                            static_cast<int>(i % 28 + 1),
                                            static_cast<int>(i % 24),
                                            static_cast<int>(i % 60),
                                            0,
                                            0};
    } else {
        facts.datedBy = DatedBy::None;
    }
    return facts;
}

// A plan as a photo library gives one: dated folders, camera names, one row per file. The
// sources are the photo files given, in turn, or made-up paths below the input folder.
class MadeUpPlanner : public sorvane::PreviewPlanner {
public:
    MadeUpPlanner(CPreviewDlg& window, size_t rows, PlanningEnd& end,
                  std::vector<std::string> photos = {})
        : window_(window), rowCount_(rows), end_(end), photos_(std::move(photos)) {}

    void Run() override {
        auto sources = std::make_shared<sorvane::PathList>();
        sources->reserve(rowCount_);
        rows_ = sorvane::PlanTable(sources);
        rows_.reserve(rowCount_);
        Clock::time_point lastReport;
        const int total = static_cast<int>(rowCount_);
        for (size_t i = 0; i < rowCount_ && !stop_; ++i) {
            char source[200], target[200];
            std::snprintf(source, sizeof source, "%s/2017 여름 여행/d%05zu/IMG_%07zu.JPG",
                          kInputFolder, i / kFilesPerFolder, i);
            std::snprintf(target, sizeof target, "%s/2017/%02zu/%02zu/IMG_%07zu(16시%02zu분).JPG",
                          kOutputFolder, i % 12 + 1, i % 28 + 1, i, i % 60);
            sources->Append(photos_.empty() ? std::string(source) : photos_[i % photos_.size()]);
            const sorvane::RowFacts facts = FactsOf(i);
            rows_.Add(i, facts.state == sorvane::FileState::Unreadable ? "" : target, facts);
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
    std::vector<std::string> photos_;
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
enum Phase { kPlanning, kTakingThePlan, kSorting, kScrollingAndClosing, kThumbnails, kPhases };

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
    size_t photos = 10000;
    std::string photoFolder;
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
        } else if (word == "--photos" && i + 1 < argc) {
            options.photos = std::strtoull(argv[++i], nullptr, 10);
        } else if (word == "--photo-folder" && i + 1 < argc) {
            options.photoFolder = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_preview_list [--rows N] [--pages P] [--tree DIR] "
                         "[--photos M] [--photo-folder DIR]\n");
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

// What the list of the large plan gave.
struct ListFigures {
    size_t rows = 0;
    double planningMs = 0, appearMs = 0, sortMs = 0, longestScrollMs = 0, closeMs = 0;
    double longestStallMs[kPhases] = {};
    std::string firstRowSorted, lastTarget;
};

ListFigures RunListBenchmark(const Options& options, Phase& phase) {
    ListFigures figures;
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

    phase = kPlanning;
    const Clock::time_point opened = Clock::now();
    window->Create();
    const bool planned = RunUntil([&] {
        if (planningEnd.reached) phase = kTakingThePlan;
        return window->IsEnabled(CPreviewDlg::IDC_OK);
    });
    if (!planned || !plannerMade) {
        std::fprintf(stderr, "bench_preview_list: the plan never arrived\n");
        std::exit(1);
    }
    phase = kTakingThePlan;
    // The list has the rows; it counts as shown once it has drawn them.
    const int paintsWithPlan = painted.paints;
    RunUntil([&] { return painted.paints > paintsWithPlan; }, 60000);
    const Clock::time_point shown = Clock::now();
    figures.planningMs = MsBetween(opened, planningEnd.at);
    figures.appearMs = MsBetween(planningEnd.at, shown);

    // A click on the target's heading; sorted once the list has drawn the new order.
    phase = kSorting;
    const Clock::time_point sorting = Clock::now();
    list.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    RunUntil([&] { return !window->Sorting(); });
    const int paintsSorted = painted.paints;
    RunUntil([&] { return painted.paints > paintsSorted; }, 60000);
    figures.sortMs = MsBetween(sorting, Clock::now());
    figures.firstRowSorted = list.ItemText(0, 0) + " -> " + list.ItemText(0, 1);

    phase = kScrollingAndClosing;
    figures.longestScrollMs = MsUntilDrawn(painted, [&] { list.scrollToBottom(); });
    figures.lastTarget = list.ItemText(list.ItemCount() - 1, 1);
    figures.longestScrollMs =
        std::max(figures.longestScrollMs, MsUntilDrawn(painted, [&] {
                     list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
                 }));
    // Pages down as far as there are pages.
    QScrollBar* bar = list.verticalScrollBar();
    for (int page = 0; page < options.pages && bar->value() < bar->maximum(); ++page) {
        figures.longestScrollMs =
            std::max(figures.longestScrollMs, MsUntilDrawn(painted, [&] {
                         bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                     }));
    }
    list.SelectItem(list.ItemCount() - 1);
    figures.rows = static_cast<size_t>(list.ItemCount());

    const Clock::time_point closing = Clock::now();
    window->EndDialog(sorvane::IDOK);
    window.reset();
    QCoreApplication::processEvents();
    figures.closeMs = MsBetween(closing, Clock::now());
    return figures;
}

// Photo files for the thumbnail rows: links in folder to the JPG files of photoFolder (the
// repository's test photos when none is given), each read once, so that the file cache holds
// them all.
std::vector<std::string> MakePhotoLinks(const QTemporaryDir& folder, const std::string& photoFolder,
                                        size_t count) {
    namespace fs = std::filesystem;
    std::vector<std::string> originals;
    for (const std::string& file : sorvane::bench::ListFiles(
             photoFolder.empty() ? sorvane::bench::TestPhotosFolder() : photoFolder)) {
        const std::string extension = fs::path(file).extension().string();
        if (extension == ".jpg" || extension == ".JPG") originals.push_back(fs::absolute(file));
    }
    if (originals.empty()) {
        std::fprintf(stderr, "bench_preview_list: no JPG files in %s\n", photoFolder.c_str());
        std::exit(2);
    }
    std::vector<std::string> links;
    for (size_t i = 0; i < count; ++i) {
        const std::string link = folder.path().toStdString() + "/IMG_" + std::to_string(i) + ".JPG";
        fs::create_symlink(originals[i % originals.size()], link);
        links.push_back(link);
    }
    for (const std::string& original : originals) {
        std::ifstream whole(original, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(whole)), {});
    }
    return links;
}

struct ThumbnailFigures {
    size_t rows = 0;
    int pages = 0;
    double firstPageMs = 0, longestPageMs = 0, medianPageMs = 0;
};

// Whether every row in sight shows its thumbnail.
bool ThumbnailsInSight(CMyListCtrl& list, sorvane::ThumbnailLoader& loader) {
    const int first = list.rowAt(0);
    int last = list.rowAt(list.viewport()->height() - 1);
    if (last < 0) last = list.ItemCount() - 1;
    for (int row = std::max(first, 0); row <= last; ++row) {
        const std::string path = list.Rows().PicturePath(static_cast<size_t>(row));
        if (loader.Find(path, sorvane::PictureUse::kThumbnail) == nullptr) return false;
    }
    return true;
}

ThumbnailFigures RunThumbnailBenchmark(const Options& options, Phase& phase) {
    ThumbnailFigures figures;
    QTemporaryDir folder;
    const std::vector<std::string> photos = MakePhotoLinks(folder, options.photoFolder, options.photos);
    sorvane::SettingsStore().WriteDword(CPreviewDlg::kThumbnailsSetting, 1);
    PlanningEnd planningEnd;
    auto window = std::make_unique<CPreviewDlg>([&](CPreviewDlg& dialog) {
        return std::make_unique<MadeUpPlanner>(dialog, photos.size(), planningEnd, photos);
    });
    auto& list = *window->Control<CMyListCtrl>(CPreviewDlg::IDC_LIST);
    PaintCounter painted(list.viewport());
    phase = kPlanning;
    window->Create();
    RunUntil([&] { return window->IsEnabled(CPreviewDlg::IDC_OK); });
    const int paintsWithPlan = painted.paints;
    RunUntil([&] { return painted.paints > paintsWithPlan; }, 60000);
    if (list.Thumbnails() == nullptr) {
        std::fprintf(stderr, "bench_preview_list: the window shows no thumbnails\n");
        std::exit(1);
    }

    // A page counts as shown once every row in sight has its thumbnail and the list has drawn
    // itself after that.
    phase = kThumbnails;
    const auto pageShown = [&](const std::function<void()>& scroll) {
        const Clock::time_point start = Clock::now();
        scroll();
        RunUntil([&] { return ThumbnailsInSight(list, window->Thumbnails()); }, 60000);
        const int paintsMade = painted.paints;
        list.viewport()->update();
        RunUntil([&] { return painted.paints > paintsMade; }, 60000);
        return MsBetween(start, Clock::now());
    };
    figures.firstPageMs = pageShown([] {});
    std::vector<double> pages;
    QScrollBar* bar = list.verticalScrollBar();
    for (int page = 0; page < options.pages && bar->value() < bar->maximum(); ++page) {
        pages.push_back(
            pageShown([&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
    }
    figures.rows = static_cast<size_t>(list.ItemCount());
    figures.pages = static_cast<int>(pages.size());
    if (!pages.empty()) {
        std::sort(pages.begin(), pages.end());
        figures.longestPageMs = pages.back();
        figures.medianPageMs = pages[pages.size() / 2];
    }
    phase = kScrollingAndClosing;
    window->EndDialog(sorvane::IDOK);
    window.reset();
    QCoreApplication::processEvents();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsHome;
    setenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    sorvane::SetUpApplication(application);

    if (!options.tree.empty()) {
        try {
            PrepareTree(options.tree, static_cast<int>(options.rows));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_preview_list: %s\n", error.what());
            return 1;
        }
    } else {
        // The made-up plan's folders, which the window states and shows the paths below.
        sorvane::SettingsStore store;
        store.WriteString(sorvane::setting::kInputDirectory, kInputFolder);
        store.WriteString(sorvane::setting::kOutputDirectory, kOutputFolder);
    }
    Phase phase = kPlanning;
    StallMeter stalls([&] { return phase; });
    ListFigures list = RunListBenchmark(options, phase);
    for (int p = 0; p < kPhases; ++p)
        list.longestStallMs[p] = stalls.LongestMs(static_cast<Phase>(p));
    const double listStallMs = stalls.LongestMs();
    const ThumbnailFigures thumbnails = RunThumbnailBenchmark(options, phase);

    const bool appearMet = list.appearMs <= kAppearGoalSeconds * 1000;
    const bool stallMet = listStallMs <= kStallGoalMs;
    const bool pageMet = std::max(thumbnails.firstPageMs, thumbnails.longestPageMs) <=
                         kThumbnailPageGoalMs;
    const bool thumbnailStallMet = stalls.LongestMs(kThumbnails) <= kThumbnailStallGoalMs;
    std::printf("preview of %zu planned rows, offscreen, one 1 ms timer watching the event loop\n",
                list.rows);
    std::printf("planning (%s on the worker thread) %9.0f ms\n",
                options.tree.empty() ? "made-up plan" : "the photo tree", list.planningMs);
    std::printf(
        "full list, chart and counts shown after planning    %9.1f ms  (goal <= %.0f ms: %s)\n",
        list.appearMs, kAppearGoalSeconds * 1000, Verdict(appearMet));
    std::printf("sorted by target and drawn                          %9.1f ms\n", list.sortMs);
    std::printf("longest event-loop stall while planning             %9.1f ms\n",
                list.longestStallMs[kPlanning]);
    std::printf("longest event-loop stall while the list takes the plan %6.1f ms\n",
                list.longestStallMs[kTakingThePlan]);
    std::printf("longest event-loop stall while sorting              %9.1f ms\n",
                list.longestStallMs[kSorting]);
    std::printf("longest event-loop stall while scrolling and closing %8.1f ms\n",
                list.longestStallMs[kScrollingAndClosing]);
    std::printf(
        "longest event-loop stall over the list's run        %9.1f ms  (goal <= %.0f ms: %s)\n",
        listStallMs, kStallGoalMs, Verdict(stallMet));
    std::printf("longest scroll step until drawn (end, middle, %d pages) %6.1f ms\n", options.pages,
                list.longestScrollMs);
    std::printf("closing the window (frees the plan)                 %9.1f ms\n", list.closeMs);
    std::printf("thumbnails of %zu photo rows, %d pages down:\n", thumbnails.rows, thumbnails.pages);
    std::printf("  first page's thumbnails shown                     %9.1f ms\n",
                thumbnails.firstPageMs);
    std::printf("  a page's thumbnails shown: median %.1f ms, longest %6.1f ms  (goal <= %.0f ms: %s)\n",
                thumbnails.medianPageMs, thumbnails.longestPageMs, kThumbnailPageGoalMs,
                Verdict(pageMet));
    std::printf("  longest event-loop stall with thumbnails          %9.1f ms  (goal <= %.0f ms: %s)\n",
                stalls.LongestMs(kThumbnails), kThumbnailStallGoalMs, Verdict(thumbnailStallMet));
    std::printf("peak resident memory                                %9.1f MiB\n",
                PeakResidentMiB());
    std::printf("first row after sorting by target (none first): %s\n",
                list.firstRowSorted.c_str());
    std::printf("last row's target: %s\n", list.lastTarget.c_str());
    return appearMet && stallMet && pageMet && thumbnailStallMet ? 0 : 1;
}
