#include "WABHalvernBrowserController.h"

#include "WABHalvernArtwork.h"
#include "WABHeaderArtwork.h"
#include "WABHalvernColumns.h"
#include "WABHalvernDetailsViewController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernFilterController.h"
#include "WABHalvernMenuRules.h"
#include "WABHalvernModel.h"
#include "WABHalvernQuickController.h"
#include "WABHalvernTableModel.h"
#include "WABHalvernTitleCell.h"
#include "WABHalvernWindowController.h"
#include "WABSHCategoryController.h"

#include "WABCategoryPanelController.h"
#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventInsertion.h"
#include "WABEventsString.h"
#include "WABHalvernStrings.h"
#include "WABEventListFilters.h"
#include "WABListSearch.h"
#include "WABSHActionsMenu.h"
#include "WABMetalButton.h"
#include "WABSourceButtons.h"
#include "WABTableColumnMenu.h"
#include "WBRKCalendarConstants.h"
#include "WABEventsByUniqueId.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKRemoteEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"
#include "WTKPopUpButton.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"

#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QTableView>

#include <algorithm>

namespace {

using platform::defaults;

QList<WBRKEvent *> eventsOf(const QVariantList &values)
{
    QList<WBRKEvent *> events;
    for (const QVariant &value : values)
        if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
            events << event;
    return events;
}

} // namespace

WABHalvernBrowserController::WABHalvernBrowserController(QObject *parent)
    : WABEventBasicController(parent)
{
    defaults().registerDefaults({{WABHalvernDefaults::searchSyntaxTag, 1}});
    m_selectionRest.setSingleShot(true);
    m_selectionRest.setInterval(200);
    connect(&m_selectionRest, &QTimer::timeout, this, &WABHalvernBrowserController::delayedTableViewSelectionDidChange);
    auto filter = std::make_unique<WABHalvernFilterController>();
    filter->setFetchedEventsProvider([this] { return WABEventsByUniqueId(recordsMatchingFetchPredicate()); });
    setFilterController(std::move(filter));
    setupInterface();
    if (QTableView *table = tableView(); table && arrayController()) {
        // The model has every column; those not shown are hidden, so that
        // the header's menu can show them again.
        QStringList identifiers;
        for (const WABHalvernColumns::Column &column : WABHalvernColumns::all())
            identifiers << column.identifier;
        m_tableModel = new WABHalvernTableModel(arrayController(), identifiers, table);
        m_tableModel->setCategoryColor([this](const WBRKEvent *event) { return categoryColor(event); });
        table->setModel(m_tableModel);
        m_tableModel->followSelection(table->selectionModel());
        // Rows dragged out become iCalendar files of the cache folder.
        m_tableModel->setDragWriter([this](const QList<int> &rows) -> std::unique_ptr<QMimeData> {
            QList<WBRKEvent *> events;
            for (int row : rows)
                if (WBRKEvent *event = m_tableModel->eventAt(row))
                    events << event;
            return events.isEmpty() ? nullptr : std::unique_ptr<QMimeData>(dragMimeData(events));
        });
        table->setDragEnabled(true);
        table->setDragDropMode(QAbstractItemView::DragOnly);
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(table, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &index) { tableViewDoubleActivated(index.row()); });
        // An occurrence's title carries the button that opens its series.
        table->setItemDelegate(new WABHalvernTitleCell(
            [this](const QModelIndex &cell) {
                const WBRKEvent *event = m_tableModel->eventAt(cell.row());
                return event && event->isRecurrence() && m_tableModel->columns().value(cell.column()) == kWBRKSummaryProperty;
            },
            table));
        WABSourceButtons::watch(
            table, [this](int column) { return m_tableModel->columns().value(column); },
            [this](int row) { return m_tableModel->eventAt(row); },
            [this](WBRKEvent *series) { showParentEvent(series); });
        arrangeColumns();
        // The header's corner menu shows and hides columns; "Reset To
        // Default" leaves out the comments, attachments, attendees, type and
        // URL columns.
        WABTableColumnMenu::install(table, m_tableModel->columns(), {}, WABHalvernColumns::resetToDefaults,
                                    [this] { storeColumns(); });
        WABHalvernTableModel::Look look;
        look.colorText = defaults().boolForKey(WABHalvernDefaults::colorText);
        look.colorBackground = defaults().boolForKey(WABHalvernDefaults::colorBackground);
        look.brightness = defaults().doubleForKey(WABHalvernDefaults::colorBrightness);
        m_tableModel->setLook(look);
    }
    setEventButtonToolTips();
    installActionsMenu();
    viewModeDidChange();
    if (statusSegmentControl())
        statusSegmentControl()->setSelectedSegment(int(defaults().integerForKey(WABHalvernDefaults::statusFilterIndex)));
    m_details = std::make_unique<WABHalvernDetailsViewController>();
    m_details->setPeerCategories([this]() -> WABSHCategoryController * { return m_model ? m_model->categoryController() : nullptr; });
    setDetailsViewController(m_details.get(), m_details->eventView());
    // The row quick-edited in the pane is drawn grey while the edit lasts.
    connect(m_details.get(), &WABHalvernDetailsViewController::quickEditChanged, this, [this] {
        if (m_tableModel)
            m_tableModel->setQuickEditedUniqueId(quickEditedUniqueId());
    });
    connect(halvernFilterController(), &WABHalvernFilterController::groupPredicateChanged, this,
            &WABHalvernBrowserController::applySelectedGroup);
    if (arrayController()) {
        arrayController()->setSortDescriptors(
            WABHalvernColumns::sortDescriptors(defaults().objectForKey(WABHalvernDefaults::tableViewDescriptors)));
        if (QTableView *table = tableView(); table && m_tableModel) {
            table->setSortingEnabled(false);
            table->horizontalHeader()->setSectionsClickable(true);
            connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                    [this](int logical) { sortByColumn(m_tableModel->columns().value(logical)); });
            connect(arrayController(), &platform::ArrayController::valueChanged, this, [this](const QString &key) {
                if (key == QLatin1String("sortDescriptors"))
                    updateSortIndicator();
            });
            updateSortIndicator();
        }
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABHalvernBrowserController::showSelectionInDetails);
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABHalvernBrowserController::tableViewSelectionDidChange);
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABHalvernBrowserController::updateStatusLine);
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this,
                &WABHalvernBrowserController::updateStatusLine);
    }
    updateButtons();
    updateStatusLine();
}

WABHalvernBrowserController::~WABHalvernBrowserController()
{
    if (WABEventQuickController *quick = quickController()) {
        setQuickController(nullptr);
        delete quick;
    }
    m_details.reset();
    destroyInterface();
}

WABHalvernFilterController *WABHalvernBrowserController::halvernFilterController() const
{
    return static_cast<WABHalvernFilterController *>(filterController());
}

void WABHalvernBrowserController::arrangeColumns()
{
    const QList<WABHalvernColumns::Shown> shown = WABHalvernColumns::arrange(
        defaults().objectForKey(WABHalvernDefaults::tableViewColumns),
        defaults().objectForKey(WABHalvernDefaults::tableViewColumnsSize));
    WABTableColumns::applyShown(tableView()->horizontalHeader(), WABHalvernColumns::all(), m_tableModel->columns(), shown);
    applyHeaderCells();
}

QStringList WABHalvernBrowserController::shownColumns() const
{
    QStringList shown;
    if (m_tableModel)
        for (const QVariant &identifier :
             WABTableColumns::storedShownLayout(tableView()->horizontalHeader(), m_tableModel->columns()).first)
            shown << identifier.toString();
    return shown;
}

void WABHalvernBrowserController::storeColumns()
{
    if (!m_tableModel)
        return;
    const auto [identifiers, widths] = WABTableColumns::storedShownLayout(tableView()->horizontalHeader(), m_tableModel->columns());
    defaults().setObject(identifiers, WABHalvernDefaults::tableViewColumns);
    defaults().setObject(widths, WABHalvernDefaults::tableViewColumnsSize);
}

void WABHalvernBrowserController::applyHeaderCells()
{
    auto *table = qobject_cast<WTKTableView *>(tableView());
    WTKTableHeaderView *header = table ? table->tableHeaderView() : nullptr;
    if (!header || !m_tableModel)
        return;
    // Every header is the toolkit's cell with a top line; the flag columns
    // and the attendees show their picture.
    header->setHeaderStyle(WTKTableHeaderStyleTopLine);
    const QStringList columns = m_tableModel->columns();
    for (int section = 0; section < columns.size(); ++section) {
        WTKTableHeaderCell *cell = header->headerCell(section);
        if (!cell)
            continue;
        const QImage image = WABHeaderArtwork::image(WABHalvernColumns::headerImageName(columns.at(section)), 14);
        cell->setHeaderImage(image);
        if (!image.isNull() && WABHalvernColumns::column(columns.at(section))->maxWidth <= 20)
            cell->setAlignment(Qt::AlignCenter);
    }
}

void WABHalvernBrowserController::sortByColumn(const QString &identifier)
{
    if (const std::optional<platform::SortDescriptor> clicked = WABHalvernColumns::sortDescriptorForColumn(identifier);
        clicked && arrayController())
        arrayController()->setSortDescriptors(WABTableColumns::sortAfterClick(arrayController()->sortDescriptors(), *clicked));
    // The header moves its arrow by itself on a click: a column that does
    // not sort gives it back.
    updateSortIndicator();
}

void WABHalvernBrowserController::updateSortIndicator()
{
    QTableView *table = tableView();
    if (!table || !m_tableModel || !arrayController())
        return;
    const QList<platform::SortDescriptor> descriptors = arrayController()->sortDescriptors();
    const int column = int(m_tableModel->columns().indexOf(WABHalvernColumns::columnSortedBy(descriptors)));
    QHeaderView *header = table->horizontalHeader();
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void WABHalvernBrowserController::applicationIsTerminating()
{
    if (!m_tableModel)
        return;
    if (arrayController() && !arrayController()->sortDescriptors().isEmpty())
        defaults().setObject(WABHalvernColumns::storedSortDescriptors(arrayController()->sortDescriptors()),
                             WABHalvernDefaults::tableViewDescriptors);
    storeColumns();
}

void WABHalvernBrowserController::applicationIsStarting()
{
    WABEventBasicController::applicationIsStarting();
    halvernFilterController()->applicationIsStarting();
}

void WABHalvernBrowserController::showPeer(WABHalvernModel *model, bool eventsArrived, bool editable)
{
    m_model = model;
    m_eventsArrived = eventsArrived && model;
    m_editable = m_eventsArrived && editable;
    WBRKEventManager *store = m_eventsArrived ? model->eventManager() : nullptr;
    setEventManager(store);
    m_details->setEventManager(store);
    setSelectedObjects({});
    // The events of a store no longer shown are let go at once: that store
    // may be about to go.
    if (store)
        arrayController()->setManagedObjectContext(store->managedObjectContext());
    else
        arrayController()->forgetContent();
    m_filterApplied = false;
    halvernFilterController()->setupEventFilterNodesWithModel(m_eventsArrived ? model : nullptr);
    for (QWidget *view : {static_cast<QWidget *>(monthCalendarView()), static_cast<QWidget *>(weekCalendarView()),
                          static_cast<QWidget *>(dayCalendarView())})
        if (view)
            view->setProperty("readOnly", !m_editable);
    if (m_eventsArrived) {
        halvernFilterController()->calendarPeriodModeDidChange(navigationCalendar()->activateMode());
        fullReload();
    } else {
        arrayController()->setFetchPredicate(platform::Predicate::falsePredicate());
        fetch();
    }
    updateButtons();
}

void WABHalvernBrowserController::updateButtons()
{
    if (addButton())
        addButton()->setEnabled(m_editable);
    if (removeButton())
        removeButton()->setEnabled(m_editable && !selectedEvents().isEmpty());
    if (m_insertInLocalEventsButton)
        m_insertInLocalEventsButton->setEnabled(m_editable && !selectedEvents().isEmpty());
}

void WABHalvernBrowserController::tableViewSelectionDidChange()
{
    // A pending update is put off again.
    m_selectionRest.start();
}

void WABHalvernBrowserController::delayedTableViewSelectionDidChange()
{
    updateButtons();
}

void WABHalvernBrowserController::showParentEvent(WBRKEvent *series)
{
    if (series && m_model && m_model->hasEventManager())
        m_model->windowController()->openEvent(series, m_model->eventManager());
}

bool WABHalvernBrowserController::selectionHoldsQuickEditedEvent() const
{
    const QString quickEdited = quickEditedUniqueId();
    if (quickEdited.isEmpty())
        return false;
    const QList<WBRKEvent *> selection = selectedEvents();
    return std::any_of(selection.cbegin(), selection.cend(),
                       [&](const WBRKEvent *event) { return event->uniqueId() == quickEdited; });
}

QString WABHalvernBrowserController::statusLine() const
{
    return searchFoundTextField() ? searchFoundTextField()->stringValue() : QString();
}

void WABHalvernBrowserController::updateStatusLine()
{
    if (!searchFoundTextField() || !arrayController())
        return;
    searchFoundTextField()->setStringValue(WABHalvernMenuRules::statusLineText(
        int(selectedEvents().size()), int(arrangedEvents().size()), !lastResearch().isEmpty()));
}

QString WABHalvernBrowserController::quickEditedUniqueId() const
{
    return m_details ? m_details->quickEditedUniqueId() : QString();
}

QList<WBRKEvent *> WABHalvernBrowserController::arrangedEvents() const
{
    return eventsOf(arrangedObjects().value_or(QVariantList()));
}

QList<WBRKEvent *> WABHalvernBrowserController::selectedEvents() const
{
    return eventsOf(selectedObjects().value_or(QVariantList()));
}

QColor WABHalvernBrowserController::categoryColor(const WBRKEvent *event) const
{
    return event ? m_categories.colorForCategoryId(event->primaryCategoryId()) : QColor();
}

QColor WABHalvernBrowserController::PeerCategories::colorForCategoryId(const QString &uniqueId) const
{
    if (!m_browser->m_model || uniqueId.isEmpty() || uniqueId == QLatin1String("0"))
        return {};
    for (const WABSHCategoryController::Category &category : m_browser->m_model->categoryController()->categories())
        if (category.uniqueId() == uniqueId)
            return category.color();
    return {};
}

QString WABHalvernBrowserController::PeerCategories::nameForCategoryId(const QString &uniqueId) const
{
    if (!m_browser->m_model)
        return {};
    for (const WABSHCategoryController::Category &category : m_browser->m_model->categoryController()->categories())
        if (category.uniqueId() == uniqueId)
            return category.storedName();
    return {};
}

QString WABHalvernBrowserController::searchTextFieldPlaceHolderString() const
{
    return QCoreApplication::translate("HalvernStrings", "Search Shared Events");
}

WABHalvernQuickController *WABHalvernBrowserController::showQuickLook(QWidget *view, const QPoint &point,
                                                                    const QDate &day)
{
    // The browser's one inspector, made at the first opening.
    auto *quick = dynamic_cast<WABHalvernQuickController *>(quickController());
    if (!quick)
        quick = new WABHalvernQuickController(this);
    WABEventQuickDayController::present(this, quick, view, point, day);
    return quick;
}

void WABHalvernBrowserController::displayZoomWindow(int tag, QPointF point)
{
    monthlyDataSource();
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
    if (day.isValid() && m_eventsArrived)
        showQuickLook(monthCalendarView(), point.toPoint(), day);
}

WCLKEventCalendarMonthlyDataSource *WABHalvernBrowserController::monthlyDataSource()
{
    if (!m_monthAnswers)
        m_monthAnswers = std::make_unique<WABEventMonthAnswers>(navigationCalendar());
    return m_monthAnswers.get();
}

CWCLKEventCalendarDailyDataSource *WABHalvernBrowserController::dailyDataSource(WABEventCalendarDailyView *)
{
    // The week view is made before the day view and asks first.
    if (!m_weekAnswers) {
        m_weekAnswers = std::make_unique<WABEventDailyAnswers>(navigationCalendar(), WABCalendarViewRole::Week);
        return m_weekAnswers.get();
    }
    if (!m_dayAnswers)
        m_dayAnswers = std::make_unique<WABEventDailyAnswers>(navigationCalendar(), WABCalendarViewRole::Day);
    return m_dayAnswers.get();
}

void WABHalvernBrowserController::arrayControllerContentDidChange(WABArrayController *controller,
                                                                  const QVariantList &content)
{
    WABEventBasicController::arrayControllerContentDidChange(controller, content);
    halvernFilterController()->scheduleRefresh();
}

void WABHalvernBrowserController::viewModeDidChange()
{
    updateBoxTitle(halvernText("Shared Events"));
}

void WABHalvernBrowserController::willEscapeMainController()
{
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    if (!calendar || calendar->activateMode() != kWTKEnhancedCalendarMonthMode)
        return;
    mutableState().setLocked(WABBrowserState::MonthPage, true);
    applyState();
}

void WABHalvernBrowserController::willBecomeMainController()
{
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    if (calendar && calendar->activateMode() == kWTKEnhancedCalendarMonthMode)
        unlockAndReloadCalendarView(QStringLiteral("monthCalendarView"));
}

QString WABHalvernBrowserController::displayDefaultsKey(WABBrowserState::Page page) const
{
    switch (page) {
    case WABBrowserState::MonthPage:
        return WABHalvernDefaults::monthDisplayIndex;
    case WABBrowserState::WeekPage:
        return WABHalvernDefaults::weekDisplayIndex;
    case WABBrowserState::DayPage:
        return WABHalvernDefaults::dayDisplayIndex;
    case WABBrowserState::TablePage:
        break;
    }
    return {};
}

void WABHalvernBrowserController::applySelectedGroup()
{
    WBRKEventGroup *group = halvernFilterController()->selectedGroup();
    const platform::Predicate predicate = group ? group->predicate() : platform::Predicate();
    // Every rebuild of the groups reports the selection again: the events
    // are filtered again only for a new predicate.
    const QString format = predicate.predicateFormat();
    if (format != m_appliedFilter || !m_filterApplied) {
        m_appliedFilter = format;
        m_filterApplied = true;
        arrayController()->setFilterPredicate(predicate);
    }
}

QString WABHalvernBrowserController::lastResearch() const
{
    WBRKEventGroup *group = halvernFilterController()->selectedGroup();
    return group ? group->search() : QString();
}

WABSHMenuRules::BrowserState WABHalvernBrowserController::menuState() const
{
    const QList<WBRKEvent *> selection = selectedEvents();
    return WABSHMenuRules::browserState({.listedCount = int(arrangedEvents().size()),
        .calendarMode = navigationCalendar() ? navigationCalendar()->activateMode() : kWTKEnhancedCalendarAllMode,
        .selection = {selection.cbegin(), selection.cend()},
        .quickEditedId = quickEditedUniqueId(),
        .detailsPaneDisplayed = detailsViewIsDisplayed(),
        .peer = m_model,
        .peerIsEditable = m_editable,
        .clipboardHoldsRecords = WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData()).has_value()});
}

bool WABHalvernBrowserController::responderIsCompatibleWithCategoryPanelProtocol(QObject *responder) const
{
    return responder != static_cast<QObject *>(tableView());
}

void WABHalvernBrowserController::installActionsMenu()
{
    using Command = WABSHActionsMenu::Command;
    WABSHActionsMenu::Setup setup;
    setup.commands = {Command{QStringLiteral("edit:"), WABEventsString("Edit"), [this](QAction *) { edit(nullptr); }},
                      Command{QStringLiteral("openInSeparateWindow:"), WABEventsString("Open in Separate Window"),
                              [this](QAction *) { openInSeparateWindow(nullptr); }},
                      Command{QStringLiteral("delete:"), WABEventsString("Delete"), [this](QAction *) { removeSelectedEvents(); }}};
    setup.categoryMenuName = QStringLiteral("categoryEventMenu");
    setup.categoryTitle = WABEventsString("Category");
    setup.markSelector = QStringLiteral("markEventWithLabelActivated:");
    setup.mark = [this](QAction *item) { markEventWithLabelActivated(item); };
    setup.categories = [this]() -> const WABSHCategoryController * { return m_model ? m_model->categoryController() : nullptr; };
    setup.tail = {Command{QStringLiteral("insertInLocalEvents:"), halvernText("Import Selected Events in your Local Events"),
                          [this](QAction *) { insertInLocalEvents(); }}};
    setup.validate = [this](QAction *item) {
        // The import, as its button, copies only from a peer that allows
        // editing.
        if (item->objectName() == QLatin1String("insertInLocalEvents:") && !m_editable)
            return false;
        return WABSHMenuRules::validateMenuItem(item, item->objectName(), WABHalvernMenuRules::actions(), menuState());
    };
    // The same menu is the list's context menu.
    setPopEventMenu(WABSHActionsMenu::install(actionsButton(), this, std::move(setup)));
}

bool WABHalvernBrowserController::validateMenuItem(QAction *item)
{
    return WABSHMenuRules::validateMenuItem(item, WABHalvernMenuRules::actions(), menuState());
}

void WABHalvernBrowserController::markEventWithLabelActivated(QObject *sender)
{
    if (!m_model)
        return;
    const QString categoryId = WABSHMenuRules::categoryIdOfItem(qobject_cast<QAction *>(sender));
    QList<WBRKEvent *> changed;
    // An item without a category changes nothing.
    if (WABSHCategoryController::categoryExistsForUniqueId(categoryId)) {
        for (WBRKEvent *event : selectedEvents()) {
            WBRKEvent *target = event->isRecurrence() && !event->isIcsDetached() && event->event() ? event->event() : event;
            if (changed.contains(target))
                continue;
            target->setPrimaryCategoryId(categoryId);
            changed << target;
        }
    }
    if (!changed.isEmpty() && m_publishing.changed)
        m_publishing.changed(changed);
    // The rows take the colour of their new category, and the categories
    // window follows the events table again.
    tableView()->viewport()->update();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(tableView());
}

void WABHalvernBrowserController::searchActivated(QObject *sender)
{
    search(WABListSearch::textOfSender(sender));
}

void WABHalvernBrowserController::search(const QString &text)
{
    WBRKEventGroup *group = halvernFilterController()->selectedGroup();
    if (!group)
        return;
    const QString normalized
        = WABListSearch::applyToSource(group, text, int(defaults().integerForKey(WABHalvernDefaults::searchSyntaxTag)),
                                       defaults().boolForKey(WABHalvernDefaults::searchIsCaseSensitive));
    if (m_model)
        m_model->setLastSearch(normalized);
    halvernFilterController()->filterTableView()->viewport()->update();
    applySelectedGroup();
}

void WABHalvernBrowserController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0);
}

void WABHalvernBrowserController::applyStatusFilter(int segment)
{
    defaults().setInteger(segment, WABHalvernDefaults::statusFilterIndex);
    const platform::Predicate predicate = WABEventListFilters::statusPredicate(segment);
    for (WBRKEventGroup *group : halvernFilterController()->groups())
        group->setStatusPredicate(predicate);
    applySelectedGroup();
}

void WABHalvernBrowserController::showSelectionInDetails()
{
    QList<QObject *> selected;
    for (WBRKEvent *event : selectedEvents())
        selected << event;
    m_details->selectionChanged(selected);
}
