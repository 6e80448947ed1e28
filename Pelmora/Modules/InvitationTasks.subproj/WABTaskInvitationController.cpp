#include "WABTaskInvitationController.h"

#include "WABTaskInvitationDeletion.h"
#include "WABTaskInvitationRows.h"
#include "WABUserIdentity.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>

const QString WABTaskInvitationController::kFilterDefault = QStringLiteral("3_TaskInvitsFilter");
const QString WABTaskInvitationController::kSortDefault = QStringLiteral("3_TaskInvitationTableViewDescriptors");

namespace {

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
    Kind kind = namedKind(rows(), "TaskInvitStrings", kFilterDefault, kSortDefault, "Open Related Task");
    // The generated occurrences live in the in-memory store.
    kind.fetch = fetchFrom(
        store, &WABTaskInvitationRows::listingPredicate,
        [](WBRKTodoManager *tasks) { return QList{tasks->primaryStore(), tasks->inMemoryStore()}; },
        staticMetaObject.className());
    kind.openRelated = openThrough(store, QStringLiteral("replytodo"), QStringLiteral("WABTaskLocalWindowController"),
                                   "openInSeparateWindowWithTask");
    kind.readAgainForUser = readAgainThrough(
        store, [](WBRKTodoManager *tasks, WBRKTodo *task) { tasks->resetRecurrenceForTask(task, {.type = 3}); });
    kind.deleteRow = deleteThrough(store, &WABTaskInvitationDeletion::deleteRow);
    kind.acceptsDrop = [](const QMimeData *data) {
        return WABTaskInvitationRows::acceptsDrop(true, carriesTasks(data), platform::decodePasteboardFilenames(data));
    };
    kind.droppedFiles = [](const QMimeData *data) {
        return WABTaskInvitationRows::calendarFiles(platform::decodePasteboardFilenames(data));
    };
    return kind;
}

WABTaskInvitationController::WABTaskInvitationController(WBRKTodoManager *store, QWidget *parent)
    : WABInvitationTabOf(kind(store), parent)
{
}

void WABTaskInvitationController::applicationIsTerminating()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    storeSortDescriptors();
}
