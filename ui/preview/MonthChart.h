#pragma once

#include <QColor>
#include <QString>
#include <QFrame>

#include <map>
#include <optional>
#include <vector>

namespace sorvane {

// A month of the calendar, or a whole year (month 0).
struct ChartPeriod {
    int year = 0;
    int month = 0;  // 1 to 12; 0 for the whole year
    bool operator==(const ChartPeriod&) const = default;
};

// A bar chart of files over time: a bar per month, or per year when the files span more than
// ten years, each bar stacked by series (how the files were dated), so that a pile of files of
// one kind stands out. Drawn in the window's palette, the series in their own colours. A click
// on a bar selects its period, a second click on it lets it go; a bar's tooltip gives its
// counts. A QFrame, so that a dialog template can place it.
class MonthChart : public QFrame {
    Q_OBJECT
public:
    struct Series {
        QString name;
        QColor colour;
    };
    // Months as year * 12 + month - 1, each with a count per series.
    using MonthCounts = std::map<int, std::vector<int>>;

    // Months spanned at most before the bars stand for years.
    static constexpr int kMostMonthBars = 120;

    explicit MonthChart(QWidget* parent = nullptr);

    // The series, bottom first, and the files of each month; clears the selection.
    void SetCounts(std::vector<Series> series, MonthCounts counts);

    // The bars from the first period that has files to the last, empty ones between them.
    int BarCount() const { return static_cast<int>(bars_.size()); }
    ChartPeriod BarPeriod(int bar) const { return bars_[static_cast<size_t>(bar)].period; }
    int BarTotal(int bar) const;
    // Where bar is drawn (its whole slot, the full height of the plot).
    QRect BarSlot(int bar) const;

    // The period whose bar is selected, if any.
    std::optional<ChartPeriod> Selected() const { return selected_; }
    void ClearSelection();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user selected a bar, or let the selected one go.
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Bar {
        ChartPeriod period;
        std::vector<int> counts;  // per series
    };

    QRect PlotArea() const;
    int BarAt(QPoint point) const;
    int TallestBar() const;
    QString PeriodText(const ChartPeriod& period) const;
    QString Tooltip(int bar) const;
    void DrawBar(QPainter& painter, int bar, int tallest) const;
    void DrawLabels(QPainter& painter) const;

    std::vector<Series> series_;
    std::vector<Bar> bars_;
    bool byYear_ = false;
    std::optional<ChartPeriod> selected_;
};

}  // namespace sorvane
