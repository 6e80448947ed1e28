#include "MapTestServer.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

MapTestServer::MapTestServer(Handler handler) : m_handler(std::move(handler))
{
    start();
    m_ready.acquire();
}

MapTestServer::~MapTestServer()
{
    quit();
    wait();
}

QUrl MapTestServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QList<QByteArray> MapTestServer::targets() const
{
    QMutexLocker lock(&m_lock);
    return m_targets;
}

void MapTestServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_lock);
    m_handler = std::move(handler);
}

void MapTestServer::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    m_port = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray received = socket->property("received").toByteArray() + socket->readAll();
                socket->setProperty("received", received);
                if (!received.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                const QByteArray target = received.split(' ').value(1);
                Handler handler;
                {
                    QMutexLocker lock(&m_lock);
                    m_targets.append(target);
                    handler = m_handler;
                }
                const MapTestReply reply = handler(target);
                if (reply.silent)
                    return;
                QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                answer += "Content-Type: " + reply.contentType + "\r\n";
                answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                answer += "Connection: close\r\n\r\n" + reply.body;
                socket->write(answer);
                socket->disconnectFromHost();
            });
        }
    });
    m_ready.release();
    exec();
}
