#include "WABPendingInvitationsView.h"

#include "WABCalendarController.h"
#include "WABEventInvitationController.h"
#include "WABEventInvitationDeletion.h"
#include "WABEventInvitationRows.h"
#include "WABHeldInvitations.h"
#include "WABInvitationFetch.h"
#include "WABInvitationImages.h"
#include "WABInvitationKindOf.h"
#include "WABInvitationRowDelegate.h"
#include "WABServices.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QStandardItemModel>

namespace {

constexpr int kHeldRole = Qt::UserRole + 51;

QString localized(const char *text)
{
    return QCoreApplication::translate("EventsStrings", text);
}

} // namespace

WABPendingInvitationsList::Kind WABPendingInvitationsView::kind(WBRKEventManager *store)
{
    return WABInvitationKindOf<WBRKEvent, WBRKEventManager>::pending(
        store, WABEventInvitationController::rows(), "EventsStrings", QStringLiteral("WABEventLocalWindowController"),
        "openInSeparateWindowWithEvent", &WABEventInvitationDeletion::deleteRow);
}

WABPendingInvitationsView::WABPendingInvitationsView(WBRKEventManager *store, QWidget *parent)
    : WABPendingInvitationsList(kind(store), parent),
      m_held(WABCalendarController::sharedInstance()->heldInvitations())
{
    reload();
}

void WABPendingInvitationsView::setHeldInvitations(WABHeldInvitations *held)
{
    m_held = held;
    reload();
}

QList<WBRKEvent *> WABPendingInvitationsView::invitations() const
{
    return WABInvitationKindOf<WBRKEvent, WBRKEventManager>::recordsOf(elements());
}

QList<QStandardItem *> WABPendingInvitationsView::otherRows()
{
    QList<QStandardItem *> rows;
    if (!m_held)
        return rows;
    for (const WABHeldInvitation &held : m_held->all()) {
        const QString summary = held.summary.isEmpty() ? localized("No Title") : held.summary;
        const QString why = localized("Held: sent by %1 instead of %2").arg(held.realSender, held.expectedSender);
        auto *item = new QStandardItem(summary);
        item->setData(why, WABInvitationRowDelegate::SecondLineRole);
        item->setData(WABInvitationImages::image(QStringLiteral("EventInvitationAlert")), Qt::DecorationRole);
        item->setData(held.identifier, kHeldRole);
        item->setToolTip(why);
        rows << item;
    }
    return rows;
}

QStringList WABPendingInvitationsView::heldIdentifiers() const
{
    QStringList list;
    for (int row = 0; row < itemModel()->rowCount(); ++row)
        if (const QString id = heldAt(row); !id.isEmpty())
            list << id;
    return list;
}

QString WABPendingInvitationsView::heldAt(int row) const
{
    return itemModel()->index(row, 0).data(kHeldRole).toString();
}

bool WABPendingInvitationsView::openOtherRow(int row)
{
    const QString held = heldAt(row);
    if (held.isEmpty())
        return false;
    platform::AlertRequest request;
    request.messageText = localized("Apply this invitation?");
    request.informativeText = itemModel()->index(row, 0).data(WABInvitationRowDelegate::SecondLineRole).toString();
    request.buttons = {localized("Apply"), localized("Discard"), localized("Cancel")};
    const int choice = platform::Alert::run(request, this).button;
    if (choice == 0)
        WABCalendarController::sharedInstance()->acceptHeldInvitation(held);
    else if (choice == 1)
        WABCalendarController::sharedInstance()->discardHeldInvitation(held);
    else
        return true;
    reload();
    return true;
}

bool WABPendingInvitationsView::deleteOtherRow(int row)
{
    const QString held = heldAt(row);
    if (held.isEmpty())
        return false;
    WABCalendarController::sharedInstance()->discardHeldInvitation(held);
    return true;
}
