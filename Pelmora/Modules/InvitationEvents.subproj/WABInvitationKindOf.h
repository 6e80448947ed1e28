#pragma once

#include "WABEventInvitationRows.h"
#include "WABInvitationDeletion.h"
#include "WABInvitationFetch.h"
#include "WABPendingInvitationsList.h"
#include "WABServices.h"

#include "WBRKCalendarElement.h"
#include "WBRKManagedObjectContext.h"

#include <QPointer>

#include <functional>

struct WABUserIdentity;

// What the invitation lists of events and tasks (the invitations tab, the
// pending invitations) do alike with one kind's records (`Record` in a
// `Store`), as the pieces of their kinds.
template<typename Record, typename Store>
struct WABInvitationKindOf
{
    using DeleteRow = WABInvitationDeletion::Outcome (*)(Record *, Store *, const WABUserIdentity &,
                                                         WABInvitationDeletion::Form);

    static QList<Record *> recordsOf(const QList<WBRKCalendarElement *> &elements)
    {
        QList<Record *> records;
        for (WBRKCalendarElement *element : elements)
            if (auto *record = qobject_cast<Record *>(element))
                records << record;
        return records;
    }

    // Deletes a row of the list `form` through the kind's deletion, after
    // its questions; false when the user cancelled.
    static std::function<bool(WBRKCalendarElement *, const WABUserIdentity &)>
    deleteThrough(QPointer<Store> store, DeleteRow deleteRow, WABInvitationDeletion::Form form)
    {
        return [store, deleteRow, form](WBRKCalendarElement *element, const WABUserIdentity &me) {
            auto *record = qobject_cast<Record *>(element);
            return record && store && deleteRow(record, store, me, form) != WABInvitationDeletion::Outcome::Cancelled;
        };
    }

    // Opens a record in its own window through the windows class's `selector`.
    static void openInWindow(WBRKCalendarElement *record, const QString &windowsClass, const char *selector)
    {
        WABServices::send(windowsClass, selector, Q_ARG(QObject *, record));
    }

    // The pending invitations of the store's own file, newest first, with
    // the rows, the title's strings table, the window they open in and the
    // kind's deletion.
    static WABPendingInvitationsList::Kind pending(QPointer<Store> store, WABInvitationListModel::Rows rows,
                                                   const char *stringsContext, QString windowsClass,
                                                   const char *selector, DeleteRow deleteRow)
    {
        WABPendingInvitationsList::Kind kind;
        kind.rows = std::move(rows);
        kind.stringsContext = stringsContext;
        kind.fetch = [store] {
            if (!store)
                return QList<WBRKCalendarElement *>();
            return WABInvitationFetch::newestFirst(store->managedObjectContext(), store->entityName(),
                                                   WABEventInvitationRows::pendingPredicate(),
                                                   {store->primaryStore()});
        };
        kind.open = [windowsClass, selector](WBRKCalendarElement *element) {
            openInWindow(element, windowsClass, selector);
        };
        kind.deleteRow = deleteThrough(store, deleteRow, WABInvitationDeletion::Form::PendingList);
        return kind;
    }
};
