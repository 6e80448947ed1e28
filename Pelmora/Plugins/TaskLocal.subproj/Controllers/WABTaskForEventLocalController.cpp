#include "WABTaskForEventLocalController.h"
#include "WABTaskListBox.h"

#include "platform/foundation/LiveObjects.h"
#include "WABTasksString.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskDragFiles.h"
#include "WABTaskForEventRules.h"
#include "WABTaskController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskRecords.h"
#include "WABTaskLocalWindowController.h"
#include "WABTaskPreferences.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskTableModel.h"

#include "WABHeaderView.h"
#include "WABLabelRowColors.h"
#include "WABListCellPainter.h"
#include "WABNMGroupView.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKCardImages.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTableView.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

using platform::defaults;

const QStringList &columnKeys()
{
    static const QStringList keys{QStringLiteral("status"), QStringLiteral("summary"), QStringLiteral("due")};
    return keys;
}

// The panel's table: a click on a status box steps it, and drags carry the
// panel's drag data (none from the status box).
class PanelTableView : public WTKTableView
{
public:
    explicit PanelTableView(WABTaskForEventLocalController *panel)
        : m_panel(panel)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        m_pressedColumn = index.isValid() ? index.column() : -1;
        // The title's action button opens that row's task.
        if (index.isValid() && event->button() == Qt::LeftButton
            && columnKeys().value(index.column()) == QLatin1String("summary")
            && WABListCellPainter::actionButtonRect(visualRect(index)).contains(event->position().toPoint())) {
            m_panel->showTaskActivatedFromRow(index.row());
            event->accept();
            return;
        }
        if (index.isValid() && event->button() == Qt::LeftButton
            && columnKeys().value(index.column()) == QLatin1String("status")) {
            if (const auto state = WABTaskStatusRules::stateAfterClick(m_panel->arrangedTasks().value(index.row())))
                m_panel->statusFromCheckActivated(index.row(), *state);
            event->accept();
            return;
        }
        WTKTableView::mousePressEvent(event);
    }

    void startDrag(Qt::DropActions) override
    {
        if (!WABTaskForEventRules::dragStartsIn(columnKeys().value(m_pressedColumn)))
            return;
        std::unique_ptr<QMimeData> data = m_panel->dragData(m_panel->selectedTasks());
        if (!data)
            return;
        // Under the table's drag picture (the task card).
        dragRows(Qt::CopyAction, selectionModel()->selectedRows(), data.release());
    }

private:
    WABTaskForEventLocalController *m_panel;
    int m_pressedColumn = -1;
};

} // namespace

WABTaskForEventLocalController *WABTaskForEventLocalController::sharedInstance()
{
    static QPointer<WABTaskForEventLocalController> shared;
    if (!shared)
        shared = new WABTaskForEventLocalController({}, qApp);
    return shared;
}

WABTaskForEventLocalController::WABTaskForEventLocalController(std::function<WBRKTodoManager *()> store,
                                                               QObject *parent)
    : QObject(parent)
    , m_store(store ? std::move(store) : std::function<WBRKTodoManager *()>(WABTaskRecords::modelStore))
    , m_tasks(std::make_unique<WABTaskArrayController>())
{
    m_tasks->setMainController(this);
    m_tasks->setEntityName(QStringLiteral("Todo"));
    m_tasks->setSortDescriptors({platform::SortDescriptor(QStringLiteral("due"), true)});
    // The stored segment (the first for none or a negative one) filters
    // the list and is stored back as chosen.
    filterActivated(WABTaskForEventRules::segmentForStoredValue(defaults().objectForKey(filterKey)));
    if (WBRKTodoManager *tasks = this->store())
        m_saved = connect(tasks->managedObjectContext(), &platform::ManagedObjectContext::didSave, this,
                          [this](const platform::ContextNotification &) { storeSaved(); });
}

WABTaskForEventLocalController::~WABTaskForEventLocalController()
{
    disconnect(m_saved);
    m_tasks->setMainController(nullptr);
    delete m_view.data();
}

WBRKTodoManager *WABTaskForEventLocalController::store() const
{
    return m_store ? m_store() : nullptr;
}

WABTaskLocalController *WABTaskForEventLocalController::taskList() const
{
    return m_list ? m_list() : WABTaskController::sharedInstance()->listController();
}

// --- Fetch -------------------------------------------------------------------------------------

void WABTaskForEventLocalController::prepareFetch(const std::optional<WABDateBounds> &period, const QDateTime &now)
{
    WBRKTodoManager *tasks = store();
    if (!tasks)
        return;
    const WABPeriodFetch fetch = WABTaskForEventRules::prepareFetch(tasks, period, now);
    m_affectedStores = fetch.affectedStores;
    m_fetchPredicate = fetch.predicate;
    if (!m_enabled)
        return;
    // The occurrences just made for the period are announced before the
    // list fetches them.
    if (period && tasks->managedObjectContext())
        tasks->managedObjectContext()->processPendingChanges();
    applyFetch();
}

void WABTaskForEventLocalController::prepareFetchPredicate(bool allMode, const QDateTime &start, const QDateTime &end)
{
    prepareFetch(allMode ? std::nullopt : std::optional<WABDateBounds>(WABDateBounds{start, end}));
}

std::optional<QList<platform::PersistentStore *>> WABTaskForEventLocalController::affectedStores() const
{
    return m_affectedStores;
}

void WABTaskForEventLocalController::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled) {
        applyFetch();
        return;
    }
    m_tasks->setManagedObjectContext(nullptr);
    m_tasks->setContent({});
}

void WABTaskForEventLocalController::applyFetch()
{
    WBRKTodoManager *tasks = store();
    if (!tasks)
        return;
    m_tasks->setManagedObjectContext(tasks->managedObjectContext());
    m_tasks->setFetchPredicate(m_fetchPredicate, false);
    m_tasks->fetch();
}

void WABTaskForEventLocalController::fetchNow()
{
    if (!m_enabled || !m_tasks->managedObjectContext())
        return;
    m_tasks->fetchWithRequest(m_tasks->defaultFetchRequest(), false, nullptr);
}

void WABTaskForEventLocalController::storeSaved()
{
    // Saved tasks may enter or leave the period: the list is fetched again.
    if (m_enabled)
        m_tasks->fetch();
}

QList<WBRKTodo *> WABTaskForEventLocalController::arrangedTasks() const
{
    return WABTaskRecords::tasksOf(m_tasks->arrangedObjects());
}

QList<WBRKTodo *> WABTaskForEventLocalController::selectedTasks() const
{
    return WABTaskRecords::tasksOf(m_tasks->selectedObjects());
}

void WABTaskForEventLocalController::selectTasks(const QList<WBRKTodo *> &tasks)
{
    QVariantList objects;
    for (WBRKTodo *task : tasks)
        objects << QVariant::fromValue<QObject *>(task);
    m_tasks->setSelectedObjects(objects);
}

// --- Views -------------------------------------------------------------------------------------

void WABTaskForEventLocalController::setupInterface()
{
    if (m_view)
        return;
    auto *table = new PanelTableView(this);
    table->setObjectName(QStringLiteral("taskForEventTableView"));
    m_table = table;
    auto *rows = new WABTaskTableModel(m_tasks.get(), columnKeys(), table);
    table->setModel(rows);
    rows->followSelection(table->selectionModel());
    auto *cells = new WABTaskRowDelegate(table);
    cells->setTitleActionButton(true);
    // The status box is in the task's category colour here, whatever the
    // list's "ColorWithLabel" choice.
    cells->setStatusAlwaysInLabelColour(true);
    table->setItemDelegate(cells);
    table->setDelegate(this);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalSeparatorEnabled(true);
    table->setDragEnabled(true);
    table->setDragDropMode(QAbstractItemView::DragOnly);
    table->setAcceptDrops(false);
    table->setDragImage(WCLKCardImages::image(QStringLiteral("TaskCard")));
    // The status box fixed, the title from 180 points, the due date taking
    // the rest; a click on the title's header sorts by title.
    QHeaderView *header = table->horizontalHeader();
    header->setObjectName(QStringLiteral("taskForEventTableHeader"));
    header->setMinimumSectionSize(20);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 20);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->resizeSection(1, 180);
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    // The title keeps between 180 and 800 points however it is resized; the
    // due date, last, takes what is left.
    connect(header, &QHeaderView::sectionResized, this, [header](int section, int, int width) {
        const QString key = columnKeys().value(section);
        if (section == header->count() - 1 || key.isEmpty())
            return;
        const int limited = WABTaskForEventRules::limitedColumnWidth(key, width);
        if (limited != width)
            header->resizeSection(section, limited);
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (columnKeys().value(section) == QLatin1String("summary"))
            sortByTitle();
    });
    connect(table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (columnKeys().value(index.column()) != QLatin1String("status"))
            showTaskActivated();
    });

    auto *view = new WABNMGroupView(WABTasksString("Tasks"), table);
    m_view = view;
    view->resize(280, 200);
    view->setDrawBackground(true);
    view->setBgColor(Qt::white);

    auto *strip = new WABHeaderView;
    strip->setFixedHeight(22);
    auto *segments = new WTKFilterSegmentedControl(strip);
    m_segments = segments;
    // Labels and widths by key from the tasks strings table.
    const qreal total = WABTaskListBox::fillStatusSegments(segments, {0, 1, 3, 4});
    segments->setFixedWidth(int(total) + 2);
    segments->move(0, 3);
    segments->setSelectedSegment(m_segment);
    connect(segments, &WTKSegmentedControlBase::activated, this, [this](qint64 segment) { filterActivated(int(segment)); });
    view->addHeaderView(strip);

    // The grip: the title row of the group view, which moves the divider
    // above the panel.
    auto *grip = new QWidget(view);
    grip->setObjectName(QStringLiteral("taskForEventHandlerView"));
    grip->setFixedSize(16, 16);
    grip->setCursor(Qt::SplitVCursor);
    view->addLeftSubview(grip);
    m_handle = grip;
    view->adjustEmbeddedViews();
}

QWidget *WABTaskForEventLocalController::taskForEventView()
{
    setupInterface();
    m_view->update();
    return m_view;
}

QWidget *WABTaskForEventLocalController::taskForEventHandlerView()
{
    setupInterface();
    return m_handle;
}

WTKTableView *WABTaskForEventLocalController::taskForEventTableView()
{
    setupInterface();
    return m_table;
}

WTKFilterSegmentedControl *WABTaskForEventLocalController::statusSegmentControl()
{
    setupInterface();
    return m_segments;
}

void WABTaskForEventLocalController::sortByTitle()
{
    // A first click sorts A to Z, the next ones turn the order round.
    m_titleSort = m_titleSort == TitleSort::Ascending ? TitleSort::Descending : TitleSort::Ascending;
    const bool ascending = m_titleSort == TitleSort::Ascending;
    m_tasks->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"), ascending,
                                                          platform::SortDescriptor::LocalizedCaseInsensitive)});
    m_tasks->rearrangeObjects();
    if (m_table) {
        QHeaderView *header = m_table->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(int(columnKeys().indexOf(QStringLiteral("summary"))),
                                 ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void WABTaskForEventLocalController::setColorForTableView(const QColor &color)
{
    setupInterface();
    m_table->setBgAlternateColor(color);
    m_table->viewport()->update();
}

// --- Commands ----------------------------------------------------------------------------------

void WABTaskForEventLocalController::filterActivated(int segment)
{
    m_segment = segment >= 0 && segment <= 3 ? segment : 0;
    defaults().setInteger(m_segment, filterKey);
    m_tasks->setFilterPredicate(WABTaskForEventRules::statusFilter(m_segment));
    if (m_segments && m_segments->selectedSegment() != m_segment)
        m_segments->setSelectedSegment(m_segment);
}

void WABTaskForEventLocalController::statusFromCheckActivated(int row, WABTaskStatusRules::CellState state)
{
    const QList<WBRKTodo *> rows = arrangedTasks();
    if (row < 0 || row >= rows.size() || !WABTaskStatusRules::statusBoxEnabled(rows.at(row)))
        return;
    if (WABTaskLocalController *list = taskList())
        list->statusFromCheck(rows.at(row), state);
}

void WABTaskForEventLocalController::completedActivated()
{
    if (WABTaskLocalController *list = taskList())
        list->completeTasks(selectedTasks());
}

void WABTaskForEventLocalController::showTaskActivated()
{
    WABTaskLocalWindowController::sharedInstance()->openTasks(selectedTasks(), store());
}

void WABTaskForEventLocalController::showTaskActivatedFromRow(int row)
{
    const QList<WBRKTodo *> rows = arrangedTasks();
    if (row >= 0 && row < rows.size())
        WABTaskLocalWindowController::sharedInstance()->openTasks({rows.at(row)}, store());
}

void WABTaskForEventLocalController::deleteSelectedTasks()
{
    WABTaskLocalController *list = taskList();
    const QList<WBRKTodo *> selected = selectedTasks();
    if (!list || selected.isEmpty())
        return;
    if (list->removeTasks(selected).deleted == 0)
        return;
    if (WABTaskLocalModel *model = WABTaskLocalModel::sharedInstance(); model && model->todoManager() == store())
        model->saveDataSource();
    else if (WBRKTodoManager *tasks = store())
        tasks->saveToArchive();
}

QVariantList WABTaskForEventLocalController::draggedTasks() const
{
    return platform::liveObjects(m_draggedTasks);
}

std::unique_ptr<QMimeData> WABTaskForEventLocalController::dragData(const QList<WBRKTodo *> &tasks)
{
    if (tasks.isEmpty())
        return nullptr;
    m_draggedTasks = platform::guardedObjects(tasks);
    return WABTaskDragFiles::dragData(tasks, className.toLatin1());
}

// --- Table keys and rows -----------------------------------------------------------------------

bool WABTaskForEventLocalController::returnKeyPressedForTableView(WTKTableView *)
{
    completedActivated();
    return true;
}

bool WABTaskForEventLocalController::spaceKeyPressedForTableView(WTKTableView *)
{
    completedActivated();
    return true;
}

bool WABTaskForEventLocalController::deleteItemsForTableView(WTKTableView *)
{
    deleteSelectedTasks();
    return true;
}

std::optional<QColor> WABTaskForEventLocalController::tableViewColorBackgroundAtRow(WTKTableView *, int row)
{
    const bool colorBackground = defaults().boolForKey(QStringLiteral("WABLabelControllerColorBackground"));
    WBRKTodo *task = arrangedTasks().value(row);
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (!colorBackground || !task || !categories || task->primaryCategoryId().isEmpty()
        || task->primaryCategoryId() == QLatin1String("0"))
        return std::nullopt;
    WABCategory *category = categories->categoryForUniqueId(task->primaryCategoryId(), 4);
    if (!category || category == categories->noneCategory())
        return std::nullopt;
    const QColor color = WABLabelRowColors::backgroundColor(
        category->color(), true, defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")));
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}
