#pragma once

// Peer programs: a benchmark's peer library run on the same file in the same
// run, from a small program of its own (bench/NAME/peer/, built apart by
// scripts/bench into <build>/peers/NAME when the library is installed, never
// linked by the program). Each prints one line per timing:
//
//     WHAT COUNT SECONDS

#include "RunsInTurn.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

// The peer program `name` of the benchmark `bench`; empty when scripts/bench
// did not build it.
inline QString peerProgram(const QString &bench, const QString &name)
{
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("../peers/%1/%2").arg(bench, name));
    return QFileInfo(path).isExecutable() ? QFileInfo(path).canonicalFilePath() : QString();
}

// What a peer printed: the median seconds of each WHAT, and its COUNT.
struct PeerReadings
{
    std::map<std::string, double> seconds;
    int count = -1;
};

// Runs a peer program; answers what it printed, each WHAT `rounds` times
// with the same count (`count` when that is not negative). Empty when it
// failed or printed otherwise.
inline PeerReadings peerMedians(const QString &program, const QStringList &arguments, int count, int rounds)
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(program, arguments);
    if (!peer.waitForFinished(-1) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0)
        return {};
    std::map<std::string, std::vector<double>> readings;
    PeerReadings result;
    result.count = count;
    for (const QByteArray &line : peer.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3)
            continue;
        const int printed = fields.at(1).toInt();
        if (result.count >= 0 && printed != result.count)
            return {};
        result.count = printed;
        readings[fields.at(0).toStdString()].push_back(fields.at(2).toDouble());
    }
    for (auto &[what, times] : readings) {
        if (int(times.size()) != rounds)
            return {};
        result.seconds[what] = medianOf(std::move(times));
    }
    return result;
}
