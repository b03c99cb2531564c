#include <QApplication>

#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/framework/DialogFont.h"

// Until the main window exists, the program shows its About box.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setWindowIcon(sorvane::LoadIcon(sorvane::IDR_MAINFRAME));
    QApplication::setFont(sorvane::DialogFont());
    sorvane::CAboutDlg about;
    about.DoModal();
    return 0;
}
