// The shared events browser's editing: every change is made on the local
// copy of the peer's events and published to the peer that owns them; new
// events are built in a scratch store and only sent (they show once the
// owner sends them back).

#include "WABHalvernBrowserController.h"

#include "WABHalvernFilterController.h"
#include "WABHalvernDetailsViewController.h"
#include "WABHalvernModel.h"
#include "WABHalvernTableModel.h"
#include "WABHalvernWindowController.h"
#include "WABSHIcs.h"

#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventCreation.h"
#include "WABEventInsertion.h"
#include "WABEventListFilters.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WFKCalendar.h"
#include "WTKFilterSegmentedControl.h"
#include "WABQuickEditGuard.h"
#include "WABHalvernStrings.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeZone>
#include <QUrl>

std::optional<WABEventMoves::Scope> WABHalvernBrowserController::askScope(WBRKEvent *event, bool asksForSeries) const
{
    if (event->isRecurrence() && !event->isIcsDetached()) {
        platform::AlertRequest request;
        request.messageText = halvernText("Changing a recurring event");
        request.informativeText = halvernText("You are changing a recurring event. Do you want to change only this "
                                              "occurrence of the event, or all occurrences?");
        request.buttons = {halvernText("Only this event"), halvernText("Cancel"), halvernText("All events")};
        switch (platform::Alert::run(request).button) {
        case 0:
            return WABEventMoves::Scope::OnlyThis;
        case 2:
            return WABEventMoves::Scope::All;
        default:
            return std::nullopt;
        }
    }
    if (asksForSeries && !event->isRecurrence() && event->hasRecurrenceRule()) {
        platform::AlertRequest request;
        request.messageText = halvernText("Changing an event \"source\" of occurrences");
        request.informativeText = halvernText("You are going to modify an event which is a source of occurrences. "
                                              "Every changes you made will be applied to occurences.");
        request.buttons = {halvernText("OK"), halvernText("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return std::nullopt;
    }
    return WABEventMoves::Scope::OnlyThis;
}

WBRKEvent *WABHalvernBrowserController::changeTargetFor(WBRKEvent *event, WABEventMoves::Scope *scope) const
{
    if (!m_editable || !event || !eventManager())
        return nullptr;
    const std::optional<WABEventMoves::Scope> answer = askScope(event, false);
    if (!answer)
        return nullptr;
    *scope = *answer;
    WBRKEvent *target = WABEventMoves::changeTarget(eventManager(), event, *answer);
    showInPlaceOfOccurrence(event, target, *answer);
    return target;
}

void WABHalvernBrowserController::showInPlaceOfOccurrence(WBRKEvent *occurrence, WBRKEvent *target,
                                                          WABEventMoves::Scope scope) const
{
    // An occurrence detached for itself alone is deleted: the pane that
    // showed it shows the detached event in its place.
    if (target && target != occurrence && scope == WABEventMoves::Scope::OnlyThis
        && detailsController()->displayedEvent() == occurrence)
        detailsController()->setDisplayedEvent(target);
}

WBRKDayWindows WABHalvernBrowserController::occurrenceWindows() const
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<std::pair<QDateTime, QDateTime>> windows{{now, now.addDays(7)}};
    if (const std::optional<WABDateBounds> bounds = filterController()->filteredDatesBounds())
        windows << std::pair{bounds->first, bounds->second};
    return WBRKDayWindows::between(windows);
}

void WABHalvernBrowserController::publish(WBRKEvent *event)
{
    if (event && m_publishing.changed)
        m_publishing.changed({event});
}

bool WABHalvernBrowserController::moveEventToDay(WBRKEvent *event, const QDate &day)
{
    if (!m_editable || !event || !eventManager() || !day.isValid())
        return false;
    const int days = WABEventInsertion::dayShift(event, day);
    // Dropped at the very start of its own day: nothing to do.
    if (days == 0 && event->dtstart() == WFKCalendar().dateAt(day, QTime(0, 0)))
        return false;
    const bool attachedOccurrence = event->isRecurrence() && !event->isIcsDetached();
    const bool series = !event->isRecurrence() && event->hasRecurrenceRule();
    if (days == 0 && !attachedOccurrence && !series) {
        // Dropped on its own day: nothing moves, the event goes out as it is.
        publish(event);
        return true;
    }
    // An occurrence asks whether it goes alone or with its series; a whole
    // series is confirmed first, unless the pane is quick-editing. Dropped
    // on its own day they still ask: the answer says what goes out.
    const std::optional<WABEventMoves::Scope> scope = askScope(event, !detailsController()->isQuickEditing());
    if (!scope)
        return false;
    WBRKEvent *moved = nullptr;
    if (days != 0) {
        moved = WABEventMoves::moveByDays(eventManager(), event, days, *scope, occurrenceWindows());
    } else if ((moved = WABEventMoves::changeTarget(eventManager(), event, *scope))) {
        WABEventMoves::finishDateChange(eventManager(), moved, occurrenceWindows());
    }
    if (!moved)
        return false;
    showInPlaceOfOccurrence(event, moved, *scope);
    publish(moved);
    setSelectedObjects({QVariant::fromValue<QObject *>(moved)});
    return true;
}

bool WABHalvernBrowserController::resizeEvent(WBRKEvent *event, bool allDaysView, const QDate &startDay,
                                              int startMinutes, const QDate &endDay, int endMinutes, bool dropped)
{
    if (!startDay.isValid() || !endDay.isValid())
        return false;
    WABEventMoves::Scope scope = WABEventMoves::Scope::OnlyThis;
    WBRKEvent *target = changeTargetFor(event, &scope);
    if (!target)
        return false;
    if (allDaysView) {
        WABEventMoves::setAllDaySpan(target, startDay, qMax(startDay, endDay));
    } else if (!dropped && target != event && scope == WABEventMoves::Scope::All) {
        // The whole series keeps its days and takes the new times.
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        WABEventMoves::setTimedSpan(target,
                                    WABEventCreation::gridTime(target->dtstart().toTimeZone(zone).date(), startMinutes),
                                    WABEventCreation::gridTime(target->dtend().toTimeZone(zone).date(), endMinutes));
    } else {
        const WABEventCreation::Span span = WABEventCreation::gridSpan(startDay, startMinutes, endDay, endMinutes);
        // A floating event keeps floating when resized in place; one dropped
        // from elsewhere (the all-day strip, another view) takes the default
        // zone and is no longer all-day.
        if (dropped)
            WABEventMoves::setTimedSpanInDefaultZone(target, span.start, span.end);
        else
            WABEventMoves::setTimedSpan(target, span.start, span.end);
    }
    WABEventMoves::finishDateChange(eventManager(), target, occurrenceWindows());
    arrayController()->rearrangeObjects();
    setSelectedObjects({QVariant::fromValue<QObject *>(target)});
    publish(target);
    return true;
}

bool WABHalvernBrowserController::moveEventInDays(WBRKEvent *event, bool allDaysView, const QDate &day,
                                                  int startMinutes)
{
    if (!day.isValid())
        return false;
    WABEventMoves::Scope scope = WABEventMoves::Scope::OnlyThis;
    WBRKEvent *target = changeTargetFor(event, &scope);
    if (!target)
        return false;
    if (allDaysView) {
        WABEventMoves::setAllDaySpan(target, day, day.addDays(WABEventMoves::allDayLength(target)));
    } else {
        const qint64 length = target->dtstart().secsTo(target->dtend());
        const QDateTime start = WABEventCreation::gridTime(day, startMinutes);
        WABEventMoves::setTimedSpan(target, start, start.addSecs(qMax<qint64>(0, length)));
    }
    WABEventMoves::finishDateChange(eventManager(), target, occurrenceWindows());
    publish(target);
    return true;
}

bool WABHalvernBrowserController::retitleEvent(WBRKEvent *event, const QString &title)
{
    if (!event || event->summary() == title)
        return false;
    WABEventMoves::Scope scope = WABEventMoves::Scope::OnlyThis;
    WBRKEvent *target = changeTargetFor(event, &scope);
    if (!target)
        return false;
    const bool hasAttendees = !event->showAttendees().isEmpty();
    target->setSummary(title);
    if (target != event && scope == WABEventMoves::Scope::All) {
        // The whole series: its occurrences are made again with the title.
        eventManager()->resetRecurrenceForEvent(target, { .windows = occurrenceWindows() });
    } else if (hasAttendees) {
        // An occurrence (detached now or before) tells its family's
        // attendees; any other event only its own.
        if (event->isRecurrence())
            target->enableUpdate();
        else
            target->setSendUpdate(true);
    }
    publish(target);
    return true;
}

void WABHalvernBrowserController::addEventButtonActivated(QObject *)
{
    if (!m_editable || !m_model || !m_model->hasEventManager())
        return;
    WABHalvernWindowController *windows = m_model->windowController();
    QVariantMap options{{kWABEventWindowControllerDocumentDelegate, QVariant::fromValue<QObject *>(windows->documentDelegate())},
                        {kWABEventWindowControllerEventManager, QVariant::fromValue<QObject *>(m_model->eventManager())},
                        {kWABEventWindowControllerIsEditionMode, true}};
    const int segment = statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0;
    if (segment > 0)
        options.insert(kWABEventWindowControllerSetStatus, WABEventListFilters::statusForSegment(segment));
    windows->editInSeparateWindowWithEvent(nullptr, options);
}

void WABHalvernBrowserController::edit(QObject *)
{
    editEvents(selectedEvents());
}

void WABHalvernBrowserController::editEvents(const QList<WBRKEvent *> &events)
{
    if (!m_editable || !m_model || !m_model->hasEventManager()) {
        if (m_model && m_model->hasEventManager())
            m_model->windowController()->openEvents(events, m_model->eventManager());
        return;
    }
    WABHalvernWindowController *windows = m_model->windowController();
    WBRKEventManager *store = m_model->eventManager();
    for (WBRKEvent *event : events) {
        if (event->isInvitation()) {
            platform::AlertRequest request;
            request.messageText = halvernText("You were invited to this event");
            request.informativeText = halvernText("Only the organizer person can modify this event.");
            request.buttons = {halvernText("OK")};
            platform::Alert::run(request);
            continue;
        }
        if (!event->isRecurrence() || event->isIcsDetached()) {
            windows->editEvent(event, store);
            continue;
        }
        // Quick-edited in the details pane: a beep and the command's own
        // explanation, and the command ends.
        if (!WABQuickEditGuard::mayOpenBesideQuickEdit(windows->detailsPane(), event,
                halvernText("Occurence being quickEdited!"),
                halvernText("The occurence you are going to open/edit is already edited in the Details View.\nPlease "
                            "edit in the details view or finish the editing before opening the event in a separate window.")))
            return;
        platform::AlertRequest request;
        request.messageText = halvernText("Editing a recurring event");
        request.informativeText = halvernText("Do you want to edit the event occurrence or the source of this event "
                                              "occurence?\nSource changes will be applied to all occurences.");
        request.buttons = {halvernText("Edit this occurence"), halvernText("Cancel"), halvernText("Edit the source")};
        const int answer = platform::Alert::run(request).button;
        if (answer == 2) {
            if (WBRKEvent *series = event->event())
                windows->editEvent(series, store);
            continue;
        }
        if (answer != 0)
            continue;
        windows->forceClosingWindowFor(event);
        WBRKEvent *detached = store->detachFromSource(event);
        if (!detached)
            continue;
        store->managedObjectContext()->deleteObject(event);
        windows->editEvent(detached, store);
    }
}

void WABHalvernBrowserController::openInSeparateWindow(QObject *)
{
    if (m_model && m_model->hasEventManager())
        m_model->windowController()->openEvents(selectedEvents(), m_model->eventManager());
}

void WABHalvernBrowserController::tableViewDoubleActivated(int row)
{
    if (row < 0 || row >= arrangedEvents().size() || !m_editable)
        return;
    performDoubleAction(platform::defaults().integerForKey(QStringLiteral("EventDoubleActionIndex")));
}

bool WABHalvernBrowserController::calendarViewPerformDoubleClick(QWidget *, WBRKEvent *event)
{
    const qint64 action = platform::defaults().integerForKey(QStringLiteral("EventDoubleActionIndex"));
    if (!event || action < 0 || action > 2)
        return false;
    setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    performDoubleAction(action);
    return true;
}

bool WABHalvernBrowserController::performDoubleClick(QObject *item)
{
    return calendarViewPerformDoubleClick(nullptr, qobject_cast<WBRKEvent *>(item));
}

bool WABHalvernBrowserController::createEventOnDay(const QDate &day, const QTime &clock, const QStringList &contactUids)
{
    const WABEventCreation::Span span = WABEventCreation::hourFrom(day, clock.hour());
    return sendNewEvent(span.start, span.end, false, halvernText("New Appointment"), contactUids);
}

bool WABHalvernBrowserController::createEventInDays(bool allDaysView, const QDate &startDay, int startMinutes,
                                                    const QDate &endDay, int endMinutes, const QStringList &contactUids)
{
    if (allDaysView) {
        const WABEventCreation::Span day = WABEventCreation::allDayStripSpan(startDay);
        return sendNewEvent(day.start, day.end, true, halvernText("New Event"), contactUids);
    }
    const WABEventCreation::Span span = WABEventCreation::gridSpan(startDay, startMinutes, endDay, endMinutes);
    return sendNewEvent(span.start, span.end, false, halvernText("New Appointment"), contactUids);
}

bool WABHalvernBrowserController::sendNewEvent(const QDateTime &start, const QDateTime &end, bool allDay,
                                               const QString &title, const QStringList &contactUids)
{
    if (!m_editable || !m_publishing.send || !start.isValid())
        return false;
    // Built in a store of its own: the event is not ours to keep.
    WBRKEventManager scratch;
    const int segment = statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0;
    const int status = segment > 0 ? WABEventListFilters::statusForSegment(segment) : 0;
    WBRKEvent *event =
        WABEventCreation::insertEvent(&scratch, {{QStringLiteral("summary"), title}}, {start, end}, allDay, status);
    if (!event)
        return false;
    WBRKEventGroup *group = halvernFilterController()->selectedGroup();
    if (!contactUids.isEmpty()) {
        // Contacts dropped on the calendar: a meeting with them.
        QString summary = halvernText("Meeting with");
        for (const WBRKAttendee *attendee : WABEventCreation::addContactAttendees(&scratch, event, contactUids))
            if (const QString name = WABEventCreation::attendeeName(attendee); !name.isEmpty())
                summary += QLatin1Char(' ') + name;
        event->setSummary(summary);
    } else if (group && group->order() == 0 && !group->refUID().isEmpty()) {
        // The person of the selected group.
        WABEventCreation::addContactAttendees(&scratch, event, {group->refUID()});
    }
    // The category of the selected group.
    if (group && group->order() == 2 && !group->refUID().isEmpty() && group->refUID() != QLatin1String("0"))
        event->setPrimaryCategoryId(group->refUID());
    // The search is emptied: the new event comes back from the owner into
    // the list unfiltered.
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "resetSearch", Qt::DirectConnection);
    const QString text = WABSHIcs::alarmsMadeDisplay(event->icsStringRepresentation());
    if (text.isEmpty())
        return false;
    if (!m_publishing.send({text}, {}, {})) {
        platform::log(QStringLiteral("WABHalvernController, createNewEvent: the new event(%1) can not be sent to any peer because its attached peer is unknown!")
                          .arg(event->uniqueId()));
        return false;
    }
    return true;
}

bool WABHalvernBrowserController::controlIsValidObject(QObject *control, const QVariant &)
{
    if (qobject_cast<QLineEdit *>(control) || qobject_cast<QTextEdit *>(control) || qobject_cast<QPlainTextEdit *>(control))
        return true;
    QTableView *table = tableView();
    WBRKEvent *event = control && control == table && m_tableModel ? m_tableModel->eventAt(table->currentIndex().row()) : nullptr;
    // An event open in an edit window is changed only there (that window
    // comes forward).
    if (!event || !eventManager() || !shouldEditEvent(event))
        return false;
    WBRKEvent *series = event->isRecurrence() ? event->event() : nullptr;
    const bool seriesHasAttendees = series && !series->showAttendees().isEmpty();
    if (event->isRecurrence() && !event->isIcsDetached()) {
        const std::optional<WABEventMoves::Scope> scope = askScope(event, false);
        if (!scope)
            return false;
        if (*scope == WABEventMoves::Scope::All) {
            if (seriesHasAttendees)
                event->enableUpdate();
            return true;
        }
        WBRKEvent *detached = eventManager()->detachFromSource(event);
        if (!detached)
            return false;
        if (m_model)
            m_model->windowController()->reloadWindowFrom(detached);
        eventManager()->managedObjectContext()->deleteObject(event);
        if (seriesHasAttendees)
            detached->enableUpdate();
        // The list takes the detached event in now, and lets the deleted
        // occurrence go, so that the event takes its place in the selection.
        eventManager()->managedObjectContext()->processPendingChanges();
        fetch();
        if (arrangedEvents().contains(detached))
            setSelectedObjects({QVariant::fromValue<QObject *>(detached)});
        return true;
    }
    if (event->isRecurrence()) {
        if (seriesHasAttendees)
            event->enableUpdate();
        return true;
    }
    if (event->hasRecurrenceRule()) {
        if (!detailsController()->isQuickEditing()) {
            platform::AlertRequest request;
            request.messageText = halvernText("Changing a event \"source\" of occurrences");
            request.informativeText = halvernText("You are going to modify a event which is a source of occurrences. "
                                                  "Every changes you made will be applied to occurences.");
            request.buttons = {halvernText("OK"), halvernText("Cancel")};
            if (platform::Alert::run(request, table).button != 0)
                return false;
        }
        if (!event->showAttendees().isEmpty()) {
            for (WBRKEvent *occurrence : event->occurences())
                occurrence->setSendUpdate(true);
            for (WBRKEvent *detached : event->recurevents())
                detached->setSendUpdate(true);
        }
        event->enableUpdate();
    }
    return true;
}

void WABHalvernBrowserController::beep() const
{
    if (m_beeper)
        m_beeper();
    else
        QApplication::beep();
}

void WABHalvernBrowserController::sendToPDActivated(QObject *)
{
    platform::AlertRequest request;
    request.messageText = halvernText("SendToPDActivated");
    request.informativeText = halvernText("Not yet implemented");
    request.buttons = {halvernText("OK")};
    platform::Alert::run(request, tableView());
}

bool WABHalvernBrowserController::removeSelectedEvents()
{
    const QList<WBRKEvent *> events = selectedEvents();
    if (!m_editable || !eventManager() || !m_publishing.send || events.isEmpty())
        return false;
    QStringList deleted;
    QStringList modified;
    WBRKManagedObjectContext *context = eventManager()->managedObjectContext();
    WABHalvernWindowController *windows = m_model ? m_model->windowController() : nullptr;
    const QString quickEdited = quickEditedUniqueId();
    for (WBRKEvent *event : events) {
        // Open for editing in a window, or in the details pane: it goes all
        // the same, with a warning sound.
        if ((windows && windows->isEdited(event)) || (!quickEdited.isEmpty() && event->uniqueId() == quickEdited))
            beep();
        WBRKEvent *series = event->isRecurrence() ? event->event() : nullptr;
        if (!series) {
            deleted << event->uniqueId();
            continue;
        }
        // An occurrence goes as an excluded date of its series.
        auto *excluded = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
        context->assignObjectToPersistentStore(excluded, eventManager()->primaryStore());
        excluded->setDate(event->recurrenceId());
        series->addExdatesObject(excluded);
        const QString text = WABSHIcs::alarmsMadeDisplay(series->icsStringRepresentation());
        if (text.isEmpty())
            platform::log(QStringLiteral("WABHalvernController,removeSelectedEvents updated event:%1 icsStringRepresentation is nil!")
                              .arg(series->uniqueId()));
        else if (!modified.contains(text))
            modified << text;
    }
    if (!m_publishing.send({}, modified, deleted)) {
        platform::log(QStringLiteral("WABHalvernController, removeSelectedEvents the selected events can not be deleted from any peer because their attached peer is unknown!"));
        return false;
    }
    return true;
}

bool WABHalvernBrowserController::mayChangeInCalendar(QObject *record)
{
    auto *event = qobject_cast<WBRKEvent *>(record);
    return event ? shouldEditEvent(event) : m_editable;
}

bool WABHalvernBrowserController::shouldEditEvent(WBRKEvent *event)
{
    if (!event || !event->managedObjectContext() || !m_editable || !m_model)
        return false;
    // Edited in a window: that window comes forward instead.
    WABHalvernWindowController *windows = m_model->windowController();
    if (windows->isEdited(event)) {
        windows->editEvent(event, m_model->eventManager());
        return false;
    }
    return true;
}

QDate WABHalvernBrowserController::dayOfColumn(int column) const
{
    QWidget *shown = calendarTabView() ? calendarTabView()->currentWidget() : nullptr;
    const WABEventDailyAnswers *answers = shown && shown == dayCalendarView() ? m_dayAnswers.get() : m_weekAnswers.get();
    if (!answers)
        return {};
    return QDate::fromString(QString::number(answers->dayAsInt(column)), QStringLiteral("yyyyMMdd"));
}

void WABHalvernBrowserController::createNewItem(int tag, const QStringList &contactUids, const QStringList &,
                                                const QVariantMap &)
{
    if (m_monthAnswers)
        createEventOnDay(m_monthAnswers->answers().dateOfCell(tag),
                         QDateTime::currentDateTime().toTimeZone(WFKCalendar::defaultTimeZone()).time(), contactUids);
}

void WABHalvernBrowserController::moveItem(QObject *item, int tag)
{
    if (m_monthAnswers)
        moveEventToDay(qobject_cast<WBRKEvent *>(item), m_monthAnswers->answers().dateOfCell(tag));
}

void WABHalvernBrowserController::duplicateItem(QObject *, int)
{
    // Shared events are not duplicated.
}

WBRKEvent *WABHalvernBrowserController::duplicateEvent(bool, WBRKEvent *, int, int)
{
    return nullptr;
}

void WABHalvernBrowserController::createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn,
                                                 int endMinutes, const QStringList &contactUids, const QStringList &,
                                                 const QVariantMap &)
{
    createEventInDays(allDaysView, dayOfColumn(startColumn), startMinutes, dayOfColumn(endColumn), endMinutes,
                      contactUids);
}

void WABHalvernBrowserController::moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes)
{
    moveEventInDays(event, allDaysView, dayOfColumn(startColumn), startMinutes);
}

void WABHalvernBrowserController::editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes,
                                            int endColumn, int endMinutes)
{
    if (allDaysView) {
        // The strip reports the column after the last day.
        const QDate first = dayOfColumn(startColumn);
        resizeEvent(event, true, first, 0, first.addDays(qMax(0, endColumn - startColumn - 1)), 0);
        return;
    }
    resizeEvent(event, false, dayOfColumn(startColumn), startMinutes, dayOfColumn(endColumn), endMinutes);
}

bool WABHalvernBrowserController::resizeEventWithURI(const QString &uri, bool allDaysView, const QDate &startDay,
                                                     int startMinutes, const QDate &endDay, int endMinutes)
{
    if (uri.isEmpty()) {
        platform::log(QStringLiteral("*** Cannot create edit event, no URI provided ***"));
        return false;
    }
    WBRKEventManager *store = eventManager();
    if (!store)
        return false;
    const platform::ManagedObjectID id =
        store->managedObjectContext()->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(uri));
    // A URI of no event of this peer is left alone.
    auto *event = qobject_cast<WBRKEvent *>(store->managedObjectContext()->objectRegisteredForID(id));
    if (!event)
        return false;
    return resizeEvent(event, allDaysView, startDay, startMinutes, endDay, endMinutes, true);
}

void WABHalvernBrowserController::editEventWithURI(bool allDaysView, const QString &uri, int startColumn,
                                                   int startMinutes, int endColumn, int endMinutes)
{
    if (allDaysView) {
        // The strip reports the column after the last day.
        const QDate first = dayOfColumn(startColumn);
        resizeEventWithURI(uri, true, first, 0, first.addDays(qMax(0, endColumn - startColumn - 1)), 0);
        return;
    }
    resizeEventWithURI(uri, false, dayOfColumn(startColumn), startMinutes, dayOfColumn(endColumn), endMinutes);
}

void WABHalvernBrowserController::didEndEditing(QWidget *, WBRKEvent *event, const QString &newTitle)
{
    retitleEvent(event, newTitle);
}

void WABHalvernBrowserController::didEndEditing(QObject *item, const QString &newTitle)
{
    retitleEvent(qobject_cast<WBRKEvent *>(item), newTitle);
}
