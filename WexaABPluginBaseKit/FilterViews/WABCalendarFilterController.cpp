#include "WABCalendarFilterController.h"

#include <QCoreApplication>

#include "WABFilterRowsSelection.h"

#include "WABArrayController.h"
#include "WABFilterArrayController.h"
#include "WABBasicProtocol.h"
#include "WABBlueGroupView.h"
#include "WABFilterRowDelegate.h"
#include "WABFilterRows.h"
#include "WABFilterTableAnswers.h"
#include "WABHBox.h"
#include "WABTileView.h"

#include "WBRKCalendarElementGroup.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"
#include "WFKColorAdditions.h"
#include "WTKCalendarMatrix.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QAction>
#include <QDebug>
#include <QMenu>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QVariantAnimation>
#include <QVBoxLayout>

std::pair<QString, QString> WABCalendarFilterController::periodRowName(const QString &mode) const
{
    const bool tasks = m_kind == WABFilterKind::Tasks;
    const QString table = tasks ? QStringLiteral("TasksStrings") : QStringLiteral("EventsStrings");
    if (mode == kWTKEnhancedCalendarWeekMode)
        return {tasks ? QStringLiteral("Week Tasks") : QStringLiteral("Week Events"), table};
    if (mode == kWTKEnhancedCalendarMonthMode)
        return {tasks ? QStringLiteral("Month Tasks") : QStringLiteral("Month Events"), table};
    if (mode == kWTKEnhancedCalendarDayMode)
        return {tasks ? QStringLiteral("Day Tasks") : QStringLiteral("Day Events"), table};
    return {};
}

WABCalendarFilterController::WABCalendarFilterController(WABFilterKind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_rows(kind == WABFilterKind::Tasks ? std::unique_ptr<WABArrayController>(new WABTaskFilterArrayController)
                                          : std::unique_ptr<WABArrayController>(new WABEventFilterArrayController))
{
    m_rows->setEntityName(kind == WABFilterKind::Tasks ? QStringLiteral("TodoGroup") : QStringLiteral("EventGroup"));
}

WABCalendarFilterController::~WABCalendarFilterController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_pane.data();
}

void WABCalendarFilterController::setModel(WABCalendarModel *model)
{
    m_model = model;
    m_modelObject = dynamic_cast<QObject *>(model);
    m_modelIsObject = !m_modelObject.isNull();
}

WBRKManagedObjectContext *WABCalendarFilterController::context() const
{
    QObject *store = model() ? model()->calendarStore() : nullptr;
    if (auto *tasks = qobject_cast<WBRKTodoManager *>(store))
        return tasks->managedObjectContext();
    if (auto *events = qobject_cast<WBRKEventManager *>(store))
        return events->managedObjectContext();
    return nullptr;
}

platform::PersistentStore *WABCalendarFilterController::inMemoryStore() const
{
    QObject *store = model() ? model()->calendarStore() : nullptr;
    if (auto *tasks = qobject_cast<WBRKTodoManager *>(store))
        return tasks->inMemoryStore();
    if (auto *events = qobject_cast<WBRKEventManager *>(store))
        return events->inMemoryStore();
    return nullptr;
}

QWidget *WABCalendarFilterController::filterView()
{
    if (!m_pane)
        buildPane();
    return m_pane;
}

WTKEnhancedCalendarView *WABCalendarFilterController::calendarView()
{
    filterView();
    return m_calendar;
}

QTableView *WABCalendarFilterController::filterTableView()
{
    filterView();
    return m_table;
}

void WABCalendarFilterController::buildPane()
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    m_pane = new WTKSplitView;
    m_pane->resize(245, 392);
    m_pane->setNoSplitter(true);
    m_pane->setVertical(false);

    m_calendar = new WTKEnhancedCalendarView(QRect(0, 153, 245, 238));
    m_calendar->setWeekStartsOn(defaults.integerForKey(QStringLiteral("3_FirstDay")));
    m_calendar->setUseISOWeekNumber(defaults.integerForKey(QStringLiteral("3_WeekNumberMode")) == 1);
    m_calendar->setLeopardInterface(true);
    m_calendar->setDelegate(this);
    m_calendar->setDoubleActionForCalendarMatrix([this] { calendarDoubleActivated(); });
    m_calendar->setDoubleActionForWeekMatrix([this] { weekDoubleActivated(); });
    // The calendar keeps its height; the list takes the rest.
    m_calendar->setFixedHeight(m_calendar->height());
    m_pane->addWidget(m_calendar);

    auto *dataView = new QWidget;
    auto *layout = new QVBoxLayout(dataView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *table = new WTKTableView;
    m_table = table;
    m_rowsModel = new platform::ArrangedObjectsModel(m_rows.get(), {QStringLiteral("name")}, table);
    table->setModel(m_rowsModel);
    m_rowsModel->followSelection(table->selectionModel());
    table->setItemDelegate(new WABFilterRowDelegate(m_kind, [this] { return allImageName(); }, this, table));
    // Headers cannot be selected; the all row and the module's rows can.
    new WABFilterTableAnswers(
        table,
        [this](int row) {
            auto *group = qobject_cast<WBRKCalendarElementGroup *>(m_rows->arrangedObjectAt(row).value<QObject *>());
            return group && group->isSelectable();
        },
        [this](int row) { return menuForSourceRow(row); });
    connect(table, &QAbstractItemView::doubleClicked, this, [this, table](const QModelIndex &index) {
        m_doubleClickedRow = index.row();
        doubleActionActivated(table);
    });
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    // The mail-like list colour fills the list below its last row too, in
    // its paler form while the window is inactive.
    table->setBackgroundColor(WFKColorAdditions::mailLikeBackgroundColor());
    table->setEnableBackgroundInactive(true);
    table->setUsesAlternatingRowBackgroundColors(false);
    table->setVerticalSeparatorEnabled(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Filters"));
    table->setObjectName(m_kind == WABFilterKind::Tasks ? QStringLiteral("TASK_CRIT_TITLE")
                                                        : QStringLiteral("EVENT_CRIT_TITLE"));
    // The list sits in an untitled blue group view, the tile view's first.
    m_tileView = new WABTileView;
    m_tileView->setFirstView(new WABBlueGroupView(QString(), table));
    layout->addWidget(m_tileView, 1);

    auto *bar = new WABHBox;
    bar->setFixedHeight(40);
    bar->setDrawBackground(true);
    // The actions pull-down sits 8 points in from the bar's left edge and 2
    // above its bottom edge.
    m_actionsButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actionsButton->setParent(bar);
    m_actionsButton->move(8, bar->height() - m_actionsButton->height() - 2);
    // The bar stretches its last view over the rest of its width: an empty
    // one, so that the pull-down keeps its size.
    new QLabel(bar);
    m_actionsButton->setToolTip(platform::localizedString(QStringLiteral("Filter Actions"),
                                                          QStringLiteral("PluginStrings")));
    layout->addWidget(bar);
    m_pane->addWidget(dataView);
    m_pane->setStretchFactor(0, 0);
    m_pane->setStretchFactor(1, 1);
    m_pane->setSizes({m_calendar->height(), 392 - m_calendar->height()});
    m_pane->lockSplitter();

    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WTKCalendarDateChanged"), m_calendar->calendarController(),
        [this](const platform::Notification &) { calendarChanged(); });
}

bool WABCalendarFilterController::setupFilterNodes()
{
    WBRKManagedObjectContext *store = context();
    if (!store)
        return false;
    const bool saved = m_baseRows.setUp(store, inMemoryStore(), m_kind, true);
    m_rows->setManagedObjectContext(store);
    m_rows->setFetchPredicate(platform::Predicate::truePredicate(), true);
    m_rows->fetch();
    m_rows->setSelectionIndex(1);
    // The rows are the context's objects and die with it: a store that goes
    // without the module telling the pane first takes its rows off the list.
    disconnect(m_contextWatch);
    m_contextWatch = connect(store, &QObject::destroyed, this, [this] { forgetFilterNodes(); });
    return saved;
}

void WABCalendarFilterController::forgetFilterNodes()
{
    disconnect(m_contextWatch);
    m_baseRows = {};
    forgetModuleRows();
    m_rows->forgetContent();
}

WABFilterPeriodState WABCalendarFilterController::periodState()
{
    return WABCalendarPeriodState(*calendarView());
}

std::optional<WABDateBounds> WABCalendarFilterController::filteredDatesBounds()
{
    const WABFilterPeriodState state = periodState();
    const std::optional<WABDateBounds> bounds = WABFilteredDatesBounds(state, QDate::currentDate());
    // A support switch, read when a filter first asks: the month bounds,
    // which reach into the weeks around the month, go to the log.
    static const bool debug =
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("CalendarFilterDebugEnabled"));
    if (debug && bounds && state.mode == kWTKEnhancedCalendarMonthMode)
        qDebug().noquote() << QStringLiteral("%1 Filter Month: datesBounds = (%2, %3)")
                                  .arg(m_kind == WABFilterKind::Tasks ? QStringLiteral("Task") : QStringLiteral("Event"),
                                       bounds->first.toString(Qt::ISODate), bounds->second.toString(Qt::ISODate));
    return bounds;
}

platform::Predicate WABCalendarFilterController::prepareFetchPredicate(const QDateTime &now)
{
    const std::optional<WABDateBounds> bounds = filteredDatesBounds();
    if (!bounds)
        return prepareAllFetchPredicate();
    // No store shown (a peer that went): nothing to expand or fetch.
    if (!context())
        return platform::Predicate::falsePredicate();
    const WABPeriodFetch fetch = makePeriodFetch()->prepareFetch(*bounds, now);
    if (m_browser)
        m_browser->setAffectedStores(fetch.affectedStores);
    return fetch.predicate;
}

platform::Predicate WABCalendarFilterController::prepareAllFetchPredicate()
{
    if (!context())
        return platform::Predicate::falsePredicate();
    const WABPeriodFetch fetch = makePeriodFetch()->prepareAllFetch();
    if (m_browser)
        m_browser->setAffectedStores(fetch.affectedStores);
    return fetch.predicate;
}

void WABCalendarFilterController::renameAllRow(const QString &name)
{
    if (m_rows->selectionIndex() == 0)
        m_rows->setSelectionIndex(1);
    if (m_baseRows.all && !name.isEmpty())
        m_baseRows.all->setName(name);
    if (m_browser)
        m_browser->statusSegmentControlActivated(nullptr);
    if (m_table)
        m_table->viewport()->update();
}

QString WABCalendarFilterController::allRowName() const
{
    return platform::localizedString(WABFilterAllRowName(m_kind), QStringLiteral("PluginStrings"));
}

void WABCalendarFilterController::setupAllAndFilters()
{
    renameAllRow(allRowName());
}

void WABCalendarFilterController::setupPeriodAndFilters()
{
    const auto [key, table] = periodRowName(calendarView()->activateMode());
    renameAllRow(key.isEmpty() ? QString() : platform::localizedString(key, table));
}

void WABCalendarFilterController::recordDate(const QDateTime &date)
{
    if (WABCalendarModel *shown = model()) {
        shown->setLastCalendarDate(date);
        shown->setLastWeekCalendarDate(date);
        shown->setLastMonthCalendarDate(date);
    }
}

void WABCalendarFilterController::calendarChanged()
{
    const WABFilterDateChange change = dateChange(calendarView()->activateMode());
    if (change.lockViews && m_browser)
        m_browser->lockDataReloading();
    if (change.recordDate)
        recordDate(m_calendar->calendarDate());
    // With no store shown (a peer that went) there is nothing to fetch.
    if (change.fetch && m_browser && context())
        m_browser->setFetchPredicate(prepareFetchPredicate(), true);
    if (!change.viewToReload.isEmpty() && m_browser)
        m_browser->unlockAndReloadCalendarView(change.viewToReload);
}

void WABCalendarFilterController::calendarDoubleActivated()
{
    const QDateTime date = calendarView()->calendarDateFromDoubleClick();
    m_calendar->setActivateMode(kWTKEnhancedCalendarDayMode);
    m_calendar->setCalendarDate(date);
    recordDate(date);
}

void WABCalendarFilterController::weekDoubleActivated()
{
    const QDateTime date = calendarView()->calendarDateFromWeekDoubleClick();
    m_calendar->setActivateMode(kWTKEnhancedCalendarWeekMode);
    m_calendar->setCalendarDate(date);
    recordDate(date);
}

void WABCalendarFilterController::previousMonth(QObject *)
{
    if (calendarView()->activateMode() != kWTKEnhancedCalendarAllMode)
        m_calendar->previousMonth();
}

void WABCalendarFilterController::nextMonth(QObject *)
{
    if (calendarView()->activateMode() != kWTKEnhancedCalendarAllMode)
        m_calendar->nextMonth();
}

void WABCalendarFilterController::previousYear(QObject *)
{
    if (calendarView()->activateMode() != kWTKEnhancedCalendarAllMode)
        m_calendar->previousYear();
}

void WABCalendarFilterController::nextYear(QObject *)
{
    if (calendarView()->activateMode() != kWTKEnhancedCalendarAllMode)
        m_calendar->nextYear();
}

void WABCalendarFilterController::print(QObject *sender)
{
    if (m_browser && m_browser->answersPrint())
        m_browser->print(sender);
}

void WABCalendarFilterController::relistRows(QObject *formerlySelected)
{
    if (WBRKManagedObjectContext *rowsContext = context())
        rowsContext->processPendingChanges();
    if (isAllMode())
        setupAllAndFilters();
    else
        setupPeriodAndFilters();
    WABFilterRowsSelection::refetchKeepingSelection(filterArrayController(), formerlySelected);
}

void WABCalendarFilterController::toggleFilterSection(const QString &key)
{
    if (key.isEmpty())
        return;
    platform::UserDefaults::standardUserDefaults().complementBoolForKey(key);
    filterSectionToggled();
}

void WABCalendarFilterController::showProjectFilterActivated(QObject *)
{
    toggleFilterSection(filterSectionKeys().projects);
}

void WABCalendarFilterController::showCategoriesFilterActivated(QObject *)
{
    toggleFilterSection(filterSectionKeys().categories);
}

void WABCalendarFilterController::showAttendeesFilterActivated(QObject *)
{
    toggleFilterSection(filterSectionKeys().attendees);
}

void WABCalendarFilterController::showSubscribeFilterActivated(QObject *)
{
    toggleFilterSection(filterSectionKeys().subscriptions);
}

void WABCalendarFilterController::clickActionActivated(QObject *sender)
{
    Q_UNUSED(sender)
    openRowContact(trackedRow());
}

const WBRKTodoGroup *WABCalendarFilterController::trackedRow()
{
    const auto *table = dynamic_cast<const WTKTableView *>(filterTableView());
    if (!table || table->lastTrackedRow() < 0 || !table->model())
        return nullptr;
    const QModelIndex index = table->model()->index(table->lastTrackedRow(), 0);
    return qobject_cast<WBRKTodoGroup *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
}

const WBRKTodoGroup *WABCalendarFilterController::doubleClickedRow() const
{
    if (!m_rows || m_doubleClickedRow < 0)
        return nullptr;
    return qobject_cast<WBRKTodoGroup *>(m_rows->arrangedObjectAt(m_doubleClickedRow).value<QObject *>());
}

void WABCalendarFilterController::showRowSearch(const WBRKTodoGroup *row)
{
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "tintin", Qt::DirectConnection, Q_ARG(QString, row ? row->search() : QString()));
}

void WABCalendarFilterController::showSearchOfEachNewSelection(std::function<void()> also)
{
    if (m_followsSelectionSearch)
        return;
    m_followsSelectionSearch = true;
    connect(m_rows.get(), &platform::ArrayController::selectionChanged, this, [this, also = std::move(also)] {
        const QVariantList selected = m_rows->selectedObjects();
        QObject *row = selected.isEmpty() ? nullptr : selected.last().value<QObject *>();
        if (row == m_searchShownFor)
            return;
        m_searchShownFor = row;
        showRowSearch(qobject_cast<WBRKTodoGroup *>(row));
        if (also)
            also();
    });
}

void WABCalendarFilterController::openRowContact(const WBRKTodoGroup *row)
{
    if (!row || row->refUID().isEmpty())
        return;
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController"));
    if (windows && windows->metaObject()->indexOfMethod("openInSeparateWindowWithContactId(QString)") >= 0)
        QMetaObject::invokeMethod(windows, "openInSeparateWindowWithContactId", Qt::DirectConnection,
                                  Q_ARG(QString, row->refUID()));
}

// --- Period modes --------------------------------------------------------------------------------

bool WABCalendarFilterController::isAllMode()
{
    return calendarView()->activateMode() == kWTKEnhancedCalendarAllMode;
}

namespace {

// Ticks the period item of the mode in the menus of that object name.
void markPeriodMenu(const QString &menuName, const QString &mode)
{
    if (menuName.isEmpty())
        return;
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QMenu *menu : window->findChildren<QMenu *>(menuName))
            for (QAction *item : menu->actions())
                if (const QString itemMode = item->property("periodMode").toString(); !itemMode.isEmpty())
                    item->setChecked(itemMode == mode);
}

} // namespace

void WABCalendarFilterController::switchPeriodMode(const QString &mode, const PeriodDates &last,
                                                   const QString &periodIndexKey, bool keepsAllMode)
{
    markPeriodMenu(periodMenuName(), mode);
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // Without a key the mode is not kept for the next start.
    const auto storeIndex = [&](int index) {
        if (!periodIndexKey.isEmpty())
            defaults.setInteger(index, periodIndexKey);
    };
    layOutCalendar(true);
    if (mode == kWTKEnhancedCalendarAllMode) {
        if (keepsAllMode)
            storeIndex(0);
        if (refController())
            refController()->setFetchPredicate(prepareAllFetchPredicate(), true);
        calendarView()->update();
        return;
    }
    WTKEnhancedCalendarView *calendar = calendarView();
    calendar->clearPeriodeCalendarDate();
    if (mode == kWTKEnhancedCalendarMonthMode) {
        storeIndex(1);
        calendar->setCalendarDate(last.month);
    } else if (mode == kWTKEnhancedCalendarWeekMode) {
        storeIndex(2);
        calendar->setCalendarDate(last.week);
    } else if (mode == kWTKEnhancedCalendarDayMode) {
        storeIndex(3);
        calendar->setCalendarDate(last.day);
    }
    calendar->update();
}

void WABCalendarFilterController::installSectionToggles(const QString &categoriesTitle, const QString &attendeesTitle)
{
    filterView();
    QMenu *menu = m_actionsButton ? m_actionsButton->menu() : nullptr;
    if (!menu || menu->actions().size() > 1)
        return;
    m_actionsButton->setPullsDown(true);
    if (menu->isEmpty())
        menu->addAction(QString());
    const FilterSectionKeys keys = filterSectionKeys();
    const QList<std::pair<QAction *, QString>> toggles{
        {menu->addAction(categoriesTitle), keys.categories}, {menu->addAction(attendeesTitle), keys.attendees}};
    for (const auto &[item, key] : toggles) {
        item->setCheckable(true);
        item->setEnabled(!key.isEmpty());
    }
    connect(toggles.at(0).first, &QAction::triggered, this, [this] { showCategoriesFilterActivated(); });
    connect(toggles.at(1).first, &QAction::triggered, this, [this] { showAttendeesFilterActivated(); });
    // The ticks say what the defaults say, whoever changed them last.
    const auto tick = [toggles] {
        const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        for (const auto &[item, key] : toggles)
            item->setChecked(!key.isEmpty() && defaults.boolForKey(key));
    };
    tick();
    connect(menu, &QMenu::aboutToShow, this, tick);
}

void WABCalendarFilterController::changeCalendarControlSizeTo(int size)
{
    calendarView()->setControlSize(size);
    layOutCalendar();
}

int WABCalendarFilterController::calendarHeightFor(bool allMode, int controlSize)
{
    return allMode ? 23 : (controlSize == 1 ? 192 : 238);
}

void WABCalendarFilterController::layOutCalendar(bool animated)
{
    WTKEnhancedCalendarView *calendar = calendarView();
    const int height = calendarHeightFor(isAllMode(), calendar->controlSize());
    auto *pane = qobject_cast<QSplitter *>(filterView());
    const auto place = [calendar, pane](int extent) {
        calendar->setFixedHeight(extent);
        if (pane) {
            const int total = qMax(pane->height(), extent + 1);
            pane->setSizes({extent, total - extent});
        }
    };
    if (m_calendarSlide)
        m_calendarSlide->stop();
    const int from = calendar->height();
    if (!animated || !pane || !pane->isVisible() || from == height) {
        place(height);
        return;
    }
    auto *slide = new QVariantAnimation(this);
    m_calendarSlide = slide;
    slide->setDuration(200);
    slide->setStartValue(from);
    slide->setEndValue(height);
    connect(slide, &QVariantAnimation::valueChanged, calendar, [place](const QVariant &value) { place(value.toInt()); });
    // Stopped early by a newer layout, which places the calendar itself.
    connect(slide, &QVariantAnimation::finished, calendar, [place, height] { place(height); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
