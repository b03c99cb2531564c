#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <set>

#include "UiTestSupport.h"
#include "ui/artwork/DialogFont.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/controls/ListRowDelegate.h"
#include "ui/controls/ListRows.h"
#include "ui/thumbnails/ThumbnailLoader.h"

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

// Rows of one photo each, the second one of each pair set apart as a group's member with a red
// dot; they count which rows were asked for their picture.
class PhotoRows : public sorvane::ListRows {
public:
    PhotoRows(size_t count, std::string photo) : count_(count), photo_(std::move(photo)) {}
    size_t RowCount() const override { return count_; }
    std::string_view Text(size_t, size_t) const override { return "IMG_0001.JPG"; }
    sorvane::CellLook Look(size_t row, size_t column) const override {
        if (row % 2 == 0 || column != 0) return {};
        return {1, sorvane::CellMark::kDot, Qt::red};
    }
    std::string Tooltip(size_t row, size_t) const override { return "/photos/" + std::to_string(row); }
    std::string PicturePath(size_t row) const override {
        asked_.insert(row);
        return photo_;
    }
    mutable std::set<size_t> asked_;

private:
    size_t count_;
    std::string photo_;
};

// The leftmost column of the image that holds ink darker than the background.
int FirstInkColumn(const QImage& image) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return x;
    return -1;
}

bool HasColour(const QImage& image, QColor colour) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

// Whether some pixel is within a few steps of colour (a decoded JPEG's are not exact).
bool ColourNear(const QImage& image, QColor colour) {
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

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

    // What a path too long for its column shows: whole folders left out at its front, as
    // many as need be, never its name.
    void aLongPathLosesFoldersAtItsFront_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fitting");  // the end of the path that must fit
        QTest::addColumn<QString>("shown");
        const QString e(QChar(0x2026));
        const QString path = "사진/2017 여름 여행/바다/2017/06/25/DSC_0001.JPG";
        QTest::newRow("fits") << path << path << path;
        QTest::newRow("the date folders fit")
            << path << e + "/2017/06/25/DSC_0001.JPG" << e + "/2017/06/25/DSC_0001.JPG";
        // A folder that fits only in part is left out whole.
        QTest::newRow("part of a folder") << path << e + "/017/06/25/DSC_0001.JPG"
                                          << e + "/06/25/DSC_0001.JPG";
        QTest::newRow("the name alone") << path << e + "/DSC_0001.JPG" << e + "/DSC_0001.JPG";
        QTest::newRow("not even the name") << path << "DSC_0001" << "DSC_0001.JPG";
        QTest::newRow("absolute") << "/home/a/b.jpg" << e + "/a/b.jpg" << e + "/a/b.jpg";
    }
    void aLongPathLosesFoldersAtItsFront() {
        QFETCH(QString, path);
        QFETCH(QString, fitting);
        QFETCH(QString, shown);
        const QFontMetrics metrics(sorvane::DefaultGuiFont());
        QCOMPARE(ListRowDelegate::ElidedAtTheFront(path, metrics, metrics.horizontalAdvance(fitting)),
                 shown);
    }

    void aListOfPathsDrawsThemElidedAndGivesTheWholeAsTooltip() {
        const QString path = "/home/user/사진/2017 여름 여행/바다/첫째 날/DSC_0001.JPG";
        auto paths = MakeList(400, {120, 250});
        paths->SetLongTexts(LongTexts::ElidedAtTheFront);
        paths->FillRows({{path.toStdString(), "/short"}});
        // Drawn exactly as the elided text would be drawn whole.
        auto reference = MakeList(400, {120, 250});
        const QString elided = ListRowDelegate::ElidedAtTheFront(
            path, QFontMetrics(sorvane::DefaultGuiFont()), 120 - ListRowDelegate::kTextIndent);
        QVERIFY(elided.endsWith("/DSC_0001.JPG"));
        QVERIFY(elided.startsWith(QChar(0x2026)));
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

    // A member of a group is moved in under its first file, behind its mark; the rows' own
    // tooltip wins over the cell's text.
    void rowsAreSetApartByIndentAndMark() {
        auto list = MakeList(400, {300});
        list->ShowRows(std::make_unique<PhotoRows>(2, ""));
        list->show();
        QCoreApplication::processEvents();
        const auto rowImage = [&](int row) {
            return list->viewport()->grab(list->visualRect(list->model()->index(row, 0)).adjusted(1, 1, -2, -2)).toImage();
        };
        const QImage first = rowImage(0), member = rowImage(1);
        QVERIFY(!HasColour(first, Qt::red));
        QVERIFY(HasColour(member, Qt::red));
        QVERIFY(FirstInkColumn(member) >= FirstInkColumn(first) + sorvane::CellLook::kIndentStep);
        QCOMPARE(TooltipOf(*list, 1, 0), QString("/photos/1"));
    }

    // Thumbnails are asked for the rows in sight only, and drawn once made; rows grow to hold
    // them.
    void thumbnailsShowForTheRowsInSight() {
        sorvane::ThumbnailLoader loader(QSize(64, 64), QSize(256, 256));
        auto list = MakeList(400, {300});
        const int plainHeight = list->RowHeight();
        auto rows = std::make_unique<PhotoRows>(
            100000, sorvane::testing::ThumbnailFixture("exif-thumbnail.jpg"));
        const PhotoRows& photos = *rows;
        list->ShowRows(std::move(rows));
        list->ShowThumbnails(&loader);
        QVERIFY(list->RowHeight() > plainHeight);
        QCOMPARE(list->verticalHeader()->defaultSectionSize(), list->RowHeight());
        list->show();
        list->verticalScrollBar()->setValue(50000);
        const QRect firstInSight = list->visualRect(list->model()->index(list->rowAt(0), 0));
        // The fixture's EXIF thumbnail is green above yellow.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return ColourNear(list->viewport()->grab(firstInSight).toImage(),
                                  QColor(0x22, 0xcc, 0x22));
            },
            10000));
        const int inSight = list->viewport()->height() / list->RowHeight() + 2;
        QVERIFY2(int(photos.asked_.size()) <= 2 * inSight, qPrintable(QString::number(photos.asked_.size())));
        QVERIFY(photos.asked_.count(size_t(list->rowAt(0))) == 1);
        list->ShowThumbnails(nullptr);
        QCOMPARE(list->RowHeight(), plainHeight);
    }

    // A click on a heading asks for the rows to be sorted by its column, a second the other way.
    void headingClicksAskForSorting() {
        auto list = MakeList(400, {100, 100});
        list->FillRows({{"a", "b"}});
        QSignalSpy sort(list.get(), &CMyListCtrl::SortRequested);
        list->show();
        QHeaderView* header = list->horizontalHeader();
        const QPoint second(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(sort.count(), 0);  // not sortable yet
        list->SetSortable(true);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(sort.count(), 2);
        QCOMPARE(sort[0][0].toInt(), 1);
        QCOMPARE(sort[0][1].value<Qt::SortOrder>(), Qt::AscendingOrder);
        QCOMPARE(sort[1][1].value<Qt::SortOrder>(), Qt::DescendingOrder);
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
