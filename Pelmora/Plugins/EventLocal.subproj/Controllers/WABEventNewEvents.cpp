#include "WABEventNewEvents.h"

#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarChanges.h"
#include "WABEventCalendarCreation.h"
#include "WABEventCalendarGestures.h"
#include "WABEventDroppedRecords.h"
#include "WABEventListFilters.h"
#include "WABEventListMenus.h"
#include "WABEventLocalController.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"
#include "WABEventTemplates.h"
#include "WABEventShellLink.h"
#include "WABTaskSourceRows.h"

#include "WABAttachmentModel.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventDetailsViewController.h"
#include "WABEventWindowController.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectStep.h"
#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventManager.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WFKCalendar.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QStackedWidget>
#include <QTableView>

WABEventNewEvents::WABEventNewEvents(WABEventLocalController &pane, WABEventCalendarChanges &calendars)
    : m_pane(pane)
    , m_calendars(calendars)
{
}

QDateTime WABEventNewEvents::currentTime() const
{
    return (m_clock ? m_clock() : QDateTime::currentDateTime()).toTimeZone(WFKCalendar::defaultTimeZone());
}

void WABEventNewEvents::openWindow(const QVariantMap &options)
{
    if (m_opener) {
        m_opener(options);
        return;
    }
    WABEventLocalWindowController::sharedInstance()->editEventWithOptions(nullptr, options);
}

QVariantMap WABEventNewEvents::eventTemplates() const
{
    const QVariantMap templates = WABEventShellLink::moduleEventTemplates();
    return templates.isEmpty() ? WABEventTemplates::defaultDictionary() : templates;
}

QVariantMap WABEventNewEvents::addButtonOptions() const
{
    QVariantMap options = windowOptions();
    // The navigation date only counts while the events module is shown.
    const bool shown = WABEventShellLink::eventsModuleShown();
    WABEventCalendarGestures::NavigationDates dates;
    if (WABEventLocalModel *model = m_pane.eventModel())
        dates = {model->lastCalendarDate(), model->lastWeekCalendarDate(), model->lastMonthCalendarDate()};
    const QString mode = m_pane.navigationCalendar() ? m_pane.navigationCalendar()->activateMode() : QString();
    const QDateTime now = currentTime();
    const QDate day = WABEventCalendarGestures::newEventDay(mode, shown, dates, now.date());
    const WABEventCreation::Span span = WABEventCreation::nextWholeHour(day, now.time());
    options.insert(kWABEventWindowControllerSetStartDate, span.start);
    options.insert(kWABEventWindowControllerSetEndDate, span.end);
    return options;
}

QVariantMap WABEventNewEvents::windowOptions() const
{
    QVariantMap options{
        {kWABEventWindowControllerEventManager, QVariant::fromValue<QObject *>(m_pane.eventManager())},
        {kWABEventWindowControllerIsEditionMode, true},
        {kWABEventWindowControllerDocumentDelegate, QVariant::fromValue<QObject *>(m_pane.documentDelegate())}};
    const int segment = m_pane.statusSegmentControl() ? int(m_pane.statusSegmentControl()->selectedSegment()) : 0;
    if (segment > 0)
        options.insert(kWABEventWindowControllerSetStatus, WABEventListFilters::statusForSegment(segment));
    if (WABProjectStep *step = selectedSourceProjectStep())
        options.insert(kWABEventWindowControllerSetProjectsSteps, QVariantList{QVariant::fromValue<QObject *>(step)});
    if (const QString category = this->category(); !category.isEmpty())
        options.insert(kWABEventWindowControllerSetPrimaryCategory, category);
    return options;
}

QVariantMap WABEventNewEvents::dropOptions(const QVariantList &attendees, const std::optional<QVariantList> &linked) const
{
    QVariantMap options = windowOptions();
    options.insert(kWABEventWindowControllerWindowIsDirty, true);
    options.insert(kWABEventWindowControllerSetAttendees, attendees);
    if (linked)
        options.insert(kWABEventWindowControllerLinkedObjects, *linked);
    return options;
}

QString WABEventNewEvents::category() const
{
    const WBRKEventGroup *row = m_pane.localFilterController() ? m_pane.localFilterController()->selectedSource() : nullptr;
    return row ? WABTaskSourceRows::categoryForNewRecord(row->order(), row->reference()) : QString();
}

WABProjectStep *WABEventNewEvents::selectedSourceProjectStep() const
{
    WBRKEventGroup *row = m_pane.localFilterController()->selectedSource();
    if (!row || row->order() != 7 || row->refUID().isEmpty())
        return nullptr;
    auto *projects = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    WABProjectLocalManager *manager = projects && projects->isOpen() ? projects->projectManager() : nullptr;
    if (!manager)
        return nullptr;
    if (WABProjectStep *step = manager->findStepWithUniqueId(row->refUID()))
        return step;
    // Project rows name their project: the event joins its whole process.
    WABProject *project = manager->findProjectWithUniqueId(row->refUID());
    return project ? project->entireProcessStep() : nullptr;
}

void WABEventNewEvents::createInWeekOrDay(bool allDaysView, int startColumn, int startMinutes, int endColumn,
                                          int endMinutes, const QStringList &contactUids, const QStringList &files,
                                          const QVariantMap &links)
{
    const WABEventDailyAnswers *answers = m_calendars.shownDailyAnswers();
    if (!answers)
        return;
    const auto dayOf = [answers](int column) {
        return QDate::fromString(QString::number(answers->dayAsInt(column)), QStringLiteral("yyyyMMdd"));
    };
    const QDate first = dayOf(startColumn);
    const QDate last = dayOf(endColumn);
    if (!first.isValid() || !last.isValid())
        return;
    CalendarCreation creation;
    creation.contactUids = contactUids;
    creation.files = files;
    creation.links = links;
    creation.allDay = allDaysView;
    if (allDaysView)
        creation.span = WABEventCreation::allDayStripSpan(first);
    else
        creation.span = WABEventCreation::gridSpan(first, startMinutes, last, endMinutes);
    createInCalendar(creation);
}

void WABEventNewEvents::createInMonth(int tag, const QStringList &contactUids, const QStringList &files,
                                      const QVariantMap &links)
{
    const QDate day = m_calendars.monthCellDay(tag);
    if (!day.isValid())
        return;
    CalendarCreation creation;
    creation.contactUids = contactUids;
    creation.files = files;
    creation.links = links;
    creation.monthView = true;
    creation.span = WABEventCalendarCreation::monthSpan(day, currentTime().time());
    createInCalendar(creation);
}

WBRKEvent *WABEventNewEvents::createInCalendar(const CalendarCreation &creation)
{
    WBRKEventManager *store = m_pane.eventManager();
    if (!store)
        return nullptr;
    const QVariantMap entry = eventTemplates()
                                  .value(WABEventCalendarCreation::templateKey(!creation.contactUids.isEmpty(),
                                                                               creation.allDay))
                                  .toMap();
    const int segment = m_pane.statusSegmentControl() ? int(m_pane.statusSegmentControl()->selectedSegment()) : 0;
    const int status = segment > 0 ? WABEventListFilters::statusForSegment(segment) : 0;
    WBRKEvent *event = WABEventCreation::insertEvent(store, entry, creation.span, creation.allDay, status);
    if (!event)
        return nullptr;

    // Attendees: the dropped contacts, else the contact row selected in the
    // source list.
    WBRKEventGroup *row = m_pane.localFilterController()->selectedSource();
    if (!creation.contactUids.isEmpty()) {
        QStringList names;
        for (const WBRKAttendee *attendee :
             WABEventCreation::addContactAttendees(store, event, creation.contactUids))
            names << WABEventCreation::attendeeName(attendee);
        event->setSummary(WABEventCalendarCreation::summaryWithAttendees(event->summary(), names));
    } else if (row && row->order() == 0 && !row->refUID().isEmpty()) {
        WABEventCreation::addContactAttendees(store, event, {row->refUID()});
    }
    // The search is emptied: a typed search would leave the new event out of
    // the list it is selected and edited in.
    WABEventShellLink::resetSearch();
    // A category row gives its category.
    if (const QString category = this->category(); !category.isEmpty())
        event->setPrimaryCategoryId(category);
    if (m_pane.eventModel())
        m_pane.eventModel()->saveDataSource();
    else
        store->saveToArchive();

    // A project row: the event joins the project (its whole process when
    // the row names a project rather than a step).
    if (WABProjectStep *step = selectedSourceProjectStep())
        WABEventListMenus::addToProject({event}, step, m_pane.sheetWindow());

    const QStringList files = WABEventCalendarCreation::attachableFiles(creation.files);
    if (!files.isEmpty())
        if (auto *attachments = qobject_cast<WABAttachmentModel *>(
                platform::ClassRegistry::sharedInstance(QStringLiteral("WABAttachmentModel")))) {
            for (const QString &file : files)
                attachments->addAttachedFileToEvent(file, event);
            attachments->save();
        }

    if (!creation.links.isEmpty())
        WABEventDroppedRecords::linkDropped(event, creation.links,
                                            m_pane.tableView() ? m_pane.tableView()->window() : nullptr);

    WABEventDetailsViewController *details = m_pane.detailsController();
    if (details && details->isQuickEditing())
        m_pane.quickEdit(nullptr);
    // A subscription row would not show the new event: the list goes back
    // to all events.
    if (row && row->order() == -2)
        m_pane.localFilterController()->filterArrayController()->setSelectionIndex(1);

    m_pane.fetch();
    m_pane.setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    if (!m_pane.selectedEvents().contains(event))
        return event;

    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    if (settings.boolForKey(QStringLiteral("3.6_EventQuickEditWhenCreatingEventEnabled"))
        && m_pane.detailsViewIsDisplayed()) {
        m_pane.quickEdit(nullptr);
    } else if (!creation.monthView
               && settings.boolForKey(QStringLiteral("3.6_EventFullEditWhenCreatingEventEnabled"))) {
        m_pane.edit(nullptr);
    } else if (creation.monthView && m_pane.monthCalendarView()) {
        // The title is typed in place in the month day.
        m_pane.monthCalendarView()->reloadData();
        m_pane.monthCalendarView()->editItem(event);
    } else if (!creation.monthView) {
        // The title is typed in place in the hour grid, or in the all-day
        // strip for an all-day event.
        WABEventCalendarDailyView *view =
            m_pane.calendarTabView() && m_pane.calendarTabView()->currentWidget() == m_pane.dayCalendarView()
            ? m_pane.dayCalendarView()
            : m_pane.weekCalendarView();
        // The part's next full layout opens the editor on it.
        if (view) {
            view->editEvent(event, creation.allDay);
            if (creation.allDay)
                view->allDaysView()->reloadData();
            else
                view->daysView()->reloadData();
        }
    }
    return event;
}
