/*
 * Gives each file state and each way of dating the mark and colour the preview draws. The month
 * chart's series follow kChartedDatedBy, so series s always stands for kChartedDatedBy[s], both in
 * DatedBySeries and in SeriesOf.
 */
#include "ui/preview/PlanLooks.h"

#include <iterator>

#include "engine/Messages.h"

namespace sorvane {

CellLook StateLook(FileState state) {
    switch (state) {
        case FileState::Planned:
        case FileState::Placed: return {0, CellMark::kCheck, QColor(0x2F, 0x9E, 0x44)};
        case FileState::AlreadyThere: return {0, CellMark::kSame, QColor(0x3B, 0x6E, 0xA8)};
        case FileState::Collision: return {0, CellMark::kWarning, QColor(0xE0, 0x6C, 0x00)};
        // Every state not named above is drawn as left behind.
        default: return {0, CellMark::kCross, QColor(0xC9, 0x2A, 0x2A)};
    }
}

QColor DatedByColour(DatedBy datedBy) {
    switch (datedBy) {
        case DatedBy::Capture: return QColor(0x3A, 0x8F, 0x4A);
        case DatedBy::Sidecar: return QColor(0x2A, 0x9D, 0xA8);
        case DatedBy::Name: return QColor(0x5A, 0x6F, 0xC8);
        case DatedBy::FileTime: return QColor(0xE8, 0x7A, 0x10);
        // None falls through to the same colour as any value that is not listed.
        case DatedBy::None: break;
    }
    return QColor(0x90, 0x90, 0x90);
}

std::vector<MonthChart::Series> DatedBySeries() {
    std::vector<MonthChart::Series> series;
    for (DatedBy datedBy : kChartedDatedBy) {
        series.push_back({QString::fromUtf8(messages::DatedByWords(datedBy)), DatedByColour(datedBy)});
    }
    return series;
}

// A linear search of the four charted ways; -1 tells Summarize to leave the row off the chart.
int SeriesOf(DatedBy datedBy) {
    for (size_t s = 0; s < std::size(kChartedDatedBy); ++s) {
        if (kChartedDatedBy[s] == datedBy) return static_cast<int>(s);
    }
    return -1;
}

}  // namespace sorvane
