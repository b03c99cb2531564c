#include <QFontMetrics>
#include <QImage>
#include <QtTest>

#include "ui/controls/CMyListCtrl.h"
#include "ui/framework/DialogFont.h"

using sorvane::CMyListCtrl;

namespace {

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
                          .united(list.visualRect(list.model()->index(0, list.columnCount() - 1)));
    return list.viewport()->grab(row.adjusted(1, 1, -2, -2)).toImage();
}

QImage DrawnSingleCell(const std::string& text) {
    auto list = MakeList(1600, {1500});
    list->FillRows({{text}});
    return FirstRowImage(*list);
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
        list->SetRowSelected(1, true);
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
        QCOMPARE(list->columnCount(), 2);

        list->DeleteItem(1);
        QCOMPARE(list->ItemText(1, 0), std::string("x"));
        list->DeleteAllItems();
        QCOMPARE(list->ItemCount(), 0);
    }

    void selectedRowsComeFromTheTop() {
        auto list = MakeList(400, {100});
        list->FillRows({{"0"}, {"1"}, {"2"}, {"3"}});
        QCOMPARE(list->FirstSelectedRow(), -1);
        list->SetRowSelected(3, true);
        list->SetRowSelected(1, true);
        QCOMPARE(list->SelectedRows(), (std::vector<int>{1, 3}));
        QCOMPARE(list->FirstSelectedRow(), 1);
        list->SetSelectionMark(3);
        QCOMPARE(list->SelectionMark(), 3);
        QCOMPARE(list->SelectedRows(), (std::vector<int>{1, 3}));
    }
};

QTEST_MAIN(CMyListCtrlTest)
#include "CMyListCtrlTest.moc"
