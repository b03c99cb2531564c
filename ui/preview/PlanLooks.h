#pragma once

#include <QColor>

#include <vector>

#include "engine/FileState.h"
#include "ui/controls/CellLook.h"
#include "ui/preview/MonthChart.h"

namespace sorvane {

// How the preview sets a file's state apart: a tick for a file that will go, an equals sign
// for one already there, a warning for a name collision, a cross for a file left behind.
CellLook StateLook(FileState state);

// The colour of each way a date was found, the same in the list and in the month chart; the
// last-write time, the one to doubt, stands out.
QColor DatedByColour(DatedBy datedBy);

// The month chart's series: the ways a date is found, in the order of kChartedDatedBy.
std::vector<MonthChart::Series> DatedBySeries();
// The way of dating a series stands for, and the series of a way (-1 for none).
inline constexpr DatedBy kChartedDatedBy[] = {DatedBy::Capture, DatedBy::Sidecar, DatedBy::Name,
                                             DatedBy::FileTime};
int SeriesOf(DatedBy datedBy);

}  // namespace sorvane
