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

#include <algorithm>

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
    // The first wait before a failed save is tried again, doubled after
    // each round that leaves saves failing, up to the longest.
    int firstRetryDelay = 5000;
    int longestRetryDelay = 60000;
    int retryRound = 0;            // rounds tried since the saves began to fail
    QPointer<QTimer> retryTimer; // single shot, lives on the application's thread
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

int retryDelayLocked(const ProblemState &s, int round)
{
    qint64 delay = s.firstRetryDelay;
    for (int i = 0; i < round && delay < s.longestRetryDelay; ++i)
        delay *= 2;
    return int(std::min<qint64>(delay, s.longestRetryDelay));
}

// Tries every failing save again, and waits longer before the next round;
// stops when none is left.
void retryFailingSaves()
{
    ProblemState &s = state();
    QList<std::function<void()>> retries;
    {
        QMutexLocker lock(&s.mutex);
        if (s.failingSaves.isEmpty() || !s.retryTimer)
            return;
        for (const std::function<void()> &retry : std::as_const(s.failingSaves)) {
            if (retry)
                retries << retry;
        }
        ++s.retryRound;
        // The saves asked for now run later on their stores' threads: the
        // next round looks again, and none comes once they all succeeded.
        s.retryTimer->start(retryDelayLocked(s, s.retryRound));
    }
    for (const std::function<void()> &retry : std::as_const(retries))
        retry();
}

// Runs on the application's thread (a save may fail or succeed on another):
// starts the first round when saves have begun to fail, or stops the rounds
// when none is failing any more.
void updateRetries()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [app] {
            ProblemState &s = state();
            QMutexLocker lock(&s.mutex);
            if (s.failingSaves.isEmpty()) {
                if (s.retryTimer)
                    s.retryTimer->stop();
                return;
            }
            if (!s.retryTimer) {
                s.retryTimer = new QTimer(app);
                s.retryTimer->setSingleShot(true);
                QObject::connect(s.retryTimer, &QTimer::timeout, app, &retryFailingSaves);
            }
            if (!s.retryTimer->isActive()) {
                s.retryRound = 0;
                s.retryTimer->start(retryDelayLocked(s, 0));
            }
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
            if (told)
                return;
            if (s.failingSaves.size() == 1)
                updateRetries();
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
        if (s.failingSaves.isEmpty())
            updateRetries();
        handler = s.handler;
    }
    log(QStringLiteral("store %1 saved the changes an earlier save could not").arg(path));
    if (handler)
        handler({StoreProblem::Kind::Saved, path, QString(), QString(), {}});
}

void forgetFailingSave(const QString &path)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.failingSaves.remove(QFileInfo(path).absoluteFilePath()) && s.failingSaves.isEmpty())
        updateRetries();
}

std::function<void()> saveRetryThrough(QObject *owner, const QString &path, std::function<bool()> saveIfPending)
{
    const QPointer<QObject> guard(owner);
    return [guard, path, saveIfPending = std::move(saveIfPending)] {
        const bool asked = guard && QMetaObject::invokeMethod(guard.data(), [guard, path, saveIfPending] {
            if (!guard || !saveIfPending())
                forgetFailingSave(path);
        });
        if (!asked)
            forgetFailingSave(path);
    };
}

bool saveRetriesPending()
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    return !s.failingSaves.isEmpty();
}

int saveRetryDelay(int round)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    return retryDelayLocked(s, round);
}

void setSaveRetryDelays(int firstMilliseconds, int longestMilliseconds)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    s.firstRetryDelay = std::max(1, firstMilliseconds);
    s.longestRetryDelay = std::max(s.firstRetryDelay, longestMilliseconds);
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
