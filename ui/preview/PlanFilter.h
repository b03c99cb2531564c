#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "engine/PlanTable.h"
#include "ui/preview/MonthChart.h"

namespace sorvane {

// Which rows of a plan the preview's list shows.
enum class PlanFilter {
    kAll,
    kCollisions,       // the files whose target name another file holds
    kDatedByFileTime,  // the files dated by their last-write time
    kAlreadyThere,     // the files whose bytes are already in the output
    kLeftBehind,       // the files that will stay where they are, for any reason
};
inline constexpr std::array<PlanFilter, 5> kPlanFilters = {
    PlanFilter::kAll, PlanFilter::kCollisions, PlanFilter::kDatedByFileTime,
    PlanFilter::kAlreadyThere, PlanFilter::kLeftBehind};

// The words of a filter's button: 전체, 이름 중복, 수정 시각으로 정해진 날짜, 이미 있음, 남겨질 파일.
const char* FilterWords(PlanFilter filter);

// Whether a row passes a filter, and lies in a period of the month chart (when one is given).
bool Passes(const PlanTable& plan, size_t row, PlanFilter filter,
            const std::optional<ChartPeriod>& period = std::nullopt);

// What the preview shows of a whole plan besides its rows, counted in one pass over them (a
// million rows take a while: off the window's thread).
struct PlanSummary {
    // The rows each filter lets pass, in the order of kPlanFilters.
    std::array<size_t, kPlanFilters.size()> filterCounts{};
    // The month chart's counts: the dated rows by month and by how their dates were found.
    MonthChart::MonthCounts months;
    // The files a copy would place, and those a move would also take from the input.
    size_t planned = 0;
    size_t alreadyThere = 0;
};
PlanSummary Summarize(const PlanTable& plan);

}  // namespace sorvane
