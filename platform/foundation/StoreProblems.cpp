#include "StoreProblems.h"

#include "Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <sqlite3.h>

namespace platform {

namespace {

struct ProblemState
{
    QMutex mutex;
    StoreProblemHandler handler;
    // Stores whose failed save was told and not yet followed by a good one,
    // each with the way to try its save again.
    QHash<QString, std::function<void()>> failingSaves;
    QSet<QString> failedReads; // the stores whose failed read was told
    int retryInterval = 30000;
    QPointer<QTimer> retryTimer; // lives on the application's thread
    // Where this process moved damaged stores (absolute paths).
    QSet<QString> movedAside;
};

const QLatin1String kKeptMark(".damaged-");

ProblemState &state()
{
    static ProblemState s;
    return s;
}

QString describe(const StoreProblem &problem)
{
    switch (problem.kind) {
    case StoreProblem::Kind::Replaced:
        return QStringLiteral("store %1 could not be opened (%2); kept as %3, a fresh store made")
            .arg(problem.path, problem.reason, problem.keptPath);
    case StoreProblem::Kind::NotOpened:
        return QStringLiteral("store %1 could not be opened (%2); working in memory")
            .arg(problem.path, problem.reason);
    case StoreProblem::Kind::Saved:
        return QStringLiteral("store %1 saved again").arg(problem.path);
    case StoreProblem::Kind::ReadFailed:
        return QStringLiteral("store %1 could not be read (%2)").arg(problem.path, problem.reason);
    case StoreProblem::Kind::SaveFailed:
        break;
    }
    return QStringLiteral("store %1 could not be saved (%2)").arg(problem.path, problem.reason);
}

// Tries every failing save again; stops when none is left.
void retryFailingSaves()
{
    ProblemState &s = state();
    QList<std::function<void()>> retries;
    {
        QMutexLocker lock(&s.mutex);
        if (s.failingSaves.isEmpty()) {
            if (s.retryTimer)
                s.retryTimer->stop();
            return;
        }
        for (const std::function<void()> &retry : std::as_const(s.failingSaves)) {
            if (retry)
                retries << retry;
        }
    }
    for (const std::function<void()> &retry : std::as_const(retries))
        retry();
}

// Starts the retries on the application's thread (a save may fail on
// another).
void scheduleRetries()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [app] {
            ProblemState &s = state();
            QMutexLocker lock(&s.mutex);
            if (!s.retryTimer) {
                s.retryTimer = new QTimer(app);
                QObject::connect(s.retryTimer, &QTimer::timeout, app, &retryFailingSaves);
            }
            s.retryTimer->setInterval(s.retryInterval);
            if (!s.retryTimer->isActive())
                s.retryTimer->start();
        },
        Qt::QueuedConnection);
}

bool renameIfPresent(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (!info.exists() && !info.isSymLink())
        return true;
    return QDir().rename(from, to);
}

} // namespace

void setStoreProblemHandler(StoreProblemHandler handler)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    s.handler = std::move(handler);
    s.failingSaves.clear();
    s.failedReads.clear();
}

bool storeProblemsAreTold()
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    return bool(s.handler);
}

void reportStoreProblem(const StoreProblem &problem)
{
    log(describe(problem));
    ProblemState &s = state();
    StoreProblemHandler handler;
    {
        QMutexLocker lock(&s.mutex);
        if (problem.kind == StoreProblem::Kind::SaveFailed) {
            const QString key = QFileInfo(problem.path).absoluteFilePath();
            const bool told = s.failingSaves.contains(key);
            // The latest way to save again is kept: the store may be another
            // one by now (the same file opened again).
            s.failingSaves.insert(key, problem.retrySave);
            if (!told)
                scheduleRetries();
            if (told)
                return;
        }
        if (problem.kind == StoreProblem::Kind::ReadFailed) {
            const QString key = QFileInfo(problem.path).absoluteFilePath();
            if (s.failedReads.contains(key))
                return;
            s.failedReads.insert(key);
        }
        handler = s.handler;
    }
    if (handler)
        handler(problem);
}

void reportStoreSaved(const QString &path)
{
    ProblemState &s = state();
    StoreProblemHandler handler;
    {
        QMutexLocker lock(&s.mutex);
        if (s.failingSaves.isEmpty() || !s.failingSaves.remove(QFileInfo(path).absoluteFilePath()))
            return;
        handler = s.handler;
    }
    log(QStringLiteral("store %1 saved the changes an earlier save could not").arg(path));
    if (handler)
        handler({StoreProblem::Kind::Saved, path, QString(), QString(), {}});
}

void setSaveRetryInterval(int milliseconds)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    s.retryInterval = milliseconds;
    if (s.retryTimer)
        QMetaObject::invokeMethod(s.retryTimer, [timer = s.retryTimer, milliseconds] { timer->setInterval(milliseconds); });
}

bool storeIsDamaged(const QString &path, int openResult)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        return false;
    if (info.exists() && !info.isFile())
        return true;
    const int primary = openResult & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString moveDamagedStoreAside(const QString &path, QString *error)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = path + kKeptMark + stamp;
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = path + kKeptMark + QStringLiteral("%1-%2").arg(stamp).arg(n);
    // Noted first: a start that looks for stores kept aside at this moment
    // leaves out the one whose user is being told now.
    {
        ProblemState &s = state();
        QMutexLocker lock(&s.mutex);
        s.movedAside.insert(QFileInfo(kept).absoluteFilePath());
    }
    if (!QDir().rename(path, kept)) {
        ProblemState &s = state();
        QMutexLocker lock(&s.mutex);
        s.movedAside.remove(QFileInfo(kept).absoluteFilePath());
        if (error)
            *error = QStringLiteral("%1 cannot be moved to %2").arg(path, kept);
        return QString();
    }
    // The log and the shared memory go with the file they belong to: left
    // behind, SQLite would replay the old log into the fresh store.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString companion = path + QLatin1String(suffix);
        if (!renameIfPresent(companion, kept + QLatin1String(suffix)))
            log(QStringLiteral("store companion %1 could not be moved aside").arg(companion));
    }
    return kept;
}

QStringList storesKeptAside(const QString &folder)
{
    // The stores live in the folder and in folders of their own just below
    // it (the contacts' book): two levels are looked through, no deeper.
    QStringList kept;
    const QDir::Filters filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const auto look = [&kept, filter](const QDir &dir, bool descend, const auto &self) -> void {
        for (const QFileInfo &entry : dir.entryInfoList(filter)) {
            const QString name = entry.fileName();
            const qsizetype mark = name.lastIndexOf(kKeptMark);
            if (mark > 0) {
                // The store itself, not the log or shared memory moved with it.
                if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm"))
                    && !name.endsWith(QLatin1String("-journal")))
                    kept << entry.absoluteFilePath();
            } else if (descend && entry.isDir() && !entry.isSymLink()) {
                self(QDir(entry.absoluteFilePath()), false, self);
            }
        }
    };
    look(QDir(folder), true, look);
    kept.sort();
    return kept;
}

bool wasMovedAsideByThisProcess(const QString &keptPath)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.movedAside.contains(QFileInfo(keptPath).absoluteFilePath());
}

} // namespace platform
