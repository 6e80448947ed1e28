#include "WABSmartFilterRows.h"
#include "WABServices.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Alert.h"
#include "platform/ui/DeleteKey.h"

#include <QAbstractItemView>
#include <QMainWindow>

namespace WABSmartFilterRows {

QList<platform::ManagedObject *> primaryRows(const Place &place, int order, bool *failed)
{
    if (failed)
        *failed = false;
    if (!place.context)
        return {};
    platform::FetchRequest request(place.entity,
                                   platform::Predicate::predicateWithFormat(QStringLiteral("order == %d"), {order}));
    request.affectedStores = {place.primaryStore};
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> rows = place.context->executeFetchRequest(request, &error);
    if (!error.isError())
        return rows;
    qWarning("%s,%s error during executeFetchRequest:%s\n%s", place.owner, "primaryRows", qPrintable(error.message),
             qPrintable(error.description()));
    platform::AlertRequest alert;
    alert.messageText = error.message;
    platform::Alert::show(alert, nullptr);
    if (failed)
        *failed = true;
    return {};
}

void save(const Place &place, const char *operation)
{
    platform::ObjectStoreError error;
    if (place.context->save(&error))
        return;
    qWarning("%s,%s error during managedObjectContextSave:%s\n%s", place.owner, operation, qPrintable(error.message),
             qPrintable(error.description()));
    platform::AlertRequest request;
    request.messageText = error.message;
    platform::Alert::show(request, nullptr);
}

void ensureHeading(const Place &place)
{
    bool failed = false;
    if (!primaryRows(place, 5, &failed).isEmpty() || failed)
        return;
    auto *heading = place.context->insertNewObject<WBRKTodoGroup>(place.entity);
    place.context->assignObjectToPersistentStore(heading, place.primaryStore);
    heading->setOrder(5);
    heading->setIsEditable(false);
    heading->setIsSelectable(false);
    if (place.saveToArchive)
        place.saveToArchive();
}

Deletion deleteRow(const Place &place, WBRKTodoGroup *row)
{
    if (!place.context || !row || !row->isEditable())
        return Deletion::None;
    place.context->deleteObject(row);
    if (place.saveToArchive)
        place.saveToArchive();
    bool failed = false;
    if (!primaryRows(place, 4, &failed).isEmpty())
        return Deletion::Deleted;
    const QList<platform::ManagedObject *> headings = failed ? QList<platform::ManagedObject *>() : primaryRows(place, 5, &failed);
    if (failed)
        return Deletion::DeletedRowsUnread;
    if (!headings.isEmpty()) {
        place.context->deleteObject(headings.last());
        if (place.saveToArchive)
            place.saveToArchive();
    }
    return Deletion::Deleted;
}

bool isSmartFilter(const WBRKTodoGroup *row)
{
    return row && row->order() == 4;
}

void connectGestures(QAbstractItemView *sources, std::function<void()> edit, std::function<void()> remove)
{
    QObject::connect(sources, &QAbstractItemView::doubleClicked, sources, [edit = std::move(edit)] { edit(); });
    platform::onDeleteKey(sources, std::move(remove));
}

void showSearch(const QString &text)
{
    WABServices::send(QStringLiteral("WABController"), "tintin", Q_ARG(QString, text));
}

QWidget *editorParent(QWidget *preferred)
{
    if (preferred)
        return preferred;
    QMainWindow *window = nullptr;
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, window));
    return window;
}

} // namespace WABSmartFilterRows
