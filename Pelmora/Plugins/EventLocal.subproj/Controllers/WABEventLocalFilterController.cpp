#include "WABEventLocalFilterController.h"

#include "WABEventLocalModel.h"

#include "WABArrayController.h"
#include "WABBasicProtocol.h"
#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKManagedObjectContext.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/UserDefaults.h"

#include <QSplitter>
#include <QTableView>
#include <QTimer>

namespace {

platform::UserDefaults &defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

} // namespace

WABEventLocalFilterController::WABEventLocalFilterController(QObject *parent)
    : WABEventFilterController(parent)
{
}

WABEventLocalFilterController::~WABEventLocalFilterController() = default;

WABEventLocalModel *WABEventLocalFilterController::eventModel() const
{
    return m_eventModel;
}

void WABEventLocalFilterController::setEventModel(WABEventLocalModel *model)
{
    m_eventModel = model;
    setModel(model);
}

void WABEventLocalFilterController::applicationIsStarting()
{
    if (!m_connected) {
        m_connected = true;
        connect(filterArrayController(), &platform::ArrayController::selectionChanged, this,
                &WABEventLocalFilterController::sourcePredicateChanged);
    }
    WABEventFilterController::applicationIsStarting();
}

bool WABEventLocalFilterController::isAllMode()
{
    return calendarView()->activateMode() == kWTKEnhancedCalendarAllMode;
}

void WABEventLocalFilterController::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refresh();
    });
}

void WABEventLocalFilterController::refresh()
{
    if (!context())
        return;
    WBRKEventGroup *selected = selectedSource();
    if (isAllMode())
        setupAllAndFilters();
    else
        setupPeriodAndFilters();
    filterArrayController()->fetch();
    if (selected && filterArrayController()->arrangedObjects().contains(QVariant::fromValue<QObject *>(selected)))
        selectSource(selected);
    if (filterArrayController()->selectionIndex() <= 0)
        filterArrayController()->setSelectionIndex(1);
    Q_EMIT sourcePredicateChanged();
}

QList<WBRKEventGroup *> WABEventLocalFilterController::sourceRows() const
{
    QList<WBRKEventGroup *> rows;
    for (const QVariant &value : filterArrayController()->arrangedObjects())
        if (auto *row = qobject_cast<WBRKEventGroup *>(value.value<QObject *>()))
            rows << row;
    return rows;
}

WBRKEventGroup *WABEventLocalFilterController::selectedSource() const
{
    const QVariantList selected = filterArrayController()->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<WBRKEventGroup *>(selected.last().value<QObject *>());
}

bool WABEventLocalFilterController::selectSource(WBRKEventGroup *row)
{
    return filterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
}

void WABEventLocalFilterController::calendarPeriodModeDidChange(const QString &mode)
{
    if (!m_eventModel)
        return;
    layOutCalendar();
    if (mode == kWTKEnhancedCalendarAllMode) {
        defaults().setInteger(0, periodIndexKey);
        if (refController())
            refController()->setFetchPredicate(prepareAllFetchPredicate(), true);
        return;
    }
    WTKEnhancedCalendarView *calendar = calendarView();
    calendar->clearPeriodeCalendarDate();
    if (mode == kWTKEnhancedCalendarMonthMode) {
        defaults().setInteger(1, periodIndexKey);
        calendar->setCalendarDate(m_eventModel->lastMonthCalendarDate());
    } else if (mode == kWTKEnhancedCalendarWeekMode) {
        defaults().setInteger(2, periodIndexKey);
        calendar->setCalendarDate(m_eventModel->lastWeekCalendarDate());
    } else if (mode == kWTKEnhancedCalendarDayMode) {
        defaults().setInteger(3, periodIndexKey);
        calendar->setCalendarDate(m_eventModel->lastCalendarDate());
    }
    calendar->update();
}

void WABEventLocalFilterController::dayHasChanged()
{
    // Smart filters build their predicate for the current day: dropping the
    // built one has the next read rebuild it.
    for (WBRKEventGroup *row : sourceRows())
        if (auto *smart = qobject_cast<WBRKEventSmartGroup *>(row); smart && smart->order() == 4)
            smart->setFilterPredicateFormat(smart->filterPredicateFormat());
    Q_EMIT sourcePredicateChanged();
}

void WABEventLocalFilterController::changeCalendarControlSizeTo(int size)
{
    calendarView()->setControlSize(size);
    layOutCalendar();
}

void WABEventLocalFilterController::layOutCalendar()
{
    // All mode shows the period bar alone; the other modes the calendar of
    // its size.
    WTKEnhancedCalendarView *calendar = calendarView();
    const int height = isAllMode() ? 23 : (calendar->controlSize() == 1 ? 192 : 238);
    calendar->setFixedHeight(height);
    if (auto *pane = qobject_cast<QSplitter *>(filterView())) {
        const int total = qMax(pane->height(), height + 1);
        pane->setSizes({height, total - height});
    }
}
