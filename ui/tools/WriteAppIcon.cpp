// Writes the application icon, drawn by the program itself, as the PNG files of an icon theme:
//   QT_QPA_PLATFORM=offscreen sorvane-write-icon OUTPUT_FOLDER
// gives OUTPUT_FOLDER/<size>x<size>/apps/sorvane.png for every size the desktop asks for.

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include <cstdio>

#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QIcon icon = sorvane::LoadIcon(sorvane::IDR_MAINFRAME);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = output.filePath(folder + QStringLiteral("/sorvane.png"));
        if (!output.mkpath(folder) || !icon.pixmap(size, size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
