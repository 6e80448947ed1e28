#pragma once

// A small HTTP server on 127.0.0.1 that runs on a thread of its own, so the
// engines' blocking reads can be driven from the test's thread. Each
// connection gets one answer from the handler; a "silent" answer never comes.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QUrl>

#include <functional>

struct MapTestReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    bool silent = false;
};

class MapTestServer : public QThread
{
public:
    using Handler = std::function<MapTestReply(const QByteArray &target)>;

    explicit MapTestServer(Handler handler);
    ~MapTestServer() override;

    QUrl url() const;
    // The request targets (path and query) in the order they came.
    QList<QByteArray> targets() const;
    void setHandler(Handler handler);

protected:
    void run() override;

private:
    mutable QMutex m_lock;
    Handler m_handler;
    QList<QByteArray> m_targets;
    QSemaphore m_ready;
    quint16 m_port = 0;
};
