#include "StoreProblems.h"

#include "Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <sqlite3.h>

namespace platform {

namespace {

struct ProblemState
{
    QMutex mutex;
    StoreProblemHandler handler;
    // Stores whose failed save was told and not yet followed by a good one.
    QSet<QString> failingSaves;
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
    case StoreProblem::Kind::SaveFailed:
        break;
    }
    return QStringLiteral("store %1 could not be saved (%2)").arg(problem.path, problem.reason);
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
            if (s.failingSaves.contains(key))
                return;
            s.failingSaves.insert(key);
        }
        handler = s.handler;
    }
    if (handler)
        handler(problem);
}

void reportStoreSaved(const QString &path)
{
    ProblemState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.failingSaves.isEmpty())
        s.failingSaves.remove(QFileInfo(path).absoluteFilePath());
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
