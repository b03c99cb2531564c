// Starts the real program, as a user would, on the offscreen platform.

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kLockName = "LetdystChZxztgt";

// Whether the process holds an advisory whole-file lock on the file with this inode.
bool HoldsFlock(qint64 pid, ino_t inode) {
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArray pidText = QByteArray::number(pid);
    const QByteArray inodeText = ":" + QByteArray::number(static_cast<qulonglong>(inode));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[4] == pidText &&
            fields[5].endsWith(inodeText)) {
            return true;
        }
    }
    return false;
}

// The stored input folder, as the program's own store reads it.
std::string StoredInput() {
    return sorvane::ReadSettingText(sorvane::SettingsStore(), sorvane::setting::kInputDirectory);
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartEndsSilentlyWhileTheFirstRuns() {
        QTemporaryDir runtime;
        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("XDG_CONFIG_HOME", config.path());

        // A fresh store: the first copy waits in its first-run message.
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(SORVANE_GUI_BINARY, {});
        QVERIFY(first.waitForStarted());
        const QByteArray lockPath = QFile::encodeName(runtime.filePath(kLockName));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath(kLockName)), 20000);
        struct stat lockFile {};
        QCOMPARE(stat(lockPath.constData(), &lockFile), 0);
        QTRY_VERIFY_WITH_TIMEOUT(HoldsFlock(first.processId(), lockFile.st_ino), 20000);

        // Had the second copy opened its window, it would wait in the same message forever.
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(SORVANE_GUI_BINARY, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);

        // The lock goes with the process, however it ends: the next start runs.
        first.kill();
        QVERIFY(first.waitForFinished(20000));
        QProcess third;
        third.setProcessEnvironment(environment);
        third.start(SORVANE_GUI_BINARY, {});
        QVERIFY(third.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(HoldsFlock(third.processId(), lockFile.st_ino), 20000);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        QVERIFY(third.waitForFinished(20000));
    }

    // The window program's own words: usage and version need no window, and a wrong command
    // line is refused before any window opens.
    void theCommandLineIsReadBeforeAnyWindowOpens() {
        struct Case {
            QStringList arguments;
            int exitCode;
            QByteArray out;  // what standard output must hold
            QByteArray err;  // what standard error must hold
        };
        const Case cases[] = {
            {{"--help"}, 0, "man sorvane", ""},
            {{"-platform", "offscreen", "--version"}, 0, "sorvane " SORVANE_VERSION "\n", ""},
            {{"--bogus"}, 2, "", "unknown option '--bogus'"},
            {{"/tmp", "/var"}, 2, "", "one folder at most"},
            {{"/nonexistent/folder"}, 1, "", "/nonexistent/folder is not a folder"},
        };
        for (const Case& c : cases) {
            QTemporaryDir runtime;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            environment.insert("XDG_RUNTIME_DIR", runtime.path());
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(SORVANE_GUI_BINARY, c.arguments);
            QVERIFY2(program.waitForFinished(20000), qPrintable(c.arguments.join(' ')));
            const QByteArray out = program.readAllStandardOutput();
            const QByteArray err = program.readAllStandardError();
            QVERIFY2(program.exitCode() == c.exitCode, qPrintable(c.arguments.join(' ') + err));
            QVERIFY2(c.out.isEmpty() ? out.isEmpty() : out.contains(c.out), out.constData());
            QVERIFY2(err.contains(c.err), err.constData());
            if (c.exitCode == 2) QVERIFY2(err.contains("usage: sorvane"), err.constData());
        }
    }

    // `sorvane FOLDER` opens with FOLDER as the input folder; a second start with another
    // folder hands it to the window that runs, which takes it in its place.
    void aFolderGivenIsTheInputFolderAndASecondStartHandsItsOwnOver() {
        QTemporaryDir runtime;
        const sorvane::testing::ScopedConfigHome config;
        QTemporaryDir pictures;
        QVERIFY(QDir(pictures.path()).mkpath("phone") && QDir(pictures.path()).mkpath("card"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.Path()));

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setWorkingDirectory(pictures.path());
        first.start(SORVANE_GUI_BINARY, {"phone"});
        QVERIFY(first.waitForStarted());
        const std::string phone = QFile::encodeName(pictures.filePath("phone")).toStdString();
        QTRY_COMPARE_WITH_TIMEOUT(StoredInput(), phone, 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(pictures.path());
        second.start(SORVANE_GUI_BINARY, {"./card/"});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        const std::string card = QFile::encodeName(pictures.filePath("card")).toStdString();
        QTRY_COMPARE_WITH_TIMEOUT(StoredInput(), card, 20000);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished(20000));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
