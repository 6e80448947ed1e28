#pragma once

// A real CalDAV/CardDAV server for tests: Radicale on a free loopback port,
// with a plain htpasswd file (user "ann", password "secret") and a storage
// folder of its own, and plain authenticated HTTP requests for playing the
// other client.

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class RadicaleServer
{
public:
    static constexpr int kStartTimeoutMs = 20000;

    struct Answer
    {
        int status = 0;
        QByteArray etag;
        QByteArray body;
    };

    ~RadicaleServer() { stop(); }

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("radicale")); }

    // Starts the server; empty when it listens, else why not.
    QString start()
    {
        if (program().isEmpty())
            return QStringLiteral("radicale is not installed (scripts/install-deps installs it)");
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder");
        // Started again after a stop: the same port and storage.
        if (m_port == 0) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            m_port = probe.serverPort();
        }
        QFile users(m_folder.filePath(QStringLiteral("users")));
        if (!users.open(QIODevice::WriteOnly))
            return users.errorString();
        users.write("ann:secret\n");
        users.close();
        QFile config(m_folder.filePath(QStringLiteral("config")));
        if (!config.open(QIODevice::WriteOnly))
            return config.errorString();
        config.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                    "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\nhtpasswd_encryption = plain\n"
                                    "[storage]\nfilesystem_folder = %3\n"
                                    "[rights]\ntype = owner_only\n[web]\ntype = none\n[logging]\nlevel = warning\n")
                         .arg(m_port)
                         .arg(users.fileName(), m_folder.filePath(QStringLiteral("collections")))
                         .toUtf8());
        config.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program(), { QStringLiteral("--config"), config.fileName() });
        if (!m_process.waitForStarted(kStartTimeoutMs))
            return QStringLiteral("radicale did not start");
        QElapsedTimer clock;
        clock.start();
        while (m_process.state() == QProcess::Running && clock.elapsed() < kStartTimeoutMs) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(250))
                return {};
            m_process.waitForFinished(100); // returns at once if it ended
        }
        return QStringLiteral("radicale did not start listening");
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }
    // The server's storage (its collections under "collection-root").
    QString storageFolder() const { return m_folder.filePath(QStringLiteral("collections")); }
    QUrl url(const QString &path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // One request as user "ann"; extra header fields as given; status 0 when
    // no answer came within the time.
    Answer send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                const QByteArray &contentType = {}, const QList<std::pair<QByteArray, QByteArray>> &headers = {},
                int waitMs = kStartTimeoutMs)
    {
        QNetworkRequest request(url(path));
        request.setRawHeader("Authorization", "Basic " + QByteArray("ann:secret").toBase64());
        if (!contentType.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, body);
        const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, waitMs);
        Answer answer;
        answer.status = finished ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        answer.etag = reply->rawHeader("ETag");
        answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    Answer makeCalendar(const QString &path, const QByteArray &name, const QByteArray &components = "VEVENT")
    {
        QByteArray set;
        for (const QByteArray &component : components.split(','))
            set += "<C:comp name=\"" + component + "\"/>";
        return send("MKCALENDAR", path,
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><C:mkcalendar xmlns:D=\"DAV:\" "
                    "xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop><D:displayname>"
                        + name + "</D:displayname><C:supported-calendar-component-set>" + set
                        + "</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>",
                    "application/xml");
    }

    Answer makeAddressBook(const QString &path, const QByteArray &name)
    {
        return send("MKCOL", path,
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:mkcol xmlns:D=\"DAV:\" "
                    "xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype><D:collection/>"
                    "<CR:addressbook/></D:resourcetype><D:displayname>"
                        + name + "</D:displayname></D:prop></D:set></D:mkcol>",
                    "application/xml");
    }

private:
    QTemporaryDir m_folder;
    quint16 m_port = 0;
    QProcess m_process;
    QNetworkAccessManager m_network;
};
