#include "WABTaskLocalController.h"
#include "WABListCellPainter.h"

#include "platform/foundation/LiveObjects.h"
#include "WABListSearch.h"
#include "WABLocalInvitations.h"
#include "WABTasksString.h"

#include "WABApplication.h"
#include "WABServices.h"
#include "WABRecordTabsPane.h"
#include "WABTaskAttachmentController.h"
#include "WABTaskLinksController.h"
#include "WABTaskInsertion.h"
#include "WABTaskInvitationController.h"
#include "WABTaskListDrop.h"
#include "WABFilterPeriod.h"
#include "WABTaskDragFiles.h"
#include "WABTaskSourceRows.h"
#include "WABTaskListFilters.h"
#include "WABInvitationTab.h"
#include "WABTaskInvitationRows.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalDocumentDelegate.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskRecords.h"
#include "WABTaskLocalWindowController.h"
#include "WABRecordMenus.h"
#include "WABCategory.h"
#include "WABProjectStepMenu.h"
#include "WABTaskQuestions.h"
#include "WABTaskLocalServices.h"
#include "WABTaskForContactColumns.h"
#include "WTKRatingSliderCell.h"
#include "WABColumnIdentifiers.h"
#include "WABTaskListSort.h"
#include "WABTaskArtwork.h"
#include "WABBrowserArtwork.h"
#include "WABBrowserGroupView.h"
#include "WABTaskRowDelegate.h"
#include "WABTaskTableModel.h"
#include "WABTaskSmartRules.h"

#include "WABCalendarDetailsViewController.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/RelationshipPrefetch.h"
#include "platform/ui/ResponderChain.h"
#include "WABLinkManager.h"
#include "WABTaskFollowUp.h"
#include "WABTaskFollowUpRecords.h"
#include "WBRKAlarmCarrying.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCMKCoreRecord.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordManager.h"
#include "WCMKPersonConverter.h"
#include "WCLKCalendarDrag.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WBRKAttendee.h"
#include "platform/addressbook/ABMultiValue.h"
#include "WABCategoryController.h"
#include "WABMetalButton.h"
#include "WABCategoryPanelController.h"
#include "WABProject.h"
#include "WABProjectLocalModel.h"
#include "WABProjectLocalManager.h"
#include "WABProjectStep.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKMetalTextField.h"
#include "WABHeaderPictures.h"
#include "WABTableColumnMenu.h"
#include "WTKColumnsManagement.h"
#include "WTKPopUpButton.h"
#include "WTKTableView.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/PasteboardTypes.h"

#include <QItemSelectionModel>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutex>
#include <QTableView>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

using platform::defaults;

QString tasksText(const char *key)
{
    return WABTasksString(key);
}

void registerListDefaults()
{
    defaults().registerDefaults(
        {{WABTaskLocalController::columnsKey,
          QStringList{QStringLiteral("TASK_STATUS"), QStringLiteral("TASK_TYPEIMAGE"), QStringLiteral("TASK_WARNING"),
                      QStringLiteral("TASK_REMINDER"), QStringLiteral("TASK_RECURRENCE"), QStringLiteral("TASK_TITLE"),
                      QStringLiteral("TASK_TYPE"), QStringLiteral("TASK_PRIORITY"), QStringLiteral("TASK_DUEDATE"),
                      QStringLiteral("TASK_COMPLETEDDATE"), QStringLiteral("TASK_PERCENTCOMPLETE")}},
         {QStringLiteral("TaskCheckBoxButtonMode"), 2},
         {WABTaskLocalController::searchSyntaxKey, 1},
         {WABTaskLocalFilterController::showCategoriesKey, true},
         {WABTaskLocalFilterController::showAttendeesKey, true}});
}

// The attributes of a task the list reads: all but those it neither shows
// in its usual columns, sorts, counts nor filters by (stamps, invitation
// flags, where an imported task came from, extra dates, the rule's text and
// the texts only an added column or a search shows). Thousands of tasks are
// fetched at each refresh and these were a third of the reading; a task
// opened, changed, searched or written out, or a column added that shows
// one, reads them then, for all the tasks of the fetch at once.
QStringList listedTaskAttributes(WBRKTodoManager *store)
{
    static const QSet<QString> unlisted{
        QStringLiteral("dtstamp"),          QStringLiteral("sendUpdate"),      QStringLiteral("sendInvitation"),
        QStringLiteral("sendStatus"),       QStringLiteral("sequence"),        QStringLiteral("source"),
        QStringLiteral("sourceName"),       QStringLiteral("rdates"),          QStringLiteral("recurrenceRefDate"),
        QStringLiteral("isPrivate"),        QStringLiteral("note"),            QStringLiteral("location"),
        QStringLiteral("url"),              QStringLiteral("recurrence"),      QStringLiteral("recurrenceId"),
        QStringLiteral("isSpotlighted"),    QStringLiteral("isNewInvitation"), QStringLiteral("isAnswered"),
        QStringLiteral("isInfiniteRecurrenceRule")};
    const auto coordinator = store && store->managedObjectContext()
                                 ? store->managedObjectContext()->persistentStoreCoordinator()
                                 : nullptr;
    const platform::EntityDescription *task
        = coordinator ? coordinator->managedObjectModel()->entity(QStringLiteral("Todo")) : nullptr;
    QStringList names;
    if (!task)
        return names;
    for (const platform::AttributeDescription &attribute : task->attributes()) {
        if (!unlisted.contains(attribute.name))
            names << attribute.name;
    }
    return names;
}

} // namespace

namespace {

QMutex sharedLock;
WABTaskLocalController *sharedList = nullptr;

} // namespace

WABTaskLocalController *WABTaskLocalController::sharedInstance()
{
    QMutexLocker locker(&sharedLock);
    if (!sharedList)
        sharedList = new WABTaskLocalController(WABTaskLocalModel::sharedInstance());
    return sharedList;
}

WABTaskLocalController *WABTaskLocalController::madeInstance()
{
    QMutexLocker locker(&sharedLock);
    return sharedList;
}

WABTaskLocalController::WABTaskLocalController(WABTaskLocalModel *model, QObject *parent)
    : WABTaskBasicController(parent)
    , m_model(model)
    , m_documentDelegate(std::make_unique<WABTaskLocalDocumentDelegate>(this))
    , m_sourceList(*this, sourceListKind())
{
    registerListDefaults();
    setTodoManager(model ? model->todoManager() : nullptr);
    auto filter = std::make_unique<WABTaskLocalFilterController>();
    filter->setTaskModel(model);
    // The source rows are counted from sets of ids: the list is not sorted.
    filter->setFetchedTasksProvider([this] { return matchingTasks(); });
    setFilterController(std::move(filter));
    setupInterface();
    // The box names the list; its period joins the name after each fetch.
    if (WABBrowserGroupView *box = groupView())
        box->setTitle(WABTasksString("Tasks"));
    if (QTableView *table = tableView(); table && arrayController()) {
        // Every column is in the model; the header hides those not shown.
        const QStringList identifiers = WABTaskForContactColumns::identifiers();
        auto *rows = new WABTaskTableModel(arrayController(), WABTaskForContactColumns::keys(), table);
        rows->setColumnIdentifiers(identifiers);
        table->setModel(rows);
        rows->followSelection(table->selectionModel());
        auto *cells = new WABTaskRowDelegate(table, identifiers);
        cells->setQuickEditedTask([this]() -> const WBRKTodo * { return quickEditedTask(); });
        table->setItemDelegate(cells);
        table->setShowGrid(false);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(table, &QAbstractItemView::doubleClicked, this, [this] { tableViewDoubleActivated(); });
        applySavedColumns();
        // A click on a column's header sorts by it, a second one reverses.
        WABTaskListSort::installKeyOrders(arrayController());
        table->setSortingEnabled(false);
        table->horizontalHeader()->setSectionsClickable(true);
        connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, identifiers](int logical) {
            sortByColumn(identifiers.value(logical));
        });
        connect(arrayController(), &platform::ArrayController::valueChanged, this, [this](const QString &key) {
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
        rows->setDragWriter([this](const QList<int> &indexes) -> std::unique_ptr<QMimeData> {
            if (!WABTaskListDrop::dragStartsInColumn(m_pressedColumn))
                return nullptr;
            const QList<WBRKTodo *> arranged = arrangedTasks();
            QList<WBRKTodo *> tasks;
            for (int row : indexes)
                if (row >= 0 && row < arranged.size())
                    tasks << arranged.at(row);
            return dragData(tasks);
        });
        table->setDragEnabled(true);
        // Records, messages, contacts and calendar files may be dropped on it.
        table->setAcceptDrops(true);
        table->viewport()->setAcceptDrops(true);
        table->viewport()->installEventFilter(this);
    }
    connect(localFilterController(), &WABTaskLocalFilterController::sourcePredicateChanged, this,
            [this] { m_sourceList.applySelectedSource(); });
    if (arrayController()) {
        arrayController()->setPropertiesToFetch(listedTaskAttributes(todoManager()));
        connect(arrayController(), &platform::ArrayController::arrangedObjectsChanged, this, [this] {
            m_sourceList.updateCountLine();
            updateListTitle();
        });
        connect(arrayController(), &platform::ArrayController::selectionChanged, this,
                [this] { m_sourceList.updateCountLine(); });
    }
    if (addButton())
        addButton()->setToolTip(WABTasksString("Add Task"));
    if (removeButton())
        removeButton()->setToolTip(WABTasksString("Remove Task"));
    if (actionsButton())
        actionsButton()->setToolTip(WABTasksString("Actions on Tasks"));
    if (statusSegmentControl()) {
        statusSegmentControl()->setToolTip(WABTasksString("Not Cancelled and Not Completed"), 1);
        statusSegmentControl()->setToolTip(WABTasksString("Not Cancelled and Not Completed and Not In Process"), 2);
    }
    m_details = std::make_unique<WABTaskLocalDetailsViewController>(this);
    setDetailsViewController(m_details.get(), m_details->view());
    if (arrayController())
        connect(arrayController(), &platform::ArrayController::selectionChanged, this, [this] {
            QList<QObject *> selected;
            for (WBRKTodo *task : selectedTasks())
                selected << task;
            m_details->selectionChanged(selected);
        });
    makeTabsPane();
    makeActionsMenu();
    makeProjectHeader();
}

void WABTaskLocalController::makeProjectHeader()
{
    WABBrowserGroupView *group = groupView();
    QWidget *content = group ? group->contentView() : nullptr;
    if (!content)
        return;
    // The header stands between the bar of the status segments and the list.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("taskListHolder"));
    group->setContentView(holder);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_projectHeader = new WABListHeaderView(tasksText("Show Project"), holder);
    m_projectHeader->setObjectName(QStringLiteral("projectHeaderView"));
    m_projectHeader->setPlaceholders(tasksText("No Title"), tasksText("No description"));
    m_projectHeader->setImageSize(32);
    m_projectHeader->setButtonImage(WABTaskArtwork::image(WABTaskArtwork::ZoomShow));
    layout->addWidget(m_projectHeader);
    layout->addWidget(content, 1);
    content->show();
    connect(m_projectHeader, &WABListHeaderView::showDetailsActivated, this,
            &WABTaskLocalController::headerShowDetailsButtonActivated);
    connect(localFilterController(), &WABTaskLocalFilterController::sourcePredicateChanged, this,
            &WABTaskLocalController::updateHeaderView);
}

std::optional<WABListHeaderView::Content> WABTaskLocalController::projectHeaderContent(const WBRKTodoGroup *source,
                                                                                      const WABProject *project)
{
    if (!source || source->order() != 7)
        return std::nullopt;
    WABListHeaderView::Content content;
    content.image = WABBrowserArtwork::projectImage();
    if (project) {
        content.title = project->summary();
        content.subtitle = project->textualDescription();
    }
    return content;
}

void WABTaskLocalController::updateHeaderView()
{
    if (!m_projectHeader)
        return;
    WBRKTodoGroup *source = localFilterController()->selectedSource();
    m_projectHeader->setContent(projectHeaderContent(source, WABTaskLocalFilterController::projectOfRow(source)));
}

void WABTaskLocalController::updateListTitle()
{
    WABBrowserGroupView *box = groupView();
    if (!box)
        return;
    // The month view of tasks, when shown, is titled without a period.
    const QString name = WABTasksString("Tasks");
    if (hasCalendarPages() && state().page() != WABBrowserState::TablePage) {
        box->setTitle(name);
        return;
    }
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    box->setTitle(WABPeriodTitle(name, calendar ? calendar->activateMode() : QString(),
                                 localFilterController()->filteredDatesBounds()));
}

void WABTaskLocalController::viewModeDidChange()
{
    WABTaskBasicController::viewModeDidChange();
    updateListTitle();
}

void WABTaskLocalController::headerShowDetailsButtonActivated()
{
    const WBRKTodoGroup *source = localFilterController()->selectedSource();
    WABProjectLocalManager *manager = WABTaskLocalFilterController::projectManager();
    if (!source || !manager || source->refUID().isEmpty())
        return;
    // The reference names a step (its project opens) or a project.
    const WABProjectStep *step = manager->findStepWithUniqueId(source->refUID());
    const WABProject *project = step ? step->project() : nullptr;
    if (!project)
        project = manager->findProjectWithUniqueId(source->refUID());
    if (project)
        WABServices::send(QStringLiteral("WABProjectLocalWindowController"), "openInSeparateWindowWithProjectId",
                          Q_ARG(QString, project->uniqueId()));
}

void WABTaskLocalController::makeActionsMenu()
{
    using Command = WABRecordMenus::Command;
    const auto run = [this](void (WABTaskLocalController::*slot)(QObject *)) {
        return [this, slot] { (this->*slot)(nullptr); };
    };
    const WABRecordMenus::ActionsSubmenus submenus = WABRecordMenus::setUpActionsPullDown(
        actionsButton(), tasksText, this,
        {Command{"edit:", "Edit", run(&WABTaskLocalController::edit)},
         Command{"openInSeparateWindow:", "Open in Separate Window", run(&WABTaskLocalController::openInSeparateWindow)},
         Command{"completeTask:", "Mark as Completed", run(&WABTaskLocalController::completeTask)},
         Command{"delete:", "Delete", run(&WABTaskLocalController::delete_)}},
        QStringLiteral("categoryTaskMenu"),
        {Command{"print:", "Print...", run(&WABTaskLocalController::print)},
         Command{"export:", "Export...", run(&WABTaskLocalController::export_)},
         Command{"exportAll:", "Export All...", run(&WABTaskLocalController::exportAll)}});
    if (!submenus.categories)
        return;
    QMenu *menu = actionsButton()->menu();
    m_categoryMenu = submenus.categories;
    m_projectMenu = submenus.projects;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *item : menu->actions())
            if (!item->objectName().isEmpty() && !item->menu())
                item->setEnabled(validateMenuItem({item->objectName(), 0, {}, false}).enabled);
    });
    connect(m_categoryMenu, &QMenu::aboutToShow, this, &WABTaskLocalController::categoryMenuNeedsUpdate);
    connect(m_projectMenu, &QMenu::aboutToShow, this, &WABTaskLocalController::projectMenuNeedsUpdate);
    // The same menu is the list's context menu.
    setPopTaskMenu(menu);
}

void WABTaskLocalController::categoryMenuNeedsUpdate()
{
    WABRecordMenus::fillCategoryMenu(m_categoryMenu, WABCategory::taskCategoryType, tasksText, this,
                                     [this](const QString &id) { markTasksWithCategory(id); });
    const WABTaskMenuValidation::ListState state = menuState();
    for (QAction *item : m_categoryMenu->actions()) {
        if (item->data().typeId() != QMetaType::QString)
            continue;
        const WABTaskMenuValidation::ItemState answer = WABTaskMenuValidation::validateMenuItem(
            {QStringLiteral("markTaskWithLabelActivated:"), 0, item->data().toString(), false}, state);
        item->setCheckable(true);
        item->setChecked(answer.checked);
        item->setEnabled(answer.enabled);
    }
}

void WABTaskLocalController::projectMenuNeedsUpdate()
{
    WABRecordMenus::fillProjectMenu(m_projectMenu, tasksText, this, WABRecordMenus::Boxes::NotArchived,
                                    [this](WABProjectStep *step) { addAsProjectResource(step, selectedTasks()); });
    const WABTaskMenuValidation::ListState state = menuState();
    const std::function<void(QMenu *)> validate = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            item->setEnabled(WABTaskMenuValidation::validateMenuItem(
                                 {QStringLiteral("addAsProjectResourceActivated:"), 0, {}, true}, state)
                                 .enabled);
            if (item->menu())
                validate(item->menu());
        }
    };
    validate(m_projectMenu);
}

void WABTaskLocalController::makeTabsPane()
{
    WABRecordTabsPane::Hooks hooks;
    hooks.makeLinks = [this]() -> WABLinksTabController * {
        m_links = std::make_unique<WABTaskLinksController>();
        return m_links.get();
    };
    hooks.makeAttachments = [this]() -> WABRecordAttachmentController * {
        m_attachments = std::make_unique<WABTaskAttachmentController>();
        return m_attachments.get();
    };
    hooks.makeInvitations = [this]() -> QWidget * {
        m_invitations = new WABTaskInvitationController(todoManager());
        return m_invitations->invitTaskView();
    };
    hooks.loadInvitations = [this](const QList<QObject *> &records) {
        if (m_invitations)
            m_invitations->setSourcesArray(WABRecordTabs::recordsOfKind<WBRKTodo>(records));
    };
    hooks.selection = [this] {
        const QList<WBRKTodo *> tasks = selectedTasks();
        return QList<QObject *>(tasks.cbegin(), tasks.cend());
    };
    m_tabs = new WABRecordTabsPane(QStringLiteral("3_TaskTabIdentifier"), std::move(hooks));
    m_tabs->installIn(this);
    // The list keeps 100 points; within 150 of the bottom the tabs collapse.
    m_tabs->setDividerLimits(100, 150);
}

void WABTaskLocalController::applySavedColumns()
{
    QTableView *table = tableView();
    if (!table)
        return;
    const QList<WABTableColumns::Column> columns = WABTaskForContactColumns::taskListColumns();
    // An identifier no column has is skipped; a width is that of the
    // identifier at its index; no stored width keeps the column's own.
    const QList<WABTableColumns::Shown> shown =
        WABTableColumns::arrange(columns, WABTaskForContactColumns::registeredColumns(),
                                 defaults().objectForKey(columnsKey), defaults().objectForKey(columnsSizeKey));
    WABTableColumns::applyShown(table->horizontalHeader(), columns, WABTaskForContactColumns::identifiers(), shown);
}

void WABTaskLocalController::sortByColumn(const QString &identifier)
{
    if (arrayController()) {
        arrayController()->setSortDescriptors(WABTaskListSort::afterClick(arrayController()->sortDescriptors(), identifier));
        // The next start sorts as chosen.
        storeSortDescriptors();
    }
    // The header moves its arrow by itself on a click: a picture column,
    // which does not sort, gives it back.
    updateSortIndicator();
}

void WABTaskLocalController::updateSortIndicator()
{
    QTableView *table = tableView();
    if (!table || !arrayController())
        return;
    const QList<platform::SortDescriptor> descriptors = arrayController()->sortDescriptors();
    const int column = int(WABTaskForContactColumns::identifiers().indexOf(WABTaskListSort::columnSortedBy(descriptors)));
    QHeaderView *header = table->horizontalHeader();
    header->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header->setSortIndicator(column, descriptors.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QStringList WABTaskLocalController::shownColumns() const
{
    QStringList shown;
    if (QTableView *table = tableView())
        for (const QVariant &identifier :
             WABTableColumns::storedShownLayout(table->horizontalHeader(), WABTaskForContactColumns::identifiers()).first)
            shown << identifier.toString();
    return shown;
}

void WABTaskLocalController::saveColumns() const
{
    QTableView *table = tableView();
    if (!table)
        return;
    const auto [identifiers, widths] =
        WABTableColumns::storedShownLayout(table->horizontalHeader(), WABTaskForContactColumns::identifiers());
    defaults().setObject(identifiers, columnsKey);
    defaults().setObject(widths, columnsSizeKey);
}

WABTaskInvitationController *WABTaskLocalController::invitationController() const
{
    return m_invitations;
}

void WABTaskLocalController::startTabViews()
{
    if (m_tabs)
        m_tabs->startTabViews();
}

WABTaskLocalController::~WABTaskLocalController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The pane deletes its own view; it goes before the view tree does, and
    // so do the lower tabs' controllers with their views.
    m_details.reset();
    m_links.reset();
    m_attachments.reset();
    destroyInterface();
}

WABLocalInvitations *WABTaskLocalController::invitations()
{
    if (!m_invitationDelegate) {
        WABLocalInvitations::Context context;
        context.element = [this]() -> WBRKCalendarElement * {
            const QList<WBRKTodo *> selected = selectedTasks();
            return selected.isEmpty() ? nullptr : selected.last();
        };
        context.user = [this] { return userIdentity(); };
        context.save = [this] {
            if (WBRKTodoManager *store = todoManager())
                store->saveToArchive();
        };
        m_invitationDelegate = std::make_unique<WABLocalInvitations>(WABLocalInvitations::Kind::Task, std::move(context));
    }
    return m_invitationDelegate.get();
}

WABTaskLocalFilterController *WABTaskLocalController::localFilterController() const
{
    return static_cast<WABTaskLocalFilterController *>(WABCalendarBrowser::filterController());
}

WABLocalSourceList::Kind WABTaskLocalController::sourceListKind()
{
    WABLocalSourceList::Kind kind;
    kind.selectedSource = [this]() -> WBRKTodoGroup * { return localFilterController()->selectedSource(); };
    kind.sourceRows = [this] { return localFilterController()->sourceRows(); };
    kind.model = [this]() -> WABCalendarNavigationModel * { return m_model; };
    kind.statusPredicate = &WABTaskListFilters::statusPredicate;
    kind.countLine = &WABTaskListFilters::countLine;
    kind.statusFilterKey = statusFilterKey;
    kind.searchSyntaxKey = searchSyntaxKey;
    kind.searchCaseKey = searchCaseKey;
    kind.willFilter = [this](const platform::Predicate &predicate) { readAheadForFilter(predicate); };
    return kind;
}

void WABTaskLocalController::readAheadForFilter(const platform::Predicate &predicate)
{
    // The rows of categories and contacts, and smart filters over them, test
    // the categories or attendees of every task (an occurrence's are its
    // source's): they are read for all the tasks in one go, not with a query
    // per task as the filter reaches each.
    const QString format = predicate.predicateFormat();
    const auto names = [&format](const QString &key, const QString &shown) {
        return format.contains(key) || format.contains(shown);
    };
    const bool categories = names(kWBRKCategoryProperty, QStringLiteral("showCategories"));
    const bool attendees = names(kWBRKAttendeesProperty, QStringLiteral("showAttendees"));
    WBRKManagedObjectContext *context = todoManager() ? todoManager()->managedObjectContext() : nullptr;
    if (!context || (!categories && !attendees))
        return;
    QList<platform::ManagedObject *> owners;
    for (WBRKTodo *task : matchingTasks()) {
        WBRKTodo *owner = task->isRecurrence() ? task->todo() : task;
        owners << (owner ? owner : task);
    }
    if (categories)
        platform::prefetchToManyRelationship(context, owners, kWBRKCategoryProperty);
    if (attendees)
        platform::prefetchToManyRelationship(context, owners, kWBRKAttendeesProperty);
}

QObject *WABTaskLocalController::filterController() const
{
    return localFilterController();
}

QObject *WABTaskLocalController::calendarStore() const
{
    return todoManager();
}

QDateTime WABTaskLocalController::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

QWidget *WABTaskLocalController::filterView() const
{
    return WABCalendarBrowser::filterView();
}

QWidget *WABTaskLocalController::mainView() const
{
    return WABCalendarBrowser::mainView();
}

QString WABTaskLocalController::searchTextFieldPlaceHolderString() const
{
    return WABTasksString("Search Tasks");
}

QList<WBRKTodo *> WABTaskLocalController::matchingTasks() const
{
    // In the order fetched: the tasks are then visited in the order they lie
    // in memory, which the passes over every task (source rows, relationship
    // prefetches) read far faster than in a set's order.
    const QList<QObject *> records = orderedRecordsMatchingFetchPredicate();
    QList<WBRKTodo *> tasks;
    tasks.reserve(records.size());
    for (QObject *object : records)
        if (auto *task = qobject_cast<WBRKTodo *>(object))
            tasks << task;
    return tasks;
}

QList<WBRKTodo *> WABTaskLocalController::fetchedTasks() const
{
    // Each id is read once: reading it is a lookup by name, and a sort
    // compares every task many times.
    const QList<WBRKTodo *> matching = matchingTasks();
    QList<std::pair<QString, WBRKTodo *>> keyed;
    keyed.reserve(matching.size());
    for (WBRKTodo *task : matching)
        keyed.append({task->uniqueId(), task});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<WBRKTodo *> tasks;
    tasks.reserve(keyed.size());
    for (const auto &[id, task] : std::as_const(keyed))
        tasks << task;
    return tasks;
}

QList<WBRKTodo *> WABTaskLocalController::arrangedTasks() const
{
    return WABTaskRecords::tasksOf(arrangedObjects().value_or(QVariantList()));
}

void WABTaskLocalController::applicationIsStarting()
{
    WABTaskBasicController::applicationIsStarting();
    WABTaskLocalFilterController *filter = localFilterController();
    filter->setupFilterNodes();
    applyStatusFilter(int(defaults().integerForKey(statusFilterKey)));
    if (statusSegmentControl())
        statusSegmentControl()->setSelectedSegment(defaults().integerForKey(statusFilterKey));

    arrayController()->setSortDescriptors(WABTaskListSort::unarchived(defaults().dataForKey(sortKey)));

    if (todoManager()) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("WABLabelChangedNotification"), nullptr,
            [this](const platform::Notification &) { localFilterController()->scheduleRefresh(); });
        watchStore(todoManager()->managedObjectContext());
    }
    filter->applicationIsStarting();
    if (m_tabs) {
        const QWidget *window = platform::ResponderChain::mainWindow();
        m_tabs->restoreHeight(tabsHeightKey, window ? window->height() : 0,
                              QStringLiteral("*** WABTaskLocalController : splitter position value was ugly, so its has "
                                             "been reseted ***"));
    }
    if (m_model)
        m_model->updateTaskPluginNode();
}

void WABTaskLocalController::applicationIsTerminating()
{
    if (m_invitations)
        m_invitations->applicationIsTerminating();
    if (m_tabs)
        m_tabs->storeHeight(tabsHeightKey);
    saveColumns();
    if (todoManager())
        todoManager()->saveToArchive();
    storeSortDescriptors();
}

void WABTaskLocalController::storeSortDescriptors()
{
    if (!arrayController()->sortDescriptors().isEmpty())
        defaults().setObject(WABTaskListSort::archived(arrayController()->sortDescriptors()), sortKey);
}

void WABTaskLocalController::didEndEditing(QObject *item, const QString &newTitle)
{
    auto *task = qobject_cast<WBRKTodo *>(item);
    if (!task || task->summary() == newTitle)
        return;
    changeInCalendar(task, [&newTitle](WBRKTodo *target) { target->setSummary(newTitle); });
}

WBRKTodo *WABTaskLocalController::changeInCalendar(WBRKTodo *task, const std::function<void(WBRKTodo *)> &apply)
{
    WBRKTodoManager *store = todoManager();
    WBRKTodo *target = store ? statusChange().changeTarget(task) : nullptr;
    if (!target)
        return nullptr;
    // Its alarms go with it: stopped, carried along with the dates and
    // scheduled again at their new times.
    target->stopAlarms();
    WBRKAlarmCarrying::changeDates(target, [&apply, target] { apply(target); });
    if (!target->attendees().isEmpty())
        target->enableUpdate();
    // A repeating task makes its occurrences again from its new values.
    if (!target->isRecurrence() && WBRKCalendarElement::isRuleSet(target->recurrence())) {
        const QDateTime moment = now();
        QList<WBRKDateWindow> windows{WBRKDateWindow(moment, moment.addDays(7))};
        if (const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds())
            windows << WBRKDateWindow(bounds->first, bounds->second);
        store->resetRecurrenceForTask(target, { .windows = WBRKDayWindows::between(windows) });
    }
    target->startAlarms();
    if (m_model)
        m_model->saveDataSource();
    else
        store->saveToArchive();
    return target;
}

void WABTaskLocalController::moveItem(QObject *item, int tag)
{
    auto *task = qobject_cast<WBRKTodo *>(item);
    const QDate day = dateOfCell(tag);
    const QDate first = task ? firstDayOf(task) : QDate();
    if (!first.isValid() || !day.isValid() || first == day)
        return;
    const qint64 days = first.daysTo(day);
    if (WBRKTodo *moved = changeInCalendar(task, [days](WBRKTodo *target) { shiftTaskByDays(target, days); })) {
        fetch();
        if (arrangedTasks().contains(moved))
            setSelectedObjects({QVariant::fromValue<QObject *>(moved)});
    }
}

void WABTaskLocalController::duplicateItem(QObject *item, int tag)
{
    auto *task = qobject_cast<WBRKTodo *>(item);
    const QDate day = dateOfCell(tag);
    const QString text = task ? task->icsStringRepresentation() : QString();
    const QDate first = task ? firstDayOf(task) : QDate();
    if (text.isEmpty() || !day.isValid() || WABTaskRecords::isSubscribed(task))
        return;
    const WABTaskInsertion::Result result =
        WABTaskInsertion::insertTodos(todoManager(), {text}, QVariantList{task->primaryCategoryId()}, {});
    WBRKTodo *copy = result.inserted.value(0);
    if (!copy)
        return;
    if (first.isValid())
        shiftTaskByDays(copy, first.daysTo(day));
    if (WBRKCalendarElement::isRuleSet(copy->recurrence())) {
        const QDateTime moment = now();
        todoManager()->resetRecurrenceForTask(copy,
            { .isaNewSource = true,
                .windows = WBRKDayWindows::between({ WBRKDateWindow(moment, moment.addDays(7)) }) });
    }
    if (m_model)
        m_model->saveDataSource();
    else
        todoManager()->saveToArchive();
    fetch();
    if (arrangedTasks().contains(copy))
        setSelectedObjects({QVariant::fromValue<QObject *>(copy)});
}

void WABTaskLocalController::arrayControllerContentDidChange(WABArrayController *controller,
                                                             const QVariantList &content)
{
    WABTaskBasicController::arrayControllerContentDidChange(controller, content);
    // In the Month mode the list shows the month view when it was last left
    // on it, else the table.
    const WTKEnhancedCalendarView *calendar = navigationCalendar();
    if (calendar && calendar->activateMode() == kWTKEnhancedCalendarMonthMode && calendarTabView()) {
        const bool monthView = defaults().boolForKey(
            WABBrowserState::displayDefaultsKey(WABBrowserState::Kind::Tasks, WABBrowserState::MonthPage));
        if (monthView && state().page() != WABBrowserState::MonthPage)
            displayMonthActivated(this);
        else if (!monthView && state().page() != WABBrowserState::TablePage)
            tableButtonActivated(this);
    }
    localFilterController()->scheduleRefresh();
}

QString WABTaskLocalController::countLine() const
{
    return m_sourceList.countLine();
}

QString WABTaskLocalController::lastResearch() const
{
    return m_sourceList.lastSearch();
}

void WABTaskLocalController::searchActivated(QObject *sender)
{
    search(WABListSearch::textOfSender(sender));
}

void WABTaskLocalController::search(const QString &text)
{
    m_sourceList.search(text);
}

void WABTaskLocalController::statusSegmentControlActivated(QObject *)
{
    applyStatusFilter(m_sourceList.shownStatusSegment());
}

void WABTaskLocalController::applyStatusFilter(int segment)
{
    m_sourceList.applyStatusFilter(segment);
}

void WABTaskLocalController::copy(QObject *)
{
    const QList<WBRKTodo *> tasks = WABTaskRecords::tasksOf(selectedObjects().value_or(QVariantList()));
    if (tasks.isEmpty())
        return;
    const bool hasOccurrence = std::any_of(tasks.begin(), tasks.end(), [](WBRKTodo *task) {
        return task->isRecurrence();
    });
    if (hasOccurrence) {
        platform::AlertRequest request;
        request.messageText = WABTasksString("Copy tasks");
        request.informativeText = WABTasksString("Some of the selected tasks are occurrences of repeating tasks.  Pelmora will "
                                     "copy only these occurrences.");
        request.buttons = {WABTasksString("Copy these tasks"), WABTasksString("Cancel")};
        if (platform::Alert::run(request).button != 0)
            return;
    }
    QString text;
    QVariantList icsTexts;
    QVariantList categories;
    for (WBRKTodo *task : tasks) {
        text += task->pasteboardRepresentation();
        const QString ics = task->icsStringRepresentation();
        if (ics.isEmpty())
            continue;
        icsTexts << ics;
        // The plist form has no null: an empty text stands for no category.
        categories << task->primaryCategoryId();
    }
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(icsPasteboardType, platform::PropertyList::write(icsTexts, platform::PlistFormat::Xml));
    data->setData(categoryPasteboardType, platform::PropertyList::write(categories, platform::PlistFormat::Xml));
    QApplication::clipboard()->setMimeData(data);
}

bool WABTaskLocalController::validateMenuItem(QAction *item)
{
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "paste:") {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        return data && data->hasFormat(icsPasteboardType);
    }
    const QString action = QString::fromLatin1(selector);
    for (const char *navigation : {"nextMonth:", "previousMonth:", "nextYear:", "previousYear:"})
        if (action == QLatin1String(navigation))
            return validateModuleMenuItem(item);
    // The menus' task commands by the list's rules: a priority item ticks
    // the selected task's priority, a category item its categories.
    WABTaskMenuValidation::MenuItem asked{action, 0, {}, false};
    const bool priority = action == QLatin1String("changePriority:");
    const bool category = action == QLatin1String("markTaskWithLabelActivated:");
    if (priority)
        asked.tag = item->data().toInt();
    if (category)
        asked.categoryId = WABCategoryController::categoryIdOfItem(item);
    for (QObject *menu = item->parent(); menu && !asked.inProjectMenu; menu = menu->parent())
        asked.inProjectMenu = m_projectMenu && menu == m_projectMenu.data();
    const WABTaskMenuValidation::ItemState answer = validateMenuItem(asked);
    if (priority || category) {
        item->setCheckable(true);
        item->setChecked(answer.checked);
    }
    return answer.enabled
        && (!WABTaskMenuValidation::needsSelection(action) || !selectedTasks().isEmpty());
}

bool WABTaskLocalController::validateModuleMenuItem(QAction *item)
{
    const QString action = QString::fromLatin1(platform::ResponderChain::selectorOfAction(item));
    for (const char *navigation : {"nextMonth:", "previousMonth:", "nextYear:", "previousYear:"}) {
        if (action != QLatin1String(navigation))
            continue;
        // The mode the navigation calendar shows (the browser's own mode may
        // follow it only once the list has taken the period).
        WABTaskMenuValidation::ListState state = menuState();
        if (const WTKEnhancedCalendarView *calendar = navigationCalendar()) {
            const QString mode = calendar->activateMode();
            state.calendarMode = mode == kWTKEnhancedCalendarDayMode     ? WABTaskMenuValidation::CalendarMode::Day
                                 : mode == kWTKEnhancedCalendarWeekMode  ? WABTaskMenuValidation::CalendarMode::Week
                                 : mode == kWTKEnhancedCalendarMonthMode ? WABTaskMenuValidation::CalendarMode::Month
                                                                         : WABTaskMenuValidation::CalendarMode::All;
        }
        const WABTaskMenuValidation::ItemState answer = WABTaskMenuValidation::validateMenuItem({action}, state);
        if (item && !answer.title.isEmpty())
            item->setText(answer.title);
        return answer.enabled;
    }
    return true;
}

void WABTaskLocalController::paste(QObject *)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(icsPasteboardType))
        return;
    QStringList texts;
    for (const QVariant &text : platform::PropertyList::read(data->data(icsPasteboardType)).toList())
        texts << text.toString();
    std::optional<QVariantList> categories;
    if (data->hasFormat(categoryPasteboardType))
        categories = platform::PropertyList::read(data->data(categoryPasteboardType)).toList();
    insertTodos(texts, categories);
}

int WABTaskLocalController::insertTodosWithIcsStringRepresentations(const QStringList &texts,
                                                                     const QVariantList &categoryIds, bool)
{
    return insertTodos(texts, categoryIds.isEmpty() ? std::nullopt : std::optional<QVariantList>(categoryIds));
}

int WABTaskLocalController::insertTodos(const QStringList &texts, const std::optional<QVariantList> &categoryIds)
{
    QList<WBRKDateWindow> windows;
    if (const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds())
        windows << WBRKDateWindow(bounds->first, bounds->second);
    return WABTaskLocalServices::insertTodos(m_model, texts, categoryIds, now(), windows);
}

void WABTaskLocalController::storeDidSave(const platform::ContextNotification &, SaveEffect)
{
    localFilterController()->scheduleRefresh();
}

int WABTaskLocalController::numberOfHighPriorityTasksForCalendarDate(const QDateTime &date) const
{
    return WABTaskLocalServices::highPriorityTaskCount(todoManager(), date);
}

void WABTaskLocalController::shouldApplyTasksPreferences(bool reload)
{
    WABCalendarBrowser::shouldApplyDatesPreferences(reload);
}

// --- Commands -------------------------------------------------------------------------------

namespace {

void tellReadOnly(const WBRKTodo *task)
{
    WABTaskQuestions::tellOrganizerOnly(WABTaskRecords::isSubscribed(task));
}

WBRKTodo *taskOfDocument(QObject *document, const char *key)
{
    return document ? qobject_cast<WBRKTodo *>(document->property(key).value<QObject *>()) : nullptr;
}

} // namespace

QList<WBRKTodo *> WABTaskLocalController::selectedTasks() const
{
    return WABTaskRecords::tasksOf(selectedObjects().value_or(QVariantList()));
}

WBRKTodo *WABTaskLocalController::quickEditedTask() const
{
    auto *details = qobject_cast<WABCalendarDetailsViewController *>(detailsViewController());
    if (!details || !details->isQuickEditing())
        return nullptr;
    return qobject_cast<WBRKTodo *>(details->editedOwner());
}

WABUserIdentity WABTaskLocalController::userIdentity() const
{
    return m_userIdentity ? m_userIdentity() : WABUserIdentity::fromMeCard();
}

bool WABTaskLocalController::isEditedElsewhere(const WBRKTodo *task) const
{
    if (WABTaskLocalWindowController::sharedInstance()->isEdited(task))
        return true;
    const WBRKTodo *edited = quickEditedTask();
    return edited && (edited == task || edited->uniqueId() == task->uniqueId());
}

QVariantMap WABTaskLocalController::newTaskOptions() const
{
    QVariantMap options{{kWABTaskWindowControllerDocumentDelegate, QVariant::fromValue<QObject *>(documentDelegate())},
                        {kWABTaskWindowControllerTodoManager, QVariant::fromValue<QObject *>(todoManager())},
                        {kWABTaskWindowControllerIsEditionMode, true}};
    const int segment = statusSegmentControl() ? int(statusSegmentControl()->selectedSegment())
                                               : int(defaults().integerForKey(statusFilterKey));
    static const QHash<int, int> statusOfSegment{{3, WABTaskStatusRules::inProcess},
                                                 {4, WABTaskStatusRules::completed},
                                                 {5, WABTaskStatusRules::cancelled}};
    if (statusOfSegment.contains(segment))
        options.insert(kWABTaskWindowControllerSetStatus, statusOfSegment.value(segment));
    // A project row holds its project's unique id: the new task goes to the
    // project's entire-process step.
    if (WABProject *project = WABTaskLocalFilterController::projectOfRow(localFilterController()->selectedSource())) {
        if (QObject *step = project->entireProcessStep())
            options.insert(kWABTaskWindowControllerSetProjectsSteps, QVariantList{QVariant::fromValue(step)});
    }
    // A category row: the new task starts in that category.
    if (const WBRKTodoGroup *row = localFilterController()->selectedSource())
        if (const QString category = WABTaskSourceRows::categoryForNewRecord(row->order(), row->reference());
            !category.isEmpty())
            options.insert(kWABTaskWindowControllerSetPrimaryCategory, category);
    return options;
}

WCLKTaskKeyNoteController *WABTaskLocalController::newTaskWithLinks(const QVariantList &records,
                                                                   const QVariantList &attendees)
{
    QVariantMap options = newTaskOptions();
    options.insert(kWABTaskWindowControllerWindowIsDirty, true);
    if (!records.isEmpty())
        options.insert(kWABTaskWindowControllerLinkedObjects, records);
    options.insert(kWABTaskWindowControllerSetAttendees, attendees);
    return WABTaskLocalWindowController::sharedInstance()->editTaskWithOptions(nullptr, options);
}

bool WABTaskLocalController::eventFilter(QObject *watched, QEvent *event)
{
    // The type is looked at first: the table is not asked for its viewport on
    // other events, some of which come while the table is being destroyed.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && tableView() && watched == tableView()->viewport()) {
        const QModelIndex pressed = tableView()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_pressedColumn = pressed.isValid() ? WABTaskForContactColumns::identifiers().value(pressed.column()) : QString();
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && (statusBoxPressed(watched, static_cast<QMouseEvent *>(event))
            || priorityPressed(watched, static_cast<QMouseEvent *>(event))
            || titleButtonPress(tableView(), watched, static_cast<QMouseEvent *>(event), arrangedTasks(),
                                [this](int row) { showParentTaskActivated(row); })))
        return true;
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return WABTaskBasicController::eventFilter(watched, event);
    QTableView *table = tableView();
    if (!table || watched != table->viewport())
        return WABTaskBasicController::eventFilter(watched, event);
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
    if (type == QEvent::Drop && !acceptDrop(drop->mimeData()))
        drop->setDropAction(Qt::IgnoreAction);
    return true;
}

bool WABTaskLocalController::statusBoxPressed(QObject *watched, const QMouseEvent *press)
{
    return statusBoxPress(tableView(), watched, press, arrangedTasks(),
                          [this](int row, WABTaskStatusRules::CellState state) { statusFromCheckActivated(row, state); });
}

bool WABTaskLocalController::statusBoxPress(QTableView *table, QObject *watched, const QMouseEvent *press,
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

bool WABTaskLocalController::titleButtonPress(QTableView *table, QObject *watched, const QMouseEvent *press,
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

bool WABTaskLocalController::priorityPressed(QObject *watched, const QMouseEvent *press)
{
    QTableView *table = tableView();
    if (!table || watched != table->viewport() || press->button() != Qt::LeftButton)
        return false;
    const QPoint at = press->position().toPoint();
    const QModelIndex index = table->indexAt(at);
    if (!index.isValid() || WABTaskForContactColumns::identifiers().value(index.column()) != TASK_PRIORITY)
        return false;
    WBRKTodo *task = arrangedTasks().value(index.row());
    if (!task)
        return false;
    // The quick-edited task is changed in the details pane: the press only
    // selects its row.
    const WBRKTodo *edited = quickEditedTask();
    if (edited && edited->uniqueId() == task->uniqueId())
        return false;
    if (task->isInvitation()) {
        WABTaskQuestions::showOrganizerOnly(false);
        return true;
    }
    // The row is selected first, as the press on any other cell does, so the
    // details pane shows the task whose priority the questions are about.
    if (QItemSelectionModel *selection = table->selectionModel())
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int priority = wtkSliderValueAtX(at.x(), QRectF(table->visualRect(index)));
    // The same level asks nothing and stores nothing.
    if (priority != task->priority().toInt())
        setPriorityOfRow(index.row(), priority);
    table->viewport()->update();
    return true;
}

bool WABTaskLocalController::acceptDrop(const QMimeData *data)
{
    using Kind = WABTaskListDrop::Kind;
    // The contacts of the ids the contact store knows, once each.
    const auto contactsOf = [](const QStringList &ids) {
        QVariantList contacts;
        QStringList seen;
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        for (const QString &id : ids) {
            if (!book || seen.contains(id))
                continue;
            seen << id;
            if (const auto person = std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)))
                contacts << QVariant::fromValue(person);
        }
        return contacts;
    };
    const auto open = [this](const QVariantList &records, const QVariantList &attendees) {
        if (m_droppedTaskOpener)
            m_droppedTaskOpener(records, attendees);
        else
            newTaskWithLinks(records, attendees);
    };
    // A new task linked to the records, with the contacts of their people.
    const auto openLinkedTo = [&open, &contactsOf](const QList<platform::ManagedObject *> &found) {
        QVariantList records;
        QStringList people;
        for (platform::ManagedObject *object : found) {
            records << QVariant::fromValue<QObject *>(object);
            if (const auto *record = qobject_cast<WCMKCoreRecord *>(object)) {
                QStringList ids = record->relatedPeopleUniqueIds().values();
                ids.sort();
                for (const QString &id : std::as_const(ids))
                    if (!people.contains(id))
                        people << id;
            }
        }
        open(records, contactsOf(people));
    };
    platform::ManagedObjectContext *communications = WCMKRecordManager::sharedInstance()->managedObjectContext();
    switch (WABTaskListDrop::kindOf(data)) {
    case Kind::None:
        return false;
    case Kind::Communications: {
        const std::optional<QStringList> uris = WCLKCalendarDrag::stringList(data, "WABURICom");
        if (!uris)
            return false;
        openLinkedTo(WCMKLinkDrop::objectsForURIs(communications, *uris));
        return true;
    }
    case Kind::MailMessages: {
        int unmatched = 0;
        const QList<platform::ManagedObject *> emails = WCMKLinkDrop::emailsForMessages(
            communications, WCMKLinkDrop::mailMessages(data).value_or(QList<WCMKLinkDrop::MailMessage>()), &unmatched);
        if (unmatched > 0) {
            platform::AlertRequest request;
            request.messageText = platform::localizedString(QStringLiteral("Some messages can't be linked!"),
                                                            QStringLiteral("NV4Strings"));
            request.informativeText = platform::localizedString(
                QStringLiteral("Some messages have not been linked in Pelmora because they are not found in Pelmora "
                               "Communication Center."),
                QStringLiteral("NV4Strings"));
            platform::Alert::show(request, tableView() ? tableView()->window() : nullptr);
        }
        openLinkedTo(emails);
        return true;
    }
    case Kind::Events:
        return true;
    case Kind::Contacts: {
        const QStringList ids = WCLKCalendarDrag::peopleIds(data);
        if (ids.isEmpty())
            return false;
        open({}, contactsOf(ids));
        return true;
    }
    case Kind::CalendarFiles: {
        // Regular files of a bounded size only; the receiver asks before
        // it applies anything.
        const QStringList files = WABTaskInvitationRows::calendarFiles(
            platform::decodePasteboardFilenames(data, WCLKCalendarDrag::kMaxListCount));
        if (files.isEmpty())
            return false;
        WABServices::send(QStringLiteral("WABCalendarController"), "checkCalendarWithFilenames", Q_ARG(QStringList, files));
        return true;
    }
    }
    return false;
}

int WABTaskLocalController::copyDraggedTasksOfClass(const QString &className)
{
    QObject *owner = platform::ClassRegistry::sharedInstance(className);
    QVariantList dragged;
    if (!owner || !QMetaObject::invokeMethod(owner, "draggedTasks", Qt::DirectConnection,
                                             Q_RETURN_ARG(QVariantList, dragged)))
        return 0;
    QStringList texts;
    for (const QVariant &value : std::as_const(dragged))
        if (auto *task = qobject_cast<WBRKTodo *>(value.value<QObject *>()))
            if (const QString text = task->icsStringRepresentation(); !text.isEmpty())
                texts << text;
    return texts.isEmpty() ? 0 : insertTodos(texts, std::nullopt);
}

bool WABTaskLocalController::outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const
{
    return node && WABTaskListDrop::validateSourceDrop(data, childIndex);
}

bool WABTaskLocalController::outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex)
{
    if (!outlineViewValidateDrop(data, node, childIndex))
        return false;
    const QString className = WABTaskListDrop::sharedTasksListClass(data);
    QObject *owner = className.isEmpty() ? nullptr : platform::ClassRegistry::sharedInstance(className);
    if (!owner || owner->metaObject()->indexOfMethod("draggedTasks()") < 0)
        return false;
    copyDraggedTasksOfClass(className);
    return true;
}

std::unique_ptr<QMimeData> WABTaskLocalController::dragData(const QList<WBRKTodo *> &tasks)
{
    if (tasks.isEmpty())
        return nullptr;
    m_draggedTasks = platform::guardedObjects(tasks);
    return WABTaskDragFiles::dragData(tasks, QByteArrayLiteral("WABTaskLocalController"));
}

QVariantList WABTaskLocalController::draggedTasks() const
{
    return platform::liveObjects(m_draggedTasks);
}

void WABTaskLocalController::addTaskButtonActivated(QObject *)
{
    WABTaskLocalWindowController::sharedInstance()->editTaskWithOptions(nullptr, newTaskOptions());
}

WABTaskDeletion::Outcome WABTaskLocalController::removeTasks(const QList<WBRKTodo *> &tasks)
{
    WABTaskDeletion::Hooks hooks;
    hooks.isEdited = [this](const WBRKTodo *task) { return isEditedElsewhere(task); };
    hooks.closeWindow = [](WBRKTodo *task) { WABTaskLocalWindowController::sharedInstance()->forceClosingWindowFor(task); };
    hooks.user = userIdentity();
    WABTaskDeletion deletion(todoManager(), std::move(hooks));
    WABTaskDeletion::RememberedAnswer remembered{doNotAskWhenDeletingOccurence(),
                                                 doNotAskWhenDeletingOccurenceAlertValue()};
    const WABTaskDeletion::Outcome outcome = deletion.removeTasks(tasks, remembered);
    setDoNotAskWhenDeletingOccurence(remembered.doNotAsk);
    setDoNotAskWhenDeletingOccurenceAlertValue(remembered.value);
    return outcome;
}

void WABTaskLocalController::removeSelectedTasks()
{
    const WABTaskDeletion::Outcome outcome = removeTasks(selectedTasks());
    if (outcome.deleted > 0 && m_model)
        m_model->saveDataSource();
}

void WABTaskLocalController::removeTaskButtonActivated(QObject *)
{
    removeSelectedTasks();
}

void WABTaskLocalController::delete_(QObject *)
{
    removeSelectedTasks();
}

WABTaskStatusChange WABTaskLocalController::statusChange()
{
    WABTaskStatusChange::Hooks hooks;
    hooks.replaced = [this](WBRKTodo *from, WBRKTodo *to) {
        WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
        if (WCLKTaskKeyNoteController *window = windows->windowControllerForTask(from)) {
            window->unbindAllWidgets();
            window->setDisplayedTask(to);
            if (auto *local = qobject_cast<WABTaskLocalKeyNoteController *>(window))
                local->applyTaskKind();
            windows->setUniqueIdForKeynoteController(to->uniqueId(), window);
        }
        auto *details = qobject_cast<WABCalendarDetailsViewController *>(detailsViewController());
        if (details && details->owner() == from)
            details->setOwner(to);
    };
    hooks.select = [this](WBRKTodo *task) {
        fetch();
        if (!arrangedTasks().contains(task))
            return;
        QVariantList selection = selectedObjects().value_or(QVariantList());
        selection << QVariant::fromValue<QObject *>(task);
        setSelectedObjects(selection);
    };
    hooks.followUp = [this](WBRKTodo *task) {
        if (m_followUp)
            m_followUp(task);
        else
            runCompletionFollowUp(task);
    };
    return WABTaskStatusChange(todoManager(), std::move(hooks));
}

WABTaskStatusChange::Result WABTaskLocalController::applyStatusOnTask(int status, WBRKTodo *task)
{
    return statusChange().applyStatus(status, task, m_oldStatus);
}

void WABTaskLocalController::applyStatus(int status, QObject *task)
{
    applyStatusOnTask(status, qobject_cast<WBRKTodo *>(task));
}

void WABTaskLocalController::statusFromCheckActivated(int row, WABTaskStatusRules::CellState state)
{
    const QList<WBRKTodo *> arranged = arrangedTasks();
    if (row < 0 || row >= arranged.size())
        return;
    statusFromCheck(arranged.at(row), state);
}

void WABTaskLocalController::statusFromCheck(WBRKTodo *task, WABTaskStatusRules::CellState state)
{
    const WBRKTodo *edited = quickEditedTask();
    if (!task || (edited && edited->uniqueId() == task->uniqueId()))
        return;
    const WABTaskStatusRules::Change change =
        WABTaskStatusRules::checkBoxChange(WABTaskStatusRules::statusMode(), state);
    m_oldStatus = change.oldStatus;
    task->setStatus(change.newStatus);
    applyStatusOnTask(change.newStatus, task);
}

void WABTaskLocalController::completedActivated()
{
    completeTasks(selectedTasks());
}

void WABTaskLocalController::completeTasks(const QList<WBRKTodo *> &tasks)
{
    const int mode = WABTaskStatusRules::statusMode();
    for (WBRKTodo *task : tasks) {
        const WABTaskStatusRules::Change change = WABTaskStatusRules::completionToggle(mode, task->status().toInt());
        m_oldStatus = change.oldStatus;
        if (task->isInvitation()) {
            tellReadOnly(task);
            continue;
        }
        task->setStatus(change.newStatus);
        applyStatusOnTask(change.newStatus, task);
    }
}

void WABTaskLocalController::completeTask(QObject *)
{
    completedActivated();
}

bool WABTaskLocalController::returnKeyPressedForTableView(WTKTableView *)
{
    const WBRKTodo *edited = quickEditedTask();
    const QList<WBRKTodo *> selection = selectedTasks();
    if (!edited || std::none_of(selection.begin(), selection.end(),
                                [edited](WBRKTodo *task) { return task->uniqueId() == edited->uniqueId(); }))
        completedActivated();
    return true;
}

bool WABTaskLocalController::spaceKeyPressedForTableView(WTKTableView *table)
{
    return returnKeyPressedForTableView(table);
}

bool WABTaskLocalController::validatePriority(WBRKTodo *task, int priority)
{
    WABTaskStatusChange::Result result;
    return statusChange().validatePriority(task, priority, &result);
}

bool WABTaskLocalController::setPriorityOfRow(int row, int priority)
{
    const QList<WBRKTodo *> arranged = arrangedTasks();
    if (row < 0 || row >= arranged.size())
        return false;
    WBRKTodo *task = arranged.at(row);
    if (!validatePriority(task, priority))
        return false;
    if (!task->isDeleted())
        task->setPriority(priority);
    QTimer::singleShot(0, this, [store = QPointer<WBRKTodoManager>(todoManager())] {
        if (store)
            store->saveToArchive();
    });
    return true;
}

void WABTaskLocalController::changePriority(QObject *sender)
{
    WABTaskBasicController::changePriority(sender);
    // Stored at once, even when nothing was selected.
    if (WBRKTodoManager *store = todoManager())
        store->saveToArchive();
}

void WABTaskLocalController::markTaskWithLabelActivated(QObject *sender)
{
    markTasksWithCategory(WABCategoryController::categoryIdOfItem(sender));
}

void WABTaskLocalController::markTasksWithCategory(const QString &categoryId)
{
    markWithCategory(categoryId, selectedTasks());
}

void WABTaskLocalController::markWithCategory(const QString &categoryId, const QList<WBRKTodo *> &tasks)
{
    if (!categoryId.isEmpty()) {
        for (WBRKTodo *task : tasks) {
            WBRKTodo *target = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
            QSet<QString> ids = target->categoryIds();
            ids.insert(categoryId);
            target->setCategoryIds(ids);
            target->setPrimaryCategoryId(categoryId);
        }
    }
    if (m_model)
        m_model->saveDataSource();
    // The categories window shows the selection's categories.
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(tableView());
}

bool WABTaskLocalController::addAsProjectResource(WABProjectStep *step, const QList<WBRKTodo *> &tasks)
{
    QList<WBRKCalendarElement *> elements;
    for (WBRKTodo *task : tasks)
        elements << task;
    return WABProjectStepMenu::addResources(step, elements, sheetWindow());
}

void WABTaskLocalController::editTask(WBRKTodo *task, bool *stop)
{
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    if (WABTaskRecords::isSubscribed(task) || task->isInvitation()) {
        tellReadOnly(task);
        return;
    }
    if (task->isRecurrence() && !task->isIcsDetached()) {
        const WBRKTodo *edited = quickEditedTask();
        if (edited && edited->uniqueId() == task->uniqueId()) {
            // The window controller beeps and explains.
            windows->mayOpen(task);
            *stop = true;
            return;
        }
        const WABTaskQuestions::OccurrenceEdit choice = WABTaskQuestions::askEditOccurrence();
        if (choice == WABTaskQuestions::OccurrenceEdit::Source) {
            if (task->todo())
                windows->editTask(task->todo());
            return;
        }
        if (choice != WABTaskQuestions::OccurrenceEdit::ThisOccurrence)
            return;
        windows->forceClosingWindowFor(task);
        WBRKTodo *detached = todoManager()->detachFromSource(task);
        if (!detached)
            return;
        todoManager()->managedObjectContext()->deleteObject(task);
        if (m_model)
            m_model->saveDataSource();
        windows->editTask(detached);
        return;
    }
    windows->editTask(task);
}

void WABTaskLocalController::edit(QObject *)
{
    editTasks(selectedTasks());
}

void WABTaskLocalController::editTasks(const QList<WBRKTodo *> &tasks)
{
    bool stop = false;
    for (WBRKTodo *task : tasks) {
        editTask(task, &stop);
        if (stop)
            return;
    }
}

void WABTaskLocalController::openInSeparateWindow(QObject *)
{
    WABTaskLocalWindowController::sharedInstance()->openTasks(selectedTasks(), todoManager());
}

void WABTaskLocalController::showParentTaskActivated(int row)
{
    const QList<WBRKTodo *> arranged = arrangedTasks();
    if (row < 0 || row >= arranged.size())
        return;
    if (WBRKTodo *source = arranged.at(row)->todo())
        WABTaskLocalWindowController::sharedInstance()->openTask(source, todoManager());
}

void WABTaskLocalController::tableViewDoubleActivated()
{
    performDoubleAction(defaults().integerForKey(doubleActionKey));
}

namespace {

// The meeting of a completed "Prepare Meeting" task, in the events module's
// store, opened for editing; none without the events module.
WBRKEvent *createMeeting(WBRKTodo *task)
{
    QObject *model = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalModel"));
    QObject *manager = nullptr;
    if (!model
        || !QMetaObject::invokeMethod(model, "eventManager", Qt::DirectConnection, Q_RETURN_ARG(QObject *, manager)))
        return nullptr;
    WBRKEvent *meeting = WABTaskFollowUpRecords::createMeeting(
        task, qobject_cast<WBRKEventManager *>(manager), QDateTime::currentDateTime(), [](const QString &id) {
            WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
            const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)) : nullptr;
            return person ? person->displayName() : QString();
        });
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController"));
        meeting && windows)
        QMetaObject::invokeMethod(windows, "editInSeparateWindowWithEventId", Qt::DirectConnection,
                                  Q_ARG(QString, meeting->uniqueId()));
    return meeting;
}

} // namespace

WABTaskFollowUp::Result WABTaskLocalController::runCompletionFollowUp(WBRKTodo *task)
{
    WABTaskFollowUp::Hooks hooks;
    hooks.candidates = [](WBRKTodo *completed, WABTaskFollowUp::Offer offer) {
        QList<WABTaskFollowUp::Candidate> candidates;
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        if (!book)
            return candidates;
        const QString property = offer == WABTaskFollowUp::Offer::Chat ? kWCKJabberInstantProperty : kWCKPhoneProperty;
        const bool document = offer == WABTaskFollowUp::Offer::Document;
        QStringList taken;
        const auto consider = [&](const WCKPersonPtr &person) {
            if (!person || (document && taken.contains(person->uniqueId())))
                return;
            const std::optional<platform::ABMultiValue> values =
                platform::ABMultiValue::fromVariant(person->valueForProperty(property));
            const QString address = values && !values->isEmpty() ? values->valueAtIndex(0).toString() : QString();
            if (document || !address.isEmpty()) {
                taken << person->uniqueId();
                candidates << WABTaskFollowUp::Candidate{person->uniqueId(), person->displayName(), address};
            }
        };
        // An attendee who is a contact, else the contacts of its address.
        for (const WBRKAttendee *attendee : completed->showAttendees()) {
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(attendee->uniqueId()))) {
                consider(person);
                continue;
            }
            WCMKPersonConverter *converter = WCMKPersonConverter::sharedInstance();
            if (attendee->email().isEmpty() || !converter)
                continue;
            QStringList ids = converter->wckPersonsForEmailAddress(attendee->email()).values();
            ids.sort(); // a set has no order; the pop-up keeps one
            for (const QString &id : std::as_const(ids))
                consider(std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)));
        }
        return candidates;
    };
    hooks.create = [](WBRKTodo *completed, WABTaskFollowUp::Offer offer) -> platform::ManagedObject * {
        if (offer == WABTaskFollowUp::Offer::Meeting)
            return createMeeting(completed);
        if (offer == WABTaskFollowUp::Offer::Email) {
            // A message is a document of its own, not a record to link.
            WABTaskFollowUpRecords::openMessage(completed);
            return nullptr;
        }
        WCMKCoreRecord *record = WABTaskFollowUpRecords::createCommunication(completed, offer);
        // The communication opens in its own window when the program runs one.
        QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
        if (record && windows) {
            QList<QObject *> opened;
            QMetaObject::invokeMethod(windows, "editInSeparateWindow", Qt::DirectConnection,
                                      Q_RETURN_ARG(QList<QObject *>, opened),
                                      Q_ARG(QList<QObject *>, QList<QObject *>{record}));
        }
        return record;
    };
    hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    hooks.link = [](WBRKTodo *completed, platform::ManagedObject *record) {
        if (WABLinkManager *links = WABLinkManager::sharedInstance())
            links->link(completed, record);
    };
    hooks.editTask = [](WBRKTodo *followUp) { WABTaskLocalWindowController::sharedInstance()->editTask(followUp); };
    hooks.dialogFlagChanged = [](bool flag) {
        // The main window controller, when the program runs one.
        if (QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
            QMetaObject::invokeMethod(controller, "setFlagForDialogTaskTypeCompleted", Qt::DirectConnection,
                                      Q_ARG(bool, flag));
    };
    return WABTaskFollowUp(todoManager(), std::move(hooks)).run(task);
}

WABTaskMenuValidation::ListState WABTaskLocalController::menuState() const
{
    using namespace WABTaskMenuValidation;
    ListState state;
    const QString mode = this->state().mode();
    state.calendarMode = mode == QLatin1String("Day")     ? CalendarMode::Day
                         : mode == QLatin1String("Week")  ? CalendarMode::Week
                         : mode == QLatin1String("Month") ? CalendarMode::Month
                                                          : CalendarMode::All;
    for (WBRKTodo *task : selectedTasks()) {
        const WBRKTodo *owner = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
        state.selection << SelectedTask{task->uniqueId(), WABTaskRecords::isSubscribed(task),
                                        task->isInvitation(), task->priority().toInt(), owner->categoryIds()};
    }
    if (const WBRKTodo *edited = quickEditedTask())
        state.quickEditedTaskId = edited->uniqueId();
    state.detailsPaneDisplayed = detailsViewIsDisplayed();
    return state;
}

WABTaskMenuValidation::ItemState WABTaskLocalController::validateMenuItem(
    const WABTaskMenuValidation::MenuItem &item) const
{
    return WABTaskMenuValidation::validateMenuItem(item, menuState());
}

// --- Document protocol ------------------------------------------------------------------------

bool WABTaskLocalController::mayEditDocument(QObject *document)
{
    return mayEditTask(taskOfDocument(document, "displayedTask"), document);
}

bool WABTaskLocalController::mayChangeInCalendar(QObject *record)
{
    return mayEditTask(qobject_cast<WBRKTodo *>(record), nullptr);
}

bool WABTaskLocalController::mayEditTask(WBRKTodo *task, QObject *asker)
{
    if (!task)
        return true;
    if (WABTaskRecords::isSubscribed(task) || task->isInvitation()) {
        tellReadOnly(task);
        return false;
    }
    // A window edits it already.
    WCLKTaskKeyNoteController *window = WABTaskLocalWindowController::sharedInstance()->windowControllerForTask(task);
    return !(window && window != asker && window->isEdited());
}

void WABTaskLocalController::closeRecurTodoWindows(QObject *document)
{
    WBRKTodo *task = document ? taskOfDocument(document, "displayedTask") : nullptr;
    if (!document) {
        const QList<WBRKTodo *> selection = selectedTasks();
        task = selection.isEmpty() ? nullptr : selection.last();
    }
    if (!task)
        return;
    QList<WBRKCalendarElement *> windows;
    for (WBRKTodo *occurrence : task->recurtodos())
        windows << occurrence;
    for (WBRKTodo *occurrence : task->occurences())
        windows << occurrence;
    WABTaskLocalWindowController::sharedInstance()->forceClosingWindowsFor(windows);
}

void WABTaskLocalController::expandRecurrence(WBRKTodo *task, bool fromShownPeriod)
{
    const std::optional<WABDateBounds> bounds = localFilterController()->filteredDatesBounds();
    if (fromShownPeriod)
        task->setRecurrenceRefDate(bounds ? bounds->second : QDateTime());
    const QDateTime moment = now();
    QList<WBRKDateWindow> windows{WBRKDateWindow(moment, moment.addDays(7))};
    if (bounds)
        windows << WBRKDateWindow(bounds->first, bounds->second);
    todoManager()->resetRecurrenceForTask(task, { .windows = WBRKDayWindows::between(windows) });
}

void WABTaskLocalController::expandTaskAgain(WBRKTodo *task, bool fromShownPeriod)
{
    if (!task || !todoManager())
        return;
    closeRecurTodoWindows(nullptr);
    expandRecurrence(task, fromShownPeriod);
    task->stopAlarms();
    task->startAlarms();
    task->enableUpdate();
}

void WABTaskLocalController::saveDocument(QObject *document)
{
    WBRKTodo *task = taskOfDocument(document, "displayedTask");
    if (!task)
        task = taskOfDocument(document, "editedTask");
    if (!task)
        task = insertTaskOfNewWindow(document);
    if (!task || !todoManager())
        return;
    const QDateTime moment = now();
    task->setDtstamp(moment);
    closeRecurTodoWindows(document);
    if (!task->isRecurrence())
        expandRecurrence(task, true);
    WBRKTodo *saved = task;
    if (task->isRecurrence() && !task->isIcsDetached()) {
        if (WBRKTodo *detached = todoManager()->detachFromSource(task)) {
            todoManager()->managedObjectContext()->deleteObject(task);
            if (auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document))
                card->setDisplayedTask(detached);
            saved = detached;
        }
    }
    saved->enableUpdate();
    // Scheduled again at the dates the window gave.
    saved->stopAlarms();
    saved->startAlarms();
    const bool isNew = saved->isInserted();
    if (m_model)
        m_model->saveDataSource();
    if (isNew) {
        arrayController()->rearrangeObjects();
        if (arrangedTasks().contains(saved))
            setSelectedObjects({QVariant::fromValue<QObject *>(saved)});
    }
}

WBRKTodo *WABTaskLocalController::insertTaskOfNewWindow(QObject *document)
{
    auto *card = qobject_cast<WCLKTaskKeyNoteController *>(document);
    WBRKTodoManager *store = todoManager();
    if (!card || !card->isNewTask() || !store || !store->managedObjectContext())
        return nullptr;
    auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    if (!task)
        return nullptr;
    store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
    WABTaskLocalWindowController::sharedInstance()->adoptNewRecord(card, task);
    return task;
}

QObject *WABTaskLocalController::documentDelegate() const
{
    return m_documentDelegate.get();
}
