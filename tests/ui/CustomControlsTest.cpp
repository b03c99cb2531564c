/*
 * Exercises the custom edit, label, picture and combo box controls inside a small host dialog
 * built from a static template, using temporary folders and a scoped settings home. Drops are sent
 * as a drag-enter followed by a drop event, and each drop's result is checked four ways at once:
 * the field's text, its change count, the stored setting and any recorded message. Combo items are
 * painted into an image and scanned column by column for text pixels to find where each of the two
 * columns starts. Cursors, click events and the picture's see-through white are read back from the
 * widgets themselves.
 */
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QtTest>

#include "UiTestSupport.h"
#include "settings/SettingsStore.h"
#include "ui/artwork/Artwork.h"
#include "ui/artwork/DialogFont.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/controls/CMyComboBox.h"
#include "ui/controls/CMyEdit.h"
#include "ui/controls/CMyStatic.h"
#include "ui/controls/CPictureEx.h"
#include "ui/framework/Dialog.h"

using namespace sorvane;

namespace {

using enum ControlKind;

// Control ids shared by the template, the bindings, the event table and the tests; an id must
// match in all four for Control<T>() and the event wiring to find its control.
constexpr int kFolderField = 1000;
constexpr int kClickableCaption = 1079;
constexpr int kPlainCaption = 1080;
constexpr int kClickablePicture = 1028;
constexpr int kPlainPicture = 1034;

// The clickable caption and picture carry Style::Notify and the plain pair do not, which is the
// difference the cursor and click test compares; both pictures show IDB_CREDIT.
constexpr ControlSpec kControls[] = {
    {kFolderField, Edit, nullptr, 16, 76, 237, 14, Style::ReadOnly | Style::AcceptFiles},
    {kClickableCaption, Label, "credit", 106, 10, 55, 8, Style::Notify | Style::Transparent},
    {kPlainCaption, Label, "plain", 106, 30, 55, 8},
    {kClickablePicture, Picture, nullptr, 10, 100, 49, 16, Style::Notify, IDB_CREDIT},
    {kPlainPicture, Picture, nullptr, 70, 100, 49, 16, Style::None, IDB_CREDIT},
};
constexpr DialogTemplate kTemplate{1, "controls", 200, 140, Style::SystemMenu, kControls};
// Each id is bound to its custom class, so that Control<CMyEdit>() and the like return the derived
// control rather than a plain widget.
constexpr ControlBinding kBindings[] = {
    Bind<CMyEdit>(kFolderField), Bind<CMyStatic>(kClickableCaption), Bind<CMyStatic>(kPlainCaption),
    Bind<CPictureEx>(kClickablePicture), Bind<CPictureEx>(kPlainPicture)};

// A dialog that holds the custom controls the way the main window does and counts their events.
class ControlsHostDlg : public Dialog {
public:
    // Events are connected in the constructor, so the counters move as soon as the dialog exists,
    // including for texts the test sets itself.
    ControlsHostDlg() : Dialog(kTemplate, kBindings) { ConnectEvents(this, kEvents); }
    CMyEdit& Field() { return *Control<CMyEdit>(kFolderField); }

    int fieldChanges = 0;
    int captionClicks = 0;
    int pictureClicks = 0;

private:
    void OnFieldChanged() { ++fieldChanges; }
    void OnCaptionClicked() { ++captionClicks; }
    void OnPictureClicked() { ++pictureClicks; }

    // Only three entries: clicks on the plain caption and the plain picture have no handler, so
    // they can never move a counter.
    static constexpr EventEntry<ControlsHostDlg> kEvents[] = {
        {Event::TextChanged, kFolderField, &ControlsHostDlg::OnFieldChanged},
        {Event::Clicked, kClickableCaption, &ControlsHostDlg::OnCaptionClicked},
        {Event::Clicked, kClickablePicture, &ControlsHostDlg::OnPictureClicked},
    };
};

// Each path becomes a local-file URL, the form a file manager's drop carries.
void Drop(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // As the window system delivers it: the drop reaches only a field that took the drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Columns of the image, within rows [top, bottom), that hold a pixel of text: one that stands
// out from the row's background, taken at x = backgroundX (between the two columns).
std::vector<bool> InkColumns(const QImage& image, int top, int bottom, int backgroundX = 130) {
    // A column is marked once any row in range differs from the background by more than 80 grey
    // levels, and the break skips the remaining rows; black text (grey 0) on a white base (255)
    // differs by 255 and counts, while a faint edge at grey 200 does not.
    std::vector<bool> ink(image.width(), false);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(backgroundX, y))) > 80) {
                ink[x] = true;
                break;
            }
        }
    }
    return ink;
}

// Returns the first marked column in [from, to), clipped to the image width, or -1 when there is
// none, which is how the tests prove a gap.
int FirstInk(const std::vector<bool>& ink, int from, int to) {
    for (int x = from; x < to && x < static_cast<int>(ink.size()); ++x) {
        if (ink[x]) return x;
    }
    return -1;
}

std::unique_ptr<CMyComboBox> FolderRuleCombo(const QByteArray& text) {
    auto combo = std::make_unique<CMyComboBox>();
    combo->setFont(DialogFont());
    // The tests expect text before the '(' in a first column and the rest in a second one starting
    // between x = 160 and 163, just past this width of 150.
    combo->columnWidth = 150;
    combo->columnSeparator = '(';
    combo->resize(504, 24);
    // The item's data holds the same UTF-8 bytes as its shown text.
    combo->addItem(QString::fromUtf8(text), text);
    return combo;
}

QImage DrawnItem(const CMyComboBox& combo, bool selected) {
    // The magenta fill marks pixels DrawItem leaves unpainted, so the background checks at x = 300
    // fail if the item does not fill its whole rect.
    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setFont(combo.font());
    combo.DrawItem(painter, image.rect(), 0, selected);
    return image;
}

}  // namespace

class CustomControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test with a fresh settings home, while folders_ lives as long as the test
    // object; from the second test on the folders already exist, and mkpath still succeeds.
    void init() {
        home_ = std::make_unique<testing::ScopedSettingsHome>();
        QVERIFY(QDir(folders_.path()).mkpath("photos"));
        QVERIFY(QDir(folders_.path()).mkpath("other"));
        QVERIFY(QDir(folders_.path()).mkpath(KoreanFolder()));
        // An empty photo.jpg is enough, since the drop checks only tell files from folders.
        QFile file(folders_.filePath("photo.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Dropping the settings home after each test keeps one test's stored INPUT_DIRECTORY out of
    // the next.
    void cleanup() { home_.reset(); }

    void droppingOntoAFolderField_data() {
        QTest::addColumn<QStringList>("dropped");
        // As the rows show, acceptKind 0 takes folders, 1 takes files and 2 takes nothing.
        QTest::addColumn<int>("acceptKind");
        QTest::addColumn<QString>("message");
        QTest::newRow("one folder") << QStringList{"photos"} << 0 << "";
        QTest::newRow("the root folder") << QStringList{"/"} << 0 << "";
        QTest::newRow("two folders")
            << QStringList{"photos", "other"} << 0 << "하나만 Drop해 주세요";
        QTest::newRow("a file") << QStringList{"photo.jpg"} << 0
                                << "Directory만 Drop할 수 있습니다";
        QTest::newRow("a folder onto a file field")
            << QStringList{"photos"} << 1 << "File만 Drop할 수 있습니다";
        QTest::newRow("a file onto a file field") << QStringList{"photo.jpg"} << 1 << "";
        QTest::newRow("a field that takes nothing") << QStringList{"photos"} << 2 << "";
        // Korean takes three bytes a character: far beyond the 254 bytes of the other platform.
        QTest::newRow("a long Korean path") << QStringList{KoreanFolder()} << 0 << "";
        QTest::newRow("a path as long as the platform allows")
            << QStringList{"<4095 bytes>"} << 0 << "";
        QTest::newRow("a longer path")
            << QStringList{"<4096 bytes>"} << 0
            << "경로가 4095바이트를 넘는 폴더나 파일은 사용할 수 없습니다";
    }
    void droppingOntoAFolderField() {
        QFETCH(QStringList, dropped);
        QFETCH(int, acceptKind);
        QFETCH(QString, message);
        QStringList paths;
        for (const QString& name : dropped) {
            // Names in angle brackets are replaced by paths of exactly that many bytes; only the
            // 4095-byte one is created, so the field sees a real folder.
            if (name == "<4095 bytes>") {
                paths << FolderOfLength(4095);
                QVERIFY(QDir().mkpath(paths.back()));
            } else if (name == "<4096 bytes>") {
                paths << FolderOfLength(4096);  // no file system takes it
            } else {
                // A name starting with "/" is used as it stands, so the root row drops "/" itself;
                // all other names are joined to the temporary folder.
                paths << (name.startsWith('/') ? name : folders_.filePath(name));
            }
        }

        testing::MessageRecorder messages;
        ControlsHostDlg dialog;
        dialog.Field().acceptKind = acceptKind;
        dialog.Field().settingName = "INPUT_DIRECTORY";
        // "before" is the text a refused drop must leave in place.
        dialog.SetText(kFolderField, "before");
        // Reset after SetText because the connected TextChanged handler may already have counted
        // that change; only the drop's changes are measured.
        dialog.fieldChanges = 0;
        Drop(&dialog.Field(), paths);

        // acceptKind 2 refuses without a message: the row "a field that takes nothing" expects
        // "before", zero changes, nothing stored and no message.
        const bool accepted = message.isEmpty() && acceptKind <= 1;
        const std::string expected =
            accepted ? QFile::encodeName(paths.front()).toStdString() : "before";
        QCOMPARE(dialog.Text(kFolderField), expected);
        QCOMPARE(dialog.fieldChanges, accepted ? 1 : 0);
        // The setting named by settingName is written only on acceptance; "unset" is the default
        // returned when it is absent.
        QCOMPARE(SettingsStore().ReadString("INPUT_DIRECTORY", "unset"),
                 accepted ? expected : std::string("unset"));
        if (message.isEmpty()) {
            QVERIFY(messages.requests.empty());
        } else {
            // A refusal shows exactly one message, owned by the dialog and captioned with the
            // program's name.
            QCOMPARE(messages.requests.size(), size_t(1));
            QCOMPARE(QString::fromStdString(messages.requests[0].text), message);
            QCOMPARE(messages.requests[0].caption, std::string("Sorvane"));
            QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&dialog));
        }
    }

    void aFieldWithoutASettingNameStoresNothing() {
        ControlsHostDlg dialog;
        // settingName is left unset, so the accepted drop changes the text but must not write any
        // setting.
        dialog.Field().acceptKind = CMyEdit::kAcceptFolder;
        Drop(&dialog.Field(), {folders_.filePath("photos")});
        QCOMPARE(dialog.Text(kFolderField),
                 QFile::encodeName(folders_.filePath("photos")).toStdString());
        QCOMPARE(SettingsStore().ReadString("INPUT_DIRECTORY", "unset"), std::string("unset"));
    }

    void folderRuleTextsStandInTwoColumns() {
        const auto combo = FolderRuleCombo("YYYY-MM-DD ( ex, 2017-06-25 )");
        // The background is sampled at the default x = 130, which falls in the gap between the two
        // columns.
        const std::vector<bool> ink = InkColumns(DrawnItem(*combo, false), 0, 20);
        QVERIFY(FirstInk(ink, 0, 400) >= 5 && FirstInk(ink, 0, 400) <= 8);
        QCOMPARE(FirstInk(ink, 100, 160), -1);  // the left column ends well before 155
        const int rightColumn = FirstInk(ink, 155, 400);
        QVERIFY2(rightColumn >= 160 && rightColumn <= 163,
                 qPrintable(QString::number(rightColumn)));
    }

    void aTextWithoutTheSeparatorIsDrawnWhole() {
        const auto combo = FolderRuleCombo("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEF");
        // With no separator the text runs through x = 130, so the background is sampled at x =
        // 395, past the text's end and still inside the 400-pixel image.
        const std::vector<bool> ink = InkColumns(DrawnItem(*combo, false), 0, 20, 395);
        QVERIFY(FirstInk(ink, 0, 400) >= 5 && FirstInk(ink, 0, 400) <= 8);
        // Ink between 140 and 160 shows the text kept running across where the second column would
        // start, instead of being split.
        QVERIFY(FirstInk(ink, 140, 160) != -1);
    }

    void aSelectedItemIsDrawnInTheHighlightColours() {
        const auto combo = FolderRuleCombo("YYYY ( ex, 2017 )");
        const QImage selected = DrawnItem(*combo, true);
        const QImage plain = DrawnItem(*combo, false);
        // x = 300 lies right of this short text, so the pixel there is the item's fill: Highlight
        // when selected, Base otherwise.
        QCOMPARE(selected.pixelColor(300, 10),
                 combo->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(plain.pixelColor(300, 10),
                 combo->palette().color(QPalette::Active, QPalette::Base));
    }

    void theClosedListShowsItsItemInTwoColumns() {
        const auto combo = FolderRuleCombo("YYYY-MM-DD ( ex, 2017-06-25 )");
        // show() and processEvents let the widget lay out and paint before grab() renders it.
        combo->setCurrentIndex(0);
        combo->show();
        QCoreApplication::processEvents();
        const QImage closed = combo->grab().toImage();
        // Four rows at the top and bottom are skipped so the box's frame is not taken for text.
        const std::vector<bool> ink = InkColumns(closed, 4, closed.height() - 4);
        const int leftColumn = FirstInk(ink, 4, 100);  // inside the frame
        QVERIFY2(leftColumn >= 5 && leftColumn <= 8, qPrintable(QString::number(leftColumn)));
        QCOMPARE(FirstInk(ink, 100, 160), -1);
        const int rightColumn = FirstInk(ink, 155, 400);
        QVERIFY2(rightColumn >= 160 && rightColumn <= 163,
                 qPrintable(QString::number(rightColumn)));
    }

    void clickableStaticsShowTheHandAndReportClicks() {
        ControlsHostDlg dialog;
        for (int id : {kClickableCaption, kClickablePicture}) {
            // Clickable controls must show a bitmap cursor with its hot spot at (5, 0), the finger
            // tip tested below; the plain ones keep the arrow.
            const QCursor cursor = dialog.ControlWidget(id)->cursor();
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            QCOMPARE(cursor.hotSpot(), QPoint(5, 0));
        }
        for (int id : {kPlainCaption, kPlainPicture}) {
            QCOMPARE(dialog.ControlWidget(id)->cursor().shape(), Qt::ArrowCursor);
        }
        QTest::mouseClick(dialog.ControlWidget(kClickableCaption), Qt::LeftButton);
        QTest::mouseClick(dialog.ControlWidget(kClickablePicture), Qt::LeftButton);
        // The plain picture is clicked too, to show that its click reaches no counter.
        QTest::mouseClick(dialog.ControlWidget(kPlainPicture), Qt::LeftButton);
        QCOMPARE(dialog.captionClicks, 1);
        QCOMPARE(dialog.pictureClicks, 1);
    }

    void theHandCursorIsBlackAndWhite() {
        // The cursor image must be 32 x 32 and strictly two-tone: each pixel either fully
        // transparent or opaque pure black or white, with some of each.
        const QImage hand = LoadHandCursor().pixmap().toImage();
        QCOMPARE(hand.size(), QSize(32, 32));
        int black = 0, white = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = hand.pixel(x, y);
                if (qAlpha(pixel) == 0) continue;
                QCOMPARE(qAlpha(pixel), 255);
                QVERIFY(qGray(pixel) == 0 || qGray(pixel) == 255);
                (qGray(pixel) == 0 ? black : white)++;
            }
        }
        QVERIFY(black > 0 && white > 0);
        // Either of the two top pixels at x = 5 may hold the finger tip.
        QVERIFY(qAlpha(hand.pixel(5, 0)) == 255 ||
                qAlpha(hand.pixel(5, 1)) == 255);  // the finger tip
    }

    void thePictureLeavesOutItsWhitePixels() {
        ControlsHostDlg dialog;
        QPalette red = dialog.palette();
        red.setColor(QPalette::Window, Qt::red);
        dialog.setPalette(red);
        // The red window shows through wherever the picture leaves a pixel out.
        dialog.setAutoFillBackground(true);
        dialog.Create();
        QCoreApplication::processEvents();
        auto* picture = dialog.Control<CPictureEx>(kPlainPicture);
        // The template gives 49 x 16 units; on screen the picture must measure 86 x 24 pixels.
        QCOMPARE(picture->size(), QSize(86, 24));
        const QImage shown = dialog.grab(picture->geometry()).toImage();
        const QImage bitmap = LoadBitmap(IDB_CREDIT).toImage();
        QCOMPARE(bitmap.pixelColor(0, 0), QColor(Qt::white));
        // The bitmap's white corner shows the red window, while the non-white pixel at (9, 12)
        // comes through unchanged, so only white is left out.
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(9, 12), bitmap.pixelColor(9, 12));
        QVERIFY(bitmap.pixelColor(9, 12) != QColor(Qt::white));
    }

private:
    // Two folder names of 50 Korean characters each: 301 bytes below the test's folder.
    static QString KoreanFolder() {
        return QString(50, QChar(0xC0AC)) + "/" + QString(50, QChar(0xC9C4));
    }

    // A path below the test's folder exactly `bytes` long, in names of at most 200 bytes.
    QString FolderOfLength(int bytes) const {
        QString path = folders_.path();
        // Names are appended until the UTF-8 length reaches `bytes`; each step adds "/" plus up to
        // 200 'd' characters.
        while (path.toUtf8().size() < bytes) {
            const int left = bytes - static_cast<int>(path.toUtf8().size()) - 1;
            int name = std::min(200, left);
            // With 201 bytes left after the slash, a 200-byte name would leave one byte, so 199 is
            // used; the next step has left = 1 and adds "/d", landing exactly on `bytes`.
            if (left - name == 1) --name;  // a single byte left could not make "/" and a name
            path += "/" + QString(name, 'd');
        }
        return path;
    }

    // Made once per test object, so the folders made in init() are shared by every test.
    QTemporaryDir folders_;
    std::unique_ptr<testing::ScopedSettingsHome> home_;
};

QTEST_MAIN(CustomControlsTest)
#include "CustomControlsTest.moc"
