#include "WABTaskInvitationController.h"

#include "WABEventInvitationRows.h"
#include "WABInvitationFetch.h"
#include "WABInvitationFlags.h"
#include "WABServices.h"
#include "WABTaskInvitationDeletion.h"
#include "WABTaskInvitationRows.h"
#include "WABUserIdentity.h"

#include "WBRKElementIcal.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>

const QString WABTaskInvitationController::kFilterDefault = QStringLiteral("3_TaskInvitsFilter");
const QString WABTaskInvitationController::kSortDefault = QStringLiteral("3_TaskInvitationTableViewDescriptors");

namespace {

QList<WBRKTodo *> tasksOf(const QList<WBRKCalendarElement *> &elements)
{
    QList<WBRKTodo *> tasks;
    for (WBRKCalendarElement *element : elements)
        if (auto *task = qobject_cast<WBRKTodo *>(element))
            tasks << task;
    return tasks;
}

// Tasks dragged from a task table of this program, or of the task sharing
// plug-in, carry their ids or the mark of their table.
bool carriesTasks(const QMimeData *data)
{
    if (data->hasFormat(QStringLiteral("application/x-WABRDVUIDTask")))
        return true;
    for (const char *type : {"WABUIDTask", "WABURITask", "WABRDVUIDTask"}) {
        const QString mime = platform::mimeTypeForPasteboardType(QString::fromLatin1(type));
        if (data->hasFormat(QString::fromLatin1(type)) || (!mime.isEmpty() && data->hasFormat(mime)))
            return true;
    }
    return data->hasFormat(QStringLiteral("application/x-pelmora-uid-task"))
        || data->hasFormat(QStringLiteral("application/x-pelmora-uri-task"));
}

} // namespace

WABInvitationListModel::Rows WABTaskInvitationController::rows()
{
    WABInvitationListModel::Rows rows;
    rows.headline = [](const WBRKCalendarElement *element, const WABInvitationListModel::ContactName &name) {
        return WABTaskInvitationRows::rowTitle(WABTaskInvitationRows::personOf(qobject_cast<const WBRKTodo *>(element)),
                                               name);
    };
    rows.secondLine = [](const WBRKCalendarElement *element) {
        return WABTaskInvitationRows::secondLine(qobject_cast<const WBRKTodo *>(element));
    };
    rows.imageName = [](const WBRKCalendarElement *element, const WABUserIdentity &me) -> QString {
        const auto *task = qobject_cast<const WBRKTodo *>(element);
        if (!task)
            return {};
        if (task->isReply()) {
            const platform::ManagedObject *reply = task->objectForKey(QStringLiteral("replytodo"));
            return WABTaskInvitationRows::replyIconName(
                reply ? reply->valueForKey(QStringLiteral("attendeePartStatus")).toInt() : 0);
        }
        if (task->isInvitation())
            return WABTaskInvitationRows::invitationIconName(me.attendeeIn(task) != nullptr, task->isNewInvitation());
        return {};
    };
    rows.stringsContext = "TaskInvitStrings";
    return rows;
}

WABInvitationTab::Kind WABTaskInvitationController::kind(WBRKTodoManager *manager)
{
    QPointer<WBRKTodoManager> store(manager);
    Kind kind;
    kind.rows = rows();
    kind.stringsContext = "TaskInvitStrings";
    kind.filterKey = kFilterDefault;
    kind.sortKey = kSortDefault;
    kind.openTitle = "Open Related Task";
    kind.fetch = [store](const QList<WBRKCalendarElement *> &sources, int filter) {
        if (!store)
            return QList<WBRKCalendarElement *>();
        QList<platform::Predicate> parts{WABTaskInvitationRows::listingPredicate(tasksOf(sources))};
        const platform::Predicate segment = WABEventInvitationRows::filterPredicate(filter);
        if (segment.isValid())
            parts << segment;
        // The generated occurrences live in the in-memory store.
        return WABInvitationFetch::newestFirst(store->managedObjectContext(), QStringLiteral("Todo"),
                                               platform::Predicate::andPredicateWithSubpredicates(parts),
                                               {store->primaryStore(), store->inMemoryStore()});
    };
    kind.openRelated = [store](WBRKCalendarElement *element) {
        auto *task = qobject_cast<WBRKTodo *>(element);
        if (!task || !store)
            return;
        if (task->isReply()) {
            const platform::ManagedObject *reply = task->objectForKey(QStringLiteral("replytodo"));
            task = reply ? store->findSourceTaskWithUniqueId(reply->valueForKey(QStringLiteral("refUniqueId")).toString())
                         : nullptr;
            if (!task)
                return;
        }
        WABServices::send(QStringLiteral("WABTaskLocalWindowController"), "openInSeparateWindowWithTask",
                          Q_ARG(QObject *, task));
    };
    kind.readAgainForUser = [store](WBRKCalendarElement *element) {
        auto *task = qobject_cast<WBRKTodo *>(element);
        const WBRKIcalComponentPtr component = task ? task->component() : WBRKIcalComponentPtr();
        if (!component || !store)
            return;
        const bool isNew = task->isNewInvitation();
        WBRKElementIcal::read(*task, component.get(), store->primaryStore(), { .withAlarms = false });
        WABInvitationFlags::setSendStatus(task, true);
        task->setIsNewInvitation(isNew);
        if (task->hasRecurrenceRule())
            store->resetRecurrenceForTask(task, { .type = 3 });
    };
    kind.deleteRow = [store](WBRKCalendarElement *element, const WABUserIdentity &me) {
        auto *task = qobject_cast<WBRKTodo *>(element);
        return task && store
            && WABTaskInvitationDeletion::deleteRow(task, store, me,
                                                    WABTaskInvitationDeletion::Form::InvitationsTab)
            != WABTaskInvitationDeletion::Outcome::Cancelled;
    };
    kind.acceptsDrop = [](const QMimeData *data) {
        return WABTaskInvitationRows::acceptsDrop(true, carriesTasks(data), platform::decodePasteboardFilenames(data));
    };
    kind.droppedFiles = [](const QMimeData *data) {
        return WABTaskInvitationRows::calendarFiles(platform::decodePasteboardFilenames(data));
    };
    kind.receive = [](const QStringList &files) {
        WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames",
                          Q_ARG(QStringList, files));
    };
    return kind;
}

WABTaskInvitationController::WABTaskInvitationController(WBRKTodoManager *store, QWidget *parent)
    : WABInvitationTab(kind(store), parent)
{
}

void WABTaskInvitationController::setSourcesArray(const QList<WBRKTodo *> &tasks)
{
    setSources(QList<WBRKCalendarElement *>(tasks.begin(), tasks.end()));
}

QList<WBRKTodo *> WABTaskInvitationController::tasks() const
{
    return tasksOf(listModel()->elements());
}

WBRKTodo *WABTaskInvitationController::taskAt(int row) const
{
    return qobject_cast<WBRKTodo *>(listModel()->elementAt(row));
}

void WABTaskInvitationController::applicationIsTerminating()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    storeSortDescriptors();
}
