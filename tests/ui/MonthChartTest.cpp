#include <QSignalSpy>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/preview/MonthChart.h"

using sorvane::ChartPeriod;
using sorvane::MonthChart;

namespace {

int Month(int year, int month) { return year * 12 + month - 1; }

const std::vector<MonthChart::Series> kSeries = {{"촬영 시각", Qt::darkGreen},
                                                 {"수정 시각", QColor(0xE0, 0x80, 0x20)}};

// The share of a bar's slot, from the bottom of the plot, painted in colour.
double FilledShare(const QImage& image, const QRect& slot, const QColor& colour) {
    int filled = 0;
    for (int y = slot.top(); y <= slot.bottom(); ++y)
        filled += image.pixelColor(slot.center().x(), y) == colour;
    return double(filled) / slot.height();
}

}  // namespace

class MonthChartTest : public QObject {
    Q_OBJECT
private slots:
    // A bar for every month from the first to the last, empty ones between; each stacked by
    // series, the tallest filling the plot.
    void barsSpanTheMonthsStackedBySeries() {
        MonthChart chart;
        chart.resize(600, 140);
        chart.SetCounts(kSeries, {{Month(2022, 11), {4, 0}}, {Month(2023, 2), {2, 6}}});
        QCOMPARE(chart.BarCount(), 4);  // 2022-11 to 2023-02
        QCOMPARE(chart.BarPeriod(0), (ChartPeriod{2022, 11}));
        QCOMPARE(chart.BarPeriod(2), (ChartPeriod{2023, 1}));
        QCOMPARE(chart.BarTotal(1), 0);
        QCOMPARE(chart.BarTotal(3), 8);

        const QImage drawn = chart.grab().toImage();
        const QColor capture = kSeries[0].colour, fileTime = kSeries[1].colour;
        QVERIFY(qAbs(FilledShare(drawn, chart.BarSlot(3), capture) - 0.25) < 0.05);
        QVERIFY(qAbs(FilledShare(drawn, chart.BarSlot(3), fileTime) - 0.75) < 0.05);
        QVERIFY(qAbs(FilledShare(drawn, chart.BarSlot(0), capture) - 0.5) < 0.05);
        QCOMPARE(FilledShare(drawn, chart.BarSlot(1), capture), 0.0);
    }

    // More than ten years: a bar per year, each holding its months' files.
    void longSpansHaveABarPerYear() {
        MonthChart chart;
        chart.SetCounts(kSeries, {{Month(2010, 1), {1, 0}},
                                  {Month(2019, 12), {0, 1}},  // ten years exactly: by month
                                  {Month(2019, 3), {2, 0}}});
        QCOMPARE(chart.BarCount(), 120);
        chart.SetCounts(kSeries, {{Month(2010, 1), {1, 0}},
                                  {Month(2020, 1), {0, 1}},
                                  {Month(2020, 3), {2, 3}}});
        QCOMPARE(chart.BarCount(), 11);
        QCOMPARE(chart.BarPeriod(10), (ChartPeriod{2020, 0}));
        QCOMPARE(chart.BarTotal(10), 6);
    }

    // A click on a bar selects its period and says so, a second one lets it go; its tooltip
    // gives the counts.
    void clickOnABarSelectsItsMonth() {
        MonthChart chart;
        chart.resize(600, 140);
        chart.SetCounts(kSeries, {{Month(2023, 5), {3, 0}}, {Month(2023, 7), {1, 2}}});
        QSignalSpy changed(&chart, &MonthChart::SelectionChanged);
        QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.BarSlot(2).center());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(chart.Selected(), std::optional<ChartPeriod>(ChartPeriod{2023, 7}));
        QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.BarSlot(0).center());
        QCOMPARE(chart.Selected(), std::optional<ChartPeriod>(ChartPeriod{2023, 5}));
        QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.BarSlot(0).center());
        QCOMPARE(changed.count(), 3);
        QVERIFY(!chart.Selected());
        // Beside the bars (the legend, the axis) nothing happens.
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(changed.count(), 3);

        chart.show();
        const QPoint at = chart.BarSlot(2).center();
        QHelpEvent help(QEvent::ToolTip, at, chart.mapToGlobal(at));
        QApplication::sendEvent(&chart, &help);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("2023년 7월: 3개\n촬영 시각 1개\n수정 시각 2개"));

        chart.SetCounts(kSeries, {});
        QCOMPARE(chart.BarCount(), 0);
        QVERIFY(!chart.Selected());
    }
};

QTEST_MAIN(MonthChartTest)
#include "MonthChartTest.moc"
