#include "WABHalvernDetailsViewController.h"

#include "WABHalvernExchange.h"
#include "WABSHCategoryPopUp.h"

#include "WABAttendeeCopies.h"
#include "WABEventMoves.h"
#include "WABEventsString.h"
#include "WABMetalOnOffButton.h"
#include "WABTypeMenuController.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKCardImages.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WCLKDetailsView.h"
#include "WCLKElementSetRowView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"

#include <QLabel>
#include <QTimeZone>

namespace {

QDateTime gmtNoon(const QDate &day)
{
    return QDateTime(day, QTime(12, 0), QTimeZone::utc());
}

} // namespace

WABHalvernDetailsViewController::WABHalvernDetailsViewController(QObject *parent)
    : WABEventDetailsViewController(parent)
{
    // After the base emptied it (it knows only our own categories).
    if (WTKDetailsPopUpButton *category = categoryPopUp())
        connect(category->menu(), &QMenu::aboutToShow, this, &WABHalvernDetailsViewController::peerCategoryMenuNeedsUpdate);
}

void WABHalvernDetailsViewController::peerCategoryMenuNeedsUpdate()
{
    WABSHCategoryPopUp::fillForPane(this, m_categories ? m_categories() : nullptr);
}

void WABHalvernDetailsViewController::setRowEditable(WTKDetailsPopUpButton *popUp, const QString &key, bool editable)
{
    if (!popUp)
        return;
    popUp->setReallyEnabled(editable);
    if (auto *row = static_cast<WTKRowView *>(detailsView()->rowForKey(key)))
        row->setAlwaysEdited(editable);
}

void WABHalvernDetailsViewController::applyRowStates(const WABDetailsRowStates &states)
{
    WABEventDetailsViewController::applyRowStates(states);
    // A peer's event: its category changes at once at the owner, so the row
    // takes a choice only where the owner allows editing and the event is
    // not an occurrence; the status of an occurrence can change only once it
    // is stored apart from its series.
    if (auto *event = qobject_cast<WBRKEvent *>(owner())) {
        setRowEditable(categoryPopUp(), kWBRKCategoryProperty,
                       !event->isRecurrence() && m_hooks.mayEdit && m_hooks.mayEdit(event));
        if (event->isRecurrence() && !event->isInvitation())
            setRowEditable(statusPopUp(), kWBRKStatusProperty, event->isIcsDetached());
    }
    peerCategoryMenuNeedsUpdate();
    showKindFlag(qobject_cast<WBRKEvent *>(owner()));
}

QString WABHalvernDetailsViewController::kindFlagName(const WBRKEvent *event)
{
    if (!event)
        return {};
    if (event->isInvitation())
        return QStringLiteral("InvitFlag");
    return event->isRecurrence() ? QStringLiteral("RecurFlag") : QString();
}

void WABHalvernDetailsViewController::showKindFlag(const WBRKEvent *event)
{
    // The title's picture says what the peer's event is: an invitation or
    // an occurrence of a series; nothing for any other event.
    auto *flag = qobject_cast<QLabel *>(detailsView()->viewForKey(QStringLiteral("ElementImage")));
    if (!flag)
        return;
    const QString name = kindFlagName(event);
    flag->setPixmap(name.isEmpty() ? QPixmap() : QPixmap::fromImage(WCLKCardImages::image(name)));
    flag->setVisible(!name.isEmpty());
}

WABHalvernDetailsViewController::~WABHalvernDetailsViewController() = default;

void WABHalvernDetailsViewController::bindDetailsViewToObject(WBRKCalendarElement *object)
{
    // Invitations and their answers are the owner's to send; the attendees
    // are only shown (the kind of the event shown may open them again).
    eventDetailsView()->disableDialogViews();
    if (auto *attendees = qobject_cast<WCLKAttendeesSetRowView *>(eventDetailsView()->viewForKey(kWBRKAttendeesProperty)))
        attendees->setReadOnly(true);
    WABEventDetailsViewController::bindDetailsViewToObject(object);
}

WABHalvernDetailsViewController::Span WABHalvernDetailsViewController::endedSpan(bool allDay, const QDateTime &start,
                                                                                 const QDateTime &end,
                                                                                 qint64 ownerLength)
{
    if (allDay) {
        const QDate first = start.toUTC().date();
        const QDate last = end.isValid() ? end.toUTC().date() : first;
        return {gmtNoon(qMin(first, last)), gmtNoon(qMax(first, last))};
    }
    if (start.isValid() && (!end.isValid() || end <= start))
        return {start, start.addSecs(ownerLength > 0 ? ownerLength : 3600)};
    return {start, end};
}

bool WABHalvernDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    const auto refuse = [this] {
        editButton()->setState(false);
        return false;
    };
    // An event a window edits is edited there (the window comes forward).
    if (!event || !m_hooks.mayEdit || !m_hooks.mayEdit(event) || (m_hooks.editedInWindow && m_hooks.editedInWindow(event)))
        return refuse();
    if (event->isInvitation() && !event->isRecurrence()) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("This event is an invitation");
        request.informativeText = WABEventsString("Only the organizer person can modify this event.");
        request.buttons = {WABEventsString("OK")};
        platform::Alert::run(request);
        return refuse();
    }
    if (event->isRecurrence()) {
        if (event->isIcsDetached())
            return true;
        platform::AlertRequest request;
        request.messageText = WABEventsString("Editing a recurring event");
        request.informativeText = WABEventsString(
            "Do you want to edit the event occurrence or the source of this event occurence?\nSource changes will be "
            "applied to all occurences.");
        request.buttons = {WABEventsString("Edit this occurence"), WABEventsString("Cancel"),
                           WABEventsString("Edit the source")};
        switch (platform::Alert::run(request).button) {
        case 0:
            return true;
        case 2:
            if (WBRKEvent *series = event->event(); series && m_hooks.editInWindow)
                m_hooks.editInWindow(series);
            return refuse();
        default:
            return refuse();
        }
    }
    if (WBRKCalendarElement::isRuleSet(event->recurrence())) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("Changing a event \"source\" of occurrences");
        request.informativeText = WABEventsString("You are going to edit a event which is a source of occurrences. "
                                                  "Every changes you made will be applied to occurences.");
        request.buttons = {WABEventsString("OK"), WABEventsString("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return refuse();
    }
    return true;
}

WBRKEvent *WABHalvernDetailsViewController::makeCopy(WBRKEvent *event)
{
    m_editionStore = std::make_unique<WBRKEventManager>(QString(), false);
    m_editionStore->setShouldManageAlarms(false);
    if (!m_editionStore->isOpen()) {
        // The user is told, and the edit goes on, on the shared event itself.
        const platform::ObjectStoreError error = m_editionStore->openFailure();
        m_editionStore.reset();
        WFKManagedObjectContextAdditions::presentError(error);
        platform::log(QStringLiteral("%1,%2 can not add inMemory persistent! error:%3\n%4")
                          .arg(QStringLiteral("WABHalvernDetailsViewController"),
                               QStringLiteral("detailsViewWillStartEditing:"), error.message, error.description()));
        return event;
    }
    const WBRKIcalComponentPtr component =
        WBRKIcalParsing::firstComponent(event->icsStringRepresentation(), WBRKIcalParsing::ComponentKind::Event);
    if (!component)
        return event;
    WBRKManagedObjectContext *context = m_editionStore->managedObjectContext();
    auto *copy = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(copy, m_editionStore->primaryStore());
    WBRKElementIcal::read(*copy, component.get(), m_editionStore->primaryStore(), { .withAttendees = false });
    for (const WBRKAttendee *attendee : event->showAttendees())
        WABAttendeeCopies::copyTo(attendee, copy, context, m_editionStore->primaryStore());
    copy->setDtstartTimezone(event->dtstartTimezone());
    copy->setDtendTimezone(event->dtendTimezone());
    return copy;
}

void WABHalvernDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    if (!event)
        return;
    // "Edit this occurence": a generated occurrence has no text of its own
    // to copy; it becomes a stored detached occurrence first.
    m_detached = false;
    if (WBRKEventManager *store = eventManager(); store && event->isRecurrence() && !event->isIcsDetached()) {
        if (WBRKEvent *stored = WABEventMoves::changeTarget(store, event, WABEventMoves::Scope::OnlyThis)) {
            store->managedObjectContext()->processPendingChanges();
            setOwner(stored);
            event = stored;
            m_detached = true;
        }
    }
    m_editedPeer = m_hooks.startEdit ? m_hooks.startEdit(event) : nullptr;
    m_editedUniqueId = event->uniqueId();
    m_ownerLength = event->dtstart().isValid() && event->dtend().isValid() ? event->dtstart().secsTo(event->dtend()) : -1;
    WBRKEvent *copy = makeCopy(event);
    setEditedOwner(copy);
    unbindDetailsView();
    bindDetailsViewToObject(copy);
    showKindFlag(event);
    // The copy's status is edited with the rest (an occurrence's too: it is
    // stored apart when the edit ends).
    setRowEditable(statusPopUp(), kWBRKStatusProperty, true);
    showTypeRow(true);
    setQuickEditTitle(true);
    if (editButton())
        editButton()->setState(true);
    Q_EMIT quickEditChanged();
}

void WABHalvernDetailsViewController::detailsViewDidStartEditing(WTKDetailsView *)
{
    // The type pop-up shows the types with the copy's selected.
    if (WABTypeMenuController *types = typeMenuController())
        types->menuNeedsUpdate();
}

void WABHalvernDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *view)
{
    setQuickEditTitle(false);
    if (view)
        view->mustHaveFocusWidget(nullptr);
}

void WABHalvernDetailsViewController::fixDates(WBRKEvent *copy) const
{
    const Span span = endedSpan(copy->allDay(), copy->dtstart(), copy->dtend(), m_ownerLength);
    if (copy->allDay()) {
        copy->setDtstartInstant(span.start, QTimeZone::utc(), true);
        copy->setDtendInstant(span.end, QTimeZone::utc(), true);
    } else if (span.end != copy->dtend()) {
        // The end keeps its zone (none for a floating event).
        copy->setValueForKey(span.end, QStringLiteral("dtend"));
    }
}

void WABHalvernDetailsViewController::loadBack(WBRKEvent *copy, WBRKEvent *event)
{
    WBRKEventManager *store = eventManager();
    const WBRKIcalComponentPtr component =
        WBRKIcalParsing::firstComponent(copy->icsStringRepresentation(), WBRKIcalParsing::ComponentKind::Event);
    if (!component || !store)
        return;
    const QString uniqueId = event->uniqueId();
    WBRKElementIcal::read(*event, component.get(), store->primaryStore(), { .withAttendees = false });
    if (!uniqueId.isEmpty())
        event->setUniqueId(uniqueId);
    event->setDtstartTimezone(copy->dtstartTimezone());
    event->setDtendTimezone(copy->dtendTimezone());
    // The attendees of the copy that name someone replace the event's; an
    // occurrence shows those of its series (detached or not), so they go
    // there.
    WBRKEvent *holder = event->isRecurrence() && event->event() ? event->event() : event;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    for (WBRKAttendee *attendee : holder->attendees()) {
        holder->removeAttendeesObject(attendee);
        context->deleteObject(attendee);
    }
    for (const WBRKAttendee *attendee : copy->attendees())
        if (WABAttendeeCopies::namesSomeone(attendee))
            WABAttendeeCopies::copyTo(attendee, holder, context, store->primaryStore());
}

void WABHalvernDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *view)
{
    // The edited copy lives in the pane's own store: it outlives the
    // peer's copy of the event, which goes when the peer goes.
    auto *copy = qobject_cast<WBRKEvent *>(editedOwner());
    // Every edit that starts has a copy (or the event itself when no copy
    // could be made): an edit ending without one is a fault of the caller.
    Q_ASSERT_X(copy, "WABHalvernDetailsViewController.cpp",
               qPrintable(QStringLiteral("%1,%2 editedOwner is nil! detailsView:%3")
                              .arg(QStringLiteral("WABHalvernDetailsViewController"),
                                   QStringLiteral("detailsViewDidEndEditing:"),
                                   view ? view->objectName() : QStringLiteral("(null)"))));
    if (!copy) {
        clearEdition();
        return;
    }
    fixDates(copy);
    auto *event = qobject_cast<WBRKEvent *>(owner());
    const bool stayed = event && !event->isDeleted() && m_hooks.isStillEdited
        && m_hooks.isStillEdited(event, m_editedUniqueId);
    if (m_hooks.endEdit)
        m_hooks.endEdit(m_editedUniqueId);
    if (!event || event->isDeleted() || !stayed) {
        // The owner went away during the edit (its copy of the event was
        // emptied, or made again): what was typed is kept for when it is
        // back.
        if (m_hooks.keep && m_editedPeer)
            m_hooks.keep(m_editedPeer, m_editedUniqueId, copy->icsStringRepresentation());
        setOwner(nullptr);
        clearEdition();
        return;
    }
    if (copy != event)
        loadBack(copy, event);
    setEditedOwner(event);
    QList<WBRKEvent *> changed{event};
    // An occurrence goes with its series (which holds its attendees and, for
    // one just stored apart, lists it), and the series goes first: the
    // owner's series, read again, would drop an occurrence sent before it.
    if (event->isRecurrence() && event->event())
        changed.prepend(event->event());
    if (m_hooks.publish)
        m_hooks.publish(changed);
    clearEdition();
}

void WABHalvernDetailsViewController::abortEditing()
{
    if (!isQuickEditing())
        return;
    // An occurrence stored apart for this edit was never sent: it goes back
    // to being made by its series.
    auto *detached = m_detached ? qobject_cast<WBRKEvent *>(owner()) : nullptr;
    WBRKEvent *series = detached ? detached->event() : nullptr;
    WABEventDetailsViewController::abortEditing();
    clearEdition();
    WBRKEventManager *store = eventManager();
    if (!detached || !store)
        return;
    unbindDetailsView();
    setOwner(nullptr);
    detached->stopAlarms();
    store->managedObjectContext()->deleteObject(detached);
    store->managedObjectContext()->processPendingChanges();
    if (series) {
        store->resetRecurrenceForEvent(series);
        store->managedObjectContext()->processPendingChanges();
    }
}

bool WABHalvernDetailsViewController::control(QWidget *control, const QVariant &value)
{
    if (isQuickEditing())
        return true;
    return m_hooks.isValidObject && m_hooks.isValidObject(control, value);
}

void WABHalvernDetailsViewController::clearEdition()
{
    showTypeRow(false);
    setQuickEditTitle(false);
    if (editButton())
        editButton()->setState(false);
    unbindDetailsView();
    setEditedOwner(nullptr);
    if (owner())
        bindDetailsViewToObject(owner());
    showKindFlag(qobject_cast<WBRKEvent *>(owner()));
    m_editionStore.reset();
    m_editedPeer.reset();
    m_editedUniqueId.clear();
    m_ownerLength = -1;
    m_detached = false;
    Q_EMIT quickEditChanged();
}

void WABHalvernDetailsViewController::openSourceActivated()
{
    auto *event = qobject_cast<WBRKEvent *>(owner());
    if (WBRKEvent *series = event && event->isRecurrence() ? event->event() : nullptr; series && m_hooks.showInWindow)
        m_hooks.showInWindow(series);
}

void WABHalvernDetailsViewController::statusChosenInPlace(WBRKCalendarElement *shown, int status)
{
    auto *event = qobject_cast<WBRKEvent *>(shown);
    if (event && m_hooks.editedInWindow && m_hooks.editedInWindow(event)) {
        refreshShownStatus();
        return;
    }
    WABEventDetailsViewController::statusChosenInPlace(shown, status);
}

bool WABHalvernDetailsViewController::saveInPlaceEdit(WBRKCalendarElement *record)
{
    auto *event = qobject_cast<WBRKEvent *>(record);
    if (!event || !m_hooks.publish || !m_hooks.mayEdit || !m_hooks.mayEdit(event))
        return false;
    m_hooks.publish({event});
    return true;
}
