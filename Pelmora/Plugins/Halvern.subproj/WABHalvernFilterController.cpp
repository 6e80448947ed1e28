#include "WABHalvernFilterController.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernModel.h"
#include "WABSHCategoryController.h"
#include "WABSHFilterRows.h"

#include "WABArrayController.h"
#include "WABEventBasicController.h"
#include "WABCategoryShared.h"
#include "WABListDisplay.h"
#include "WABSharedFilterGroups.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKCalendarElementGroup.h"
#include "WBRKEventGroup.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKEnhancedCalendarView.h"
#include "WABHalvernStrings.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTableView>

namespace {

using platform::defaults;

} // namespace

WABHalvernFilterController::WABHalvernFilterController(QObject *parent)
    : WABEventFilterController(parent)
{
    defaults().registerDefaults({{WABHalvernDefaults::showAttendeesFilter, true},
                                 {WABHalvernDefaults::showCategoriesFilter, true}});
}

WABHalvernFilterController::~WABHalvernFilterController() = default;

QString WABHalvernFilterController::periodIndexKey() const
{
    return WABHalvernDefaults::periodIndex;
}

void WABHalvernFilterController::applicationIsStarting()
{
    if (!m_connected) {
        m_connected = true;
        auto *rows = WABSHFilterRows::rowDelegate(
            WABHalvernArtwork::image(WABHalvernArtwork::Mono16Halvern),
            [this]() -> const WABSHCategoryController * { return m_eventModel ? m_eventModel->categoryController() : nullptr; },
            halvernText("SHARED CATEGORIES"), [this](QObject *sender) { clickActionActivated(sender); }, filterTableView());
        filterTableView()->setItemDelegate(rows);
        // The bar's pull-down shows or hides the category and contact rows.
        installSectionToggles(halvernText("Show Categories"), halvernText("Show Contacts"));
        // The search last run in the selected group shows in the main
        // window's search field.
        connect(filterArrayController(), &platform::ArrayController::selectionChanged, this, [this] {
            showRowSearch(selectedGroup());
            Q_EMIT groupPredicateChanged();
        });
    }
    WABEventFilterController::applicationIsStarting();
}

void WABHalvernFilterController::setupEventFilterNodesWithModel(WABHalvernModel *model)
{
    // The same store shown again: its groups are there already.
    if (model && model == m_eventModel && model->calendarStore() == m_store && context()) {
        setupEventsAndFilters();
        return;
    }
    // The groups of the peer shown before live in that peer's store.
    forgetFilterNodes();
    m_store = model ? model->calendarStore() : nullptr;
    m_eventModel = model;
    setModel(model);
    if (!model || !context())
        return;
    setupFilterNodes();
    // The heading of a peer's list is the events sharing's own.
    if (WBRKCalendarElementGroup *heading = baseRows().header)
        heading->setName(halvernText("FILTERS"));
    setupEventsAndFilters();
}

QString WABHalvernFilterController::allRowName() const
{
    return halvernText("All Events");
}

void WABHalvernFilterController::scheduleRefresh()
{
    m_refresh.schedule();
}

void WABHalvernFilterController::setupEventsAndFilters()
{
    if (!m_eventModel || !context())
        return;
    const QList<WBRKEvent *> events = m_fetched ? m_fetched() : QList<WBRKEvent *>();
    const WABSharedFilterGroups::Input input = WABSHFilterRows::groupsInput(events, *m_eventModel->categoryController(),
        defaults().boolForKey(WABHalvernDefaults::showCategoriesFilter), defaults().boolForKey(WABHalvernDefaults::showAttendeesFilter),
        halvernText("No Category"), halvernText("Shared Category"), halvernText("Unknown person"));
    if (auto *all = qobject_cast<WBRKEventGroup *>(baseRows().all))
        all->setNbElements(int(events.size()));
    WBRKEventGroup *selected = selectedGroup();
    WABApplyEventSourceRows(context(), inMemoryStore(), WABSharedFilterGroups::build(input), m_sections);
    relistRows(selected);
    Q_EMIT groupPredicateChanged();
}

QList<WBRKEventGroup *> WABHalvernFilterController::groups() const
{
    return WABFilterRowsSelection::rows<WBRKEventGroup>(filterArrayController());
}

WBRKEventGroup *WABHalvernFilterController::selectedGroup() const
{
    return WABFilterRowsSelection::selected<WBRKEventGroup>(filterArrayController());
}

bool WABHalvernFilterController::selectGroup(WBRKEventGroup *group)
{
    return WABFilterRowsSelection::select(filterArrayController(), group);
}

void WABHalvernFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_eventModel)
        return;
    // The shared events keep their last period (month, week or day), not All.
    switchPeriodMode(mode, {m_eventModel->lastCalendarDate(), m_eventModel->lastWeekCalendarDate(),
                            m_eventModel->lastMonthCalendarDate()},
                     periodIndexKey(), false);
    // The browser shows the list in All, else the period's last display.
    if (auto *browser = dynamic_cast<WABEventBasicController *>(refController()))
        browser->showViewOfPeriodMode(mode);
}

WABCalendarFilterController::FilterSectionKeys WABHalvernFilterController::filterSectionKeys() const
{
    return {.categories = WABHalvernDefaults::showCategoriesFilter, .attendees = WABHalvernDefaults::showAttendeesFilter};
}

void WABHalvernFilterController::doubleActionActivated(QObject *sender)
{
    Q_UNUSED(sender)
    // The row clicked, not the one selected: a heading cannot be selected,
    // and opens nothing. The contact windows open nothing for an id no
    // contact has (a category row's, an unknown person's).
    openRowContact(doubleClickedRow());
}
