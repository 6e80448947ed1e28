#include "WABTaskListTable.h"

#include "WABListCellPainter.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskListDrop.h"
#include "WABTaskListSort.h"
#include "WABTaskLocalController.h"
#include "WABTaskQuestions.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskTableModel.h"

#include "WABColumnIdentifiers.h"
#include "WABInvitationTab.h"
#include "WABPaneListHeader.h"
#include "WABHeaderPictures.h"
#include "WABTableColumnMenu.h"
#include "WABTableColumns.h"
#include "WBRKTodo.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKItemTracker.h"
#include "WTKRatingSliderCell.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>

using platform::defaults;

WABTaskListTable::WABTaskListTable(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

void WABTaskListTable::setUp()
{
    QTableView *table = m_pane.tableView();
    WABArrayController *array = m_pane.arrayController();
    if (!table || !array)
        return;
    WABTaskLocalController *pane = &m_pane;
    // Every column is in the model; the header hides those not shown.
    const QStringList identifiers = WABTaskForContactColumns::identifiers();
    auto *rows = new WABTaskTableModel(array, WABTaskForContactColumns::keys(), table);
    rows->setColumnIdentifiers(identifiers);
    table->setModel(rows);
    rows->followSelection(table->selectionModel());
    auto *cells = new WABTaskRowDelegate(table, identifiers);
    cells->setQuickEditedTask([pane]() -> const WBRKTodo * { return pane->quickEditedTask(); });
    table->setItemDelegate(cells);
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QObject::connect(table, &QAbstractItemView::doubleClicked, pane, [pane] { pane->tableViewDoubleActivated(); });
    applySavedColumns();
    // A click on a column's header sorts by it, a second one reverses.
    WABTaskListSort::installKeyOrders(array);
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSectionsClickable(true);
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, pane,
                     [pane, identifiers](int logical) { pane->sortByColumn(identifiers.value(logical)); });
    QObject::connect(array, &platform::ArrayController::valueChanged, pane, [this](const QString &key) {
        if (key == QLatin1String("sortDescriptors"))
            updateSortIndicator();
    });
    // The header's corner menu shows and hides columns; "Reset To
    // Default" leaves out the columns not shown at first launch.
    WABTableColumnMenu::install(table, identifiers, WABTaskForContactColumns::columnShouldHide,
                                WABTaskForContactColumns::resetToDefaults, [this] { saveColumns(); });
    WABHeaderPictures::apply(table, identifiers, WABTaskForContactColumns::headerImageName);
    // Rows are dragged out as iCalendar files, in row order, unless the
    // drag began on a column that keeps its clicks.
    rows->setDragWriter([this, pane](const QList<int> &indexes) -> std::unique_ptr<QMimeData> {
        if (!WABTaskListDrop::dragStartsInColumn(m_pressedColumn))
            return nullptr;
        const QList<WBRKTodo *> arranged = pane->arrangedTasks();
        QList<WBRKTodo *> tasks;
        for (int row : indexes)
            if (row >= 0 && row < arranged.size())
                tasks << arranged.at(row);
        return pane->dragData(tasks);
    });
    table->setDragEnabled(true);
    // Records, messages, contacts and calendar files may be dropped on it.
    table->setAcceptDrops(true);
    table->viewport()->setAcceptDrops(true);
    table->viewport()->installEventFilter(pane);
}

void WABTaskListTable::applyStoredStatusAndSort()
{
    m_pane.applyStatusFilter(int(defaults().integerForKey(WABTaskLocalController::statusFilterKey)));
    if (m_pane.statusSegmentControl())
        m_pane.statusSegmentControl()->setSelectedSegment(defaults().integerForKey(WABTaskLocalController::statusFilterKey));

    m_pane.arrayController()->setSortDescriptors(
        WABTaskListSort::unarchived(defaults().dataForKey(WABTaskLocalController::sortKey)));
}

void WABTaskListTable::applySavedColumns()
{
    QTableView *table = m_pane.tableView();
    if (!table)
        return;
    const QList<WABTableColumns::Column> columns = WABTaskForContactColumns::taskListColumns();
    // An identifier no column has is skipped; a width is that of the
    // identifier at its index; no stored width keeps the column's own.
    const QList<WABTableColumns::Shown> shown = WABTableColumns::arrange(
        columns, WABTaskForContactColumns::registeredColumns(),
        defaults().objectForKey(WABTaskLocalController::columnsKey),
        defaults().objectForKey(WABTaskLocalController::columnsSizeKey));
    WABTableColumns::applyShown(table->horizontalHeader(), columns, WABTaskForContactColumns::identifiers(), shown);
}

void WABTaskListTable::sortByColumn(const QString &identifier)
{
    if (WABArrayController *array = m_pane.arrayController()) {
        array->setSortDescriptors(WABTaskListSort::afterClick(array->sortDescriptors(), identifier));
        // The next start sorts as chosen.
        storeSortDescriptors();
    }
    // The header moves its arrow by itself on a click: a picture column,
    // which does not sort, gives it back.
    updateSortIndicator();
}

void WABTaskListTable::updateSortIndicator()
{
    QTableView *table = m_pane.tableView();
    WABArrayController *array = m_pane.arrayController();
    if (!table || !array)
        return;
    const QList<platform::SortDescriptor> descriptors = array->sortDescriptors();
    WABPaneListHeader::showSortIndicator(table->horizontalHeader(), WABTaskForContactColumns::identifiers(),
                                         WABTaskListSort::columnSortedBy(descriptors), descriptors);
}

QStringList WABTaskListTable::shownColumns() const
{
    QStringList shown;
    if (QTableView *table = m_pane.tableView())
        for (const QVariant &identifier :
             WABTableColumns::storedShownLayout(table->horizontalHeader(), WABTaskForContactColumns::identifiers()).first)
            shown << identifier.toString();
    return shown;
}

void WABTaskListTable::saveColumns() const
{
    if (QTableView *table = m_pane.tableView())
        WABPaneListHeader::storeShownColumns(table->horizontalHeader(), WABTaskForContactColumns::identifiers(),
                                             WABTaskLocalController::columnsKey,
                                             WABTaskLocalController::columnsSizeKey);
}

void WABTaskListTable::storeSortDescriptors()
{
    WABArrayController *array = m_pane.arrayController();
    if (!array->sortDescriptors().isEmpty())
        defaults().setObject(WABTaskListSort::archived(array->sortDescriptors()), WABTaskLocalController::sortKey);
}

std::optional<bool> WABTaskListTable::filter(QObject *watched, QEvent *event)
{
    // The type is looked at first: the table is not asked for its viewport on
    // other events, some of which come while the table is being destroyed.
    const QEvent::Type type = event->type();
    QTableView *table = m_pane.tableView();
    if (type == QEvent::MouseButtonPress && table && watched == table->viewport()) {
        const QModelIndex pressed = table->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_pressedColumn = pressed.isValid() ? WABTaskForContactColumns::identifiers().value(pressed.column()) : QString();
    }
    WABTaskLocalController *pane = &m_pane;
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && (statusBoxPressed(watched, static_cast<QMouseEvent *>(event))
            || priorityPressed(watched, static_cast<QMouseEvent *>(event))
            || titleButtonPress(table, watched, static_cast<QMouseEvent *>(event), m_pane.arrangedTasks(),
                                [pane](int row) { pane->showParentTaskActivated(row); })))
        return true;
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return std::nullopt;
    if (!table || watched != table->viewport())
        return std::nullopt;
    auto *drop = static_cast<QDropEvent *>(event);
    QList<QRect> rows;
    for (int row = 0; table->model() && row < table->model()->rowCount(); ++row)
        rows << table->visualRect(table->model()->index(row, 0)).adjusted(0, 0, table->viewport()->width(), 0);
    const bool betweenRows = WABInvitationTableView::isBetweenRows(drop->position().toPoint().y(), rows);
    const WABTaskListDrop::Validation answer =
        WABTaskListDrop::validate(drop->mimeData(), drop->source() == table, betweenRows);
    if (answer.action == Qt::IgnoreAction) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(answer.action);
    drop->accept();
    if (type == QEvent::Drop && !m_pane.acceptDrop(drop->mimeData()))
        drop->setDropAction(Qt::IgnoreAction);
    return true;
}

bool WABTaskListTable::statusBoxPressed(QObject *watched, const QMouseEvent *press)
{
    WABTaskLocalController *pane = &m_pane;
    return statusBoxPress(m_pane.tableView(), watched, press, m_pane.arrangedTasks(),
                          [pane](int row, WABTaskStatusRules::CellState state) {
                              pane->statusFromCheckActivated(row, state);
                          });
}

bool WABTaskListTable::statusBoxPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                      const QList<WBRKTodo *> &tasks,
                                      const std::function<void(int, WABTaskStatusRules::CellState)> &activate)
{
    if (!table || watched != table->viewport() || press->button() != Qt::LeftButton)
        return false;
    const QModelIndex index = table->indexAt(press->position().toPoint());
    if (!index.isValid()
        || WABTaskForContactColumns::identifiers().value(index.column()) != QLatin1String("TASK_STATUS"))
        return false;
    WBRKTodo *task = tasks.value(index.row());
    // An invitation's status is its organizer's: the list says so, and the
    // press changes nothing.
    if (task && task->isInvitation()) {
        WABTaskQuestions::showOrganizerOnly(false);
        return true;
    }
    const auto state = WABTaskStatusRules::stateAfterClick(task);
    if (!state)
        return false; // a disabled box: the press selects the row
    // An enabled box keeps the press: the row is neither selected nor dragged.
    activate(index.row(), *state);
    return true;
}

bool WABTaskListTable::titleButtonPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                        const QList<WBRKTodo *> &tasks, const std::function<void(int row)> &open)
{
    if (!table || watched != table->viewport() || press->button() != Qt::LeftButton)
        return false;
    const QPoint at = press->position().toPoint();
    const QModelIndex index = table->indexAt(at);
    if (!index.isValid() || WABTaskForContactColumns::identifiers().value(index.column()) != TASK_TITLE)
        return false;
    const WBRKTodo *task = tasks.value(index.row());
    if (!task || !task->isRecurrence() || !WABListCellPainter::actionButtonRect(table->visualRect(index)).contains(at))
        return false;
    open(index.row());
    return true;
}

bool WABTaskListTable::priorityPressed(QObject *watched, const QMouseEvent *press)
{
    WABTaskLocalController *pane = &m_pane;
    return priorityPress(m_pane.tableView(), watched, press, m_pane.arrangedTasks(), m_pane.quickEditedTask(),
                         [pane](int row, int priority) { pane->setPriorityOfRow(row, priority); });
}

bool WABTaskListTable::priorityPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                     const QList<WBRKTodo *> &tasks, const WBRKTodo *quickEdited,
                                     const std::function<void(int row, int priority)> &set)
{
    if (!table || watched != table->viewport() || press->button() != Qt::LeftButton)
        return false;
    const QPoint at = press->position().toPoint();
    const QModelIndex index = table->indexAt(at);
    if (!index.isValid() || WABTaskForContactColumns::identifiers().value(index.column()) != TASK_PRIORITY)
        return false;
    WBRKTodo *task = tasks.value(index.row());
    if (!task)
        return false;
    // The quick-edited task is changed in the details pane: the press only
    // selects its row.
    if (quickEdited && quickEdited->uniqueId() == task->uniqueId())
        return false;
    if (task->isInvitation()) {
        WABTaskQuestions::showOrganizerOnly(false);
        return true;
    }
    // The row is selected first, as the press on any other cell does, so the
    // details pane shows the task whose priority the questions are about.
    if (QItemSelectionModel *selection = table->selectionModel())
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The level cell tracks the mouse along the row's bar: the squares
    // follow it, and the level under the release is the one given. The
    // same level asks nothing and stores nothing.
    const int before = task->priority().toInt();
    WTKItemTracker::of(table)->start(
        table, index, before,
        [](const QPointF &point, const QRectF &cell) { return wtkSliderValueAtX(point.x(), cell); },
        [set, before](QAbstractItemView *view, const QModelIndex &tracked, int priority) {
            if (priority != before)
                set(tracked.row(), priority);
            view->viewport()->update();
        });
    table->viewport()->update();
    return true;
}
