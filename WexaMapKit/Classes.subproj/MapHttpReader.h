#pragma once

// One blocking GET for the request and tile threads: it runs its own event
// loop, so it may be called on any thread with an event dispatcher (the
// pool's threads, or the main thread). A read that outlasts the time-out or
// grows past the size limit is abandoned.

#include <QByteArray>
#include <QString>
#include <QUrl>

struct MapHttpResult
{
    enum class Status { Ok, Failed, TimedOut, TooLarge };
    Status status = Status::Failed;
    int httpStatus = 0;
    QByteArray body;
    QString error;   // no URL in it: URLs carry addresses and keys

    bool ok() const { return status == Status::Ok; }
};

MapHttpResult mapHttpGet(const QUrl &url, int timeoutMilliseconds, qint64 sizeLimit);

// A pool for reads: its waiting reads are dropped, and running ones waited
// for, when the application is about to end.
class QThreadPool;
QThreadPool &mapReadPool(const char *purpose, int maxThreads);
