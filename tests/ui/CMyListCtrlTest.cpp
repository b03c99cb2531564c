#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/controls/ListRowDelegate.h"
#include "ui/controls/ListRows.h"
#include "ui/framework/DialogFont.h"

using sorvane::CMyListCtrl;
using sorvane::ListRowDelegate;
using sorvane::LongTexts;
using sorvane::testing::TooltipOf;

namespace {

// Rows made up as they are asked for: a list that showed them by copying would have to ask for
// every one of them.
class CountedRows : public sorvane::ListRows {
public:
    explicit CountedRows(size_t count) : count_(count) {}
    size_t RowCount() const override { return count_; }
    std::string_view Text(size_t row, size_t column) const override {
        ++asked_;
        text_ = "row " + std::to_string(row) + " column " + std::to_string(column);
        return text_;
    }
    size_t Asked() const { return asked_; }

private:
    size_t count_;
    mutable size_t asked_ = 0;
    mutable std::string text_;
};

std::unique_ptr<CMyListCtrl> MakeList(int width, const std::vector<int>& columnWidths) {
    auto list = std::make_unique<CMyListCtrl>();
    list->setFont(sorvane::DialogFont());
    list->resize(width, 200);
    for (size_t i = 0; i < columnWidths.size(); ++i) {
        list->AddColumn("c" + std::to_string(i), columnWidths[i]);
    }
    return list;
}

// The first row as drawn, without the grid.
QImage FirstRowImage(CMyListCtrl& list) {
    list.show();
    QCoreApplication::processEvents();
    const QRect row = list.visualRect(list.model()->index(0, 0))
                          .united(list.visualRect(list.model()->index(0, list.ColumnCount() - 1)));
    return list.viewport()->grab(row.adjusted(1, 1, -2, -2)).toImage();
}

QImage DrawnSingleCell(const std::string& text) {
    auto list = MakeList(1600, {1500});
    list->FillRows({{text}});
    return FirstRowImage(*list);
}

int TextWidth(const QString& text) {
    return QFontMetrics(sorvane::DefaultGuiFont()).horizontalAdvance(text);
}

// Rows of the image that hold a pixel darker than the background: the height of the ink.
int InkHeight(const QImage& image) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

class CMyListCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void rowHeightFollowsTheControlsFontAtOnce() {
        auto list = MakeList(300, {100, 100});
        list->FillRows({{"a", "b"}, {"c", "d"}});
        QCOMPARE(list->rowHeight(0), QFontMetrics(list->font()).lineSpacing());

        const QImage before = FirstRowImage(*list);
        QFont large = list->font();
        large.setPointSize(28);
        list->setFont(large);
        QCOMPARE(list->rowHeight(1), QFontMetrics(large).lineSpacing());
        QVERIFY(list->rowHeight(1) > QFontMetrics(sorvane::DialogFont()).lineSpacing() * 2);

        // The texts keep the default GUI font however tall the rows become.
        const QImage after = FirstRowImage(*list);
        QVERIFY(InkHeight(before) > 0);
        QCOMPARE(InkHeight(after), InkHeight(before));
    }

    void longCellTextsAreDrawnCutTo255Bytes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("drawnAs");
        QTest::addColumn<QByteArray>("oneByteLess");
        const QByteArray ascii(300, 'l');
        QTest::newRow("ascii") << ascii << ascii.left(255) << ascii.left(254);
        // 1 + 3 * 84 = 253 bytes of whole characters; the 85th would end at byte 256.
        const QByteArray korean = "a" + QString(100, QChar(0xAC00)).toUtf8();
        QTest::newRow("korean cut inside a character")
            << korean << korean.left(253) << korean.left(250);
    }
    void longCellTextsAreDrawnCutTo255Bytes() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, drawnAs);
        QFETCH(QByteArray, oneByteLess);
        const QImage full = DrawnSingleCell(text.toStdString());
        QCOMPARE(full, DrawnSingleCell(drawnAs.toStdString()));
        QVERIFY(full != DrawnSingleCell(oneByteLess.toStdString()));
    }

    void selectedRowIsPaintedInTheSelectionColourAcrossEveryColumn() {
        auto list = MakeList(400, {100, 100, 100});
        list->FillRows({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
        list->SelectItem(1);
        list->show();
        QCoreApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor window = list->palette().color(QPalette::Active, QPalette::Base);
        for (int column = 0; column < 3; ++column) {
            const QRect selected = list->visualRect(list->model()->index(1, column));
            const QRect plain = list->visualRect(list->model()->index(0, column));
            const QPoint inSelected(selected.right() - 4, selected.center().y());
            const QPoint inPlain(plain.right() - 4, plain.center().y());
            QCOMPARE(image.pixelColor(inSelected), highlight);
            QCOMPARE(image.pixelColor(inPlain), window);
        }
    }

    void fillingKeepsTextsAsBytesInTheirRowsAndColumns() {
        auto list = MakeList(400, {100, 100});
        list->FillRows({});
        QCOMPARE(list->ItemCount(), 0);

        const std::string notUtf8 = "/photos/\xC7\xD1\xB1\xDB.jpg";  // a path in another encoding
        const sorvane::TextPair pairs[] = {{"{ID}", "one"}, {"x", "two"}};
        list->FillPairs(pairs);
        list->FillRows({{notUtf8, "3", "beyond the last column"}});
        QCOMPARE(list->ItemCount(), 3);
        QCOMPARE(list->ItemText(0, 0),
                 std::string(notUtf8));  // row 0 of the rows passed goes to row 0
        QCOMPARE(list->ItemText(1, 0), std::string("{ID}"));
        QCOMPARE(list->ItemText(2, 1), std::string("two"));
        QCOMPARE(list->ColumnCount(), 2);

        list->DeleteItem(1);
        QCOMPARE(list->ItemText(1, 0), std::string("x"));
        list->DeleteAllItems();
        QCOMPARE(list->ItemCount(), 0);
    }

    // What a path too long for its column shows, for a column of `width` pixels.
    void aLongPathIsElidedInTheMiddleKeepingItsFileName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("start");  // what the shown text starts with
        QTest::addColumn<QString>("end");    // and ends with
        const QString folder = "/home/user/사진/2017 여름 여행/바다/첫째 날/";
        QTest::newRow("fits") << "/home/a.jpg" << 300 << "/home/a.jpg"
                              << "/home/a.jpg";
        QTest::newRow("short name") << folder + "DSC_0001.JPG" << 200 << "/home"
                                    << "/DSC_0001.JPG";
        QTest::newRow("name longer than half the column")
            << folder + "IMG_20170625_162022_HDR_여름바다.jpg" << 300 << "/"
            << "/IMG_20170625_162022_HDR_여름바다.jpg";
        QTest::newRow("name longer than the column")
            << folder + QString(60, 'n') + "_end.jpg" << 150 << QString(QChar(0x2026))
            << "n_end.jpg";
    }
    void aLongPathIsElidedInTheMiddleKeepingItsFileName() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QFontMetrics metrics(sorvane::DefaultGuiFont());
        const QString shown = ListRowDelegate::ElidedInTheMiddle(text, metrics, width);
        QVERIFY2(shown.startsWith(start), qPrintable(shown));
        QVERIFY2(shown.endsWith(end), qPrintable(shown));
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        QCOMPARE(shown.contains(QChar(0x2026)), metrics.horizontalAdvance(text) > width);
    }

    void aListOfPathsDrawsThemElidedAndGivesTheWholeAsTooltip() {
        const QString path = "/home/user/사진/2017 여름 여행/바다/첫째 날/DSC_0001.JPG";
        auto paths = MakeList(400, {120, 250});
        paths->SetLongTexts(LongTexts::ElidedInTheMiddle);
        paths->FillRows({{path.toStdString(), "/short"}});
        // Drawn exactly as the elided text would be drawn whole.
        auto reference = MakeList(400, {120, 250});
        const QString elided = ListRowDelegate::ElidedInTheMiddle(
            path, QFontMetrics(sorvane::DefaultGuiFont()), 120 - ListRowDelegate::kTextIndent);
        QVERIFY(elided.endsWith("/DSC_0001.JPG"));
        reference->FillRows({{elided.toStdString(), "/short"}});
        QCOMPARE(FirstRowImage(*paths), FirstRowImage(*reference));

        QCOMPARE(TooltipOf(*paths, 0, 0), path);
        QCOMPARE(TooltipOf(*paths, 0, 1), QString());
    }

    void aClippedCellGivesItsWholeTextAsTooltip() {
        const std::string long300(300, 'l');
        auto list = MakeList(1600, {1500, 40});
        list->FillRows({{long300, "wide text"}, {"short", "ok"}});
        QVERIFY(TextWidth(QString(255, 'l')) < 1500);  // cut by its bytes, not by the column
        QVERIFY(TextWidth("wide text") > 40);
        QCOMPARE(TooltipOf(*list, 0, 0), QString::fromStdString(long300));
        QCOMPARE(TooltipOf(*list, 0, 1), QString("wide text"));
        QCOMPARE(TooltipOf(*list, 1, 0), QString());
    }

    void sharedColumnsFillTheListAtAnyWidthAndKeepTheUsersDivider() {
        auto list = MakeList(500, {352, 352});
        list->FillRows({{"a", "b"}});
        list->ShareWidthAmongColumns();
        list->show();
        QCoreApplication::processEvents();
        auto filled = [&] {
            return list->columnWidth(0) + list->columnWidth(1) == list->viewport()->width();
        };
        QVERIFY(filled());
        QVERIFY(std::abs(list->columnWidth(0) - list->columnWidth(1)) <= 1);

        list->resize(1000, 300);
        QCoreApplication::processEvents();
        QVERIFY(filled());
        QVERIFY(std::abs(list->columnWidth(0) - list->columnWidth(1)) <= 1);

        // The user drags the divider to a quarter; the columns keep that share as the list grows.
        list->horizontalHeader()->resizeSection(0, list->viewport()->width() / 4);
        QVERIFY(filled());
        list->resize(1400, 300);
        QCoreApplication::processEvents();
        QVERIFY(filled());
        QVERIFY(std::abs(list->columnWidth(0) - list->viewport()->width() / 4) <= 2);

        // Rows enough for a scroll bar narrow the rows' room; the columns follow.
        const int withoutScrollBar = list->viewport()->width();
        list->FillRows(std::vector<std::vector<std::string>>(100, {"c", "d"}));
        QTRY_VERIFY(list->viewport()->width() < withoutScrollBar);
        QVERIFY(filled());
    }

    void rowsKeptElsewhereAreShownWithoutBeingCopied() {
        constexpr size_t kRows = 1000000;
        auto list = MakeList(600, {250, 250});
        auto rows = std::make_unique<CountedRows>(kRows);
        const CountedRows& counted = *rows;
        list->ShowRows(std::move(rows));
        list->show();
        QCoreApplication::processEvents();
        QCOMPARE(list->ItemCount(), int(kRows));
        QCOMPARE(list->ItemText(999999, 1), std::string("row 999999 column 1"));
        list->SelectItem(999999);
        list->scrollToBottom();
        QCoreApplication::processEvents();
        QCOMPARE(list->FirstSelectedRow(), 999999);
        QTest::keyClicks(list.get(), "x");  // a short list would look through every row
        QVERIFY2(counted.Asked() < 1000, qPrintable(QString::number(counted.Asked())));

        // Filling texts afterwards starts a table of texts of its own.
        list->FillRows({{"x", "y"}});
        QCOMPARE(list->ItemCount(), 1);
        QCOMPARE(list->ItemText(0, 1), std::string("y"));
    }

    void typingTheStartOfARowSelectsIt() {
        auto list = MakeList(400, {100});
        list->FillRows({{"{ID}"}, {"{date}"}, {"{time}"}});
        list->setFocus();
        QTest::keyClicks(list.get(), "{t");
        QCOMPARE(list->FirstSelectedRow(), 2);
    }

    void selectedRowsComeFromTheTop() {
        auto list = MakeList(400, {100});
        list->FillRows({{"0"}, {"1"}, {"2"}, {"3"}});
        QCOMPARE(list->FirstSelectedRow(), -1);
        list->SelectItem(3);
        list->SelectItem(1);
        QCOMPARE(list->SelectedRows(), (std::vector<int>{1, 3}));
        QCOMPARE(list->FirstSelectedRow(), 1);
        list->SetSelectionMark(3);
        QCOMPARE(list->SelectionMark(), 3);
        QCOMPARE(list->SelectedRows(), (std::vector<int>{1, 3}));
    }
};

QTEST_MAIN(CMyListCtrlTest)
#include "CMyListCtrlTest.moc"
