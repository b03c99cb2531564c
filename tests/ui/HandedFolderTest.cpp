// A folder handed to the running window by a second start of the program, through the instance
// channel, on the offscreen platform.

#include <QtTest>

#include <future>

#include "UiTestSupport.h"
#include "platform/InstanceChannel.h"
#include "settings/SettingNames.h"
#include "ui/dialogs/CSorvaneDlg.h"
#include "ui/framework/HandedFolderWatcher.h"

using namespace sorvane;
using namespace std::chrono_literals;
using sorvane::testing::MessageRecorder;
using sorvane::testing::ScopedSettingsHome;
using sorvane::testing::StoredText;
using D = CSorvaneDlg;
using Result = InstanceChannel::SendResult;

namespace {

// The main window with a channel that hands folders to it, as start-up wires them.
struct ListeningWindow {
    ListeningWindow()
        : channel(runtime.filePath("window.socket").toStdString()),
          watcher(channel, [this](const std::string& folder) {
              BringToFront(dialog);
              dialog.TakeInputFolder(folder);
          }) {
        dialog.Create();
        dialog.show();
        QCoreApplication::processEvents();
    }

    // Sends from another thread, as a second start does, while the window's loop runs.
    Result Send(const std::string& folder) {
        auto sent = std::async(std::launch::async, [&] {
            return InstanceChannel::Send(channel.Path(), folder, 5s);
        });
        if (!QTest::qWaitFor([&] { return sent.wait_for(0s) == std::future_status::ready; }, 10000))
            return Result::kNoListener;
        return sent.get();
    }

    ScopedSettingsHome home;
    MessageRecorder messages;
    QTemporaryDir runtime;
    InstanceChannel channel;
    D dialog;
    HandedFolderWatcher watcher;
};

}  // namespace

class HandedFolderTest : public QObject {
    Q_OBJECT
private slots:
    void aHandedFolderBecomesTheInputFolderAndTheWindowComesToTheFront() {
        ListeningWindow window;
        QVERIFY(window.channel.IsListening());
        QWidget other;
        other.show();
        other.activateWindow();
        window.dialog.showMinimized();
        QTRY_VERIFY(window.dialog.isMinimized());

        QTemporaryDir pictures;
        const std::string folder = QFile::encodeName(pictures.path()).toStdString();
        QCOMPARE(window.Send(folder), Result::kDelivered);
        QTRY_COMPARE(window.dialog.Text(D::IDC_INPUT_FOLDER), folder);
        QCOMPARE(StoredText(setting::kInputDirectory), folder);
        QVERIFY(!window.dialog.isMinimized());
        QTRY_VERIFY(window.dialog.isActiveWindow());
    }

    // The checks of the folder chooser hold: the output folder and the root are refused with
    // their messages, and the input folder stays as it was.
    void aHandedFolderIsCheckedAsAChosenOne() {
        ListeningWindow window;
        QTemporaryDir input;
        QTemporaryDir output;
        const std::string inputFolder = QFile::encodeName(input.path()).toStdString();
        const std::string outputFolder = QFile::encodeName(output.path()).toStdString();
        window.dialog.TakeInputFolder(inputFolder);
        window.dialog.SetText(D::IDC_OUTPUT_FOLDER, outputFolder);
        window.messages.requests.clear();

        const std::pair<std::string, std::string> refusals[] = {
            {outputFolder, D::kSameFolder},
            {"/", D::kRootRefused},
        };
        for (const auto& [folder, message] : refusals) {
            QCOMPARE(window.Send(folder), Result::kDelivered);
            QTRY_COMPARE(window.messages.Texts().size(), size_t{1});
            QCOMPARE(window.messages.Texts().front(), message);
            QCOMPARE(window.dialog.Text(D::IDC_INPUT_FOLDER), inputFolder);
            QCOMPARE(StoredText(setting::kInputDirectory), inputFolder);
            window.messages.requests.clear();
        }
    }
};

QTEST_MAIN(HandedFolderTest)
#include "HandedFolderTest.moc"
