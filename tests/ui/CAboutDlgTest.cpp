#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ui/controls/CPictureEx.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/framework/LinkButton.h"

using namespace sorvane;

class CAboutDlgTest : public QObject {
    Q_OBJECT
public slots:
    // Takes the place of the desktop's browser.
    void openUrl(const QUrl& url) { opened_ << url; }

private slots:
    void init() { opened_.clear(); }

    void showsTheProgramsNameVersionAndNotice() {
        CAboutDlg about;
        about.Create();
        QCOMPARE(about.windowTitle(), QString("Sorvane 정보"));
        QCOMPARE(about.size(), QSize(382, 185));  // 218 x 123 dialog units
        QStringList texts;
        for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
        QVERIFY(texts.contains("Sorvane, 버전 1.13 ( Released on 2017-06-25 )"));
        QVERIFY(texts.contains("문의사항이 있는 경우 여기에 문의하세요."));
        QVERIFY(texts.contains(QString::fromUtf8(CAboutDlg::kCreditLine)));
        QCOMPARE(about.Text(IDOK), std::string("확인"));

        auto* credit = about.Control<CPictureEx>(CAboutDlg::IDC_CREDIT_PICTURE);
        QCOMPARE(credit->TransparentColour(), QColor(Qt::white));
        QCOMPARE(credit->cursor().shape(), Qt::ArrowCursor);  // it reports no clicks here
    }

    void theLinkOpensTheMakersPageAndThenShowsAsVisited() {
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        CAboutDlg about;
        about.Create();
        auto* link = about.Control<LinkButton>(CAboutDlg::IDC_WEB_LINK);
        QCOMPARE(link->text(), QString("https://sorvane.example.org"));
        QVERIFY(!link->Visited());
        QTest::mouseClick(link, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(opened_, QList<QUrl>{QUrl("https://sorvane.example.org")});
        QVERIFY(link->Visited());
        QVERIFY(about.isVisible());
    }

    void okEnterAndEscEndIt_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "ok" << int(IDOK);
        QTest::newRow("Enter") << "enter" << int(IDOK);
        QTest::newRow("Esc") << "escape" << int(IDCANCEL);
    }
    void okEnterAndEscEndIt() {
        QFETCH(QString, how);
        QFETCH(int, result);
        CAboutDlg about;
        int ended = 0;
        QTimer::singleShot(0, &about, [&] {
            if (how == "ok") {
                about.Control<QPushButton>(IDOK)->click();
            } else {
                QTest::keyClick(&about, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        QTimer::singleShot(5000, &about, [&about] { about.EndDialog(-1); });  // never hang
        ended = about.DoModal();
        QCOMPARE(ended, result);
    }

private:
    QList<QUrl> opened_;
};

QTEST_MAIN(CAboutDlgTest)
#include "CAboutDlgTest.moc"
