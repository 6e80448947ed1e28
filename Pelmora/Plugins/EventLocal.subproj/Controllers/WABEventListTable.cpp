#include "WABEventListTable.h"

#include "WABEventColumns.h"
#include "WABEventListSort.h"
#include "WABEventLocalController.h"
#include "WABEventLocalWindowController.h"
#include "WABEventRowDelegate.h"
#include "WABEventTableModel.h"

#include "WABPaneListHeader.h"
#include "WABSourceButtons.h"
#include "WABHeaderPictures.h"
#include "WABTableColumnMenu.h"
#include "WABTableColumns.h"
#include "WTKFilterSegmentedControl.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrangedObjectsModel.h"

#include <QHeaderView>
#include <QTableView>

WABEventListTable::WABEventListTable(WABEventLocalController &pane)
    : m_pane(pane)
{
}

void WABEventListTable::setUp()
{
    QTableView *table = m_pane.tableView();
    WABArrayController *array = m_pane.arrayController();
    if (!table || !array)
        return;
    WABEventLocalController *pane = &m_pane;
    auto *rows = new WABEventTableModel(array, table);
    table->setModel(rows);
    rows->followSelection(table->selectionModel());
    table->setShowGrid(false);
    table->verticalHeader()->hide();
    auto *cells = new WABEventRowDelegate(rows->columnIdentifiers(), table);
    cells->setQuickEditedId([pane] { return pane->quickEditedId(); });
    table->setItemDelegate(cells);
    // A type chosen in the list is kept at once, unless the event is open
    // for editing in its own window, which comes to the front and keeps it
    // with the rest of its edits; an occurrence is never stored as such.
    rows->setTypeChanged([pane](WBRKEvent *event) {
        WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
        if (windows->isEdited(event))
            windows->openEvent(event, pane->eventManager());
        else if (!event->isRecurrence() && pane->eventManager())
            pane->eventManager()->saveToArchive();
    });
    applySavedColumns();
    // The header's corner menu shows and hides columns; "Reset To
    // Default" leaves out the comments, attachments, attendees, type,
    // address and category columns.
    WABTableColumnMenu::install(table, rows->columnIdentifiers(), WABEventColumns::columnShouldHide,
                                WABEventColumns::resetToDefaults, [this] { saveColumns(); });
    WABHeaderPictures::apply(table, rows->columnIdentifiers(), WABEventColumns::headerImageName);
    // A click on a column's header sorts by it, a second one reverses.
    WABEventListSort::installKeyOrders(array);
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSectionsClickable(true);
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, pane,
                     [pane, identifiers = rows->columnIdentifiers()](int logical) {
                         pane->sortByColumn(identifiers.value(logical));
                     });
    QObject::connect(array, &platform::ArrayController::valueChanged, pane, [this](const QString &key) {
        if (key == QLatin1String("sortDescriptors"))
            updateSortIndicator();
    });
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    WABSourceButtons::watch(
        table, [identifiers = rows->columnIdentifiers()](int column) { return identifiers.value(column); },
        [pane](int row) { return pane->arrangedEvents().value(row); },
        [pane](WBRKEvent *source) {
            WABEventLocalWindowController::sharedInstance()->openEvent(source, pane->eventManager());
        });
    // A double-click on a cell edited in place edits it rather than
    // running the list's double action.
    QObject::connect(table, &QAbstractItemView::doubleClicked, pane, [pane, rows](const QModelIndex &index) {
        if (!(rows->flags(index) & Qt::ItemIsEditable))
            pane->tableViewDoubleActivated();
    });
    // Rows are dragged out as iCalendar files, in row order.
    rows->setDragWriter([pane](const QList<int> &indexes) {
        const QList<WBRKEvent *> arranged = pane->arrangedEvents();
        QList<WBRKEvent *> events;
        for (int row : indexes)
            if (row >= 0 && row < arranged.size())
                events << arranged.at(row);
        return pane->dragData(events);
    });
    table->setDragEnabled(true);
    // Contacts, communications, messages and calendar files are dropped on it.
    rows->setDropHandlers(
        [pane](const QMimeData *data, WABEventListDrop::Position position) {
            return pane->validateListDrop(data, position) != WABEventListDrop::Operation::None;
        },
        [pane](const QMimeData *data, WABEventListDrop::Position position) {
            return pane->acceptListDrop(data, position);
        });
    table->setAcceptDrops(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDropIndicatorShown(true);
}

void WABEventListTable::applyStoredStatusAndSort()
{
    const platform::UserDefaults &defaults = platform::defaults();
    const int segment = int(defaults.integerForKey(WABEventLocalController::statusFilterKey));
    m_pane.applyStatusFilter(segment);
    if (m_pane.statusSegmentControl())
        m_pane.statusSegmentControl()->setSelectedSegment(segment);
    m_pane.arrayController()->setSortDescriptors(
        WABEventListSort::rules().unarchived(defaults.dataForKey(WABEventListSort::descriptorsKey)));
}

void WABEventListTable::applySavedColumns()
{
    QTableView *table = m_pane.tableView();
    if (!table)
        return;
    const platform::UserDefaults &defaults = platform::defaults();
    QList<WABTableColumns::Column> columns;
    for (const WABEventColumns::Column &column : WABEventColumns::listColumns())
        columns << column.column;
    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::listColumns());
    // The stored layout (the registered seven columns on a first start); an
    // unknown identifier of a stored layout is skipped.
    const QList<WABTableColumns::Shown> shown =
        WABTableColumns::arrange(columns, identifiers, defaults.objectForKey(WABEventLocalController::columnsKey),
                                 defaults.objectForKey(WABEventLocalController::columnsSizeKey));
    QHeaderView *header = table->horizontalHeader();
    header->setMinimumSectionSize(20);
    WABTableColumns::applyShown(header, columns, identifiers, shown);
    // The title keeps its own width (180 at first) for the user to resize: a
    // stretched title only got what the fifteen columns left of the view,
    // often less than its minimum. The last column takes the view's rest and
    // the list scrolls sideways when the columns are wider than the view.
    header->setStretchLastSection(true);
    WABTableColumns::keepWithinLimits(header, [columns, identifiers](int logical) -> std::optional<WABTableColumns::Column> {
        if (const WABTableColumns::Column *column = WABTableColumns::find(columns, identifiers.value(logical)))
            return *column;
        return std::nullopt;
    });
}

void WABEventListTable::saveColumns() const
{
    if (QTableView *table = m_pane.tableView())
        WABPaneListHeader::storeShownColumns(table->horizontalHeader(),
                                             WABEventColumns::identifiers(WABEventColumns::listColumns()),
                                             WABEventLocalController::columnsKey,
                                             WABEventLocalController::columnsSizeKey);
}

void WABEventListTable::sortByColumn(const QString &identifier)
{
    if (WABArrayController *array = m_pane.arrayController()) {
        array->setSortDescriptors(WABEventListSort::rules().afterClick(array->sortDescriptors(), identifier));
        // The next start sorts as chosen.
        storeSortDescriptors();
    }
    // The header moves its arrow by itself on a click: a picture column,
    // which does not sort, gives it back.
    updateSortIndicator();
}

void WABEventListTable::updateSortIndicator()
{
    QTableView *table = m_pane.tableView();
    auto *rows = table ? qobject_cast<WABEventTableModel *>(table->model()) : nullptr;
    WABArrayController *array = m_pane.arrayController();
    if (!rows || !array)
        return;
    const QList<platform::SortDescriptor> descriptors = array->sortDescriptors();
    WABPaneListHeader::showSortIndicator(table->horizontalHeader(), rows->columnIdentifiers(),
                                         WABEventListSort::rules().columnSortedBy(descriptors), descriptors);
}

void WABEventListTable::storeSortDescriptors() const
{
    WABArrayController *array = m_pane.arrayController();
    if (array && !array->sortDescriptors().isEmpty())
        platform::defaults().setObject(WABEventListSort::rules().archived(array->sortDescriptors()),
                                       WABEventListSort::descriptorsKey);
}
