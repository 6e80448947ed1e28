#pragma once
// The map services of a test: map_server.py of this folder on a port of its
// own, whose geocoder places every address at one point and whose tiles are
// plain green. The server prints the path of each request it answers.

#include "platform/testmain/TestPaths.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace programtest {

class MapServer
{
public:
    MapServer(const QString &latitude, const QString &longitude)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("python3"),
                        {testsupport::sourcePath(QStringLiteral("Pelmora/tests/program/map_server.py")), latitude,
                         longitude});
        if (!m_process.waitForStarted(10000))
            return;
        for (int round = 0; round < 60 && !m_said.contains('\n'); ++round) {
            m_process.waitForReadyRead(500);
            m_said += m_process.readAllStandardOutput();
        }
        if (m_said.startsWith("port "))
            m_base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(m_said.mid(5).trimmed());
    }
    ~MapServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    MapServer(const MapServer &) = delete;
    MapServer &operator=(const MapServer &) = delete;

    // The server's address; empty when it did not start.
    QString base() const { return m_base; }
    // The user defaults that send the program's geocoder and tiles to it.
    QString geocoderKey() const { return QStringLiteral("MapGoogleGeocoderURL"); }
    QString tilesKey() const { return QStringLiteral("MapTileServerURL"); }
    QString tiles() const { return m_base + QStringLiteral("/tiles/{z}/{x}/{y}.png"); }

    // Waits a bounded time, running `idle` between reads, until the server
    // was asked for paths holding each text; what it printed so far.
    QByteArray waitForRequests(const QStringList &texts, const std::function<void()> &idle)
    {
        const auto asked = [&] {
            for (const QString &text : texts)
                if (!m_said.contains(text.toUtf8()))
                    return false;
            return true;
        };
        for (int round = 0; round < 100 && !asked(); ++round) {
            m_process.waitForReadyRead(100);
            m_said += m_process.readAllStandardOutput();
            if (idle)
                idle();
        }
        return m_said;
    }
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QByteArray m_said;
    QString m_base;
};

} // namespace programtest
