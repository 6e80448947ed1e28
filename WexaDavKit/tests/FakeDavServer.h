#pragma once

// A small HTTP/1.1 server on 127.0.0.1 (plain or TLS) for the tests: it keeps
// every request it gets and answers through a handler. One request per
// connection.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <functional>

struct RecordedRequest
{
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct CannedReply
{
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

class FakeDavServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<CannedReply(const RecordedRequest &request)>;

    // Listens on a free loopback port; with a certificate and key, speaks TLS.
    explicit FakeDavServer(Handler handler, const QSslCertificate &certificate = QSslCertificate(), const QSslKey &key = QSslKey());
    ~FakeDavServer() override;

    bool isListening() const;
    quint16 port() const;
    QUrl url(const QString &path = QStringLiteral("/")) const;
    const QList<RecordedRequest> &requests() const { return m_requests; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // A 207 multi-status answer.
    static CannedReply multistatus(const QByteArray &xml);

private:
    void serve(QTcpSocket *socket);
    QTcpServer *m_server;
    bool m_tls;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
};

// The test certificates: a CA the tests trust, a server certificate for
// 127.0.0.1 signed by it, and a self-signed one nobody trusts.
QSslCertificate testCaCertificate();
QSslCertificate testServerCertificate();
QSslKey testServerKey();
QSslCertificate untrustedCertificate();
QSslKey untrustedKey();
// Makes every later TLS connection of the process trust the test CA.
void trustTestCa();
