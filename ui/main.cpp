#include <QApplication>

#include <chrono>
#include <cstring>
#include <iostream>

#include "platform/FolderOps.h"
#include "platform/InstanceChannel.h"
#include "platform/SingleInstanceLock.h"
#include "ui/dialogs/CSorvaneDlg.h"
#include "ui/framework/ApplicationSetup.h"
#include "ui/framework/HandedFolderWatcher.h"
#include "ui/framework/WindowCommandLine.h"

namespace {

using sorvane::WindowCommandLine;
using Request = WindowCommandLine::Request;

// One copy per user login: a second start finds this lock taken.
constexpr const char* kInstanceLockName = "LetdystChZxztgt";
// How long a second start waits for a window that is still starting to listen.
constexpr std::chrono::seconds kHandOverPatience{10};

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Answer(Request request) {
    if (request == Request::kVersion) {
        WindowCommandLine::PrintVersion(std::cout);
    } else {
        WindowCommandLine::PrintUsage(std::cout);
    }
    return kExitOk;
}

int WrongUsage(const WindowCommandLine& commandLine) {
    std::cerr << "sorvane: " << commandLine.Problem() << "\n";
    WindowCommandLine::PrintUsage(std::cerr);
    return kExitUsage;
}

// The second start hands its folder to the window that runs.
int HandOver(const sorvane::SingleInstanceLock& lock, const std::string& folder) {
    using Result = sorvane::InstanceChannel::SendResult;
    const Result result = sorvane::InstanceChannel::Send(lock.ChannelPath(), folder,
                                                         kHandOverPatience);
    if (result == Result::kDelivered) return kExitOk;
    std::cerr << "sorvane: the window that runs could not be given " << folder << " ("
              << (result == Result::kNoListener ? "it does not listen" : "it did not answer")
              << ")\n";
    return kExitFailure;
}

}  // namespace

// The main dialog is the program's whole life: when it ends, the program ends. A second start
// hands the folder it was given to the window that runs, and ends without a word when it was
// given none; the running copy stays as it is then.
int main(int argc, char* argv[]) {
    if (const Request early = WindowCommandLine::HelpOrVersion(argc, argv); early != Request::kOpen)
        return Answer(early);
    // Qt takes its own options out of argv.
    QApplication application(argc, argv);
    const WindowCommandLine commandLine(argc, argv);
    if (commandLine.GetRequest() == Request::kWrongUsage) return WrongUsage(commandLine);
    const std::string& folder = commandLine.Folder();
    if (!folder.empty() && !sorvane::IsFolder(folder)) {
        std::cerr << "sorvane: " << folder << " is not a folder\n";
        return kExitFailure;
    }

    const sorvane::SingleInstanceLock instanceLock(kInstanceLockName);
    if (instanceLock.AnotherInstanceRuns()) {
        return folder.empty() ? kExitOk : HandOver(instanceLock, folder);
    }
    sorvane::InstanceChannel channel(
        instanceLock.GetState() == sorvane::SingleInstanceLock::State::kHeld
            ? instanceLock.ChannelPath()
            : std::string());
    sorvane::SetUpApplication(application);

    sorvane::CSorvaneDlg mainDialog;
    if (!folder.empty()) mainDialog.TakeInputFolder(folder);
    const sorvane::HandedFolderWatcher watcher(channel, [&mainDialog](const std::string& handed) {
        sorvane::BringToFront(mainDialog);
        mainDialog.TakeInputFolder(handed);
    });
    mainDialog.DoModal();
    return kExitOk;
}
