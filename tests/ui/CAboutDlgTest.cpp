/*
 * Tests the About dialog: its title, size and label texts, the credit picture, the manual link and
 * the three ways of ending it. ManualPage points the manual path at a temporary folder, with or
 * without a page in it. The test object registers itself as the handler of file URLs, so a click
 * records the URL instead of starting a browser. Failures to open the manual are caught by
 * MessageRecorder, and one test checks that the build put the manual and its pictures beside the
 * real program.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/controls/CPictureEx.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/UserManual.h"
#include "ui/framework/LinkButton.h"

using namespace sorvane;
using sorvane::testing::CloseDialog;
using sorvane::testing::CloseWay;

namespace {

// The manual at a place of the test's own, for as long as the object lives.
struct ManualPage {
    explicit ManualPage(bool present) {
        // The path is set even when no page is written, so the missing-manual message still names
        // a path.
        path = QFile::encodeName(folder.filePath("index.html")).toStdString();
        if (present) {
            QFile page(folder.filePath("index.html"));
            if (page.open(QIODevice::WriteOnly)) page.write("<html></html>");
        }
        // From here on, the dialog looks for the manual at this path; the folder and the page go
        // away with the object.
        user_manual::SetPathOverride(path);
    }
    ~ManualPage() { user_manual::SetPathOverride(""); }

    QTemporaryDir folder;
    std::string path;
};

}  // namespace

class CAboutDlgTest : public QObject {
    Q_OBJECT
public slots:
    // Takes the place of the desktop's browser.
    void openUrl(const QUrl& url) { opened_ << url; }

private slots:
    // Clears the URLs recorded by the previous test function.
    void init() { opened_.clear(); }

    void showsTheProgramsNameVersionAndNotice() {
        CAboutDlg about;
        about.Create();
        QCOMPARE(about.windowTitle(), QString("Sorvane 정보"));
        QCOMPARE(about.size(), QSize(382, 185));  // 218 x 123 dialog units
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains("Sorvane, 버전 " SORVANE_VERSION
                               " ( Released on " SORVANE_RELEASE_DATE " )"));
        QVERIFY(texts.contains("문의사항이 있는 경우 여기에 문의하세요."));
        QVERIFY(texts.contains(QString::fromUtf8(CAboutDlg::kCreditLine)));
        QCOMPARE(about.Text(IDOK), std::string("확인"));

        auto* credit = about.Control<CPictureEx>(CAboutDlg::IDC_CREDIT_PICTURE);
        QCOMPARE(credit->TransparentColour(), QColor(Qt::white));
        QCOMPARE(credit->cursor().shape(), Qt::ArrowCursor);  // it reports no clicks here
    }

    void theLinkOpensTheInstalledManualAndThenShowsAsVisited() {
        ManualPage manual(true);
        testing::MessageRecorder messages;
        // The handler is registered just around the click and removed straight after, so no other
        // test sends URLs here.
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        CAboutDlg about;
        about.Create();
        auto* link = about.Control<LinkButton>(CAboutDlg::IDC_MANUAL_LINK);
        QCOMPARE(link->text(), QString::fromUtf8(CAboutDlg::kManualLink));
        QVERIFY(!link->Visited());
        QTest::mouseClick(link, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("file");
        // Exactly one URL is recorded: the local-file form of the path the page was written to.
        QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(manual.path))});
        QVERIFY(link->Visited());
        // A successful open shows no message and leaves the dialog open.
        QVERIFY(messages.requests.empty());
        QVERIFY(about.isVisible());
    }

    // The offscreen platform has no browser, as a machine without a desktop has none.
    void aMissingManualOrBrowserIsToldAndNamesThePage_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        QTest::newRow("no manual") << false << QString::fromUtf8(user_manual::kMissing);
        // With the page present but no URL handler registered in this test, opening fails and
        // kNoBrowser is expected.
        QTest::newRow("no browser") << true << QString::fromUtf8(user_manual::kNoBrowser);
    }
    void aMissingManualOrBrowserIsToldAndNamesThePage() {
        QFETCH(bool, present);
        QFETCH(QString, message);
        ManualPage manual(present);
        testing::MessageRecorder messages;
        CAboutDlg about;
        about.Create();
        auto* link = about.Control<LinkButton>(CAboutDlg::IDC_MANUAL_LINK);
        QTest::mouseClick(link, Qt::LeftButton);
        // The message is the text followed directly by the path, with nothing in between.
        QCOMPARE(messages.Texts(), std::vector<std::string>{message.toStdString() + manual.path});
        QCOMPARE(messages.requests[0].owner, static_cast<QWidget*>(&about));
        QCOMPARE(messages.requests[0].caption, std::string("Sorvane"));
        // A failed open does not mark the link as visited.
        QVERIFY(!link->Visited());
        QVERIFY(about.isVisible());
    }

    // The build leaves the manual where the built program looks for it, as the package does.
    void theBuiltProgramFindsItsManualWithItsPictures() {
        const QString testProgramFolder = QCoreApplication::applicationDirPath();
        // The manual's place relative to the test program is applied to the GUI program's folder,
        // so the test checks the layout the real program relies on.
        const QString relative =
            QDir(testProgramFolder)
                .relativeFilePath(QFile::decodeName(user_manual::Path().c_str()));
        const QDir guiProgramFolder = QFileInfo(SORVANE_GUI_BINARY).dir();
        QFile page(QDir::cleanPath(guiProgramFolder.filePath(relative)));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains("<title>Sorvane</title>"));
        QVERIFY(html.contains("sorvane-cli list"));  // the README's text, not just its title
        const QFileInfo pageFile(page);
        for (const char* picture : {"main-window.png", "rule-editor.png", "preview.png"}) {
            QVERIFY2(html.contains(QString("docs/") + picture), picture);
            // Each picture must be both referenced from the page and present under docs beside it.
            QVERIFY2(pageFile.dir().exists(QString("docs/") + picture), picture);
        }
    }

    void okEnterAndEscEndIt_data() {
        QTest::addColumn<CloseWay>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << CloseWay::Button << int(IDOK);
        QTest::newRow("Enter") << CloseWay::Enter << int(IDOK);
        QTest::newRow("Esc") << CloseWay::Escape << int(IDCANCEL);
    }
    void okEnterAndEscEndIt() {
        QFETCH(CloseWay, how);
        QFETCH(int, result);
        CAboutDlg about;
        int ended = 0;
        // The zero-delay timer fires once DoModal's loop is running; IDOK names the button used by
        // the Button way.
        QTimer::singleShot(0, &about, [&] { CloseDialog(about, how, IDOK); });
        QTimer::singleShot(5000, &about, [&about] { about.EndDialog(-1); });  // never hang
        // Both timers belong to about, so they die with it. The -1 matches no expected result, so
        // a close that does nothing fails the comparison.
        ended = about.DoModal();
        QCOMPARE(ended, result);
    }

private:
    // URLs handed to openUrl, in the order they arrived.
    QList<QUrl> opened_;
};

QTEST_MAIN(CAboutDlgTest)
#include "CAboutDlgTest.moc"
