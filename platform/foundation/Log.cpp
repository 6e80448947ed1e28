#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>

#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <sys/syscall.h>

namespace platform {

namespace {
std::atomic<LogSink> g_sink{nullptr};
QMutex g_writeLock;
} // namespace

void setLogSink(LogSink sink)
{
    g_sink.store(sink);
}

void log(const QString &text)
{
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationName()
                                                         : QStringLiteral("Pelmora");
    const QString line = QStringLiteral("%1 %2[%3:%4] %5")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                  program)
                             .arg(qint64(getpid()))
                             .arg(qint64(syscall(SYS_gettid)))
                             .arg(text);
    if (LogSink sink = g_sink.load()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    QMutexLocker locker(&g_writeLock);
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    fflush(stderr);
}

} // namespace platform
