#include "WABTaskDragFiles.h"
#include "WABTasksString.h"

#include "WABColumnIdentifiers.h"

#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace WABTaskDragFiles {

namespace {

bool writeNew(const QString &path, const QByteArray &data)
{
    // A stale file (or anything else put there) is unlinked, not opened.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(data) == data.size();
    file.close();
    if (!written)
        QFile::remove(path);
    return written;
}

QByteArray publishText(const QList<WBRKTodo *> &tasks)
{
    std::vector<WBRKIcalComponentPtr> components;
    for (const WBRKTodo *task : tasks)
        components.push_back(task->component());
    WBRKIcalComponentPtr calendar = WBRKSchedulingMessages::publishComponent(std::move(components), PRO_ID);
    return WBRKSchedulingMessages::icsStringRepresentation(calendar.get(), QStringLiteral("WABTaskDragFiles"),
                                                           QStringLiteral("writeTasks"))
        .toUtf8();
}

} // namespace

QString cacheFolder()
{
    const QString base = platform::paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Pelmora/icsCache");
}

QString cleanName(const QString &summary)
{
    QString name = summary;
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull() ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    name = name.left(100).trimmed();
    return name.isEmpty() ? WABTasksString("Task") : name;
}

QStringList fileNames(const QStringList &summaries)
{
    QStringList names;
    QSet<QString> used;
    for (const QString &summary : summaries) {
        const QString base = summary.isEmpty() ? WABTasksString("Task") : summary;
        QString name = base;
        for (int n = 1; used.contains(name); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        used.insert(name);
        names << cleanName(name);
    }
    // Cleaning may make two names alike ("a/b" and "a:b"): number again.
    QSet<QString> taken;
    for (QString &name : names) {
        const QString base = name;
        for (int n = 1; taken.contains(name.toLower()); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        taken.insert(name.toLower());
    }
    return names;
}

Written writeTasks(const QList<WBRKTodo *> &tasks, bool oneFilePerTask, const QString &folder)
{
    Written written;
    const QString directory = folder.isEmpty() ? cacheFolder() : folder;
    if (directory.isEmpty() || tasks.isEmpty() || !QDir().mkpath(directory))
        return written;
    QList<QList<WBRKTodo *>> groups;
    QStringList names;
    if (oneFilePerTask) {
        QStringList summaries;
        for (WBRKTodo *task : tasks) {
            groups << QList<WBRKTodo *>{task};
            summaries << task->summary();
        }
        names = fileNames(summaries);
    } else {
        groups << tasks;
        names << WABTasksString("Tasks") + QLatin1Char('-') + WFKStringAdditions::uniqueString();
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QByteArray text = publishText(groups.at(i));
        if (text.isEmpty())
            continue;
        const QString path = directory + QLatin1Char('/') + names.at(i) + QStringLiteral(".ics");
        if (writeNew(path, text))
            written.paths << path;
        else
            written.failed << path;
    }
    return written;
}

QStringList uriStrings(const QList<WBRKTodo *> &tasks)
{
    QStringList uris;
    for (const WBRKTodo *task : tasks)
        if (!task->isRecurrence() || task->isIcsDetached())
            uris << task->objectID().URIRepresentation().toString();
    return uris;
}

} // namespace WABTaskDragFiles
