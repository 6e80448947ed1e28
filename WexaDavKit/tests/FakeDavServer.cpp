#include "FakeDavServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include "platform/testmain/TestPaths.h"

namespace {

QByteArray fixture(const char *name)
{
    QFile file(testsupport::sourcePath(QStringLiteral(WDVK_TEST_TLS_DIR "/") + QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 207: return "Multi-Status";
    case 301: return "Moved Permanently";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 412: return "Precondition Failed";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The request once the whole of it arrived; nothing before.
std::optional<RecordedRequest> parse(const QByteArray &buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    RecordedRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headerEnd + 4, length);
    return request;
}

} // namespace

FakeDavServer::FakeDavServer(Handler handler, const QSslCertificate &certificate, const QSslKey &key)
    : m_tls(!certificate.isNull()), m_handler(std::move(handler))
{
    if (m_tls) {
        auto *server = new QSslServer(this);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    m_server->listen(QHostAddress::LocalHost, 0);
}

FakeDavServer::~FakeDavServer() = default;

bool FakeDavServer::isListening() const { return m_server->isListening(); }
quint16 FakeDavServer::port() const { return m_server->serverPort(); }

QUrl FakeDavServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(path);
    return url;
}

CannedReply FakeDavServer::multistatus(const QByteArray &xml)
{
    return { 207, { { "Content-Type", "application/xml; charset=utf-8" } }, xml };
}

void FakeDavServer::serve(QTcpSocket *socket)
{
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const std::optional<RecordedRequest> request = parse(*buffer);
        if (!request)
            return;
        buffer->clear();
        m_requests.append(*request);
        const CannedReply reply = m_handler(*request);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        out += reply.body;
        socket->write(out);
        socket->disconnectFromHost();
    });
}

QSslCertificate testCaCertificate() { return QSslCertificate(fixture("ca.crt")); }
QSslCertificate testServerCertificate() { return QSslCertificate(fixture("server.crt")); }
QSslKey testServerKey() { return QSslKey(fixture("server.key"), QSsl::Rsa); }
QSslCertificate untrustedCertificate() { return QSslCertificate(fixture("untrusted.crt")); }
QSslKey untrustedKey() { return QSslKey(fixture("untrusted.key"), QSsl::Rsa); }

void trustTestCa()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!configuration.caCertificates().contains(testCaCertificate())) {
        configuration.addCaCertificate(testCaCertificate());
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
}
