// Starts the real program, as a user would, on the offscreen platform.

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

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
};

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
