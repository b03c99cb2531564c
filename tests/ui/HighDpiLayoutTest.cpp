// Every window on a 1920 x 1080 screen at a scale factor of 2, which leaves 960 x 540 logical
// pixels: the windows fit, their controls can all be reached, and the pictures are drawn with
// the screen's pixels.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include <functional>
#include <memory>

#include "tests/ui/OffscreenScreen.h"
#include "UiTestSupport.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CAdvancedOptionDlg.h"
#include "ui/dialogs/CExtraOptionDlg.h"
#include "ui/dialogs/CInputFilterSetupDlg.h"
#include "ui/dialogs/CKeywordInsertDlg.h"
#include "ui/dialogs/CLeftFilesDlg.h"
#include "ui/dialogs/CPreviewDlg.h"
#include "ui/dialogs/CProgressDlg.h"
#include "ui/dialogs/CSorvaneDlg.h"
#include "ui/dialogs/LeftFileRows.h"
#include "ui/framework/ControlFactory.h"

using namespace sorvane;

namespace {

constexpr QSize kScreenPixels(1920, 1080);
constexpr int kScaleFactor = 2;
// What a window system's title bar takes above a window, in logical pixels, at the least.
constexpr int kTitleBar = 30;

using MakeDialog = std::function<std::unique_ptr<Dialog>()>;

template <class DialogClass>
MakeDialog Make() {
    return [] { return std::make_unique<DialogClass>(); };
}

// The controls of a dialog's template, wherever they sit now.
QList<QWidget*> TemplateControls(const Dialog& dialog) {
    QList<QWidget*> controls;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (widget->property(kControlIdProperty).isValid()) controls << widget;
    }
    return controls;
}

}  // namespace

Q_DECLARE_METATYPE(MakeDialog)

class HighDpiLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(),
                 kScreenPixels / kScaleFactor);
        QCOMPARE(qApp->devicePixelRatio(), qreal(kScaleFactor));
    }
    void init() { home_ = std::make_unique<testing::ScopedSettingsHome>(); }
    void cleanup() { home_.reset(); }

    void everyWindowFitsTheScreenWithEveryControlWithinReach_data() {
        QTest::addColumn<MakeDialog>("make");
        QTest::newRow("main window") << Make<CSorvaneDlg>();
        QTest::newRow("rule editor") << Make<CAdvancedOptionDlg>();
        QTest::newRow("picker") << Make<CKeywordInsertDlg>();
        QTest::newRow("extra options") << Make<CExtraOptionDlg>();
        QTest::newRow("input filter") << Make<CInputFilterSetupDlg>();
        QTest::newRow("about") << Make<CAboutDlg>();
        QTest::newRow("preview") << Make<CPreviewDlg>();
        QTest::newRow("progress") << MakeDialog(
            [] { return std::make_unique<CProgressDlg>(TransferMode::Copy); });
        QTest::newRow("files left") << MakeDialog([] {
            static const LeftFileRows none(TransferMode::Copy);
            return std::make_unique<CLeftFilesDlg>(none);
        });
    }
    void everyWindowFitsTheScreenWithEveryControlWithinReach() {
        QFETCH(MakeDialog, make);
        testing::MessageRecorder messages;
        const std::unique_ptr<Dialog> dialog = make();
        dialog->Create();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        const QRect screen = dialog->screen()->availableGeometry();
        const QRect frame = dialog->frameGeometry();
        QVERIFY2(frame.width() <= screen.width() && frame.height() + kTitleBar <= screen.height(),
                 qPrintable(QString("%1 x %2").arg(frame.width()).arg(frame.height())));

        // Each control stands inside what shows it, the window or the area that scrolls, down
        // to its bottom edge. (The banner overhangs the main window's right edge by a unit of
        // its template at any scale.)
        for (const QWidget* control : TemplateControls(*dialog)) {
            const QWidget* holder = control->parentWidget();
            const QRect place = control->geometry();
            QVERIFY2(place.top() >= 0 && place.bottom() <= holder->rect().bottom() &&
                         place.left() >= 0 && place.left() < holder->width(),
                     qPrintable(control->objectName()));
            // The window, the area that scrolls, or a part of the window such as a splitter.
            QVERIFY(holder == dialog.get() || dialog->Scrolls() || dialog->isAncestorOf(holder));
        }
        if (dialog->Scrolls()) {
            const auto* area = dialog->findChild<QScrollArea*>();
            QVERIFY(area->geometry().bottom() <= dialog->rect().bottom());
            QVERIFY(area->widget()->height() > area->viewport()->height());
        }
    }

    // Where the screen is short the rule list gives up rows, not the buttons below it their place.
    void theRuleEditorShrinksItsListRatherThanScroll() {
        testing::MessageRecorder messages;
        CAdvancedOptionDlg editor;
        editor.Create();
        QVERIFY(!editor.Scrolls());
        const QWidget* list = editor.ControlWidget(CAdvancedOptionDlg::IDC_RULE_LIST);
        const QWidget* done = editor.ControlWidget(CAdvancedOptionDlg::IDC_DONE);
        QVERIFY(list->height() >= 4 * list->fontMetrics().height());
        QVERIFY(list->geometry().bottom() < editor.ControlWidget(CAdvancedOptionDlg::IDC_UP)->y());
        QVERIFY(done->geometry().bottom() <= editor.height());
    }

    // The banner is drawn with the screen's pixels, two to each logical pixel, not scaled up.
    void theBannerIsDrawnAtTheScreensResolution() {
        testing::MessageRecorder messages;
        CSorvaneDlg main;
        main.Create();
        const auto* banner = main.Control<QLabel>(CSorvaneDlg::IDC_BANNER);
        const QPixmap picture = banner->pixmap();
        QCOMPARE(picture.devicePixelRatio(), qreal(kScaleFactor));
        QCOMPARE(picture.size(), QSize(560, 71) * kScaleFactor);
        QCOMPARE(banner->size(), QSize(560, 71));
    }

private:
    std::unique_ptr<testing::ScopedSettingsHome> home_;
};

int main(int argc, char* argv[]) {
    return RunOnScreen<HighDpiLayoutTest>(kScreenPixels, kScaleFactor, argc, argv);
}

#include "HighDpiLayoutTest.moc"
