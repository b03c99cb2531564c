// Thumbnails of every kind of file, from the committed fixtures (tests/data/thumbnails): each is
// two colours side by side, so the colour at the top and bottom (or left and right) of a
// thumbnail tells which picture it came from and which way it was turned. A photo's own image
// is red | blue, the small picture it carries green | yellow.
#include <sys/stat.h>

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <string>

#include "UiTestSupport.h"
#include "ui/thumbnails/Thumbnail.h"
#include "ui/thumbnails/ThumbnailDrawing.h"
#include "ui/thumbnails/ThumbnailLoader.h"
#include "ui/thumbnails/ThumbnailPane.h"

using sorvane::PictureUse;
using sorvane::Thumbnail;
using sorvane::ThumbnailLoader;
using sorvane::testing::TempFolder;
using sorvane::testing::ThumbnailFixture;

Q_DECLARE_METATYPE(PictureUse)
Q_DECLARE_METATYPE(Thumbnail::Kind)

namespace {

const QSize kSmallBox(64, 64);
const QSize kLargeBox(256, 256);

// The colour a pixel is nearest to, as the fixtures' letter for it.
char ColourAt(const QImage& picture, QPoint at) {
    const QColor pixel = picture.pixelColor(at);
    const struct {
        char letter;
        QColor colour;
    } known[] = {{'r', QColor(0xcc, 0x22, 0x22)}, {'b', QColor(0x22, 0x22, 0xcc)},
                 {'g', QColor(0x22, 0xcc, 0x22)}, {'y', QColor(0xcc, 0xcc, 0x22)},
                 {'.', QColor(0x80, 0x80, 0x80)}};
    char nearest = '?';
    int best = INT_MAX;
    for (const auto& [letter, colour] : known) {
        const int distance = std::abs(pixel.red() - colour.red()) +
                             std::abs(pixel.green() - colour.green()) +
                             std::abs(pixel.blue() - colour.blue());
        if (distance < best) best = distance, nearest = letter;
    }
    return nearest;
}

// The colours at the middle of the four quarters: top left, top right, bottom left, bottom
// right ("rbrb" for red on the left, "rrbb" for red at the top).
QString QuarterColours(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    const QPoint points[] = {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4},
                             {3 * w / 4, 3 * h / 4}};
    QString colours;
    for (QPoint point : points) colours += QChar(ColourAt(picture, point));
    return colours;
}

}  // namespace

class ThumbnailsTest : public QObject {
    Q_OBJECT
private slots:
    void eachKindGivesItsPicture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<PictureUse>("use");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("size");      // of the upright thumbnail
        QTest::addColumn<QString>("colours");  // of the quarters
        const PictureUse thumbnail = PictureUse::kThumbnail, preview = PictureUse::kPreview;
        // The EXIF thumbnail (64 x 48), turned a quarter right: green above yellow.
        QTest::newRow("jpeg's exif thumbnail")
            << "exif-thumbnail.jpg" << thumbnail << kLargeBox << QSize(48, 64) << "ggyy";
        // The photo itself (320 x 240) for a preview, decoded at the box's size.
        QTest::newRow("jpeg's preview")
            << "exif-thumbnail.jpg" << preview << kLargeBox << QSize(192, 256) << "rrbb";
        // Without a thumbnail, decoded at a reduced size and turned a quarter left.
        QTest::newRow("jpeg without a thumbnail")
            << "no-thumbnail.jpg" << thumbnail << kSmallBox << QSize(48, 64) << "bbrr";
        // The thumbnail item (64 x 48) rather than the photo, however large the box.
        QTest::newRow("heic's thumbnail item")
            << "thumbnail.heic" << thumbnail << kLargeBox << QSize(48, 64) << "rrbb";
        QTest::newRow("heic without a thumbnail")
            << "no-thumbnail.heic" << thumbnail << kLargeBox << QSize(192, 256) << "rrbb";
        QTest::newRow("png") << "photo.png" << thumbnail << kSmallBox << QSize(48, 64) << "rrbb";
        // Half a turn: blue on the left.
        QTest::newRow("webp") << "photo.webp" << thumbnail << kSmallBox << QSize(64, 48) << "brbr";
        QTest::newRow("tiff raw's thumbnail")
            << "raw.arw" << thumbnail << kLargeBox << QSize(192, 256) << "rrbb";
        QTest::newRow("raf's thumbnail")
            << "raw.raf" << thumbnail << kLargeBox << QSize(48, 64) << "ggyy";
        QTest::newRow("raf's preview")
            << "raw.raf" << preview << kLargeBox << QSize(192, 256) << "rrbb";
        QTest::newRow("cr3's thumbnail")
            << "raw.cr3" << thumbnail << kLargeBox << QSize(48, 64) << "ggyy";
        QTest::newRow("cr3's preview")
            << "raw.cr3" << preview << kLargeBox << QSize(192, 256) << "rrbb";
    }
    void eachKindGivesItsPicture() {
        QFETCH(QString, file);
        QFETCH(PictureUse, use);
        QFETCH(QSize, box);
        QFETCH(QSize, size);
        QFETCH(QString, colours);
        const Thumbnail made = sorvane::MakeThumbnail(ThumbnailFixture(file.toStdString()), use, box);
        QCOMPARE(made.kind, Thumbnail::Kind::kPicture);
        QCOMPARE(made.picture.size(), size);
        QCOMPARE(QuarterColours(made.picture), colours);
    }

    void filesWithoutAPictureGetAnIcon_data() {
        QTest::addColumn<QByteArray>("content");  // empty: the video fixture
        QTest::addColumn<QString>("name");
        QTest::addColumn<Thumbnail::Kind>("kind");
        QTest::newRow("video") << QByteArray() << "clip.mp4" << Thumbnail::Kind::kVideo;
        QTest::newRow("jpeg cut short")
            << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) << "cut.jpg"
            << Thumbnail::Kind::kNoPicture;
        QTest::newRow("text") << QByteArray("just words") << "notes.txt"
                              << Thumbnail::Kind::kNoPicture;
        QTest::newRow("heic of nothing") << QByteArray(64, '\0') << "zeros.heic"
                                         << Thumbnail::Kind::kNoPicture;
    }
    void filesWithoutAPictureGetAnIcon() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(Thumbnail::Kind, kind);
        TempFolder folder;
        std::string path = folder / name.toStdString();
        if (content.isEmpty()) {
            path = sorvane::testing::SourceDir() + "/tests/metadata/fixtures/" + name.toStdString();
        } else {
            sorvane::testing::WriteFile(path, content.toStdString());
        }
        const Thumbnail made = sorvane::MakeThumbnail(path, PictureUse::kThumbnail, kSmallBox);
        QCOMPARE(made.kind, kind);
        QVERIFY(made.picture.isNull());
    }

    // The loader makes thumbnails on its workers: nothing at first, the thumbnail once Ready
    // says so, then straight from its cache. A named pipe is never waited on.
    void loaderMakesThumbnailsOffTheWindowsThread() {
        TempFolder folder;
        const std::string pipe = folder / "pipe.jpg";
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        ThumbnailLoader loader(kSmallBox, kLargeBox);
        QSignalSpy ready(&loader, &ThumbnailLoader::Ready);
        const std::string photo = ThumbnailFixture("exif-thumbnail.jpg");
        QVERIFY(loader.Find(photo, PictureUse::kThumbnail) == nullptr);
        QVERIFY(loader.Find(pipe, PictureUse::kThumbnail) == nullptr);
        QVERIFY(QTest::qWaitFor([&] { return ready.count() == 2; }, 10000));
        const Thumbnail* made = loader.Find(photo, PictureUse::kThumbnail);
        QVERIFY(made != nullptr);
        QCOMPARE(QuarterColours(made->picture), QString("ggyy"));
        QCOMPARE(loader.Find(pipe, PictureUse::kThumbnail)->kind, Thumbnail::Kind::kNoPicture);
        QVERIFY(loader.CachedBytes() >= made->Bytes());
        // A preview is a thumbnail of its own.
        QVERIFY(loader.Find(photo, PictureUse::kPreview) == nullptr);
        QVERIFY(QTest::qWaitFor([&] { return ready.count() == 3; }, 10000));
        QCOMPARE(QuarterColours(loader.Find(photo, PictureUse::kPreview)->picture), QString("rrbb"));
    }

    // Requests dropped before they start are asked for again by the next Find.
    void droppedRequestsAreAskedForAgain() {
        ThumbnailLoader loader(kSmallBox, kLargeBox);
        QSignalSpy ready(&loader, &ThumbnailLoader::Ready);
        std::vector<std::string> files;
        for (const char* name : {"photo.png", "photo.webp", "raw.arw", "raw.cr3", "raw.raf"}) {
            files.push_back(ThumbnailFixture(name));
            loader.Find(files.back(), PictureUse::kThumbnail);
        }
        loader.DropWaiting();
        QVERIFY(QTest::qWaitFor(
            [&] {
                int found = 0;
                for (const std::string& file : files)
                    found += loader.Find(file, PictureUse::kThumbnail) != nullptr;
                return found == int(files.size());
            },
            10000));
    }

    // The pane draws the selected file's preview, centred, once it is made.
    void paneShowsTheFilesPreview() {
        ThumbnailLoader loader(kSmallBox, kLargeBox);
        sorvane::ThumbnailPane pane;
        pane.SetLoader(&loader);
        pane.resize(300, 300);
        pane.ShowFile(ThumbnailFixture("raw.cr3"));
        QVERIFY(QTest::qWaitFor(
            [&] { return loader.Find(pane.File(), PictureUse::kPreview) != nullptr; }, 10000));
        const QImage shown = pane.grab().toImage();
        QCOMPARE(ColourAt(shown, QPoint(150, 40)), 'r');
        QCOMPARE(ColourAt(shown, QPoint(150, 260)), 'b');
        pane.ShowFile("");
        QCOMPARE(ColourAt(pane.grab().toImage(), QPoint(150, 40)), ColourAt(shown, QPoint(5, 5)));
    }

    // A video and a file without a picture are told apart at a glance.
    void iconsDifferByKind() {
        const auto drawn = [](Thumbnail::Kind kind) {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            const Thumbnail thumbnail{kind, {}};
            sorvane::DrawThumbnail(painter, image.rect(), &thumbnail, QPalette());
            return image;
        };
        QImage blank(32, 32, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(drawn(Thumbnail::Kind::kVideo) != blank);
        QVERIFY(drawn(Thumbnail::Kind::kNoPicture) != blank);
        QVERIFY(drawn(Thumbnail::Kind::kVideo) != drawn(Thumbnail::Kind::kNoPicture));
    }
};

QTEST_MAIN(ThumbnailsTest)
#include "ThumbnailsTest.moc"
