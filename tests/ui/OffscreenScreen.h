#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QtTest>

// Runs a QtTest object on the offscreen platform with one screen of the given size in pixels and
// scale factor, in place of the platform's default 800 x 600. The platform reads its screens
// from a file, so the screen is set before the application starts.
template <class Test>
int RunOnScreen(QSize pixels, int scaleFactor, int argc, char* argv[]) {
    QTemporaryDir folder;
    const QString screens = folder.filePath("screens.json");
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,)"
                              R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                   .arg(pixels.width())
                   .arg(pixels.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scaleFactor));
    QApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
