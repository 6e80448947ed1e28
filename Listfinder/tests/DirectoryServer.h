#pragma once

// A directory service written for the tests: HTTP/1.1 on 127.0.0.1 (plain,
// or TLS with the fixture certificate). Each request is answered from a
// table of path-and-query prefixes; every request target is recorded.

#include "platform/testmain/TestPaths.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

class DirectoryServer : public QObject
{
public:
    struct Answer
    {
        QByteArray body;
        QByteArray contentType = "text/xml; charset=utf-8";
        bool closeMidway = false; // sends half the body, then closes
        QByteArray location = {};  // when set: a "302 Found" to this address
        QByteArray status = "200 OK";
        bool held = false; // answered only once release() is called for its prefix
    };

    explicit DirectoryServer(bool tls = false)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(certificate());
            QFile keyFile(testsupport::sourcePath(QStringLiteral(LISTFINDER_FIXTURES "/test-service.key")));
            keyFile.open(QIODevice::ReadOnly);
            config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            m_server.reset(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        m_server->listen(QHostAddress::LocalHost);
        m_tls = tls;
    }

    static QSslCertificate certificate()
    {
        QFile file(testsupport::sourcePath(QStringLiteral(LISTFINDER_FIXTURES "/test-service.crt")));
        file.open(QIODevice::ReadOnly);
        return QSslCertificate(file.readAll());
    }

    QUrl baseAddress() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/dir")
                        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(m_server->serverPort()));
    }

    // Answers requests whose path and query begin with prefix (the longest
    // prefix wins).
    void route(const QByteArray &prefix, const Answer &answer) { m_routes.insert(prefix, answer); }
    void route(const QByteArray &prefix, const QByteArray &body) { m_routes.insert(prefix, Answer{body}); }

    // Answers the held requests of a prefix, and its later ones at once.
    void release(const QByteArray &prefix)
    {
        m_released.insert(prefix);
        for (qsizetype i = 0; i < m_held.size();) {
            if (m_held.at(i).prefix != prefix) {
                ++i;
                continue;
            }
            const Held held = m_held.takeAt(i);
            if (held.socket) {
                held.socket->write(held.bytes);
                held.socket->disconnectFromHost();
            }
        }
    }

    QList<QByteArray> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
            const QList<QByteArray> parts = line.split(' ');
            const QByteArray target = parts.value(1);
            buffer->remove(0, end + 4);
            {
                QMutexLocker lock(&m_mutex);
                m_requests.append(target);
            }
            QByteArray best;
            for (auto it = m_routes.cbegin(); it != m_routes.cend(); ++it) {
                if (target.startsWith(it.key()) && it.key().size() > best.size())
                    best = it.key();
            }
            const Answer answer = m_routes.value(best, Answer{QByteArray(), "text/plain", false});
            QByteArray head = "HTTP/1.1 " + answer.status + "\r\nContent-Type: " + answer.contentType
                + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            if (best.isEmpty())
                head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n";
            else if (!answer.location.isEmpty())
                head = "HTTP/1.1 302 Found\r\nLocation: " + answer.location + "\r\nContent-Length: "
                    + QByteArray::number(answer.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            if (answer.closeMidway) {
                socket->write(head + answer.body.left(answer.body.size() / 2));
                socket->flush();
                socket->disconnectFromHost();
                return;
            }
            if (answer.held && !m_released.contains(best)) {
                m_held.append(Held{best, socket, head + answer.body});
                return;
            }
            socket->write(head + answer.body);
            socket->disconnectFromHost();
        });
    }

    struct Held
    {
        QByteArray prefix;
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
    };

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QList<Held> m_held;
    QSet<QByteArray> m_released;
    QHash<QByteArray, Answer> m_routes;
    mutable QMutex m_mutex;
    QList<QByteArray> m_requests;
};

// An answer page of the service: the head and n records numbered from first.
inline QByteArray directoryAnswer(int total, int count, int first, int n, const QByteArray &extraHead = {})
{
    QByteArray out = "<?xml version=\"1.0\"?><result>";
    if (total >= 0)
        out += "<total>" + QByteArray::number(total) + "</total>";
    if (count >= 0)
        out += "<count>" + QByteArray::number(count) + "</count>";
    out += extraHead;
    for (int i = first; i < first + n; ++i)
        out += "<anyType xsi:type=\"ResultItem\"><last>Name" + QByteArray::number(i)
            + "</last><first>F</first><city>Town</city><phone>555-" + QByteArray::number(i)
            + "</phone></anyType>";
    out += "</result>";
    return out;
}
