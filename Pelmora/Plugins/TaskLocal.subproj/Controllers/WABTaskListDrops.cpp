#include "WABTaskListDrops.h"

#include "WABEventDroppedRecords.h"
#include "WABTaskDragFiles.h"
#include "WABTaskInvitationRows.h"
#include "WABTaskListDrop.h"
#include "WABTaskLocalController.h"

#include "WABServices.h"
#include "WBRKTodo.h"
#include "WCLKCalendarDrag.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LiveObjects.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>
#include <QTableView>

WABTaskListDrops::WABTaskListDrops(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

bool WABTaskListDrops::accept(const QMimeData *data)
{
    using Kind = WABTaskListDrop::Kind;
    const auto open = [this](const QVariantList &records, const QVariantList &attendees) {
        if (m_opener)
            m_opener(records, attendees);
        else
            m_pane.newTaskWithLinks(records, attendees);
    };
    // A new task linked to the records, with the contacts of their people
    // (the attendee values the events pane gives its new events).
    const auto openLinkedTo = [&open](const QList<platform::ManagedObject *> &found) {
        open(WABEventDroppedRecords::asVariants(found), WABEventDroppedRecords::relatedContacts(found));
    };
    platform::ManagedObjectContext *communications = WCMKRecordManager::sharedInstance()->managedObjectContext();
    switch (WABTaskListDrop::kindOf(data)) {
    case Kind::None:
        return false;
    case Kind::Communications: {
        const std::optional<QStringList> uris = WCLKCalendarDrag::stringList(data, "WABURICom");
        if (!uris)
            return false;
        openLinkedTo(WCMKLinkDrop::objectsForURIs(communications, *uris));
        return true;
    }
    case Kind::MailMessages: {
        int unmatched = 0;
        const QList<platform::ManagedObject *> emails = WCMKLinkDrop::emailsForMessages(
            communications, WCMKLinkDrop::mailMessages(data).value_or(QList<WCMKLinkDrop::MailMessage>()), &unmatched);
        if (unmatched > 0)
            WCMKLinkDrop::showMessagesNotLinked(m_pane.tableView() ? m_pane.tableView()->window() : nullptr);
        openLinkedTo(emails);
        return true;
    }
    case Kind::Events:
        return true;
    case Kind::Contacts: {
        // The contacts the store knows among the ids; with none of them the
        // new task still opens, without attendees.
        open({}, WABEventDroppedRecords::contactsForIds(WCLKCalendarDrag::peopleIds(data)));
        return true;
    }
    case Kind::CalendarFiles: {
        // Regular files of a bounded size only; the receiver asks before
        // it applies anything.
        const QStringList files = WABTaskInvitationRows::calendarFiles(
            platform::decodePasteboardFilenames(data, WCLKCalendarDrag::kMaxListCount));
        if (files.isEmpty())
            return false;
        WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames", Q_ARG(QStringList, files));
        return true;
    }
    }
    return false;
}

int WABTaskListDrops::copyDraggedTasksOfClass(const QString &className)
{
    QObject *owner = platform::ClassRegistry::sharedInstance(className);
    QVariantList dragged;
    if (!owner || !QMetaObject::invokeMethod(owner, "draggedTasks", Qt::DirectConnection,
                                             Q_RETURN_ARG(QVariantList, dragged)))
        return 0;
    QStringList texts;
    for (const QVariant &value : std::as_const(dragged))
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            if (const QString text = task->icsStringRepresentation(); !text.isEmpty())
                texts << text;
    return texts.isEmpty() ? 0 : m_pane.insertTodos(texts, std::nullopt);
}

bool WABTaskListDrops::validateSourceDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    return node && WABTaskListDrop::validateSourceDrop(data, childIndex);
}

bool WABTaskListDrops::acceptSourceDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    if (!validateSourceDrop(data, node, childIndex))
        return false;
    const QString className = WABTaskListDrop::sharedTasksListClass(data);
    QObject *owner = className.isEmpty() ? nullptr : platform::ClassRegistry::sharedInstance(className);
    if (!owner || owner->metaObject()->indexOfMethod("draggedTasks()") < 0)
        return false;
    copyDraggedTasksOfClass(className);
    return true;
}

std::unique_ptr<QMimeData> WABTaskListDrops::dragData(const QList<WBRKTodo *> &tasks)
{
    if (tasks.isEmpty())
        return nullptr;
    m_dragged = platform::guardedObjects(tasks);
    return WABTaskDragFiles::dragData(tasks, QByteArrayLiteral("WABTaskLocalController"));
}

QVariantList WABTaskListDrops::draggedTasks() const
{
    return platform::liveObjects(m_dragged);
}
