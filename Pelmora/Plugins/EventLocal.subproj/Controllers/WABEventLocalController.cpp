#include "WABEventLocalController.h"

#include "platform/foundation/LiveObjects.h"
#include "WABEventsString.h"

#include "WABCalendarDragFiles.h"
#include "WABEventAttachmentController.h"
#include "WABEventCalendarCreation.h"
#include "WABEventCalendarGestures.h"
#include "WABLinkManager.h"
#include "WABEventsByUniqueId.h"
#include "WBRKAttendee.h"
#include "WABEventCalendarAnswers.h"
#include "WABEventCreation.h"
#include "WABSourceButtons.h"
#include "WABListSearch.h"
#include "WABTaskSourceRows.h"
#include "WABEventDeletion.h"
#include "WABEventInsertion.h"
#include "WABEventInvitationController.h"
#include "WABLocalInvitations.h"
#include "WABCalendarMail.h"
#include "WABEventLinksController.h"
#include "WABEventListFilters.h"
#include "WABEventListMenus.h"
#include "WABEventListSort.h"
#include "WABTaskMenuValidation.h"
#include "WABEventLocalDocumentDelegate.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalQuickController.h"
#include "WABEventLocalWindowController.h"
#include "WCLKTaskKeyNoteController.h"
#include "WABEventLocalModel.h"
#include "WABEventMoves.h"
#include "WABEventTableModel.h"
#include "WABEventRowDelegate.h"
#include "WABEventColumns.h"
#include "WABHeaderPictures.h"
#include "WABTableColumnMenu.h"
#include "WABTableColumns.h"
#include "WABEventTaskPanelSplit.h"
#include "WABMetalButton.h"
#include "WABMetalOnOffButton.h"
#include "WABEventTemplates.h"
#include "WABRecordMenus.h"
#include "WABRecordTabsPane.h"
#include "WABServices.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectStep.h"
#include "WABProjectStepMenu.h"
#include "WCKAddressBook.h"
#include "WCMKCoreRecord.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordManager.h"
#include "WTKPopUpButton.h"
#include "platform/foundation/LocalizedString.h"

#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventLocalDetailsViewController.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"
#include "WTKEnhancedCalendarView.h"
#include "WFKDateFormatter.h"
#include "WABBrowserGroupView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMutex>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

using platform::defaults;

void registerListDefaults()
{
    defaults().registerDefaults({{WABEventLocalController::searchSyntaxKey, 1},
                                 {WABEventLocalFilterController::showCategoriesKey, true},
                                 {WABEventLocalFilterController::showAttendeesKey, true}});
}

} // namespace

WABEventLocalController *WABEventLocalController::sharedInstance()
{
    static QMutex lock;
    static WABEventLocalController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABEventLocalController(WABEventLocalModel::sharedInstance());
    return instance;
}

WABEventLocalController::WABEventLocalController(WABEventLocalModel *model, QObject *parent)
    : WABEventBasicController(parent)
    , m_model(model)
    , m_sourceList(*this, sourceListKind())
{
    registerListDefaults();
    setEventManager(model ? model->eventManager() : nullptr);
    m_deletion = std::make_unique<WABEventDeletion>(eventManager());
    // An event edited in its own window is not deleted under it.
    m_deletion->setIsBeingEdited(
        [](WBRKEvent *event) { return WABEventLocalWindowController::sharedInstance()->isEdited(event); });
    m_documentDelegate = std::make_unique<WABEventLocalDocumentDelegate>(this);
    auto filter = std::make_unique<WABEventLocalFilterController>();
    filter->setEventModel(model);
    filter->setFetchedEventsProvider([this] { return WABKeyedEventsByUniqueId(recordsMatchingFetchPredicate()); });
    setFilterController(std::move(filter));
    if (model)
        model->setShownPeriodProvider([this]() -> std::optional<std::pair<QDateTime, QDateTime>> {
            const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds();
            if (!bounds)
                return std::nullopt;
            return std::pair{bounds->first, bounds->second};
        });
    setupInterface();
    if (QTableView *table = tableView(); table && arrayController()) {
        auto *rows = new WABEventTableModel(arrayController(), table);
        table->setModel(rows);
        rows->followSelection(table->selectionModel());
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        auto *cells = new WABEventRowDelegate(rows->columnIdentifiers(), table);
        cells->setQuickEditedId([this] { return quickEditedId(); });
        table->setItemDelegate(cells);
        applySavedColumns();
        // The header's corner menu shows and hides columns; "Reset To
        // Default" leaves out the comments, attachments, attendees, type,
        // address and category columns.
        WABTableColumnMenu::install(table, rows->columnIdentifiers(), WABEventColumns::columnShouldHide,
                                    WABEventColumns::resetToDefaults, [this] { saveColumns(); });
        WABHeaderPictures::apply(table, rows->columnIdentifiers(), WABEventColumns::headerImageName);
        // A click on a column's header sorts by it, a second one reverses.
        WABEventListSort::installKeyOrders(arrayController());
        table->setSortingEnabled(false);
        table->horizontalHeader()->setSectionsClickable(true);
        connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, identifiers = rows->columnIdentifiers()](int logical) { sortByColumn(identifiers.value(logical)); });
        connect(arrayController(), &platform::ArrayController::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String("sortDescriptors"))
                updateSortIndicator();
        });
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        WABSourceButtons::watch(
            table, [identifiers = rows->columnIdentifiers()](int column) { return identifiers.value(column); },
            [this](int row) { return arrangedEvents().value(row); },
            [this](WBRKEvent *source) { WABEventLocalWindowController::sharedInstance()->openEvent(source, eventManager()); });
        // A double-click on a cell edited in place edits it rather than
        // running the list's double action.
        connect(table, &QAbstractItemView::doubleClicked, this, [this, rows](const QModelIndex &index) {
            if (!(rows->flags(index) & Qt::ItemIsEditable))
                tableViewDoubleActivated();
        });
        // Rows are dragged out as iCalendar files, in row order.
        rows->setDragWriter([this](const QList<int> &indexes) {
            const QList<WBRKEvent *> arranged = arrangedEvents();
            QList<WBRKEvent *> events;
            for (int row : indexes)
                if (row >= 0 && row < arranged.size())
                    events << arranged.at(row);
            return dragData(events);
        });
        table->setDragEnabled(true);
        // Contacts, communications, messages and calendar files are dropped on it.
        rows->setDropHandlers(
            [this](const QMimeData *data, WABEventListDrop::Position position) {
                return validateListDrop(data, position) != WABEventListDrop::Operation::None;
            },
            [this](const QMimeData *data, WABEventListDrop::Position position) {
                return acceptListDrop(data, position);
            });
        table->setAcceptDrops(true);
        table->setDragDropMode(QAbstractItemView::DragDrop);
        table->setDropIndicatorShown(true);
    }
    m_details = std::make_unique<WABEventLocalDetailsViewController>(this);
    m_details->setEventManager(eventManager());
    // A quick edit is asked for and saved as the event windows' edits are.
    m_details->setDocument(m_documentDelegate.get());
    // The banners send for the last selected event, with the event templates.
    {
        WABLocalInvitations::Context context;
        context.element = [this]() -> WBRKCalendarElement * {
            const QList<WBRKEvent *> selected = selectedEvents();
            return selected.isEmpty() ? nullptr : selected.last();
        };
        context.save = [this] {
            if (m_model)
                m_model->saveDataSource();
            else if (eventManager())
                eventManager()->saveToArchive();
        };
        m_invitationSender = std::make_unique<WABLocalInvitations>(WABLocalInvitations::Kind::Event, std::move(context));
    }
    m_details->setInvitations([this]() -> WCLKInvitationProtocol * { return m_invitationSender.get(); });
    m_taskSplit = new WABEventTaskPanelSplit(m_details->eventView(),
                                             m_details->editButton() ? m_details->editButton()->parentWidget() : nullptr,
                                             [this] { return taskForEventController(); });
    setDetailsViewController(m_details.get(), m_taskSplit);
    connect(m_details.get(), &WABCalendarDetailsViewController::inPlaceEditSaved, this,
            [this](WBRKCalendarElement *, bool saved) {
                if (saved && m_model)
                    m_model->saveDataSource();
            });
    connect(localFilterController(), &WABEventLocalFilterController::sourcePredicateChanged, this,
            [this] { m_sourceList.applySelectedSource(); });
    if (arrayController()) {
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this,
                [this] { m_sourceList.updateCountLine(); });
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                [this] { m_sourceList.updateCountLine(); });
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                &WABEventLocalController::showSelectionInDetails);
    }
    makeTabsPane();
    makeActionsMenu();
    setEventButtonToolTips();
    if (groupView())
        groupView()->setTitle(WABEventsString("Events"));
}

void WABEventLocalController::makeTabsPane()
{
    WABRecordTabsPane::Hooks hooks;
    hooks.makeLinks = [this]() -> WABLinksTabController * {
        m_links = std::make_unique<WABEventLinksController>();
        return m_links.get();
    };
    hooks.makeAttachments = [this]() -> WABRecordAttachmentController * {
        m_attachments = std::make_unique<WABEventAttachmentController>();
        return m_attachments.get();
    };
    hooks.makeInvitations = [this]() -> QWidget * {
        m_invitations = new WABEventInvitationController(eventManager());
        return m_invitations->invitEventView();
    };
    hooks.loadInvitations = [this](const QList<QObject *> &records) {
        if (m_invitations)
            m_invitations->setSourcesArray(WABRecordTabs::recordsOfKind<WBRKEvent>(records));
    };
    hooks.selection = [this] {
        const QList<WBRKEvent *> events = selectedEvents();
        return QList<QObject *>(events.cbegin(), events.cend());
    };
    // The list's remove button (when shown) follows the delayed update:
    // enabled while events are selected.
    hooks.selectionLoaded = [this](bool selected) {
        if (removeButton())
            removeButton()->setEnabled(selected);
    };
    m_tabs = new WABRecordTabsPane(QStringLiteral("3_EventTabIdentifier"), std::move(hooks));
    m_tabs->installIn(this);
    // The list keeps 230 points; within 150 of the bottom the tabs collapse.
    m_tabs->setDividerLimits(230, 150);
}

WABEventDetailsViewController *WABEventLocalController::detailsController() const
{
    return m_details.get();
}

WABEventInvitationController *WABEventLocalController::invitationController() const
{
    return m_invitations;
}

void WABEventLocalController::startTabViews()
{
    if (m_tabs)
        m_tabs->startTabViews();
}

void WABEventLocalController::showSelectionInDetails()
{
    QList<QObject *> selected;
    for (WBRKEvent *event : selectedEvents())
        selected << event;
    m_details->selectionChanged(selected);
}

WABEventLocalController::~WABEventLocalController()
{
    if (m_model)
        m_model->setShownPeriodProvider({});
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (WABEventQuickController *quick = quickController()) {
        setQuickController(nullptr);
        delete quick;
    }
    // The pane's view sits in the main view: it goes first, with its
    // controller; so do the lower tabs' controllers with their views.
    m_details.reset();
    m_links.reset();
    m_attachments.reset();
    delete m_invitations.data();
    destroyInterface();
}

WABEventLocalFilterController *WABEventLocalController::localFilterController() const
{
    return static_cast<WABEventLocalFilterController *>(WABCalendarBrowser::filterController());
}

WABLocalSourceList::Kind WABEventLocalController::sourceListKind()
{
    WABLocalSourceList::Kind kind;
    kind.selectedSource = [this]() -> WBRKTodoGroup * { return localFilterController()->selectedSource(); };
    kind.sourceRows = [this] {
        QList<WBRKTodoGroup *> rows;
        for (WBRKEventGroup *row : localFilterController()->sourceRows())
            rows << row;
        return rows;
    };
    kind.model = [this]() -> WABCalendarNavigationModel * { return m_model; };
    kind.statusPredicate = &WABEventListFilters::statusPredicate;
    kind.countLine = &WABEventListFilters::countLine;
    kind.statusFilterKey = statusFilterKey;
    kind.searchSyntaxKey = searchSyntaxKey;
    kind.searchCaseKey = searchCaseKey;
    return kind;
}

QObject *WABEventLocalController::filterController() const
{
    return localFilterController();
}

QObject *WABEventLocalController::calendarStore() const
{
    return eventManager();
}

WCLKEventCalendarMonthlyDataSource *WABEventLocalController::monthlyDataSource()
{
    if (!m_monthAnswers)
        m_monthAnswers = std::make_unique<WABEventMonthAnswers>(navigationCalendar());
    return m_monthAnswers.get();
}

CWCLKEventCalendarDailyDataSource *WABEventLocalController::dailyDataSource(WABEventCalendarDailyView *view)
{
    Q_UNUSED(view)
    // The week view is made before the day view and asks first; the day
    // view and the quick inspector's day view share the day answers.
    if (!m_weekAnswers) {
        m_weekAnswers = std::make_unique<WABEventDailyAnswers>(navigationCalendar(), WABCalendarViewRole::Week);
        return m_weekAnswers.get();
    }
    if (!m_dayAnswers)
        m_dayAnswers = std::make_unique<WABEventDailyAnswers>(navigationCalendar(), WABCalendarViewRole::Day);
    return m_dayAnswers.get();
}

QWidget *WABEventLocalController::filterView() const
{
    return WABCalendarBrowser::filterView();
}

QWidget *WABEventLocalController::mainView() const
{
    return WABCalendarBrowser::mainView();
}

QString WABEventLocalController::searchTextFieldPlaceHolderString() const
{
    return WABEventsString("Search Events");
}

namespace {

QList<WBRKEvent *> eventsOf(const QVariantList &values)
{
    QList<WBRKEvent *> events;
    for (const QVariant &value : values)
        if (auto *event = qobject_cast<WBRKEvent *>(value.value<QObject *>()))
            events << event;
    return events;
}

} // namespace

QList<WBRKEvent *> WABEventLocalController::arrangedEvents() const
{
    return eventsOf(arrangedObjects().value_or(QVariantList()));
}

QList<WBRKEvent *> WABEventLocalController::selectedEvents() const
{
    return eventsOf(selectedObjects().value_or(QVariantList()));
}

void WABEventLocalController::removeSelectedEvents()
{
    const QList<WBRKEvent *> events = selectedEvents();
    if (events.isEmpty())
        return;
    m_deletion->removeEvents(events);
    setSelectedObjects({});
    if (m_model)
        m_model->saveDataSource();
}

void WABEventLocalController::removeEventButtonActivated(QObject *)
{
    removeSelectedEvents();
}

void WABEventLocalController::delete_(QObject *)
{
    removeSelectedEvents();
}

void WABEventLocalController::applicationIsStarting()
{
    WABEventBasicController::applicationIsStarting();
    WABEventLocalFilterController *filter = localFilterController();
    filter->setupFilterNodes();
    const int segment = int(defaults().integerForKey(statusFilterKey));
    applyStatusFilter(segment);
    if (statusSegmentControl())
        statusSegmentControl()->setSelectedSegment(segment);
    arrayController()->setSortDescriptors(
        WABEventListSort::rules().unarchived(defaults().dataForKey(WABEventListSort::descriptorsKey)));
    if (eventManager()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("WABLabelChangedNotification"), nullptr,
            [this](const platform::Notification &) { localFilterController()->scheduleRefresh(); });
        watchStore(eventManager()->managedObjectContext());
    }
    filter->applicationIsStarting();
    // The count is read from the whole store; the source's row shows only
    // with the module, so while the list waits for it the count waits too.
    if (fetchesHeld())
        m_countWaiting = true;
    else if (m_model)
        m_model->updateEventPluginNode();
}

void WABEventLocalController::restoreTaskPanel()
{
    if (!m_taskSplit || std::exchange(m_taskPanelRestored, true))
        return;
    m_taskSplit->restorePanel(m_taskSplit->window()->height());
}

void WABEventLocalController::restoreLowerTabs()
{
    if (!m_tabs || std::exchange(m_lowerTabsRestored, true))
        return;
    m_tabs->restoreHeight(lowerTabsHeightKey, m_tabs->window()->height(),
                          QStringLiteral("*** WABEventLocalController : splitter position value was ugly, so its "
                                         "has been reseted ***"));
}

void WABEventLocalController::fetchesReleased()
{
    if (std::exchange(m_countWaiting, false) && m_model)
        m_model->recountEventPluginNode();
}

void WABEventLocalController::applySavedColumns()
{
    QTableView *table = tableView();
    if (!table)
        return;
    QList<WABTableColumns::Column> columns;
    for (const WABEventColumns::Column &column : WABEventColumns::listColumns())
        columns << column.column;
    const QStringList identifiers = WABEventColumns::identifiers(WABEventColumns::listColumns());
    // Every column shows until a layout is stored; an unknown identifier of
    // a stored layout is skipped.
    const QList<WABTableColumns::Shown> shown = WABTableColumns::arrange(
        columns, identifiers, defaults().objectForKey(columnsKey), defaults().objectForKey(columnsSizeKey));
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

void WABEventLocalController::saveColumns() const
{
    QTableView *table = tableView();
    if (!table)
        return;
    const auto [identifiers, widths] = WABTableColumns::storedShownLayout(
        table->horizontalHeader(), WABEventColumns::identifiers(WABEventColumns::listColumns()));
    defaults().setObject(identifiers, columnsKey);
    defaults().setObject(widths, columnsSizeKey);
}

QString WABEventLocalController::quickEditedId() const
{
    if (!m_details || !m_details->isQuickEditing())
        return {};
    const auto *edited = qobject_cast<const WBRKCalendarElement *>(m_details->editedOwner());
    return edited ? edited->uniqueId() : QString();
}

void WABEventLocalController::sortByColumn(const QString &identifier)
{
    if (arrayController()) {
        arrayController()->setSortDescriptors(
            WABEventListSort::rules().afterClick(arrayController()->sortDescriptors(), identifier));
        // The next start sorts as chosen.
        storeSortDescriptors();
    }
    // The header moves its arrow by itself on a click: a picture column,
    // which does not sort, gives it back.
    updateSortIndicator();
}

void WABEventLocalController::updateSortIndicator()
{
    QTableView *table = tableView();
    auto *rows = table ? qobject_cast<WABEventTableModel *>(table->model()) : nullptr;
    if (!rows || !arrayController())
        return;
    const QList<platform::SortDescriptor> descriptors = arrayController()->sortDescriptors();
    const int column = int(rows->columnIdentifiers().indexOf(WABEventListSort::rules().columnSortedBy(descriptors)));
    QHeaderView *header = table->horizontalHeader();
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void WABEventLocalController::storeSortDescriptors() const
{
    if (arrayController() && !arrayController()->sortDescriptors().isEmpty())
        defaults().setObject(WABEventListSort::rules().archived(arrayController()->sortDescriptors()),
                             WABEventListSort::descriptorsKey);
}

void WABEventLocalController::applicationIsTerminating()
{
    saveColumns();
    storeSortDescriptors();
    // The invitations tab's sort is kept for the next launch.
    if (m_invitations)
        m_invitations->storeSortDescriptors();
    if (m_taskSplit && m_taskPanelRestored)
        m_taskSplit->savePanel();
    // A layout never restored leaves the stored height as it was.
    if (m_tabs && m_lowerTabsRestored)
        m_tabs->storeHeight(lowerTabsHeightKey);
    if (eventManager())
        eventManager()->saveToArchive();
}

void WABEventLocalController::arrayControllerContentDidChange(WABArrayController *controller,
                                                              const QVariantList &content)
{
    WABEventBasicController::arrayControllerContentDidChange(controller, content);
    localFilterController()->scheduleRefresh();
    scheduleTaskPanelFetch();
}

QObject *WABEventLocalController::taskForEventController()
{
    if (m_taskPanel)
        return m_taskPanel;
    m_taskPanel = m_taskPanelProvider
        ? m_taskPanelProvider()
        : platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskForEventLocalController"));
    if (!m_taskPanel)
        return nullptr;
    prepareTaskPanelFetch();
    QMetaObject::invokeMethod(m_taskPanel, "setEnabled", Qt::DirectConnection, Q_ARG(bool, true));
    return m_taskPanel;
}

void WABEventLocalController::scheduleTaskPanelFetch()
{
    // Only a panel already made follows the list.
    if (!m_taskPanel || m_taskPanelFetchPending)
        return;
    m_taskPanelFetchPending = true;
    QTimer::singleShot(0, this, [this] {
        m_taskPanelFetchPending = false;
        prepareTaskPanelFetch();
    });
}

void WABEventLocalController::prepareTaskPanelFetch()
{
    if (!m_taskPanel)
        return;
    const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds();
    QMetaObject::invokeMethod(m_taskPanel, "prepareFetchPredicate", Qt::DirectConnection, Q_ARG(bool, !bounds),
                              Q_ARG(QDateTime, bounds ? bounds->first : QDateTime()),
                              Q_ARG(QDateTime, bounds ? bounds->second : QDateTime()));
}

QString WABEventLocalController::countLine() const
{
    return m_sourceList.countLine();
}

QString WABEventLocalController::lastResearch() const
{
    return m_sourceList.lastSearch();
}

void WABEventLocalController::searchActivated(QObject *sender)
{
    search(WABListSearch::textOfSender(sender));
}

void WABEventLocalController::search(const QString &text)
{
    m_sourceList.search(text);
}

void WABEventLocalController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(m_sourceList.shownStatusSegment());
}

void WABEventLocalController::applyStatusFilter(int segment)
{
    m_sourceList.applyStatusFilter(segment);
}

void WABEventLocalController::storeDidSave(const platform::ContextNotification &saved, SaveEffect)
{
    localFilterController()->scheduleRefresh();
    restoreSearchText();
    // An event deleted elsewhere (another pane, an invitation, the trash)
    // leaves no window open on it.
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    for (platform::ManagedObject *object : saved.deletedObjects)
        if (auto *event = qobject_cast<WBRKEvent *>(object); event && windows->windowControllerFor(event))
            windows->forceClosingWindowForEvent(event);
}

void WABEventLocalController::restoreSearchText()
{
    // Only while the events module shows this pane: the field is theirs.
    QObject *shell = WABServices::find(QStringLiteral("WABController"));
    QObject *module = nullptr;
    QObject *shown = nullptr;
    WABServices::send(shell, "activeMainController", Q_RETURN_ARG(QObject *, module));
    if (!module || module != WABServices::find(QStringLiteral("WABEventController")))
        return;
    WABServices::send(module, "activeSubController", Q_RETURN_ARG(QObject *, shown));
    QLineEdit *field = nullptr;
    WABServices::send(shell, "searchTextField", Q_RETURN_ARG(QLineEdit *, field));
    if (shown == this && field && field->text() != lastResearch())
        field->setText(lastResearch());
}

void WABEventLocalController::copy(QObject *)
{
    const QList<WBRKEvent *> events = selectedEvents();
    if (events.isEmpty())
        return;
    if (std::any_of(events.begin(), events.end(), [](WBRKEvent *event) { return event->isRecurrence(); })) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("Copy Events");
        request.informativeText = WABEventsString("Some of the selected events are occurrences of repeating events.  "
                                                  "Pelmora will copy only these occurrences.");
        request.buttons = {WABEventsString("Copy these events"), WABEventsString("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return;
    }
    QApplication::clipboard()->setMimeData(WABEventInsertion::mimeDataForEvents(events));
}

void WABEventLocalController::paste(QObject *)
{
    const std::optional<WABEventInsertion::Pasted> pasted =
        WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData());
    if (!pasted)
        return;
    insertEvents(pasted->icsTexts, pasted->categoryIds, pasteDestination());
}

std::optional<QDate> WABEventLocalController::pasteDestination() const
{
    return selectedCalendarDay(m_monthAnswers.get(), m_weekAnswers.get(), m_dayAnswers.get());
}

QList<WBRKEvent *> WABEventLocalController::insertEvents(const QStringList &texts,
                                                         const std::optional<QVariantList> &categoryIds,
                                                         const std::optional<QDate> &destination)
{
    const WABEventInsertion::Result result =
        WABEventInsertion::insertEvents(eventManager(), texts, categoryIds, destination, occurrenceWindows());
    if (m_model)
        m_model->saveDataSource();
    fullReload();
    return result.inserted;
}

WBRKDayWindows WABEventLocalController::occurrenceWindows() const
{
    // The coming week and the period the source list shows.
    const QDateTime now = QDateTime::currentDateTime();
    QList<std::pair<QDateTime, QDateTime>> windows{{now, now.addDays(7)}};
    if (const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds())
        windows << std::pair{bounds->first, bounds->second};
    return WBRKDayWindows::between(windows);
}

std::optional<int> WABEventLocalController::askRecurringScope(WBRKEvent *event) const
{
    if (!event->isRecurrence() || event->isIcsDetached())
        return int(WABEventMoves::Scope::OnlyThis);
    const std::optional<WABEventMoves::Scope> scope = WABEventMoves::askScope();
    return scope ? std::optional<int>(int(*scope)) : std::nullopt;
}

void WABEventLocalController::moveItem(QObject *item, int tag)
{
    auto *event = qobject_cast<WBRKEvent *>(item);
    if (!event || !m_monthAnswers)
        return;
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
    if (!day.isValid())
        return;
    const int days = WABEventInsertion::dayShift(event->dtstart(), event->allDay(), day);
    if (days == 0)
        return;
    const std::optional<int> scope = askRecurringScope(event);
    if (!scope)
        return;
    // A recurring source moved in the month takes its occurrences along:
    // the user confirms first.
    if (!event->isRecurrence() && event->hasRecurrenceRule() && !WABEventMoves::confirmSourceChange())
        return;
    if (WBRKEvent *moved = WABEventMoves::moveByDays(eventManager(), event, days, WABEventMoves::Scope(*scope),
                                                     occurrenceWindows())) {
        if (m_model)
            m_model->saveDataSource();
        setSelectedObjects({QVariant::fromValue<QObject *>(moved)});
    }
}

void WABEventLocalController::duplicateItem(QObject *item, int tag)
{
    auto *event = qobject_cast<WBRKEvent *>(item);
    if (!event || !m_monthAnswers)
        return;
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
    const QString text = event->icsStringRepresentation();
    if (!day.isValid() || text.isEmpty())
        return;
    const QList<WBRKEvent *> inserted = insertEvents({text}, QVariantList{event->primaryCategoryId()}, day);
    QVariantList selection;
    for (WBRKEvent *copy : inserted)
        selection << QVariant::fromValue<QObject *>(copy);
    setSelectedObjects(selection);
}

QDateTime WABEventLocalController::currentTime() const
{
    return (m_clock ? m_clock() : QDateTime::currentDateTime()).toTimeZone(WFKCalendar::defaultTimeZone());
}

std::optional<QDate> WABEventLocalController::columnDay(int column) const
{
    const WABEventDailyAnswers *answers = shownDailyAnswers();
    if (!answers)
        return std::nullopt;
    const QDate day = QDate::fromString(QString::number(answers->dayAsInt(column)), QStringLiteral("yyyyMMdd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

void WABEventLocalController::changeEvent(WBRKEvent *event, const std::function<void(WBRKEvent *, bool)> &apply)
{
    if (!event)
        return;
    const std::optional<int> scope = askRecurringScope(event);
    if (!scope)
        return;
    const bool series = WABEventMoves::Scope(*scope) == WABEventMoves::Scope::All && event->isRecurrence();
    WBRKEvent *changed = WABEventMoves::changeDates(
        eventManager(), event, WABEventMoves::Scope(*scope), [&](WBRKEvent *target) { apply(target, series); },
        occurrenceWindows());
    if (!changed)
        return;
    if (m_model)
        m_model->saveDataSource();
    else if (eventManager())
        eventManager()->saveToArchive();
    arrayController()->rearrangeObjects();
    selectEvent(changed);
}

void WABEventLocalController::didEndEditing(QWidget *, WBRKEvent *event, const QString &newTitle)
{
    didEndEditing(static_cast<QObject *>(event), newTitle);
}

void WABEventLocalController::didEndEditing(QObject *item, const QString &newTitle)
{
    auto *event = qobject_cast<WBRKEvent *>(item);
    if (!event || event->summary() == newTitle)
        return;
    changeEvent(event, [&newTitle](WBRKEvent *target, bool) { target->setSummary(newTitle); });
}

void WABEventLocalController::moveEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes)
{
    const std::optional<QDate> day = columnDay(startColumn);
    if (!event || !day)
        return;
    const QDateTime start = WABEventCreation::gridTime(*day, startMinutes);
    if (allDaysView) {
        // Each event keeps its own number of days.
        changeEvent(event, [start](WBRKEvent *target, bool) {
            const QDate first = start.date();
            WABEventMoves::setAllDaySpan(target, first, first.addDays(WABEventMoves::allDayLength(target)));
        });
        return;
    }
    changeEvent(event, [start](WBRKEvent *target, bool) {
        const qint64 minutes = target->dtend().isValid() ? target->dtstart().secsTo(target->dtend()) / 60 : 0;
        WABEventMoves::setTimedSpan(target, start, start.addSecs(minutes * 60));
    });
}

void WABEventLocalController::changeEventSpan(WBRKEvent *event, bool allDaysView, int startColumn, int startMinutes,
                                              int endColumn, int endMinutes, bool dropped)
{
    const std::optional<QDate> first = columnDay(startColumn);
    if (!event || !first)
        return;
    if (allDaysView) {
        // The strip's end column is exclusive.
        const QDate last = first->addDays(std::max(0, endColumn - startColumn - 1));
        changeEvent(event, [&](WBRKEvent *target, bool) { WABEventMoves::setAllDaySpan(target, *first, last); });
        return;
    }
    const std::optional<QDate> lastDay = columnDay(endColumn);
    if (!lastDay)
        return;
    const QDateTime start = WABEventCreation::gridTime(*first, startMinutes);
    const QDateTime end = WABEventCreation::gridTime(*lastDay, endMinutes);
    changeEvent(event, [&](WBRKEvent *target, bool series) {
        if (dropped) {
            // Dropped from a strip, the event becomes timed.
            WABEventMoves::setTimedSpanInDefaultZone(target, start, end);
        } else if (!series) {
            WABEventMoves::setTimedSpan(target, start, end);
        } else {
            // A stretched series keeps its days and takes the new times of day.
            const QTimeZone zone = WFKCalendar::defaultTimeZone();
            const QDate ownFirst = target->dtstart().toTimeZone(zone).date();
            const QDate ownLast = target->dtend().isValid() ? target->dtend().toTimeZone(zone).date() : ownFirst;
            WABEventMoves::setTimedSpan(target, WABEventCreation::gridTime(ownFirst, startMinutes),
                                        WABEventCreation::gridTime(ownLast, endMinutes));
        }
    });
}

void WABEventLocalController::editEvent(bool allDaysView, WBRKEvent *event, int startColumn, int startMinutes,
                                        int endColumn, int endMinutes)
{
    changeEventSpan(event, allDaysView, startColumn, startMinutes, endColumn, endMinutes, false);
}

WBRKEvent *WABEventLocalController::duplicateEvent(bool allDaysView, WBRKEvent *event, int startColumn,
                                                   int startMinutes)
{
    const std::optional<QDate> day = columnDay(startColumn);
    const QString text = event ? event->icsStringRepresentation() : QString();
    if (!day || text.isEmpty() || event->subscribeInfo())
        return nullptr;
    // The copy is made as a pasted event is: a unique id of its own, the
    // category, and alarms under the rule for outside data.
    const WABEventInsertion::Result result = WABEventInsertion::insertEvents(
        eventManager(), {text}, QVariantList{event->primaryCategoryId()}, *day, occurrenceWindows());
    WBRKEvent *copy = result.inserted.value(0);
    if (!copy)
        return nullptr;
    copy->stopAlarms();
    if (!allDaysView) {
        const QDateTime start = WABEventCreation::gridTime(*day, startMinutes);
        const qint64 minutes = copy->dtend().isValid() ? copy->dtstart().secsTo(copy->dtend()) / 60 : 0;
        WABEventMoves::setTimedSpan(copy, start, start.addSecs(minutes * 60));
    }
    WABEventMoves::finishDateChange(eventManager(), copy, occurrenceWindows());
    if (m_model)
        m_model->saveDataSource();
    else
        eventManager()->saveToArchive();
    fetch();
    selectEvent(copy);
    return copy;
}

void WABEventLocalController::editEventWithURI(bool allDaysView, const QString &uri, int startColumn,
                                               int startMinutes, int endColumn, int endMinutes)
{
    if (uri.isEmpty()) {
        qWarning("*** Cannot create edit event, no URI provided ***");
        return;
    }
    WBRKEventManager *store = eventManager();
    if (!store)
        return;
    const platform::ManagedObjectID id =
        store->managedObjectContext()->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(uri));
    auto *event = qobject_cast<WBRKEvent *>(store->managedObjectContext()->objectRegisteredForID(id));
    changeEventSpan(event, allDaysView, startColumn, startMinutes, endColumn, endMinutes, true);
}

namespace {

bool oneFilePerEvent()
{
    const QVariant single = platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("DesktopSingleEventFile"));
    return single.isValid() && single.toInt() != 0;
}

WABCalendarDragFiles::Drag eventDrag(const QList<WBRKEvent *> &events, const QByteArray &mark)
{
    QList<WBRKCalendarElement *> records(events.begin(), events.end());
    return WABCalendarDragFiles::dragData(records, oneFilePerEvent(), {WABEventsString("Event"), WABEventsString("Events")},
                                          {QStringLiteral("WABURIEvent"), QStringLiteral("WABUIDEvent"), mark});
}

} // namespace

std::unique_ptr<QMimeData> WABEventLocalController::dragData(const QList<WBRKEvent *> &events)
{
    if (events.isEmpty())
        return nullptr;
    m_draggedEvents = platform::guardedObjects(events);
    WABCalendarDragFiles::Drag drag = eventDrag(events, QByteArrayLiteral("WABEventLocalController"));
    WABCalendarDragFiles::reportUnwritten(drag.failed);
    return std::move(drag.data);
}

QVariantList WABEventLocalController::draggedEvents() const
{
    return platform::liveObjects(m_draggedEvents);
}

bool WABEventLocalController::writeDraggedItem(QObject *item, QMimeData *data)
{
    return writeDraggedEvent(false, qobject_cast<WBRKEvent *>(item), data);
}

bool WABEventLocalController::writeDraggedEvent(bool allDaysView, WBRKEvent *event, QMimeData *data)
{
    if (!event || !data)
        return false;
    WABCalendarDragFiles::Drag drag = eventDrag({event}, event->uniqueId().toUtf8());
    WABCalendarDragFiles::reportUnwritten(drag.failed);
    if (!drag.data)
        return false;
    WABCalendarDragFiles::copyInto(*drag.data, *data);
    // A strip's occurrence goes by its URI too: another strip or the hour
    // grid of this window takes it back by that URI.
    if (allDaysView && event->isRecurrence() && !event->isIcsDetached())
        data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent")),
                      QJsonDocument(QJsonArray{event->objectID().URIRepresentation().toString()})
                          .toJson(QJsonDocument::Compact));
    return true;
}

QVariantMap WABEventLocalController::eventTemplates() const
{
    QVariantMap templates;
    WABServices::send(QStringLiteral("WABEventController"), "templateEventDictionary",
                      Q_RETURN_ARG(QVariantMap, templates));
    return templates.isEmpty() ? WABEventTemplates::defaultDictionary() : templates;
}

QVariantMap WABEventLocalController::addButtonEventOptions() const
{
    QVariantMap options = newEventWindowOptions();
    // The navigation date only counts while the events module is shown.
    int module = -1;
    WABServices::send(QStringLiteral("WABController"), "selectedModuleTag", Q_RETURN_ARG(int, module));
    const bool shown = module == 2 || !platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    WABEventCalendarGestures::NavigationDates dates;
    if (m_model)
        dates = {m_model->lastCalendarDate(), m_model->lastWeekCalendarDate(), m_model->lastMonthCalendarDate()};
    const QString mode = navigationCalendar() ? navigationCalendar()->activateMode() : QString();
    const QDateTime now = currentTime();
    const QDate day = WABEventCalendarGestures::newEventDay(mode, shown, dates, now.date());
    const WABEventCreation::Span span = WABEventCreation::nextWholeHour(day, now.time());
    options.insert(kWABEventWindowControllerSetStartDate, span.start);
    options.insert(kWABEventWindowControllerSetEndDate, span.end);
    return options;
}

void WABEventLocalController::addEventButtonActivated(QObject *)
{
    openNewEventWindow(addButtonEventOptions());
}

const WABEventDailyAnswers *WABEventLocalController::shownDailyAnswers() const
{
    QWidget *shown = calendarTabView() ? calendarTabView()->currentWidget() : nullptr;
    if (shown && shown == dayCalendarView())
        return m_dayAnswers.get();
    return m_weekAnswers.get();
}

void WABEventLocalController::createNewEvent(bool allDaysView, int startColumn, int startMinutes, int endColumn,
                                             int endMinutes, const QStringList &contactUids, const QStringList &files,
                                             const QVariantMap &links)
{
    const WABEventDailyAnswers *answers = shownDailyAnswers();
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
        // The strip always names the column after the first: one day.
        creation.span = {QDateTime(first, QTime(12, 0)), QDateTime(first, QTime(12, 0))};
    else
        creation.span = WABEventCreation::gridSpan(first, startMinutes, last, endMinutes);
    createInCalendar(creation);
}

void WABEventLocalController::createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                                            const QVariantMap &links)
{
    monthlyDataSource();
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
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

namespace {

// The context of the communication store, where dropped mail messages are
// looked for.
platform::ManagedObjectContext *communicationContext()
{
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    return manager ? manager->managedObjectContext() : nullptr;
}

// The link manager of the program (found by class name).
WABLinkManager *linkManager()
{
    return qobject_cast<WABLinkManager *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager")));
}

// The records a calendar drop names: tasks and communications by their
// URIs, through the link manager (URIs naming nothing are skipped).
QList<platform::ManagedObject *> droppedLinks(WABLinkManager *links, const QVariantMap &dropped)
{
    QList<platform::ManagedObject *> records;
    if (!links)
        return records;
    QVariantList uris;
    for (const char *type : {"WABURITask", "WABURICom"})
        for (const QString &uri : dropped.value(QString::fromLatin1(type)).toStringList())
            uris << uri;
    for (platform::ManagedObject *object : links->objectsForURIRepresentations(uris))
        if (object && !records.contains(object))
            records << object;
    return records;
}

} // namespace

void WABEventLocalController::showUnlinkedMessagesAlert()
{
    platform::AlertRequest request;
    request.messageText
        = platform::localizedString(QStringLiteral("Some messages can't be linked!"), QStringLiteral("NV4Strings"));
    request.informativeText = platform::localizedString(
        QStringLiteral("Some messages have not been linked in Pelmora because they are not found in "
                       "Pelmora Communication Center."),
        QStringLiteral("NV4Strings"));
    platform::Alert::show(request, tableView() ? tableView()->window() : nullptr);
}

WBRKEvent *WABEventLocalController::createInCalendar(const CalendarCreation &creation)
{
    WBRKEventManager *store = eventManager();
    if (!store)
        return nullptr;
    const QVariantMap entry = eventTemplates()
                                  .value(WABEventCalendarCreation::templateKey(!creation.contactUids.isEmpty(),
                                                                               creation.allDay))
                                  .toMap();
    const int segment = statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0;
    const int status = segment > 0 ? WABEventListFilters::statusForSegment(segment) : 0;
    WBRKEvent *event = WABEventCreation::insertEvent(store, entry, creation.span, creation.allDay, status);
    if (!event)
        return nullptr;

    // Attendees: the dropped contacts, else the contact row selected in the
    // source list.
    WBRKEventGroup *row = localFilterController()->selectedSource();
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
    WABServices::send(QStringLiteral("WABController"), "resetSearch");
    // A category row gives its category.
    if (const QString category = newEventCategory(); !category.isEmpty())
        event->setPrimaryCategoryId(category);
    if (m_model)
        m_model->saveDataSource();
    else
        store->saveToArchive();

    // A project row: the event joins the project (its whole process when
    // the row names a project rather than a step).
    if (WABProjectStep *step = selectedSourceProjectStep())
        WABEventListMenus::addToProject({event}, step, sheetWindow());

    const QStringList files = WABEventCalendarCreation::attachableFiles(creation.files);
    if (!files.isEmpty())
        if (QObject *attachments = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAttachmentModel"))) {
            for (const QString &file : files)
                QMetaObject::invokeMethod(attachments, "addAttachedFileToEvent", Qt::DirectConnection,
                                          Q_ARG(QString, file), Q_ARG(QObject *, event));
            QMetaObject::invokeMethod(attachments, "save", Qt::DirectConnection);
        }

    if (!creation.links.isEmpty()) {
        WABLinkManager *links = linkManager();
        QList<platform::ManagedObject *> records = droppedLinks(links, creation.links);
        // A mail program's messages (the drag's bytes, as the view checked
        // them): their e-mail records follow the other records; any message
        // the communication store does not hold is reported once.
        const QVariant mail = creation.links.value(QString::fromLatin1(WCMKLinkDrop::kMailMessagesType));
        if (mail.isValid()) {
            const std::optional<QList<WCMKLinkDrop::MailMessage>> messages
                = WCMKLinkDrop::mailMessages(mail.toByteArray());
            int unmatched = 0;
            for (platform::ManagedObject *email : WCMKLinkDrop::emailsForMessages(
                     communicationContext(), messages.value_or(QList<WCMKLinkDrop::MailMessage>()), &unmatched))
                if (!records.contains(email))
                    records << email;
            if (!messages || unmatched > 0)
                showUnlinkedMessagesAlert();
        }
        if (links && !records.isEmpty())
            links->link(event, records);
    }

    if (m_details && m_details->isQuickEditing())
        quickEdit(nullptr);
    // A subscription row would not show the new event: the list goes back
    // to all events.
    if (row && row->order() == -2)
        localFilterController()->filterArrayController()->setSelectionIndex(1);

    fetch();
    setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    if (!selectedEvents().contains(event))
        return event;

    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    if (settings.boolForKey(QStringLiteral("3.6_EventQuickEditWhenCreatingEventEnabled")) && detailsViewIsDisplayed()) {
        quickEdit(nullptr);
    } else if (!creation.monthView
               && settings.boolForKey(QStringLiteral("3.6_EventFullEditWhenCreatingEventEnabled"))) {
        edit(nullptr);
    } else if (creation.monthView && monthCalendarView()) {
        // The title is typed in place in the month day.
        monthCalendarView()->reloadData();
        monthCalendarView()->editItem(event);
    } else if (!creation.monthView) {
        // The title is typed in place in the hour grid, or in the all-day
        // strip for an all-day event.
        WABEventCalendarDailyView *view = calendarTabView() && calendarTabView()->currentWidget() == dayCalendarView()
            ? dayCalendarView()
            : weekCalendarView();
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

// --- Windows, edition and quick look ---------------------------------------------------------

QObject *WABEventLocalController::documentDelegate() const
{
    return m_documentDelegate.get();
}

WABEventStatusChange::Result WABEventLocalController::applyStatus(int status, WBRKEvent *event,
                                                              const WABEventStatusChange::Before &before)
{
    WABEventStatusChange::Hooks hooks;
    hooks.replaced = [this](WBRKEvent *from, WBRKEvent *to) {
        WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
        if (WCLKTaskKeyNoteController *window = windows->windowControllerFor(from)) {
            window->unbindAllWidgets();
            window->setDisplayedTask(to);
            windows->setUniqueIdForKeynoteController(to->uniqueId(), window);
        }
        // The pane lets go of the occurrence about to be deleted.
        if (m_details && m_details->owner() == from)
            m_details->selectionChanged({});
    };
    hooks.select = [this](WBRKEvent *detached) {
        if (!arrayController())
            return;
        arrayController()->rearrangeObjects();
        if (!arrangedEvents().contains(detached))
            return;
        QVariantList selection = selectedObjects().value_or(QVariantList());
        selection << QVariant::fromValue<QObject *>(detached);
        setSelectedObjects(selection);
    };
    WABEventStatusChange change(eventManager(), std::move(hooks));
    const WABEventStatusChange::Result result = change.apply(status, event, before);
    if (m_model)
        m_model->saveDataSource();
    return result;
}

void WABEventLocalController::selectEvent(WBRKEvent *event)
{
    if (!event || !arrayController())
        return;
    arrayController()->rearrangeObjects();
    if (arrangedEvents().contains(event))
        setSelectedObjects({QVariant::fromValue<QObject *>(event)});
}

void WABEventLocalController::edit(QObject *)
{
    editEvents(selectedEvents());
}

void WABEventLocalController::editEvents(const QList<WBRKEvent *> &events, bool organizerPerson)
{
    WABEventLocalWindowController *windows = WABEventLocalWindowController::sharedInstance();
    const auto asker = organizerPerson ? WABEventLocalDocumentDelegate::Asker::Document
                                       : WABEventLocalDocumentDelegate::Asker::Command;
    for (WBRKEvent *event : events) {
        if (WABEventLocalDocumentDelegate::refuseReadOnly(event, asker))
            continue;
        if (!event->isRecurrence() || event->isIcsDetached()) {
            windows->editEvent(event, false, eventManager());
            continue;
        }
        // The window controller beeps and explains; the run stops.
        if (!windows->mayOpen(event))
            return;
        const int answer = WABEventLocalDocumentDelegate::askEditOccurrence(WABEventsString("Edit this occurence"));
        if (answer == 2) {
            if (WBRKEvent *source = event->event())
                windows->editEvent(source, false, eventManager());
            continue;
        }
        if (answer != 0)
            continue;
        windows->forceClosingWindowFor(event);
        WBRKEvent *detached = eventManager()->detachFromSource(event);
        if (!detached)
            continue;
        eventManager()->managedObjectContext()->deleteObject(event);
        eventManager()->saveToArchive();
        windows->editEvent(detached, false, eventManager());
    }
}

void WABEventLocalController::openInSeparateWindow(QObject *)
{
    WABEventLocalWindowController::sharedInstance()->openEvents(selectedEvents(), eventManager());
}

void WABEventLocalController::showParentEventActivated(int row)
{
    const QList<WBRKEvent *> arranged = arrangedEvents();
    if (row < 0 || row >= arranged.size())
        return;
    if (WBRKEvent *source = arranged.at(row)->event())
        WABEventLocalWindowController::sharedInstance()->openEvent(source, eventManager());
}

void WABEventLocalController::tableViewDoubleActivated()
{
    performDoubleAction(defaults().integerForKey(doubleActionKey));
}

WABEventLocalQuickController *WABEventLocalController::showQuickLook(QWidget *view, const QPoint &point,
                                                                    const QDate &day)
{
    auto *quick = new WABEventLocalQuickController(this);
    WABEventQuickDayController::present(this, quick, view, point, day);
    return quick;
}

void WABEventLocalController::displayZoomWindow(int tag, QPointF point)
{
    monthlyDataSource();
    const QDate day = m_monthAnswers->answers().dateOfCell(tag);
    if (day.isValid())
        showQuickLook(monthCalendarView(), point.toPoint(), day);
}

// --- The calendar views: consent, actions, menu and double clicks ------------------------------

bool WABEventLocalController::mayChangeInCalendar(QObject *record)
{
    return WABEventLocalDocumentDelegate::mayEditEvent(qobject_cast<WBRKEvent *>(record), nullptr);
}

bool WABEventLocalController::answersAction(const QString &action) const
{
    return WABEventCalendarGestures::answersAction(action);
}

bool WABEventLocalController::validateAction(const QString &action) const
{
    const WABEventCalendarGestures::Situation situation{
        int(selectedEvents().size()), int(arrangedEvents().size()),
        action == QLatin1String("paste")
            && WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData()).has_value()};
    return WABEventCalendarGestures::actionEnabled(action, situation);
}

void WABEventLocalController::performAction(const QString &action)
{
    if (!validateAction(action))
        return;
    if (action == QLatin1String("cut"))
        cut(nullptr);
    else if (action == QLatin1String("copy"))
        copy(nullptr);
    else if (action == QLatin1String("paste"))
        paste(nullptr);
    else if (action == QLatin1String("delete"))
        delete_(nullptr);
    else if (action == QLatin1String("duplicate"))
        duplicate(nullptr);
    else if (action == QLatin1String("selectAll"))
        setSelectedObjects(arrangedObjects().value_or(QVariantList()));
    else if (action == QLatin1String("deselectAll"))
        setSelectedObjects({});
    else if (action == QLatin1String("mailEvent"))
        mailEvent(nullptr);
}

bool WABEventLocalController::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    // Paste waits for events on the clipboard.
    if (selector == "paste:")
        return WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData()).has_value();
    return validateModuleMenuItem(item);
}

bool WABEventLocalController::validateModuleMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "print:")
        return !arrangedEvents().isEmpty();
    // The period's navigation follows the rules the task list shares.
    WABTaskMenuValidation::ListState period;
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    const QString mode = calendar ? calendar->activateMode() : state().mode();
    period.calendarMode = mode == kWTKEnhancedCalendarDayMode     ? WABTaskMenuValidation::CalendarMode::Day
                          : mode == kWTKEnhancedCalendarWeekMode  ? WABTaskMenuValidation::CalendarMode::Week
                          : mode == kWTKEnhancedCalendarMonthMode ? WABTaskMenuValidation::CalendarMode::Month
                                                                  : WABTaskMenuValidation::CalendarMode::All;
    for (const char *navigation : {"nextMonth:", "previousMonth:", "nextYear:", "previousYear:"}) {
        if (selector != navigation)
            continue;
        const WABTaskMenuValidation::ItemState answer =
            WABTaskMenuValidation::validateMenuItem({QString::fromLatin1(selector)}, period);
        if (item && !answer.title.isEmpty())
            item->setText(answer.title);
        return answer.enabled;
    }
    if (selector == "quickEdit:")
        return selectedEvents().size() == 1 && detailsViewIsDisplayed();
    return !WABEventListMenus::needsSelection(selector) || !selectedEvents().isEmpty();
}

void WABEventLocalController::mailEvent(QObject *)
{
    QList<WBRKCalendarElement *> events;
    for (WBRKEvent *event : selectedEvents())
        events << event;
    WABCalendarMail::mail(events);
}

void WABEventLocalController::duplicate(QObject *)
{
    QStringList texts;
    QVariantList categories;
    for (WBRKEvent *event : selectedEvents()) {
        const QString text = event->icsStringRepresentation();
        if (text.isEmpty() || event->subscribeInfo())
            continue;
        texts << text;
        categories << event->primaryCategoryId();
    }
    if (texts.isEmpty())
        return;
    QVariantList copies;
    for (WBRKEvent *copy : insertEvents(texts, categories, std::nullopt))
        copies << QVariant::fromValue<QObject *>(copy);
    setSelectedObjects(copies);
}

QMenu *WABEventLocalController::calendarEventMenu()
{
    if (m_calendarMenu)
        return m_calendarMenu;
    auto *menu = new QMenu(tableView());
    const std::pair<const char *, const char *> items[] = {{"Cut", "cut"},           {"Copy", "copy"},
                                                           {"Paste", "paste"},       {"Duplicate", "duplicate"},
                                                           {nullptr, nullptr},       {"Mail Event", "mailEvent"}};
    for (const auto &[title, action] : items) {
        if (!title) {
            menu->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(action);
        QAction *item = menu->addAction(platform::localizedString(QString::fromLatin1(title), QStringLiteral("WCLKStrings")));
        item->setData(name);
        connect(item, &QAction::triggered, this, [this, name] { performAction(name); });
    }
    // Then what the list's actions menu offers for the selection.
    if (QMenu *actions = actionsMenu()) {
        menu->addSeparator();
        for (QAction *item : actions->actions())
            if (item->isSeparator() || !item->text().isEmpty() || item->menu())
                menu->addAction(item);
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *item : menu->actions())
            if (item->data().typeId() == QMetaType::QString && answersAction(item->data().toString()))
                item->setEnabled(validateAction(item->data().toString()));
        validateActionsMenu(menu);
    });
    m_calendarMenu = menu;
    return menu;
}

QMenu *WABEventLocalController::menuForEvent(QWidget *, QPoint)
{
    return calendarEventMenu();
}

QMenu *WABEventLocalController::menuForItem(QWidget *, QPoint)
{
    return calendarEventMenu();
}

bool WABEventLocalController::openFromCalendar(WBRKEvent *event)
{
    if (!event)
        return false;
    setSelectedObjects({QVariant::fromValue<QObject *>(event)});
    const platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    switch (WABEventCalendarGestures::doubleClickOpening(
        settings.boolForKey(QStringLiteral("3.8_EventQuickEditWhenEditingEventEnabled")), detailsViewIsDisplayed(),
        settings.boolForKey(QStringLiteral("3.8_EventFullEditWhenEditingEventEnabled")))) {
    case WABEventCalendarGestures::Opening::QuickEdit:
        // A running quick edition ends first; then this event's starts.
        if (m_details && m_details->isQuickEditing())
            quickEdit(nullptr);
        quickEdit(nullptr);
        return true;
    case WABEventCalendarGestures::Opening::FullEdit:
        editEvents({event});
        return true;
    case WABEventCalendarGestures::Opening::InPlace:
        break;
    }
    return false;
}

void WABEventLocalController::calendarViewSelectionDidChange(QWidget *part)
{
    // Clicks inside one view move no focus: the category panel is told.
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(part);
}

bool WABEventLocalController::calendarViewPerformDoubleClick(QWidget *, WBRKEvent *event)
{
    return openFromCalendar(event);
}

bool WABEventLocalController::performDoubleClick(QObject *item)
{
    return openFromCalendar(qobject_cast<WBRKEvent *>(item));
}

// --- The actions menu: labels and projects ---------------------------------------------------

namespace {

QString eventsText(const char *key)
{
    return WABEventsString(key);
}

} // namespace

void WABEventLocalController::makeActionsMenu()
{
    using Command = WABRecordMenus::Command;
    const auto run = [this](void (WABEventLocalController::*slot)(QObject *)) {
        return [this, slot] { (this->*slot)(nullptr); };
    };
    const WABRecordMenus::ActionsSubmenus submenus = WABRecordMenus::setUpActionsPullDown(
        actionsButton(), eventsText, this,
        {Command{"edit:", "Edit", run(&WABEventLocalController::edit)},
         Command{"openInSeparateWindow:", "Open in Separate Window", run(&WABEventLocalController::openInSeparateWindow)},
         Command{"delete:", "Delete", run(&WABEventLocalController::delete_)}},
        QStringLiteral("categoryEventMenu"),
        {Command{"print:", "Print...", run(&WABEventLocalController::print)},
         Command{"export:", "Export...", run(&WABEventLocalController::export_)},
         Command{"exportAll:", "Export All...", run(&WABEventLocalController::exportAll)}});
    if (!submenus.categories)
        return;
    QMenu *menu = actionsButton()->menu();
    m_categoryMenu = submenus.categories;
    m_projectMenu = submenus.projects;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateActionsMenu(menu); });
    connect(m_categoryMenu, &QMenu::aboutToShow, this, &WABEventLocalController::categoryMenuNeedsUpdate);
    connect(m_projectMenu, &QMenu::aboutToShow, this, &WABEventLocalController::projectMenuNeedsUpdate);
    // The same menu is the list's context menu.
    setPopEventMenu(menu);
}

void WABEventLocalController::validateActionsMenu(QMenu *menu) const
{
    const bool selected = !selectedEvents().isEmpty();
    for (QAction *item : menu->actions()) {
        const QString selector = item->objectName();
        if (selector == QLatin1String("edit:") || selector == QLatin1String("openInSeparateWindow:")
            || selector == QLatin1String("delete:") || selector == QLatin1String("export:")
            || selector == QLatin1String("categoryEventMenu"))
            item->setEnabled(selected);
        else if (selector == QLatin1String("print:"))
            item->setEnabled(!arrangedEvents().isEmpty());
    }
}

QMenu *WABEventLocalController::actionsMenu() const
{
    return actionsButton() ? actionsButton()->menu() : nullptr;
}

namespace {

QList<WABEventListMenus::Selected> describeSelection(const QList<WBRKEvent *> &events,
                                                    const WABEventDetailsViewController *details)
{
    QString quickEdited;
    if (details && details->isQuickEditing())
        if (const auto *edited = qobject_cast<const WBRKCalendarElement *>(details->editedOwner()))
            quickEdited = edited->uniqueId();
    QList<WABEventListMenus::Selected> selection;
    for (const WBRKEvent *event : events)
        selection << WABEventListMenus::describe(event, quickEdited);
    return selection;
}

} // namespace

void WABEventLocalController::categoryMenuNeedsUpdate()
{
    WABRecordMenus::fillCategoryMenu(m_categoryMenu, WABCategory::eventCategoryType, eventsText, this,
                                     [this](const QString &id) { markEventWithLabel(id); });
    const QList<WABEventListMenus::Selected> selection = describeSelection(selectedEvents(), m_details.get());
    for (QAction *item : m_categoryMenu->actions()) {
        if (item->data().typeId() != QMetaType::QString)
            continue;
        const WABEventListMenus::ItemState state = WABEventListMenus::labelItem(selection, item->data().toString());
        item->setCheckable(true);
        item->setChecked(state.checked);
        item->setEnabled(state.enabled);
    }
}

void WABEventLocalController::projectMenuNeedsUpdate()
{
    WABRecordMenus::fillProjectMenu(m_projectMenu, eventsText, this, WABRecordMenus::Boxes::ActiveOnly,
                                    [this](WABProjectStep *step) { addAsProjectResource(step); });
    const bool enabled = WABEventListMenus::projectItemsEnabled(describeSelection(selectedEvents(), m_details.get()));
    const std::function<void(QMenu *)> validate = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            item->setEnabled(enabled);
            if (item->menu())
                validate(item->menu());
        }
    };
    validate(m_projectMenu);
}

void WABEventLocalController::markEventWithLabel(const QString &categoryId)
{
    const QList<WBRKEvent *> changed = WABEventListMenus::markWithCategory(selectedEvents(), categoryId);
    if (changed.isEmpty())
        return;
    if (m_model)
        m_model->saveDataSource();
    else if (eventManager())
        eventManager()->saveToArchive();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(tableView());
}

void WABEventLocalController::markEventWithLabelActivated(QObject *sender)
{
    markEventWithLabel(WABCategoryController::categoryIdOfItem(sender));
}

bool WABEventLocalController::addAsProjectResource(WABProjectStep *step)
{
    return WABEventListMenus::addToProject(selectedEvents(), step, sheetWindow());
}

// --- Drops on the list -----------------------------------------------------------------------

WABEventListDrop::Operation WABEventLocalController::validateListDrop(const QMimeData *data,
                                                                      WABEventListDrop::Position position) const
{
    return WABEventListDrop::validate(data, position);
}

bool WABEventLocalController::outlineViewValidateDrop(QMimeData *, WFKNodePtr, int) const
{
    return false;
}

bool WABEventLocalController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    return outlineViewValidateDrop(data, node, childIndex);
}

WABProjectStep *WABEventLocalController::selectedSourceProjectStep() const
{
    WBRKEventGroup *row = localFilterController()->selectedSource();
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

QVariantMap WABEventLocalController::newEventWindowOptions() const
{
    QVariantMap options{
        {kWABEventWindowControllerEventManager, QVariant::fromValue<QObject *>(eventManager())},
        {kWABEventWindowControllerIsEditionMode, true},
        {kWABEventWindowControllerDocumentDelegate, QVariant::fromValue<QObject *>(documentDelegate())}};
    const int segment = statusSegmentControl() ? int(statusSegmentControl()->selectedSegment()) : 0;
    if (segment > 0)
        options.insert(kWABEventWindowControllerSetStatus, WABEventListFilters::statusForSegment(segment));
    if (WABProjectStep *step = selectedSourceProjectStep())
        options.insert(kWABEventWindowControllerSetProjectsSteps, QVariantList{QVariant::fromValue<QObject *>(step)});
    if (const QString category = newEventCategory(); !category.isEmpty())
        options.insert(kWABEventWindowControllerSetPrimaryCategory, category);
    return options;
}

QString WABEventLocalController::newEventCategory() const
{
    const WBRKEventGroup *row = localFilterController() ? localFilterController()->selectedSource() : nullptr;
    return row ? WABTaskSourceRows::categoryForNewRecord(row->order(), row->reference()) : QString();
}

QVariantMap WABEventLocalController::newEventOptions(const QVariantList &attendees,
                                                     const std::optional<QVariantList> &linked) const
{
    QVariantMap options = newEventWindowOptions();
    options.insert(kWABEventWindowControllerWindowIsDirty, true);
    options.insert(kWABEventWindowControllerSetAttendees, attendees);
    if (linked)
        options.insert(kWABEventWindowControllerLinkedObjects, *linked);
    return options;
}

void WABEventLocalController::openNewEventWindow(const QVariantMap &options)
{
    if (m_newEventWindowOpener) {
        m_newEventWindowOpener(options);
        return;
    }
    WABEventLocalWindowController::sharedInstance()->editEventWithOptions(nullptr, options);
}

namespace {

// The contacts of the unique ids the contact store knows, each once.
QVariantList contactsForIds(const QStringList &ids)
{
    QVariantList contacts;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return contacts;
    QStringList seen;
    for (const QString &id : ids) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen << id;
        if (WCKRecordPtr record = book->recordForUniqueId(id))
            contacts << QVariant::fromValue(record);
    }
    return contacts;
}

// The contacts related to communication records (senders and recipients).
QVariantList relatedContacts(const QList<platform::ManagedObject *> &records)
{
    QStringList ids;
    for (platform::ManagedObject *object : records)
        if (const auto *record = qobject_cast<const WCMKCoreRecord *>(object)) {
            const QSet<QString> people = record->relatedPeopleUniqueIds();
            QStringList own(people.cbegin(), people.cend());
            own.sort();
            ids << own;
        }
    return contactsForIds(ids);
}

QVariantList asVariants(const QList<platform::ManagedObject *> &objects)
{
    QVariantList list;
    for (platform::ManagedObject *object : objects)
        list << QVariant::fromValue<QObject *>(object);
    return list;
}

} // namespace

void WABEventLocalController::shouldImportIcsFiles(const QStringList &files)
{
    if (!files.isEmpty())
        m_documentDelegate->shouldImportIcsFiles(files);
}

bool WABEventLocalController::acceptListDrop(const QMimeData *data, WABEventListDrop::Position position)
{
    using Kind = WABEventListDrop::Contents::Kind;
    const WABEventListDrop::Contents dropped = WABEventListDrop::read(data);
    switch (dropped.kind) {
    case Kind::None:
    case Kind::Refused:
        return false;
    case Kind::CalendarFiles:
        if (position != WABEventListDrop::Position::BetweenRows)
            return false;
        m_documentDelegate->shouldImportIcsFiles(dropped.calendarFiles);
        return true;
    case Kind::Communications: {
        QList<platform::ManagedObject *> records;
        for (platform::ManagedObject *object : WCMKLinkDrop::objectsForURIs(communicationContext(),
                                                                            dropped.communicationUris))
            if (qobject_cast<WCMKCoreRecord *>(object))
                records << object;
        openNewEventWindow(newEventOptions(relatedContacts(records), asVariants(records)));
        return true;
    }
    case Kind::Mail: {
        platform::ManagedObjectContext *context = communicationContext();
        int unknownItems = 0;
        int unknownIds = 0;
        QList<platform::ManagedObject *> emails
            = WCMKLinkDrop::emailsForMessages(context, dropped.mailMessages, &unknownItems);
        for (platform::ManagedObject *email : WCMKLinkDrop::emailsForMessageIds(context, dropped.messageIds, &unknownIds))
            if (!emails.contains(email))
                emails << email;
        if (unknownItems + unknownIds > 0)
            showUnlinkedMessagesAlert();
        openNewEventWindow(newEventOptions(relatedContacts(emails), asVariants(emails)));
        return true;
    }
    case Kind::Contacts:
        openNewEventWindow(newEventOptions(contactsForIds(dropped.contactIds), std::nullopt));
        return true;
    }
    return false;
}

namespace {

bool eventsNavigationShowsMonths(const WTKEnhancedCalendarView *calendar)
{
    return calendar && calendar->activateMode() == kWTKEnhancedCalendarMonthMode;
}

} // namespace

void WABEventLocalController::willEscapeMainController()
{
    if (!eventsNavigationShowsMonths(navigationCalendar()))
        return;
    mutableState().setLocked(WABBrowserState::MonthPage, true);
    applyState();
}

void WABEventLocalController::willBecomeMainController()
{
    if (eventsNavigationShowsMonths(navigationCalendar()))
        unlockAndReloadCalendarView(QStringLiteral("monthCalendarView"));
}

QString WABEventLocalController::boxTitle(bool listShown, const QString &mode, const std::optional<WABDateBounds> &bounds)
{
    return periodBoxTitle(WABEventsString("Events"), listShown, mode, bounds);
}

void WABEventLocalController::viewModeDidChange()
{
    updateBoxTitle(WABEventsString("Events"));
}
