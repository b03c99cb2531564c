/*
 * Draws file counts as stacked bars, one colour per series, with a legend above, year labels below
 * and the tallest total on the left. SetCounts turns counts keyed by month index into a dense row
 * of bars, one per month, or one per year when the span is longer than kMostMonthBars. Painting,
 * clicks and tooltips all find bars through BarSlot, which spreads the row over the plot area. The
 * selection is kept as a period, not an index, and each SetCounts clears it.
 */
#include "ui/preview/MonthChart.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace sorvane {
namespace {

constexpr int kMonthsPerYear = 12;
constexpr int kMargin = 4;
constexpr int kLegendSwatch = 8;
// Between two labels under the bars, and between two entries of the legend.
constexpr int kLabelGap = 8;
// A few bars stand as wide as this at most, from the left, rather than filling the width.
constexpr int kWidestSlot = 28;

// A month index counts months from year 0: index 25 is year 2, month 2.
int YearOf(int monthIndex) { return monthIndex / kMonthsPerYear; }
int MonthOf(int monthIndex) { return monthIndex % kMonthsPerYear + 1; }

}  // namespace

MonthChart::MonthChart(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MonthChart::SetCounts(std::vector<Series> series, MonthCounts counts) {
    series_ = std::move(series);
    bars_.clear();
    selected_.reset();
    if (!counts.empty()) {
        // Taking begin and rbegin as the earliest and latest month relies on counts being ordered
        // by month index.
        const int first = counts.begin()->first;
        const int last = counts.rbegin()->first;
        // The span counts both ends: months 10 to 30 make 21 bars.
        byYear_ = last - first + 1 > kMostMonthBars;
        const auto periodOf = [this](int monthIndex) {
            return byYear_ ? ChartPeriod{YearOf(monthIndex), 0}
                           : ChartPeriod{YearOf(monthIndex), MonthOf(monthIndex)};
        };
        // Every month or year from first to last gets a bar, so gaps show as empty bars.
        const int firstBar = byYear_ ? YearOf(first) : first;
        const int lastBar = byYear_ ? YearOf(last) : last;
        for (int bar = firstBar; bar <= lastBar; ++bar) {
            // bar times 12 turns a year back into a month index in that year, so periodOf gives
            // {year, 0}.
            bars_.push_back({periodOf(byYear_ ? bar * kMonthsPerYear : bar),
                             std::vector<int>(series_.size(), 0)});
        }
        for (const auto& [monthIndex, monthCounts] : counts) {
            Bar& bar = bars_[static_cast<size_t>((byYear_ ? YearOf(monthIndex) : monthIndex) -
                                                 firstBar)];
            // A month holding more counts than there are series drops the extra ones; one holding
            // fewer fills only the series it has.
            for (size_t s = 0; s < std::min(monthCounts.size(), bar.counts.size()); ++s) {
                bar.counts[s] += monthCounts[s];
            }
        }
    }
    update();
}

int MonthChart::BarTotal(int bar) const {
    const std::vector<int>& counts = bars_[static_cast<size_t>(bar)].counts;
    return std::accumulate(counts.begin(), counts.end(), 0);
}

int MonthChart::TallestBar() const {
    int tallest = 0;
    for (int bar = 0; bar < BarCount(); ++bar) tallest = std::max(tallest, BarTotal(bar));
    return tallest;
}

void MonthChart::ClearSelection() {
    selected_.reset();
    update();
}

QSize MonthChart::sizeHint() const { return {400, fontMetrics().height() * 2 + 72}; }

QSize MonthChart::minimumSizeHint() const { return {100, fontMetrics().height() * 2 + 40}; }

// The legend takes a line above the plot, the years a line below it, the tallest count the
// room on its left.
QRect MonthChart::PlotArea() const {
    const QFontMetrics metrics = fontMetrics();
    // The left edge leaves room for the digits of the tallest total, which DrawLabels writes
    // there.
    const int left = metrics.horizontalAdvance(QString::number(TallestBar())) + 2 * kMargin;
    const int top = metrics.height() + 2 * kMargin;
    const int bottom = metrics.height() + kMargin;
    return rect().adjusted(left, top, -kMargin, -bottom);
}

QRect MonthChart::BarSlot(int bar) const {
    const QRect plot = PlotArea();
    // At least 1, so an empty chart does not divide by zero.
    const int bars = std::max(BarCount(), 1);
    // Few bars keep to 28 pixels each from the left: 3 bars on a 400-pixel plot take 84 pixels,
    // while 100 bars share all 400.
    const int width = std::min(plot.width(), kWidestSlot * bars);
    const auto edge = [&](int index) {
        // Each edge comes from one formula, so neighbouring slots neither overlap nor leave a gap.
        // With a width of 84 and 3 bars, the edges fall at 0, 28, 56 and 84. The qint64 keeps
        // width times index from overflowing.
        return plot.left() + static_cast<int>(static_cast<qint64>(width) * index / bars);
    };
    // QRect built from points is inclusive, so the right edge stops one pixel before the next slot
    // begins.
    return QRect(QPoint(edge(bar), plot.top()), QPoint(edge(bar + 1) - 1, plot.bottom()));
}

int MonthChart::BarAt(QPoint point) const {
    for (int bar = 0; bar < BarCount(); ++bar) {
        if (BarSlot(bar).contains(point)) return bar;
    }
    return -1;
}

QString MonthChart::PeriodText(const ChartPeriod& period) const {
    // Month 0 marks a bar for a whole year.
    if (period.month == 0) return QString("%1년").arg(period.year);
    return QString("%1년 %2월").arg(period.year).arg(period.month);
}

QString MonthChart::Tooltip(int bar) const {
    QString text = QString("%1: %2개").arg(PeriodText(BarPeriod(bar))).arg(BarTotal(bar));
    const std::vector<int>& counts = bars_[static_cast<size_t>(bar)].counts;
    for (size_t s = 0; s < series_.size(); ++s) {
        // Series with no files in the bar are left out of the tooltip.
        if (counts[s] > 0) text += QString("\n%1 %2개").arg(series_[s].name).arg(counts[s]);
    }
    return text;
}

void MonthChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect plot = PlotArea();
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    const int tallest = TallestBar();
    for (int bar = 0; bar < BarCount(); ++bar) DrawBar(painter, bar, tallest);
    DrawLabels(painter);
}

void MonthChart::DrawBar(QPainter& painter, int bar, int tallest) const {
    const QRect slot = BarSlot(bar);
    if (selected_ == BarPeriod(bar)) {
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlpha(70);
        painter.fillRect(slot, highlight);
    }
    // When tallest is 0, every bar is empty; returning here also keeps the height scale from
    // dividing by zero.
    if (tallest == 0) return;
    // A gap between bars where there is room for one.
    const QRect column = slot.width() >= 3 ? slot.adjusted(1, 0, -1, 0) : slot;
    const std::vector<int>& counts = bars_[static_cast<size_t>(bar)].counts;
    int below = 0;  // files of the series drawn so far
    for (size_t s = 0; s < counts.size(); ++s) {
        if (counts[s] == 0) continue;
        const auto heightOf = [&](int files) {
            // Heights scale against the tallest total: with a 100-pixel column and a tallest total
            // of 40, 10 files take 25 pixels.
            return static_cast<int>(static_cast<qint64>(column.height()) * files / tallest);
        };
        // Series stack upwards: each starts where the files of the series below it end.
        const int bottom = column.bottom() - heightOf(below);
        below += counts[s];
        // Every series with files shows at least a line.
        const int top = std::min(column.bottom() - heightOf(below), bottom - 1);
        painter.fillRect(QRect(QPoint(column.left(), top + 1), QPoint(column.right(), bottom)),
                         series_[s].colour);
    }
}

void MonthChart::DrawLabels(QPainter& painter) const {
    const QFontMetrics metrics = fontMetrics();
    const QRect plot = PlotArea();
    painter.setPen(palette().color(QPalette::WindowText));
    if (BarCount() > 0) {
        painter.drawText(QRect(kMargin, plot.top() - metrics.height() / 2, plot.left() - kMargin * 2,
                               metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(TallestBar()));
    }
    // A year under the first bar of each year, where it does not run into the one before.
    int freeFrom = plot.left();
    for (int bar = 0; bar < BarCount(); ++bar) {
        const ChartPeriod period = BarPeriod(bar);
        // Labels go under the first bar, under each January, and under every year bar, whose month
        // is 0.
        if (bar > 0 && period.month > 1) continue;
        const QString year = QString::number(period.year);
        const int left = BarSlot(bar).left();
        // A label that would run into the previous one is skipped.
        if (left < freeFrom) continue;
        painter.drawText(QPoint(left, plot.bottom() + kMargin / 2 + metrics.ascent()), year);
        freeFrom = left + metrics.horizontalAdvance(year) + kLabelGap;
    }
    // The legend, right-aligned above the plot.
    int right = plot.right();
    // The legend is laid out right to left from the plot's right edge, so the series read in their
    // own order from left to right.
    for (auto s = series_.rbegin(); s != series_.rend(); ++s) {
        const int textWidth = metrics.horizontalAdvance(s->name);
        const int left = right - textWidth;
        painter.drawText(QPoint(left, kMargin + metrics.ascent()), s->name);
        const QRect swatch(left - kLegendSwatch - 3,
                           kMargin + (metrics.height() - kLegendSwatch) / 2, kLegendSwatch,
                           kLegendSwatch);
        painter.fillRect(swatch, s->colour);
        right = swatch.left() - kLabelGap;
    }
}

void MonthChart::mousePressEvent(QMouseEvent* event) {
    const int bar = BarAt(event->position().toPoint());
    // Other buttons, and clicks outside the bars, go on to QFrame.
    if (event->button() != Qt::LeftButton || bar < 0) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Clicking the selected bar again clears the selection; SelectionChanged is emitted either
    // way.
    if (selected_ == BarPeriod(bar)) {
        selected_.reset();
    } else {
        selected_ = BarPeriod(bar);
    }
    update();
    emit SelectionChanged();
}

bool MonthChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int bar = BarAt(help->pos());
        if (bar >= 0) {
            // Passing the slot makes Qt hide the tooltip once the pointer leaves that bar.
            QToolTip::showText(help->globalPos(), Tooltip(bar), this, BarSlot(bar));
        } else {
            QToolTip::hideText();
        }
        // Tooltip events are always consumed here; outside any bar, the open tooltip is hidden.
        return true;
    }
    return QFrame::event(event);
}

}  // namespace sorvane
