#include <QApplication>

#include "platform/SingleInstanceLock.h"
#include "ui/dialogs/CSorvaneDlg.h"
#include "ui/framework/ApplicationSetup.h"

namespace {
// One copy per user login: a second start finds this lock taken.
constexpr const char* kInstanceLockName = "LetdystChZxztgt";
}  // namespace

// The main dialog is the program's whole life: when it ends, the program ends. A second start
// ends at once, before any window exists, without a word; the running copy stays as it is.
int main(int argc, char* argv[]) {
    const sorvane::SingleInstanceLock instanceLock(kInstanceLockName);
    if (instanceLock.AnotherInstanceRuns()) {
        return 0;
    }
    QApplication application(argc, argv);
    sorvane::SetUpApplication(application);

    sorvane::CSorvaneDlg mainDialog;
    mainDialog.DoModal();
    return 0;
}
