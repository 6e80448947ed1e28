#include "MapHttpReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <atomic>

namespace {

// Set when the application goes: reads still running give up at once.
std::atomic_bool stopping = false;

} // namespace

MapHttpResult mapHttpGet(const QUrl &url, int timeoutMilliseconds, qint64 sizeLimit)
{
    MapHttpResult result;
    // Reads queued when the program ends find no application to run them.
    if (stopping || !QCoreApplication::instance() || QCoreApplication::closingDown()) {
        result.error = QStringLiteral("the program is ending");
        return result;
    }
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        result.error = QStringLiteral("not an http or https address");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pelmora/%1").arg(QCoreApplication::applicationVersion()));
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received > sizeLimit || total > sizeLimit) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (stopping) {
            timedOut = true;
            reply->abort();
        }
    });
    watch.start(50);
    timer.start(timeoutMilliseconds);
    if (!reply->isFinished())
        loop.exec();

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        result.status = MapHttpResult::Status::TimedOut;
        result.error = QStringLiteral("no answer in time");
    } else if (tooLarge) {
        result.status = MapHttpResult::Status::TooLarge;
        result.error = QStringLiteral("answer too large");
    } else if (reply->error() != QNetworkReply::NoError) {
        // Qt's error text names the URL, which carries the address: keep the kind.
        result.error = QStringLiteral("network error %1").arg(int(reply->error()));
    } else {
        result.body = reply->readAll();
        if (result.body.size() > sizeLimit) {
            result.status = MapHttpResult::Status::TooLarge;
            result.error = QStringLiteral("answer too large");
            result.body.clear();
        } else {
            result.status = MapHttpResult::Status::Ok;
        }
    }
    delete reply;
    return result;
}

QThreadPool &mapReadPool(const char *purpose, int maxThreads)
{
    static QMutex lock;
    static QHash<QByteArray, QThreadPool *> pools;
    QMutexLocker locker(&lock);
    QThreadPool *&pool = pools[QByteArray(purpose)];
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(maxThreads);
        if (QCoreApplication *application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, pool, [pool] {
                stopping = true;
                pool->clear();
            });
            // Emitted before the application's children, the pools, are deleted.
            QObject::connect(application, &QObject::destroyed, [] { stopping = true; });
        }
    }
    return *pool;
}
