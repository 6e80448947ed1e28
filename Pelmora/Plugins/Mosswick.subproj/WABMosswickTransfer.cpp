#include "WABMosswickTransfer.h"

#include "WBRKIcalPointers.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"

#include "WFKStringAdditions.h"

#include "platform/foundation/Paths.h"

#include <libical/ical.h>

#include <QDir>
#include <QSaveFile>
#include <QSet>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

WBRKIcalComponentPtr WABMosswickTransfer::taskComponent(const QString &text)
{
    WBRKIcalComponentPtr root(icalparser_parse_string(text.toUtf8().constData()));
    if (!root || icalcomponent_isa(root.get()) == ICAL_VTODO_COMPONENT)
        return root;
    icalcomponent *inner = icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT);
    if (!inner)
        return {};
    icalcomponent_remove_component(root.get(), inner);
    return WBRKIcalComponentPtr(inner);
}

QStringList WABMosswickTransfer::dragFileNames(const QStringList &summaries, const QString &fallback)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString &summary : summaries) {
        // One name component: separators and a leading dot are encoded, so
        // no summary leaves the folder or hides its file.
        const QString base = platform::paths::encodedFileName(summary.trimmed().isEmpty() ? fallback : summary.trimmed());
        QString name = base;
        for (int n = 1; taken.contains(name); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        taken.insert(name);
        names.append(name + QStringLiteral(".ics"));
    }
    return names;
}

QStringList WABMosswickTransfer::writeDraggedTasks(WBRKTodoManager &store, const QList<WBRKTodo *> &tasks, const QString &folder,
    bool oneFilePerTask, const QString &fallbackName, const QString &allName)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    QStringList paths;
    if (!oneFilePerTask) {
        const QString path = dir.filePath(
            platform::paths::encodedFileName(QStringLiteral("%1-%2").arg(allName, WFKStringAdditions::uniqueString())) + QStringLiteral(".ics"));
        writeFile(path, store.icsDataWithTasks(tasks));
        return {path};
    }
    QStringList summaries;
    for (const WBRKTodo *task : tasks)
        summaries.append(task->summary());
    const QStringList names = dragFileNames(summaries, fallbackName);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QString path = dir.filePath(names.at(i));
        // A path that is still listed when its calendar gives no text.
        writeFile(path, store.icsDataWithTasks({tasks.at(i)}));
        paths.append(path);
    }
    return paths;
}

QList<WBRKTodo *> WABMosswickTransfer::pasteTasks(WBRKTodoManager &store, const QStringList &texts, const QList<WBRKDateWindow> &windows)
{
    QList<WBRKTodo *> pasted;
    WBRKManagedObjectContext *context = store.managedObjectContext();
    for (const QString &text : texts) {
        WBRKIcalComponentPtr component = text.isEmpty() ? WBRKIcalComponentPtr() : taskComponent(text);
        if (!component)
            continue;
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        if (!task)
            continue;
        context->assignObjectToPersistentStore(task, store.primaryStore());
        // The new task keeps its own id: a paste never takes the copied one's.
        const QString ownId = task->uniqueId().isEmpty() ? WFKStringAdditions::uniqueString() : task->uniqueId();
        task->loadFromComponent(component.get(), store.primaryStore(), true, true, false, false);
        task->setUniqueId(ownId);
        task->setIsInvitation(false);
        task->setRecurrenceId(QDateTime());
        WBRKTodoManager::ExpansionOptions options;
        options.type = 1;
        options.isaNewSource = true;
        options.windows = windows;
        store.resetRecurrenceForTask(task, options);
        pasted.append(task);
    }
    return pasted;
}
