#include "WABTaskBasicController.h"
#include "WABCalendarBrowserOf_impl.h"

#include "WABColumnIdentifiers.h"
#include "WABListDisplay.h"

#include "WABCalendarFilterController.h"
#include "WABMetalButton.h"
#include "WABTaskCalendarMonthlyView.h"
#include "WABTaskTableView.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKTaskPrintController.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QAction>
#include <QTableView>

#include <functional>

template class WABCalendarBrowserOf<WBRKTodoManager, WBRKTodo, WABTaskTableView, WABTaskArrayController,
                                    WCLKTaskPrintController, WABTaskExportController>;

WABTaskBasicController::WABTaskBasicController(QObject *parent)
    : WABCalendarBrowserOf(WABBrowserState::Kind::Tasks,
                           {"Search Tasks", "TaskCard", "Todo", "WABTaskPrintModel"}, parent)
    , m_monthlyViewEnabled(
          platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.8_TaskMonthlyViewEnabled")))
{
}

WABTaskBasicController::~WABTaskBasicController()
{
    destroyInterface();
}

QList<WABCalendarBrowser::CalendarPage> WABTaskBasicController::makeCalendarPages()
{
    m_monthView = new WABTaskCalendarMonthlyView;
    m_monthView->setActionTarget(this);
    m_monthView->setDataSource(this);
    m_monthView->setDelegate(this);
    m_monthView->bindItems(arrayController());
    m_answers.setCalendar(navigationCalendar());
    WABTaskCalendarMonthlyView *view = m_monthView;
    return {{view, [view](bool locked) { locked ? view->lockDataReloading() : view->unlockDataReloading(); },
             [view] { return view->isLocked(); },
             [this, view] {
                 m_answers.setCalendar(navigationCalendar());
                 view->reloadMonthlyView();
             },
             [view] { view->reloadData(); }}};
}

QList<std::pair<QString, int>> WABTaskBasicController::statusSegments() const
{
    return {{QStringLiteral("All"), 40},        {QStringLiteral("Uncompleted"), 90},
            {QStringLiteral("Not Started"), 90}, {QStringLiteral("In Process"), 70},
            {QStringLiteral("Completed"), 70},   {QStringLiteral("Cancelled"), 70}};
}

void WABTaskBasicController::allTasksActivated() { modeActivated(kWTKEnhancedCalendarAllMode); }
void WABTaskBasicController::monthTasksActivated() { modeActivated(kWTKEnhancedCalendarMonthMode); }
void WABTaskBasicController::weekTasksActivated() { modeActivated(kWTKEnhancedCalendarWeekMode); }
void WABTaskBasicController::dayTasksActivated() { modeActivated(kWTKEnhancedCalendarDayMode); }

void WABTaskBasicController::changePriority(QObject *sender)
{
    QVariant tag = sender ? sender->property("tag") : QVariant();
    if (auto *action = qobject_cast<QAction *>(sender); action && !tag.isValid())
        tag = action->data();
    if (!tag.isValid())
        return;
    for (const QVariant &record : selectedObjects().value_or(QVariantList())) {
        auto *task = dynamic_cast<WBRKTodo *>(record.value<QObject *>());
        if (!task)
            continue;
        WBRKTodo *target = task->isRecurrence() && task->todo() ? task->todo() : task;
        target->setPriority(tag.toInt());
    }
}

void WABTaskBasicController::reloadTaskTableView()
{
    if (QTableView *table = tableView())
        table->viewport()->update();
}

void WABTaskBasicController::shouldApplyTasksPreferences(bool reload)
{
    if (reload)
        fullReload();
    reloadTaskTableView();
}

void WABTaskBasicController::createNewItem(int, const QStringList &, const QStringList &, const QVariantMap &) {}
void WABTaskBasicController::moveItem(QObject *, int) {}
void WABTaskBasicController::duplicateItem(QObject *, int) {}

QDate WABTaskBasicController::dateOfCell(int tag)
{
    m_answers.setCalendar(navigationCalendar());
    return m_answers.dateOfCell(tag);
}

QDate WABTaskBasicController::firstDayOf(const WBRKTodo *task)
{
    const QDateTime first = task->dtstart().isValid() ? task->dtstart() : task->due();
    return first.isValid() ? first.toUTC().date() : QDate();
}

void WABTaskBasicController::shiftTaskByDays(WBRKTodo *task, qint64 days)
{
    if (const QDateTime start = task->dtstart(); start.isValid())
        task->setDtstart(start.toUTC().addDays(days));
    if (const QDateTime due = task->due(); due.isValid())
        task->setDue(due.toUTC().addDays(days));
}

void WABTaskBasicController::doubleClickHeaderAtTag(int tag)
{
    m_answers.setCalendar(navigationCalendar());
    m_answers.doubleClickHeaderAtTag(tag);
}

void WABTaskBasicController::addButtonActivated() { addTaskButtonActivated(addButton()); }
void WABTaskBasicController::removeButtonActivated() { removeTaskButtonActivated(removeButton()); }

namespace {

// Whether a rule of the list refuses a column. A column is named by its
// TASK_ identifier, or by the attribute it shows when the list's model names
// columns that way; an attribute that a refused TASK_ column shows is
// refused too.
bool refuses(const std::function<bool(const QString &)> &allows, const QString &identifier)
{
    if (!allows(identifier))
        return true;
    for (const QString &column :
         {TASK_TITLE, TASK_STARTDATE, TASK_DUEDATE, TASK_STATUS, TASK_PRIORITY, TASK_COMPLETEDDATE,
          TASK_PERCENTCOMPLETE, TASK_LOCATION, TASK_URL, TASK_TYPE, TASK_RECURRENCE, TASK_TYPEIMAGE, TASK_LABEL,
          TASK_REMINDER, TASK_HASNOTE, TASK_ATTACH, TASK_PEOPLE, TASK_WARNING, TASK_BEFOREDUE, TASK_DURATION})
        if (!allows(column) && WABConvertColumnIdentifierToProperty(column) == identifier)
            return true;
    return false;
}

} // namespace

bool WABTaskBasicController::shouldTypeSelectColumn(const QString &identifier) const
{
    const WABTaskListDisplay display;
    return !refuses([&display](const QString &column) { return display.shouldTypeSelect(column); }, identifier);
}

std::optional<bool> WABTaskBasicController::columnShouldHide(const QString &identifier) const
{
    const WABTaskListDisplay display;
    return !refuses([&display](const QString &column) { return display.columnShouldHide(column); }, identifier);
}
