// The program's Qt texts read Korean whatever the user's locale: the test runs in the C locale.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/artwork/DialogFont.h"
#include "ui/framework/ApplicationSetup.h"
#include "ui/framework/FolderChooser.h"
#include "ui/framework/MessageBox.h"

using namespace sorvane;

namespace {

// The texts of the buttons of the modal window that opens next, read from inside its loop
// once it is shown; the window is then closed.
template <class Window>
QStringList ButtonTextsOfNext(const std::function<void()>& open, QStringList* labels = nullptr) {
    QStringList texts;
    // The watcher must exist before open() runs, since open() only returns once the modal window
    // has been closed by the callback.
    const testing::WhenModalOpens<Window> read([&](Window& window) {
        // Only visible buttons are read, so any the window keeps hidden are left out.
        for (const QPushButton* button : window.template findChildren<QPushButton*>())
            if (button->isVisible()) texts << button->text();
        if (labels != nullptr)
            for (const QLabel* label : window.template findChildren<QLabel*>())
                *labels << label->text();
        window.close();
    });
    open();
    return texts;
}

}  // namespace

class ApplicationSetupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A Korean system locale would let the checks pass without the setup doing anything.
        QVERIFY2(QLocale::system().language() != QLocale::Korean, "the test runs in the C locale");
        // Setting up once here gives every test slot the same configured application.
        SetUpApplication(*qApp);
    }

    void theApplicationIsNamedAndDrawnInTheDialogFont() {
        QCOMPARE(QApplication::applicationName(), QString("Sorvane"));
        QCOMPARE(QApplication::desktopFileName(), QString("sorvane"));
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QApplication::font().family(), DialogFont().family());
        // The default locale is Korean although the system one is not, and that is what makes the
        // Qt texts Korean.
        QCOMPARE(QLocale().language(), QLocale::Korean);
    }

    void messageBoxButtonsReadKorean() {
        const QStringList buttons = ButtonTextsOfNext<QMessageBox>([] {
            MessageBox(nullptr, "정말 삭제하시겠습니까?", "삭제확인", MessageButtons::OkCancel);
        });
        // OkCancel must give exactly these two buttons, in Korean.
        QCOMPARE(buttons.size(), 2);
        QVERIFY2(buttons.contains("확인") && buttons.contains("취소"),
                 qPrintable(buttons.join('|')));
    }

    void theFolderChooserReadsKorean() {
        QStringList labels;
        const QStringList buttons = ButtonTextsOfNext<QFileDialog>(
            [] { ChooseFolder(nullptr, "입력 디렉토리 선택", "/tmp"); }, &labels);
        QVERIFY2(buttons.contains("취소"), qPrintable(buttons.join('|')));
        // No English button texts may remain beside the Korean ones.
        QVERIFY2(!buttons.contains("Cancel") && !buttons.contains("&Choose"),
                 qPrintable(buttons.join('|')));
        // Labels are checked as well, so the dialog's own texts are covered, not only its buttons.
        QVERIFY2(labels.contains("다음에서 찾기:"), qPrintable(labels.join('|')));
    }
};

QTEST_MAIN(ApplicationSetupTest)
#include "ApplicationSetupTest.moc"
