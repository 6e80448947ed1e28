#include "CrashSafety.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

const char kWriterFlag[] = "--pelmora-crash-writer";
constexpr int kFirstSaveTimeoutMs = 60000;

QHash<QString, CrashWriter> &writers()
{
    static QHash<QString, CrashWriter> registry;
    return registry;
}

// One write(2) per line: a line shorter than PIPE_BUF reaches the pipe whole,
// and nothing waits in a buffer when the process is killed.
void writeAcknowledgement(int n)
{
    const QByteArray line = "ack " + QByteArray::number(n) + '\n';
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (written <= 0)
            ::_exit(3);
        done += written;
    }
}

void collect(QProcess &child, QByteArray &pending, QList<int> &acknowledged)
{
    pending += child.readAllStandardOutput();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        if (line.startsWith("ack "))
            acknowledged.append(line.mid(4).toInt());
    }
}

} // namespace

bool registerCrashWriter(const char *name, CrashWriter writer)
{
    writers().insert(QString::fromLatin1(name), std::move(writer));
    return true;
}

KilledWriter runWriterUntilKilled(const char *name, const QString &path, int first, int killAfterMs)
{
    KilledWriter result;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QString::fromLatin1(kWriterFlag), QString::fromLatin1(name), path, QString::number(first) });
    if (!child.waitForStarted()) {
        result.error = QStringLiteral("the writer did not start: ") + child.errorString();
        return result;
    }
    QByteArray pending;
    QElapsedTimer clock;
    clock.start();
    while (result.acknowledged.isEmpty() && child.state() == QProcess::Running
        && clock.elapsed() < kFirstSaveTimeoutMs) {
        child.waitForReadyRead(100);
        collect(child, pending, result.acknowledged);
    }
    if (result.acknowledged.isEmpty()) {
        result.error = QStringLiteral("the writer reported no save");
        child.kill();
        child.waitForFinished();
        return result;
    }
    clock.restart();
    while (child.state() == QProcess::Running && clock.elapsed() < killAfterMs) {
        child.waitForReadyRead(int(qMax<qint64>(1, killAfterMs - clock.elapsed())));
        collect(child, pending, result.acknowledged);
    }
    const bool wasRunning = child.state() == QProcess::Running;
    child.kill(); // SIGKILL
    child.waitForFinished();
    // What the child wrote before it died is still in the pipe.
    collect(child, pending, result.acknowledged);
    if (!wasRunning)
        result.error
            = QStringLiteral("the writer stopped before it was killed (exit code %1)").arg(child.exitCode());
    return result;
}

void killWriterRepeatedly(const char *name, const QString &path, int kills, int maxKillAfterMs,
    const std::function<void(const QList<int> &acknowledged)> &verify)
{
    QList<int> acknowledged;
    int next = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int delay = int(QRandomGenerator::global()->bounded(maxKillAfterMs + 1));
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", " << delay << " ms after the first save");
        const KilledWriter run = runWriterUntilKilled(name, path, next, delay);
        ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
        acknowledged += run.acknowledged;
        next = acknowledged.last() + 2; // one more save may have returned unreported
        verify(acknowledged);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

int runCrashWriterIfAsked(int argc, char **argv)
{
    if (argc != 5 || std::strcmp(argv[1], kWriterFlag) != 0)
        return -1;
    QApplication app(argc, argv);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const CrashWriter writer = writers().value(name);
    if (!writer) {
        std::fprintf(stderr, "no crash writer named %s\n", argv[2]);
        return 2;
    }
    writer(QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt(), writeAcknowledgement);
    return 0;
}

} // namespace testsupport
