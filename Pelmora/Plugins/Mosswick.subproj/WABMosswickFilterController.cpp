#include "WABMosswickFilterController.h"

#include "WABMosswickArtwork.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickModel.h"
#include "WABSHCategoryController.h"
#include "WABSHFilterRows.h"

#include "WABArrayController.h"
#include "WABBasicProtocol.h"
#include "WABCategoryShared.h"
#include "WABListDisplay.h"
#include "WABSharedFilterGroups.h"
#include "WABSourceRowsApply.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WBRKAttendee.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoSmartGroup.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKEnhancedCalendarView.h"
#include "WABMosswickStrings.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTableView>

namespace {

using platform::defaults;

} // namespace

WABMosswickFilterController::WABMosswickFilterController(QObject *parent)
    : WABTaskFilterController(parent)
{
}

WABMosswickFilterController::~WABMosswickFilterController() = default;

QImage WABMosswickFilterController::labelOnTask(const QColor &color)
{
    QColor dot = color.isValid() ? color : QColor(Qt::gray);
    dot.setAlphaF(0.9f);
    return WABListDisplay::labelOnImage(WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick), dot, true);
}

void WABMosswickFilterController::applicationIsStarting()
{
    if (!m_connected) {
        m_connected = true;
        auto *rows = WABSHFilterRows::rowDelegate(
            WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick),
            [this]() -> const WABSHCategoryController * { return m_taskModel ? m_taskModel->categoryController() : nullptr; },
            mosswickText("SHARED CATEGORIES"), [this](QObject *sender) { clickActionActivated(sender); }, filterTableView());
        filterTableView()->setItemDelegate(rows);
        // The bar's pull-down shows or hides the category and contact rows.
        installSectionToggles(mosswickText("Show Categories"), mosswickText("Show Contacts"));
        // The search last run in the selected group shows in the main
        // window's search field.
        connect(filterArrayController(), &platform::ArrayController::selectionChanged, this, [this] {
            showRowSearch(selectedGroup());
            Q_EMIT groupPredicateChanged();
        });
    }
    WABTaskFilterController::applicationIsStarting();
}

void WABMosswickFilterController::setupTaskFilterNodesWithModel(WABMosswickModel *model)
{
    // The same store shown again: its groups are there already.
    if (model && model == m_taskModel && model->calendarStore() == m_store && context()) {
        setupTasksAndFilters();
        return;
    }
    // The groups of the peer shown before live in that peer's store.
    forgetFilterNodes();
    m_store = model ? model->calendarStore() : nullptr;
    m_taskModel = model;
    setModel(model);
    if (!model || !context())
        return;
    setupFilterNodes();
    // The heading of a peer's list is the tasks sharing's own.
    if (WBRKCalendarElementGroup *heading = baseRows().header)
        heading->setName(mosswickText("FILTERS"));
    setupTasksAndFilters();
}

void WABMosswickFilterController::scheduleRefresh()
{
    m_refresh.schedule();
}

QString WABMosswickFilterController::allRowName() const
{
    return mosswickText("All Tasks");
}

void WABMosswickFilterController::setupTasksAndFilters()
{
    if (!m_taskModel || !context())
        return;
    const QList<WBRKTodo *> tasks = m_fetched ? m_fetched() : QList<WBRKTodo *>();
    const WABSharedFilterGroups::Input input = WABSHFilterRows::groupsInput(tasks, *m_taskModel->categoryController(),
        defaults().boolForKey(WABMosswickDefaults::showCategoriesFilter), defaults().boolForKey(WABMosswickDefaults::showAttendeesFilter),
        mosswickText("No Category"), mosswickText("Shared Category"), mosswickText("Unknown person"));
    if (auto *all = qobject_cast<WBRKTodoGroup *>(baseRows().all))
        all->setNbElements(int(tasks.size()));
    WBRKTodoGroup *selected = selectedGroup();
    WABApplySourceRows(context(), inMemoryStore(), QStringLiteral("TodoSmartGroup"),
                       WABSharedFilterGroups::build(input), m_sections, this);
    relistRows(selected);
    Q_EMIT groupPredicateChanged();
}

QList<WBRKTodoGroup *> WABMosswickFilterController::groups() const
{
    return WABFilterRowsSelection::rows<WBRKTodoGroup>(filterArrayController());
}

WBRKTodoGroup *WABMosswickFilterController::selectedGroup() const
{
    return WABFilterRowsSelection::selected<WBRKTodoGroup>(filterArrayController());
}

bool WABMosswickFilterController::selectGroup(WBRKTodoGroup *group)
{
    return WABFilterRowsSelection::select(filterArrayController(), group);
}

void WABMosswickFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_taskModel)
        return;
    // The Task menu ticks the mode; the calendar takes its height for it and
    // the peer's last date of that mode. The mode is not kept for the next
    // start.
    switchPeriodMode(mode, {m_taskModel->lastCalendarDate(), m_taskModel->lastWeekCalendarDate(), m_taskModel->lastMonthCalendarDate()},
                     QString());
}

WABCalendarFilterController::FilterSectionKeys WABMosswickFilterController::filterSectionKeys() const
{
    return {.categories = WABMosswickDefaults::showCategoriesFilter, .attendees = WABMosswickDefaults::showAttendeesFilter};
}

void WABMosswickFilterController::doubleActionActivated(QObject *sender)
{
    Q_UNUSED(sender)
    // The row clicked, not the one selected: a heading cannot be selected,
    // and opens nothing. The contact windows open nothing for an id no
    // contact has (a category row's, an unknown person's).
    openRowContact(doubleClickedRow());
}
