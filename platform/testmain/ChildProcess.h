#pragma once

// For tests that a library is loaded only when a feature first needs it: the
// checks run in a process of their own (this test program started again on
// one test), which has loaded nothing yet and whose environment may name a
// missing module.

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace childprocess {

// Whether a library whose file name holds fileName is mapped into this
// process.
inline bool libraryIsLoaded(const char *fileName)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName);
}

// True in the processes runTest starts: tests meant to run only there skip
// otherwise.
inline bool runsAsChild()
{
    return qEnvironmentVariableIsSet("PELMORA_TEST_CHILD");
}

struct Outcome
{
    // The one test ran and passed (or skipped itself).
    bool passed = false;
    bool skipped = false;
    QString output;
};

// Runs the test of this program named by filter ("Suite.Test") in a process
// of its own, with the variables of environment added to this one's.
inline Outcome runTest(const QString &filter, const QList<QPair<QString, QString>> &environment = {})
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_TEST_CHILD"), QStringLiteral("1"));
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    Outcome outcome;
    const bool finished = child.waitForFinished(60000);
    outcome.output = QString::fromLocal8Bit(child.readAll());
    outcome.skipped = outcome.output.contains(QLatin1String("[  SKIPPED ] 1 test"));
    outcome.passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && (outcome.skipped || outcome.output.contains(QLatin1String("[  PASSED  ] 1 test")));
    return outcome;
}

} // namespace childprocess
