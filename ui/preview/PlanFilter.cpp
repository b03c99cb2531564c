/*
 * Decides which rows of a plan the preview's list shows, and counts them for the rest of the
 * preview in one pass. Passes checks the chart's period first, then the filter. Summarize runs
 * every row through each filter of kPlanFilters with no period, counts the planned and
 * already-there states, and adds each dated row whose way of dating is charted to the month
 * chart's map, one count per series.
 */
#include "ui/preview/PlanFilter.h"

#include "ui/preview/PlanLooks.h"

namespace sorvane {
namespace {

constexpr int kMonthsPerYear = 12;

// The year and month of a row's date from its sortable key (YYYYMMDDhhmmss); 0 for none.
int YearOf(uint64_t dateKey) { return static_cast<int>(dateKey / 10'000'000'000); }
// For example, the key 20230715123000 gives year 20230715123000 / 10'000'000'000 = 2023 and month
// 20230715123000 / 100'000'000 = 202307, then % 100 = 7.
int MonthOf(uint64_t dateKey) { return static_cast<int>(dateKey / 100'000'000 % 100); }

bool InPeriod(const PlanTable& plan, size_t row, const ChartPeriod& period) {
    // A key of 0 marks an undated row, which lies in no period.
    const uint64_t key = plan.DateKey(row);
    return key != 0 && YearOf(key) == period.year &&
           (period.month == 0 || MonthOf(key) == period.month);
}

}  // namespace

const char* FilterWords(PlanFilter filter) {
    switch (filter) {
        case PlanFilter::kAll: return "전체";
        case PlanFilter::kCollisions: return "이름 중복";
        case PlanFilter::kDatedByFileTime: return "수정 시각으로 정해진 날짜";
        case PlanFilter::kAlreadyThere: return "이미 있음";
        case PlanFilter::kLeftBehind: return "남겨질 파일";
    }
    return "";
}

bool Passes(const PlanTable& plan, size_t row, PlanFilter filter,
            const std::optional<ChartPeriod>& period) {
    // The period is tested before the filter, so a row outside the selected bar fails whatever the
    // filter is.
    if (period && !InPeriod(plan, row, *period)) return false;
    switch (filter) {
        case PlanFilter::kAll: return true;
        case PlanFilter::kCollisions: return plan.State(row) == FileState::Collision;
        case PlanFilter::kDatedByFileTime: return plan.DatedByOf(row) == DatedBy::FileTime;
        case PlanFilter::kAlreadyThere: return plan.State(row) == FileState::AlreadyThere;
        case PlanFilter::kLeftBehind: return IsLeftBehind(plan.State(row));
    }
    return false;
}

PlanSummary Summarize(const PlanTable& plan) {
    PlanSummary summary;
    for (size_t row = 0; row < plan.size(); ++row) {
        // No period is passed here, so the counts on the filter buttons do not change with the
        // chart's selection.
        for (size_t f = 0; f < kPlanFilters.size(); ++f)
            summary.filterCounts[f] += Passes(plan, row, kPlanFilters[f]);
        summary.planned += plan.State(row) == FileState::Planned;
        summary.alreadyThere += plan.State(row) == FileState::AlreadyThere;
        const int series = SeriesOf(plan.DatedByOf(row));
        const uint64_t key = plan.DateKey(row);
        // An undated row, or one dated in a way that is not charted (series -1), still counts for
        // the filters but stays off the chart.
        if (series < 0 || key == 0) continue;
        // The month's key, as MonthChart expects: July 2023 gives 2023 * 12 + 7 - 1 = 24282.
        std::vector<int>& month = summary.months[YearOf(key) * kMonthsPerYear + MonthOf(key) - 1];
        // Gives a new month one zero per series; a month already seen keeps its counts, since its
        // size is already the same.
        month.resize(std::size(kChartedDatedBy));
        ++month[static_cast<size_t>(series)];
    }
    return summary;
}

}  // namespace sorvane
