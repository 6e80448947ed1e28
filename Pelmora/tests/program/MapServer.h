#pragma once
// The web services of a test: a script of this folder on a port of its own,
// which prints "port N" once it listens and then the path of each request it
// answers. MapServer: map_server.py, whose geocoder places every address at
// one point and whose tiles are plain green.

#include "platform/testmain/TestPaths.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace programtest {

class ScriptServer
{
public:
    ScriptServer(const QString &script, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("python3"),
                        QStringList{testsupport::sourcePath(QStringLiteral("Pelmora/tests/program/") + script)}
                            + arguments);
        if (!m_process.waitForStarted(10000))
            return;
        for (int round = 0; round < 60 && !m_said.contains('\n'); ++round) {
            m_process.waitForReadyRead(500);
            m_said += m_process.readAllStandardOutput();
        }
        if (m_said.startsWith("port "))
            m_base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(m_said.mid(5).trimmed());
    }
    ~ScriptServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ScriptServer(const ScriptServer &) = delete;
    ScriptServer &operator=(const ScriptServer &) = delete;

    // The server's address; empty when it did not start.
    QString base() const { return m_base; }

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
    // Likewise, until paths holding the text were asked for `count` times.
    QByteArray waitForRequestCount(const QString &text, int count, const std::function<void()> &idle)
    {
        for (int round = 0; round < 100 && m_said.count(text.toUtf8()) < count; ++round) {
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

class MapServer : public ScriptServer
{
public:
    MapServer(const QString &latitude, const QString &longitude)
        : ScriptServer(QStringLiteral("map_server.py"), {latitude, longitude})
    {
    }

    // The user defaults that send the program's geocoder and tiles to it.
    QString geocoderKey() const { return QStringLiteral("MapGoogleGeocoderURL"); }
    QString tilesKey() const { return QStringLiteral("MapTileServerURL"); }
    QString tiles() const { return base() + QStringLiteral("/tiles/{z}/{x}/{y}.png"); }
};

} // namespace programtest
