#include "WABEventInvitationController.h"

#include "WABEventInvitationDeletion.h"
#include "WABEventInvitationRows.h"
#include "WABInvitationFetch.h"
#include "WABInvitationFlags.h"
#include "WABServices.h"
#include "WABUserIdentity.h"

#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"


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

QList<WBRKEvent *> eventsOf(const QList<WBRKCalendarElement *> &elements)
{
    QList<WBRKEvent *> events;
    for (WBRKCalendarElement *element : elements)
        if (auto *event = qobject_cast<WBRKEvent *>(element))
            events << event;
    return events;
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
    Kind kind;
    kind.rows = rows();
    kind.stringsContext = "EventInvitStrings";
    kind.filterKey = kFilterDefault;
    kind.sortKey = kSortDefault;
    kind.openTitle = "Open Related Event";
    kind.fetch = [store](const QList<WBRKCalendarElement *> &sources, int filter) {
        if (!store)
            return QList<WBRKCalendarElement *>();
        QList<platform::Predicate> parts{WABEventInvitationRows::listingPredicate(eventsOf(sources))};
        const platform::Predicate segment = WABEventInvitationRows::filterPredicate(filter);
        if (segment.isValid())
            parts << segment;
        return WABInvitationFetch::newestFirst(store->managedObjectContext(), QStringLiteral("Event"),
                                               platform::Predicate::andPredicateWithSubpredicates(parts),
                                               {store->primaryStore()});
    };
    kind.openRelated = [store](WBRKCalendarElement *element) {
        auto *event = qobject_cast<WBRKEvent *>(element);
        if (!event || !store)
            return;
        if (event->isReply()) {
            const platform::ManagedObject *reply = event->replyevent();
            event = reply ? store->findSourceEventWithUniqueId(reply->valueForKey(QStringLiteral("refUniqueId")).toString())
                          : nullptr;
            if (!event)
                return;
        }
        WABServices::send(QStringLiteral("WABEventLocalWindowController"), "openInSeparateWindowWithEvent",
                          Q_ARG(QObject *, event));
    };
    kind.readAgainForUser = [store](WBRKCalendarElement *element) {
        auto *event = qobject_cast<WBRKEvent *>(element);
        const WBRKIcalComponentPtr component = event ? event->component() : WBRKIcalComponentPtr();
        if (!component || !store)
            return;
        const bool isNew = event->isNewInvitation();
        WBRKElementIcal::read(*event, component.get(), store->primaryStore(), { .withAlarms = false });
        WABInvitationFlags::setSendStatus(event, true);
        event->setIsNewInvitation(isNew);
        if (event->hasRecurrenceRule())
            store->resetRecurrenceForEvent(event, { .type = 3 });
    };
    kind.deleteRow = [store](WBRKCalendarElement *element, const WABUserIdentity &me) {
        auto *event = qobject_cast<WBRKEvent *>(element);
        return event && store
            && WABEventInvitationDeletion::deleteRow(event, store, me,
                                                     WABEventInvitationDeletion::Form::InvitationsTab)
            != WABEventInvitationDeletion::Outcome::Cancelled;
    };
    kind.acceptsDrop = [](const QMimeData *data) {
        return WABEventInvitationRows::acceptsDrop(true, carriesEvents(data), localFiles(data));
    };
    kind.droppedFiles = [](const QMimeData *data) { return WABEventInvitationRows::calendarFiles(localFiles(data)); };
    kind.receive = [](const QStringList &files) {
        WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames",
                          Q_ARG(QStringList, files));
    };
    return kind;
}

WABEventInvitationController::WABEventInvitationController(WBRKEventManager *store, QWidget *parent)
    : WABInvitationTab(kind(store), parent)
{
}

void WABEventInvitationController::setSourcesArray(const QList<WBRKEvent *> &events)
{
    setSources(QList<WBRKCalendarElement *>(events.begin(), events.end()));
}

QList<WBRKEvent *> WABEventInvitationController::events() const
{
    return eventsOf(listModel()->elements());
}

WBRKEvent *WABEventInvitationController::eventAt(int row) const
{
    return qobject_cast<WBRKEvent *>(listModel()->elementAt(row));
}
