#include "WABEventInvitationController.h"

#include "WABEventInvitationDeletion.h"
#include "WABEventInvitationRows.h"
#include "WABUserIdentity.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"


#include <QMimeData>
#include <QUrl>

const QString WABEventInvitationController::kFilterDefault = QStringLiteral("3_EventInvitsFilter");
const QString WABEventInvitationController::kSortDefault = QStringLiteral("3_EventInvitationTableViewDescriptors");

namespace {

QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool carriesEvents(const QMimeData *data)
{
    return data->hasFormat(QStringLiteral("application/x-pelmora-WABUIDEvent"))
        || data->hasFormat(QStringLiteral("application/x-pelmora-WABRDVUIDEvent"))
        || data->hasFormat(QStringLiteral("WABUIDEvent")) || data->hasFormat(QStringLiteral("WABRDVUIDEvent"));
}

} // namespace

WABInvitationListModel::Rows WABEventInvitationController::rows()
{
    WABInvitationListModel::Rows rows;
    rows.headline = [](const WBRKCalendarElement *element, const WABInvitationListModel::ContactName &name) {
        return WABEventInvitationRows::headline(qobject_cast<const WBRKEvent *>(element), name);
    };
    rows.secondLine = [](const WBRKCalendarElement *element) {
        return WABEventInvitationRows::secondLine(qobject_cast<const WBRKEvent *>(element));
    };
    rows.imageName = [](const WBRKCalendarElement *element, const WABUserIdentity &me) {
        return WABEventInvitationRows::imageName(qobject_cast<const WBRKEvent *>(element), me);
    };
    rows.stringsContext = "EventInvitStrings";
    return rows;
}

WABInvitationTab::Kind WABEventInvitationController::kind(WBRKEventManager *manager)
{
    QPointer<WBRKEventManager> store(manager);
    Kind kind = namedKind(rows(), "EventInvitStrings", kFilterDefault, kSortDefault, "Open Related Event");
    kind.fetch = fetchFrom(
        store, &WABEventInvitationRows::listingPredicate,
        [](WBRKEventManager *events) { return QList{events->primaryStore()}; }, staticMetaObject.className());
    kind.openRelated = openThrough(store, QStringLiteral("replyevent"), QStringLiteral("WABEventLocalWindowController"),
                                   "openInSeparateWindowWithEvent");
    kind.readAgainForUser = readAgainThrough(
        store, [](WBRKEventManager *events, WBRKEvent *event) { events->resetRecurrenceForEvent(event, {.type = 3}); });
    kind.deleteRow = deleteThrough(store, &WABEventInvitationDeletion::deleteRow);
    kind.acceptsDrop = [](const QMimeData *data) {
        return WABEventInvitationRows::acceptsDrop(true, carriesEvents(data), localFiles(data));
    };
    kind.droppedFiles = [](const QMimeData *data) { return WABEventInvitationRows::calendarFiles(localFiles(data)); };
    return kind;
}

WABEventInvitationController::WABEventInvitationController(WBRKEventManager *store, QWidget *parent)
    : WABInvitationTabOf(kind(store), parent)
{
}
