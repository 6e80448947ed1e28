#pragma once

#include "WABInvitationFlags.h"
#include "WABInvitationKindOf.h"
#include "WABInvitationTab.h"

#include "WBRKElementIcal.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/Predicate.h"

#include <QPointer>

#include <functional>

// The invitations tab typed for one kind (`Record` in a `Store`): what both
// kinds' tabs do the same way, written once; the kind's tab gives its rows,
// keys, listing predicate, deletion, drops and how its occurrences are made
// again.
template<typename Record, typename Store>
class WABInvitationTabOf : public WABInvitationTab
{
public:
    void setSourcesArray(const QList<Record *> &records)
    {
        setSources(QList<WBRKCalendarElement *>(records.begin(), records.end()));
    }

protected:
    using Shared = WABInvitationKindOf<Record, Store>;
    using WABInvitationTab::WABInvitationTab;

    QList<Record *> records() const { return Shared::recordsOf(listModel()->elements()); }
    Record *recordAt(int row) const { return qobject_cast<Record *>(listModel()->elementAt(row)); }

    // A kind with the rows, the strings table, the user defaults of the
    // filter and the sort, the open command's title, and files received
    // going to the calendar's invitation receiver.
    static Kind namedKind(WABInvitationListModel::Rows rows, const char *stringsContext, QString filterKey,
                          QString sortKey, const char *openTitle)
    {
        Kind kind;
        kind.rows = std::move(rows);
        kind.stringsContext = stringsContext;
        kind.filterKey = std::move(filterKey);
        kind.sortKey = std::move(sortKey);
        kind.openTitle = openTitle;
        kind.receive = &receiveInCalendar;
        return kind;
    }

    // The rows about the sources under the filter: those `listing` names,
    // within the filter's segment, newest first, from the stores the kind
    // keeps them in. A failed fetch is shown to the user and logged as the
    // tab `className`'s.
    static decltype(Kind::fetch) fetchFrom(QPointer<Store> store,
                                 std::function<platform::Predicate(const QList<Record *> &)> listing,
                                 std::function<QList<platform::PersistentStore *>(Store *)> stores,
                                 const QString &className)
    {
        const WABInvitationFetch::Origin origin{className,
                                                QStringLiteral("_fetchAndLoadArrayControllerWithFetchRequest:")};
        return [store, listing, stores, origin](const QList<WBRKCalendarElement *> &sources, int filter) {
            if (!store)
                return QList<WBRKCalendarElement *>();
            QList<platform::Predicate> parts{listing(Shared::recordsOf(sources))};
            const platform::Predicate segment = WABEventInvitationRows::filterPredicate(filter);
            if (segment.isValid())
                parts << segment;
            return WABInvitationFetch::newestFirst(store->managedObjectContext(), store->entityName(),
                                                   platform::Predicate::andPredicateWithSubpredicates(parts),
                                                   stores(store), origin);
        };
    }

    // Opens the record a row is about in its own window, through the
    // windows class's `selector`; a reply opens the source it answers (named
    // by the reply record its `replyKey` relationship holds), nothing when
    // that source is gone.
    static decltype(Kind::openRelated) openThrough(QPointer<Store> store, QString replyKey, QString windowsClass, const char *selector)
    {
        return [store, replyKey, windowsClass, selector](WBRKCalendarElement *element) {
            auto *record = qobject_cast<Record *>(element);
            if (!record || !store)
                return;
            if (record->isReply()) {
                const platform::ManagedObject *reply = record->objectForKey(replyKey);
                record = reply ? qobject_cast<Record *>(store->findSourceWithUniqueId(
                                     reply->valueForKey(QStringLiteral("refUniqueId")).toString()))
                               : nullptr;
                if (!record)
                    return;
            }
            Shared::openInWindow(record, windowsClass, selector);
        };
    }

    // Deletes a row of the tab through the kind's deletion.
    static decltype(Kind::deleteRow) deleteThrough(QPointer<Store> store, typename Shared::DeleteRow deleteRow)
    {
        return Shared::deleteThrough(store, deleteRow, WABInvitationDeletion::Form::InvitationsTab);
    }

    // Received calendar files go to the calendar's invitation receiver.
    static void receiveInCalendar(const QStringList &files)
    {
        WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames",
                          Q_ARG(QStringList, files));
    }

    // Reads a row again from its own iCalendar text (alarms left alone): its
    // reply becomes due, its new-invitation mark stays and a repeating
    // record has its occurrences made again (`expand`).
    static decltype(Kind::readAgainForUser) readAgainThrough(QPointer<Store> store, std::function<void(Store *, Record *)> expand)
    {
        return [store, expand](WBRKCalendarElement *element) {
            auto *record = qobject_cast<Record *>(element);
            const WBRKIcalComponentPtr component = record ? record->component() : WBRKIcalComponentPtr();
            if (!component || !store)
                return;
            const bool isNew = record->isNewInvitation();
            WBRKElementIcal::read(*record, component.get(), store->primaryStore(), {.withAlarms = false});
            WABInvitationFlags::setSendStatus(record, true);
            record->setIsNewInvitation(isNew);
            if (record->hasRecurrenceRule())
                expand(store, record);
        };
    }
};
