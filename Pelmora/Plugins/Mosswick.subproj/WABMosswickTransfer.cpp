#include "WABMosswickTransfer.h"

#include "WABSHDragFiles.h"

#include "WBRKElementIcal.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"

#include "WFKStringAdditions.h"

#include "platform/ui/PasteboardTypes.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>


QStringList WABMosswickTransfer::writeDraggedTasks(const QList<WBRKTodo *> &tasks, const QString &folder, bool oneFilePerTask,
    const QString &fallbackName, const QString &allName)
{
    QStringList summaries;
    for (const WBRKTodo *task : tasks)
        summaries.append(task->summary());
    return WABSHDragFiles::writeFiles(folder, summaries, oneFilePerTask, fallbackName, allName, [&](const QList<int> &indexes) {
        // Each task as it is shown: an occurrence goes as itself, not as
        // its series.
        std::vector<WBRKIcalComponentPtr> components;
        for (int index : indexes)
            components.push_back(tasks.at(index)->component());
        return WABSHDragFiles::publishedCalendar(std::move(components), QStringLiteral("WABMosswickController"));
    });
}

QList<WBRKTodo *> WABMosswickTransfer::pasteTasks(WBRKTodoManager &store, const QStringList &texts, const QList<WBRKDateWindow> &windows)
{
    QList<WBRKTodo *> pasted;
    WBRKManagedObjectContext *context = store.managedObjectContext();
    for (const QString &text : texts) {
        const WBRKIcalComponentPtr component =
            WBRKIcalParsing::firstComponent(text, WBRKIcalParsing::ComponentKind::Todo);
        if (!component)
            continue;
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        if (!task)
            continue;
        context->assignObjectToPersistentStore(task, store.primaryStore());
        // The new task keeps its own id: a paste never takes the copied one's.
        const QString ownId = task->uniqueId().isEmpty() ? WFKStringAdditions::uniqueString() : task->uniqueId();
        WBRKElementIcal::read(*task, component.get(), store.primaryStore(), { .withCategory = false });
        task->setUniqueId(ownId);
        task->setIsInvitation(false);
        task->setRecurrenceId(QDateTime());
        task->startAlarms();
        WBRKExpansionOptions options;
        options.type = 1;
        options.isaNewSource = true;
        options.windows = WBRKDayWindows::between(windows);
        store.resetRecurrenceForTask(task, options);
        pasted.append(task);
    }
    return pasted;
}

QString WABMosswickTransfer::dragMarkMimeType()
{
    const QString mime = platform::mimeTypeForPasteboardType(QStringLiteral("WABRDVUIDTask"));
    return mime.isEmpty() ? QStringLiteral("application/x-WABRDVUIDTask") : mime;
}

QMimeData *WABMosswickTransfer::dragMimeData(const QList<WBRKTodo *> &tasks, const QString &folder, bool oneFilePerTask)
{
    const QStringList paths = writeDraggedTasks(tasks, folder, oneFilePerTask,
        QCoreApplication::translate("MosswickStrings", "Task"), QCoreApplication::translate("MosswickStrings", "Tasks"));
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    data->setData(dragMarkMimeType(), QByteArrayLiteral("WABMosswickController"));
    return data;
}
